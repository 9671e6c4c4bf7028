#include "support/CliRunner.h"

#include "base/FileIO.h"
#include "support/TestPaths.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Quote(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

TCliResult RunCli(const std::vector<std::string>& args) {
    TTempDir dir;
    std::string command = Quote(ORVO_CLI_PATH);
    for (const std::string& arg : args)
        command += " " + Quote(arg);
    command += " >" + Quote(dir.File("out")) + " 2>" + Quote(dir.File("err"));
    TCliResult result;
    int status = std::system(command.c_str());
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string error;
    ReadWholeFile(dir.File("out"), result.out, error);
    ReadWholeFile(dir.File("err"), result.err, error);
    return result;
}

std::string CliPath() {
    return ORVO_CLI_PATH;
}
