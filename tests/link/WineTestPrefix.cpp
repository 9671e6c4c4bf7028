#include "link/WineTestPrefix.h"

#include "base/FileIO.h"
#include "link/TestGameProcess.h"
#include "link/WineBridgeTransport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kRunLimitSeconds = 120;

} // namespace

std::string TWineTestPrefix::BridgePath() {
    return JoinPath(OwnProgramFolder(), kWineBridgeProgram);
}

const TWineTestPrefix& TWineTestPrefix::Shared() {
    static TWineTestPrefix prefix;
    return prefix;
}

TWineTestPrefix::TWineTestPrefix() {
    if (FindWineProgram().empty()) {
        unavailable_ = "wine is not on the PATH (scripts/setup installs it)";
        return;
    }
    if (!FileExists(BridgePath())) {
        unavailable_ = "orvo-winebridge.exe was not built (no mingw-w64 compiler)";
        return;
    }
    char folder[] = "/tmp/orvo-wine-XXXXXX";
    if (!mkdtemp(folder)) {
        unavailable_ = "no temporary folder for the Wine prefix";
        return;
    }
    path_ = folder;
    // The games are 32-bit: their key lands in the 32-bit view. Waiting for
    // the wineserver to end writes the registry to system.reg.
    std::string key = std::string("HKLM\\Software\\CyberLife Technology\\") + kWineInstalledGame;
    if (Run({"wineboot", "-i"}) != 0 ||
        Run({"wine", "reg", "add", key, "/v", "Main Directory", "/d", "C:\\Orvo", "/f",
             "/reg:32"}) != 0 ||
        Run({"wineserver", "-w"}) != 0)
        failure_ = "the Wine prefix " + path_ + " could not be made";
}

TWineTestPrefix::~TWineTestPrefix() {
    if (path_.empty())
        return;
    Run({"wineserver", "-k"});
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

int TWineTestPrefix::RunCapturing(const std::vector<std::string>& args, std::string* out) const {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("WINEPREFIX=", 0) != 0 && entry.rfind("WINEDEBUG=", 0) != 0)
            env.push_back(entry);
    }
    env.insert(env.end(),
               {"WINEPREFIX=" + path_, "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="});
    std::vector<std::string> argsCopy = args;
    std::vector<char*> argv, envp;
    for (std::string& a : argsCopy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    if (out && pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRunLimitSeconds);
    auto msLeft = [&] {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return int(std::max<long long>(left.count(), 0));
    };
    if (out) {
        close(pipeFds[1]);
        char chunk[4096];
        for (pollfd p{pipeFds[0], POLLIN, 0}; spawned == 0 && poll(&p, 1, msLeft()) > 0;) {
            ssize_t n = read(pipeFds[0], chunk, sizeof chunk);
            if (n == 0 || (n < 0 && errno != EINTR))
                break;
            if (n > 0)
                out->append(chunk, size_t(n));
        }
        close(pipeFds[0]);
    }
    if (spawned != 0)
        return -1;
    // A program that hangs (wineboot has, on a loaded machine) is ended, so
    // that the prefix is still removed.
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && msLeft() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended != pid) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ChildProcessCount() {
    int count = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        for (const std::string& line : ReadLogLines(task.path().string() + "/children"))
            for (size_t at = 0; (at = line.find_first_of("0123456789", at)) != std::string::npos;
                 at = line.find(' ', at))
                ++count;
    }
    return count;
}
