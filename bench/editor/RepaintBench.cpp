// One full repaint of a 60-line agent editor view, with colour coding and
// live checking on, for a 20,000-line script joined from the sample scripts
// and a 200-line script cut from its middle; both views show the same lines.
// The two must cost the same within 20% (a repaint follows the visible lines
// only), and each must stay well under a 16 ms frame.
#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "caos/unitSyntaxInformation.h"
#include "editor/ui/unitAgentForm.h"
#include "platform/RegistryTree.h"
#include "shell/OrvoSession.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <dirent.h>

namespace {

constexpr int kVisibleLines = 60;
constexpr size_t kLargeLines = 20000;

// The sample scripts' lines, in file name order, repeated up to count lines.
std::vector<std::string> SampleLines(size_t count) {
    const std::string folder = std::string(ORVO_SAMPLES_DIR) + "/caos-samples";
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".cos") == 0)
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> lines;
    while (!names.empty() && lines.size() < count) {
        for (const std::string& name : names) {
            std::string text, error;
            if (!ReadWholeFile(folder + "/" + name, text, error))
                continue;
            for (std::string& line : SplitLines(text))
                if (lines.size() < count)
                    lines.push_back(std::move(line));
        }
    }
    return lines;
}

// count lines centred on the middle of the large script.
QString SampleScript(size_t count) {
    static const std::vector<std::string> large = SampleLines(kLargeLines);
    if (large.size() < kLargeLines)
        return {};
    const size_t first = (kLargeLines - count) / 2;
    QStringList out;
    for (size_t i = first; i < first + count; ++i)
        out.append(FromAnsi(large[i]));
    return out.join(QLatin1Char('\n'));
}

void BM_Repaint(benchmark::State& state) {
    const size_t lines = static_cast<size_t>(state.range(0));
    const QString script = SampleScript(lines);
    if (script.isEmpty()) {
        state.SkipWithError("no sample scripts");
        return;
    }
    TRegistryTree settings, games;
    TOrvoSession session(settings, games, ORVO_DATA_DIR);
    session.SelectGame("Docking Station");
    session.EditorOptions().ColorCode = true;
    session.EditorOptions().SyntaxCheck = true;
    TAgentForm form(session);
    TSyntaxMemo& memo = *form.SyntaxMemo;
    memo.setPlainText(script);
    const qreal lineHeight = memo.cursorRect(QTextCursor(memo.document())).height();
    memo.setFixedSize(800, static_cast<int>(kVisibleLines * lineHeight +
                                            2 * memo.document()->documentMargin() +
                                            memo.horizontalScrollBar()->sizeHint().height() + 4));
    form.show();
    // The caret line and the view both in the middle of the script.
    QTextCursor cursor(memo.document()->findBlockByNumber(static_cast<int>(lines / 2)));
    memo.setTextCursor(cursor);
    memo.verticalScrollBar()->setValue(static_cast<int>(lines / 2) - kVisibleLines / 2);
    QCoreApplication::processEvents();
    int painted = 0;
    memo.OnFormatLine = [&, format = memo.OnFormatLine](int I, const QString& S,
                                                        TFormatLineArray& F) {
        ++painted;
        format(I, S, F);
    };
    for (auto _ : state)
        memo.viewport()->repaint();
    state.counters["lines_painted"] =
        benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
    state.counters["script_lines"] = static_cast<double>(memo.document()->blockCount());
}

BENCHMARK(BM_Repaint)->Arg(200)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TRatioReporter reporter;
    RunWithRatios(argc, argv, reporter);
    reporter.PrintRatio("large against small script", "BM_Repaint/20000", "BM_Repaint/200");
    return 0;
}
