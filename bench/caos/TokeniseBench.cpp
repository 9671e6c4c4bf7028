// Tokenising and checking the whole script corpus, against the floor of
// merely splitting the same lines at blanks; and keyword lookup through the
// name index against a scan of every record.
#include "base/AsciiCase.h"
#include "base/FileIO.h"
#include "caos/unitSyntaxCheck.h"
#include "caos/unitTokeniser.h"
#include "support/RatioReporter.h"

#include <atomic>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <new>

namespace {

std::atomic<long> gAllocations{0};

struct TCorpus {
    std::vector<std::string> lines; // code lines: not blank, not comments
    size_t bytes = 0;
};

const TCorpus& Corpus() {
    static TCorpus corpus = [] {
        TCorpus c;
        std::string folder = std::string(ORVO_SAMPLES_DIR) + "/caos-samples";
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return c;
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name, text, error;
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".cos") != 0)
                continue;
            if (!ReadWholeFile(folder + "/" + name, text, error))
                continue;
            for (std::string& line : SplitLines(text)) {
                std::string_view trimmed = TrimCAOS(line);
                if (trimmed.empty() || trimmed[0] == '*')
                    continue;
                c.bytes += line.size();
                c.lines.push_back(std::move(line));
            }
        }
        ::closedir(dir);
        return c;
    }();
    return corpus;
}

const TSyntaxData& C3Data() {
    static TSyntaxData data;
    static bool loaded = false;
    if (!loaded) {
        std::string text, error;
        ReadWholeFile(std::string(ORVO_DATA_DIR) + "/Creatures 3/syntaxdata.txt", text, error);
        data.LoadFromText(text);
        loaded = true;
    }
    return data;
}

void SplitAtBlanks(benchmark::State& state) {
    const TCorpus& corpus = Corpus();
    if (corpus.lines.empty())
        state.SkipWithError("no corpus");
    for (auto _ : state) {
        size_t words = 0;
        for (const std::string& line : corpus.lines) {
            std::string_view rest(line);
            while (!rest.empty()) {
                size_t blank = rest.find_first_of(" \t");
                if (blank != 0)
                    ++words;
                rest =
                    blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
            }
        }
        benchmark::DoNotOptimize(words);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * corpus.bytes));
}
BENCHMARK(SplitAtBlanks)->Unit(benchmark::kMillisecond);

// What the editor does for each visible line: lower-case, tokenise, check.
void TokeniseAndCheck(benchmark::State& state) {
    const TCorpus& corpus = Corpus();
    const TSyntaxData& data = C3Data();
    auto set = std::make_unique<TTokenSet>();
    TCAOSErrorList findings;
    TStderrMessageSink messages;
    std::string lowered;
    long tokens = 0, allocations = 0;
    for (auto _ : state) {
        long before = gAllocations.load();
        for (const std::string& line : corpus.lines) {
            lowered.assign(line);
            LowerAsciiInPlace(lowered);
            try {
                TokenizeLine(*set, TrimCAOS(lowered), data);
            } catch (const ECAOSLexicalError&) {
            }
            SyntaxCheckTokenSet(*set, findings, messages);
            tokens += set->Count();
        }
        allocations += gAllocations.load() - before;
    }
    state.SetBytesProcessed(int64_t(state.iterations() * corpus.bytes));
    state.counters["allocs_per_token"] = tokens ? double(allocations) / double(tokens) : 0;
}
BENCHMARK(TokeniseAndCheck)->Unit(benchmark::kMillisecond);

// Words looked up in the line-position context, as the tokeniser does.
std::vector<std::string> LookupWords() {
    std::vector<std::string> words;
    const TSyntaxData& data = C3Data();
    for (int i = 1; i <= data.RecordCount(); i += 7)
        words.push_back(data.Record(i).name);
    words.push_back("notakeyword");
    return words;
}

const TKeywordInfo* ScanEveryRecord(const TSyntaxData& data, const std::string& word,
                                    TValueType wanted) {
    const TKeywordInfo* found = nullptr;
    for (int i = 1; i <= data.RecordCount(); ++i)
        if (data.Record(i).name == word && TypesCompatible(data.Record(i).resultType, wanted))
            found = &data.Record(i);
    return found;
}

void LookupIndexed(benchmark::State& state) {
    const TSyntaxData& data = C3Data();
    std::vector<std::string> words = LookupWords();
    for (auto _ : state)
        for (const std::string& w : words)
            benchmark::DoNotOptimize(data.GetKeywordData(w, vtNonCommand));
    state.SetItemsProcessed(int64_t(state.iterations() * words.size()));
}
BENCHMARK(LookupIndexed);

void LookupScan(benchmark::State& state) {
    const TSyntaxData& data = C3Data();
    std::vector<std::string> words = LookupWords();
    for (auto _ : state)
        for (const std::string& w : words)
            benchmark::DoNotOptimize(ScanEveryRecord(data, w, vtNonCommand));
    state.SetItemsProcessed(int64_t(state.iterations() * words.size()));
}
BENCHMARK(LookupScan);

} // namespace

// Counting allocations needs the global operators; GCC cannot see that these
// free() calls pair with the malloc() below.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

int main(int argc, char** argv) {
    TRatioReporter reporter;
    RunWithRatios(argc, argv, reporter);
    const TCorpus& corpus = Corpus();
    std::printf("corpus: %zu code lines, %zu bytes\n", corpus.lines.size(), corpus.bytes);
    std::printf("(tokenise+check throughput is the inverse of the first ratio; target: "
                "ratio at most 5, i.e. at least 20%% of the splitting baseline)\n");
    reporter.PrintRatio("tokenise+check cost per splitting cost", "TokeniseAndCheck",
                        "SplitAtBlanks");
    reporter.PrintRatio("indexed lookup cost per scanning lookup cost", "LookupIndexed",
                        "LookupScan");
    return 0;
}
