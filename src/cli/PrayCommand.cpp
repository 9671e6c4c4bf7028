// orvo-cli pray: list, show, extract and copy the blocks of PRAY packages.
#include "cli/CliCommand.h"
#include "cli/PackageCli.h"
#include "cli/PraySourceCommands.h"
#include "packages/AgentClasses.h"
#include "packages/PRAYSource.h"
#include "packages/PackageExtract.h"

#include <climits>
#include <cstdio>

namespace {

// Lists the blocks from their headers alone: nothing is unpacked.
int List(const std::string& path) {
    std::vector<TPRAYBlockHeader> headers;
    TDiagnostics diagnostics;
    TCliReport report;
    bool whole = ReadPRAYHeaders(path, headers, diagnostics);
    report.Print(diagnostics);
    for (size_t i = 0; i < headers.size(); ++i) {
        const TPRAYBlockHeader& h = headers[i];
        std::printf("%zu\t%s\t%s\t%u\t%u\t%d\n", i + 1,
                    Printable(std::string_view(h.type.data(), h.type.size())).c_str(),
                    Printable(h.Name()).c_str(), static_cast<uint32_t>(h.storedSize),
                    h.uncompressedSize, h.flags);
    }
    return InputExitCode(path, report.ExitCode(whole));
}

// Extracts the FILE blocks (or the one asked for) while the package is read.
// What the reading reports comes first, as a package loaded whole reports it
// before any block is written. A block asked for that a package read whole
// does not hold stops the command. Unless overwrite, nothing is written when
// a block's file is there already with other bytes; never over one of the
// packages, which are all being extracted.
int Extract(const std::string& path, const std::vector<std::string>& packages, uint64_t limit,
            const std::string* blockText, const std::string& folder, bool overwrite, bool& stop) {
    int only = TPackageExtraction::kEveryBlock;
    // A number that does not parse asks for a place no package reaches.
    if (blockText && !ParseBlockNumber(*blockText, INT_MAX, only))
        only = INT_MAX;
    if (!overwrite) {
        const std::vector<std::string> replaced =
            FilesExtractionReplaces(path, limit, folder, only);
        if (!replaced.empty())
            return RefusedToReplace(replaced);
    }
    TPackageExtraction extraction(folder, only, TPackageExtraction::TMode::Write, packages);
    TDiagnostics loading;
    TCliReport report;
    bool loaded = ReadPRAYBlocks(path, limit, extraction, loading);
    report.Print(loading);
    if (blockText && only >= extraction.Count()) {
        stop = loaded;
        return UsageError("no block " + *blockText + " in " + path);
    }
    loaded = extraction.Finish() && loaded;
    for (const std::string& written : extraction.WrittenPaths())
        std::printf("%s\n", Printable(written).c_str());
    report.Print(extraction.Diagnostics());
    return InputExitCode(path, report.ExitCode(loaded));
}

// The blocks of a package as show prints them. Only the tags of tagged blocks
// are shown, so the data of the others (the bulk of a package) is read and
// unpacked as extract reads it, in pieces, and not kept: the reading judges
// and keeps or leaves out each block as a whole load does.
class TShownBlocks : public TPRAYBlockVisitor, private TPRAYDataSink {
public:
    TPRAYDataSink* SinkFor(const TPRAYBlockHeader& header) override {
        header_ = header;
        return this;
    }
    void Take(std::unique_ptr<TPRAYBlock> block) override { blocks_.push_back(std::move(block)); }
    bool KeepsStoredBytes() const override { return false; }

    int Count() const { return static_cast<int>(blocks_.size()); }
    const TPRAYBlock& Block(int index) const { return *blocks_[index]; }

private:
    void Write(std::string_view) override {}
    void End(bool kept) override {
        if (!kept)
            return;
        std::unique_ptr<TPRAYBlock> block =
            CreatePRAYBlock(std::string_view(header_.type.data(), header_.type.size()));
        block->header = header_;
        blocks_.push_back(std::move(block));
    }

