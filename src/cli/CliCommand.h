// The subcommands of orvo-cli. Each command file registers itself with a
// static TCliRegistrar, so adding a command touches no shared file.
#pragma once

#include "base/Diagnostics.h"
#include "caos/unitSyntaxInformation.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Exit codes shared by every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitReported = 1; // the job ran and found or met a problem
inline constexpr int kExitUsage = 2;    // bad arguments or an unreadable input

struct TCliCommand {
    std::string name;                                 // first word after orvo-cli, e.g. "check"
    std::string usage;                                // one or more lines shown by "orvo-cli help"
    int (*run)(const std::vector<std::string>& args); // args after the name
};

class TCliRegistrar {
public:
    explicit TCliRegistrar(TCliCommand command);
};

const std::vector<TCliCommand>& CliCommands();

// Small helpers for the commands' argument lists.
class TCliArgs {
public:
    explicit TCliArgs(std::vector<std::string> args) : args_(std::move(args)) {}
    // Removes "--name" and returns whether it was present.
    bool Flag(const std::string& name);
    // Removes "--name VALUE" and stores VALUE; false when absent. A missing
    // value sets Failed().
    bool Option(const std::string& name, std::string& value);
    // All occurrences of "--name VALUE".
    std::vector<std::string> Options(const std::string& name);
    // What is left once the options are taken; an unknown "--x" sets Failed().
    std::vector<std::string> Positional();
    bool Failed() const { return failed_; }
    const std::string& Problem() const { return problem_; }

private:
    std::vector<std::string> args_;
    bool failed_ = false;
    std::string problem_;
};

// The keyword database for the commands that read scripts: "--game NAME"
// (Creatures 3 by default) and "--data DIR" for another program folder.
class TGameKeywords {
public:
    // Takes the two options from args.
    explicit TGameKeywords(TCliArgs& args);
    // Loads the game's keyword file from the data folder (the program's own
    // unless "--data" names one); false, with the warning printed, when it
    // cannot be read.
    bool Load();
    const std::string& Game() const { return game_; }
    const TSyntaxData& Data() const { return data_; }

private:
    TSyntaxData data_;
    std::string game_ = "Creatures 3";
    std::string dataFolder_;
    bool haveData_ = false;
};

// Runs the job on each file; with several, each file's output follows a line
// "== FILE". A file that cannot be read is the job's to report: the files
// after it are still run. The exit code is the worst of them.
int ForEachFile(const std::vector<std::string>& files,
                const std::function<int(const std::string& path)>& job);
// The same for a job that can find the command's own arguments wrong for a
// file it read (a block it does not hold): it sets stop, and the files after
// it are left, as any bad argument ends a command.
int ForEachFileUnlessStopped(const std::vector<std::string>& files,
                             const std::function<int(const std::string& path, bool& stop)>& job);

// Makes the folder the command writes into, with its parents; false, with an
// error added, when it cannot be made.
bool CreateOutputFolder(const std::string& folder, TDiagnostics& diagnostics);

// Prints "orvo-cli: " + text to stderr and returns kExitUsage.
int UsageError(const std::string& text);

// The exit code of a job on the input path: kExitUsage when the job failed
// and the file cannot be opened for reading at all (not there, a folder, not
// permitted), as for any unreadable input; else exitCode.
int InputExitCode(const std::string& path, int exitCode);

// Whether output is one of the files the command reads, by any of its names
// or links; it is then said on stderr, since writing it would replace what
// the job is made from.
bool OutputIsAnInput(const std::string& output, const std::vector<std::string>& inputs);

// A command that writes into a folder replaces no file there that holds
// something else than it would write (the user's edits, say) unless given
// this flag; it then writes nothing at all.
inline constexpr const char* kOverwriteFlag = "--overwrite";
// Names the files on stderr, one a line, with the flag that replaces them;
// returns kExitReported.
int RefusedToReplace(const std::vector<std::string>& files);

// Text from a package as it may reach a terminal, so that no name can break
// a line or send a control sequence: other bytes as they are, a backslash
// doubled, line ends and tabs as \n, \r and \t, any other control
// character (below 0x20, and 0x7F) as \xHH. A message keeps its own line
// feeds and backslashes and escapes only the other control characters.
enum class TPrintable { Name, Message };
std::string Printable(std::string_view text, TPrintable kind = TPrintable::Name);

// A command's diagnostics: printed to stderr as they come, in the words the
// message boxes use, and remembered for the exit code.
class TCliReport {
public:
    void Print(const TDiagnostics& diagnostics);
    bool SawProblem() const { return sawProblem_; }
    // kExitOk when the job succeeded and no warning or error was printed.
    int ExitCode(bool succeeded) const;

private:
    bool sawProblem_ = false;
};
