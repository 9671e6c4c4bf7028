// What the package commands of orvo-cli share: a watch over the message boxes
// shown while a command runs, and the reading of a block number.
#pragma once

#include "base/unitErrorHandler.h"

#include <functional>
#include <string>
#include <vector>

// Passes every box on to the sink in place before it, and remembers whether
// a warning or an error was among them.
class TProblemWatch : public TMessageSink {
public:
    TProblemWatch();
    ~TProblemWatch() override;
    TMessageAnswer Show(const std::string& text, TMessageIcon icon,
                        TMessageButtons buttons) override;

    bool SawProblem() const { return sawProblem_; }
    // kExitOk when the job succeeded and nothing went wrong, else kExitReported.
    int ExitCode(bool succeeded) const;

private:
    TMessageSink* previous_;
    bool sawProblem_ = false;
};

// Prints the lines of block only (0-based), or of every block after a line
// "== block N".
void PrintBlocks(int count, int only,
                 const std::function<std::vector<std::string>(int index)>& linesOf);

// Reads "N" (from 1) into a 0-based index below count; false otherwise.
bool ParseBlockNumber(const std::string& text, int count, int& index);

// Saves a package that loaded without a problem to out; one read with
// problems is not copied, so no partial copy is taken for a whole one.
template <class TPackage>
int CopyPackage(TPackage& package, bool loaded, const std::string& out,
                const TProblemWatch& watch) {
    if (!loaded) {
        ShowMessage("Nothing was written to \"" + out + "\".", TMessageIcon::Error);
        return watch.ExitCode(false);
    }
    return watch.ExitCode(package.SaveToFile(out));
}
