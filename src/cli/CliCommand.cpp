#include "cli/CliCommand.h"

#include "base/FileIO.h"
#include "base/ProgramFolder.h"
#include "caos/unitSyntaxInformation.h"

#include <algorithm>
#include <cstdint>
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

int InputExitCode(const std::string& path, int exitCode) {
    if (exitCode == kExitOk)
        return exitCode;
    TReadFile file;
    std::string unreadable;
    return file.Open(path, SIZE_MAX, unreadable) ? exitCode : kExitUsage;
}

bool OutputIsAnInput(const std::string& output, const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        // an output not there yet is no input
        if (IsSameFile(input, output)) {
            UsageError("\"" + output + "\" is the input \"" + input +
                       "\"; nothing was written: name another output file");
            return true;
        }
    }
    return false;
}

int RefusedToReplace(const std::vector<std::string>& files) {
    std::fprintf(stderr,
                 "orvo-cli: nothing was written, since these files hold something else than "
                 "would be written over them (%s replaces them):\n",
                 kOverwriteFlag);
    for (const std::string& file : files)
        std::fprintf(stderr, "  %s\n", Printable(file).c_str());
    return kExitReported;
}

TGameKeywords::TGameKeywords(TCliArgs& args) {
    args.Option("--game", game_);
    haveData_ = args.Option("--data", dataFolder_);
}

bool TGameKeywords::Load() {
    TDiagnostics diagnostics;
    const bool loaded =
        LoadGameSyntaxData(data_, haveData_ ? dataFolder_ : ProgramFolder(), game_, diagnostics);
    TCliReport().Print(diagnostics);
    return loaded;
}

std::string Printable(std::string_view text, TPrintable kind) {
    const bool name = kind == TPrintable::Name;
    std::string out;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 are the 8-bit letters of the names; terminals send
        // no control sequence for them.
        bool plain = byte >= 0x20 && byte != 0x7F;
        if (!name && (plain || c == '\n'))
            out += c;
        else if (c == '\\')
            out += "\\\\";
        else if (plain)
            out += c;
        else if (c == '\n' || c == '\r' || c == '\t')
            out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
    }
    return out;
}

void TCliReport::Print(const TDiagnostics& diagnostics) {
    // Texts may quote names from a stranger's file: no control character of
    // theirs reaches the terminal, line breaks of the messages' own do.
    TDiagnostics printable;
    for (const TDiagnostic& d : diagnostics.Items())
        printable.Add(d.severity, Printable(d.text, TPrintable::Message), d.where);
    TStderrMessageSink stderrSink;
    ShowDiagnostics(printable, stderrSink);
    sawProblem_ = sawProblem_ || diagnostics.HasProblem();
}

int TCliReport::ExitCode(bool succeeded) const {
    return succeeded && !sawProblem_ ? kExitOk : kExitReported;
}

int ForEachFile(const std::vector<std::string>& files,
                const std::function<int(const std::string& path)>& job) {
    return ForEachFileUnlessStopped(files,
                                    [&](const std::string& path, bool&) { return job(path); });
}

int ForEachFileUnlessStopped(const std::vector<std::string>& files,
                             const std::function<int(const std::string& path, bool& stop)>& job) {
    int worst = kExitOk;
    bool stop = false;
    for (auto path = files.begin(); path != files.end() && !stop; ++path) {
        if (files.size() > 1)
            std::printf("== %s\n", path->c_str());
        std::fflush(stdout);
        worst = std::max(worst, job(*path, stop));
    }
    return worst;
}

bool CreateOutputFolder(const std::string& folder, TDiagnostics& diagnostics) {
    std::string error;
    if (!MakeFolders(folder, error))
        diagnostics.Error(error);
    return error.empty();
}
