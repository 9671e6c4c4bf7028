#include "cli/CliCommand.h"

#include "base/ProgramFolder.h"
#include "caos/unitSyntaxInformation.h"

#include <algorithm>
#include <cstdio>

namespace {
std::vector<TCliCommand>& Registry() {
    static std::vector<TCliCommand> commands;
    return commands;
}
} // namespace

TCliRegistrar::TCliRegistrar(TCliCommand command) {
    Registry().push_back(std::move(command));
}

const std::vector<TCliCommand>& CliCommands() {
    return Registry();
}

bool TCliArgs::Flag(const std::string& name) {
    for (auto it = args_.begin(); it != args_.end(); ++it)
        if (*it == name) {
            args_.erase(it);
            return true;
        }
    return false;
}

bool TCliArgs::Option(const std::string& name, std::string& value) {
    for (auto it = args_.begin(); it != args_.end(); ++it) {
        if (*it != name)
            continue;
        if (it + 1 == args_.end()) {
            failed_ = true;
            problem_ = name + " needs a value";
            args_.erase(it);
            return false;
        }
        value = *(it + 1);
        args_.erase(it, it + 2);
        return true;
    }
    return false;
}

std::vector<std::string> TCliArgs::Options(const std::string& name) {
    std::vector<std::string> values;
    std::string value;
    while (Option(name, value))
        values.push_back(value);
    return values;
}

std::vector<std::string> TCliArgs::Positional() {
    for (const std::string& arg : args_)
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            failed_ = true;
            problem_ = "unknown option " + arg;
        }
    return args_;
}

int UsageError(const std::string& text) {
    std::fprintf(stderr, "orvo-cli: %s\n", text.c_str());
    return kExitUsage;
}

TGameKeywords::TGameKeywords(TCliArgs& args) {
    args.Option("--game", game_);
    haveData_ = args.Option("--data", dataFolder_);
}

bool TGameKeywords::Load() const {
    if (haveData_)
        SetProgramFolder(dataFolder_);
    return LoadGameSyntaxData(game_);
}

void TCliReport::Print(const TDiagnostics& diagnostics) {
    TStderrMessageSink stderrSink;
    ShowDiagnostics(diagnostics, stderrSink);
    sawProblem_ = sawProblem_ || diagnostics.HasProblem();
}

int TCliReport::ExitCode(bool succeeded) const {
    return succeeded && !sawProblem_ ? kExitOk : kExitReported;
}

int ForEachFile(const std::vector<std::string>& files, int (*job)(const std::string& path)) {
    int worst = kExitOk;
    for (const std::string& path : files) {
        if (files.size() > 1)
            std::printf("== %s\n", path.c_str());
        std::fflush(stdout);
        worst = std::max(worst, job(path));
    }
    return worst;
}