    TPRAYBlockHeader header_;
    std::vector<std::unique_ptr<TPRAYBlock>> blocks_;
};

// Prints the PRAY source of the blocks (or the one asked for); a block asked
// for that a package read whole does not hold stops the command.
int Show(const std::string& path, uint64_t limit, const std::string* blockText, bool& stop) {
    TDiagnostics loading;
    TCliReport report;
    TShownBlocks blocks;
    bool loaded = ReadPRAYBlocks(path, limit, blocks, loading);
    report.Print(loading);
    int only = -1;
    if (blockText && !ParseBlockNumber(*blockText, blocks.Count(), only)) {
        stop = loaded;
        return UsageError("no block " + *blockText + " in " + path);
    }
    PrintBlocks(blocks.Count(), only,
                [&](int i) { return PRAYBlockSourceLines(blocks.Block(i), path); });
    return InputExitCode(path, report.ExitCode(loaded));
}

int RunPray(const std::vector<std::string>& argList) {
    if (argList.empty())
        return UsageError("pray needs list, show, extract, copy, build or decompile");
    const std::string action = argList[0];
    const std::vector<std::string> rest(argList.begin() + 1, argList.end());
    if (action == "build")
        return RunPrayBuild(rest);
    if (action == "decompile")
        return RunPrayDecompile(rest);
    TCliArgs args(rest);
    std::string blockText, outFolder, limitText;
    bool haveBlock = args.Option("--block", blockText);
    bool haveOut = args.Option("--out", outFolder);
    bool haveLimit = args.Option("--max-unpacked", limitText);
    const bool overwrite = action == "extract" && args.Flag(kOverwriteFlag);
    std::vector<std::string> files = args.Positional();
    if (args.Failed())
        return UsageError(args.Problem());
    const bool copy = action == "copy";
    if (action != "list" && action != "show" && action != "extract" && !copy)
        return UsageError("unknown pray action " + action);
    if (copy ? files.size() != 2 : files.empty())
        return UsageError(copy ? "pray copy needs IN and OUT" : "pray " + action + " needs FILE");
    if ((haveBlock && action != "show" && action != "extract") ||
        (haveOut != (action == "extract")) || (haveLimit && action == "list"))
        return UsageError(action == "extract" ? "pray extract needs --out DIR"
                                              : "pray " + action + " takes no such option");
    uint64_t limit = 0;
    if (haveLimit && !ParseByteCount(limitText, limit))
        return UsageError("--max-unpacked needs a number of bytes above 0");
    if (copy) {
        TCliReport report;
        TDiagnostics loading;
        TPRAYFile file;
        file.SetMaxInflatedBytes(limit);
        bool loaded = file.LoadFromFile(files[0], loading);
        report.Print(loading);
        return InputExitCode(files[0], CopyPackage(file, loaded, files[0], files[1], report));
    }
    // Several files: each one's output after a line "== FILE", as check does.
    const std::string* block = haveBlock ? &blockText : nullptr;
    return ForEachFileUnlessStopped(files, [&](const std::string& path, bool& stop) {
        if (action == "list")
            return List(path);
        if (action == "extract")
            return Extract(path, files, limit, block, outFolder, overwrite, stop);
        return Show(path, limit, block, stop);
    });
}

TCliRegistrar
    gPray({"pray",
           "  pray list FILE...                         the blocks of PRAY packages\n"
           "  pray show FILE... [--block N]             the PRAY source text of blocks\n"
           "  pray extract FILE... [--block N] --out DIR [--overwrite]\n"
           "                                            write FILE blocks into DIR\n"
           "  pray copy IN OUT                          load a PRAY package and save it\n"
           "      show, extract and copy take [--max-unpacked BYTES], the most a package's\n"
           "      blocks may unpack to (default 1100 times its size, at most 2 GB)\n"
           "  pray build SOURCE [-o OUT] [--no-compress] [--allow-outside]\n"
           "                                            build a package from PRAY source\n"
           "  pray decompile FILE [--out DIR] [--overwrite]\n"
           "                                            write a package as PRAY source\n"
           "      extract and decompile replace a file in DIR that holds something else\n"
           "      than they would write only when given --overwrite",
           RunPray});

} // namespace
