#include "link/TestGameProcess.h"

#include "base/FileIO.h"
#include "link/NamedObjects.h"
#include "link/SharedMemoryTransport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <semaphore.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 5000;
constexpr int kWineStartTimeoutMs = 60000;

bool GameObjectsExist(const std::string& game) {
    TNamedMutex mutex;
    return mutex.Open(TGameObjectNames(game).mutex) == TNamedOpen::Ok;
}

std::string TestGamePath() {
#ifdef _WIN32
    return JoinPath(OwnProgramFolder(), "orvo-testgame.exe");
#else
    return JoinPath(OwnProgramFolder(), "orvo-testgame");
#endif
}

#ifdef _WIN32
std::string Quoted(const std::string& arg) {
    std::string out = "\"";
    for (char c : arg)
        out += c == '"' ? std::string("\\\"") : std::string(1, c);
    return out + "\"";
}
#endif

} // namespace

TTestGameProcess::TTestGameProcess(const std::string& game, std::vector<std::string> args)
    : game_(game) {
    bool tcp = false;
    for (const std::string& a : args)
        tcp = tcp || a == "--tcp";
    args.insert(args.begin(), {TestGamePath(), "--game", game});
#ifdef _WIN32
    Spawn(args, nullptr);
#else
    Spawn(args, environ);
#endif
    if (started_ && !tcp)
        started_ = WaitUntil([&] { return GameObjectsExist(game_); }, kStartTimeoutMs);
}

#ifndef _WIN32
TTestGameProcess::TTestGameProcess(const std::string& game, std::vector<std::string> args,
                                   const std::string& winePrefix, const std::string& readyFile)
    : game_(game) {
    args.insert(args.begin(), {"wine", TestGamePath() + ".exe", "--game", game, "--ready-file",
                               WinePath(readyFile)});
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("WINEPREFIX=", 0) != 0)
            env.push_back(*e);
    env.insert(env.end(), {"WINEPREFIX=" + winePrefix, "WINEDEBUG=-all"});
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::remove(readyFile.c_str());
    Spawn(args, envp.data());
    if (started_)
        started_ = WaitUntil([&] { return FileExists(readyFile) || WaitForExit(0); },
                             kWineStartTimeoutMs) &&
                   !exited_;
}

std::string WinePath(const std::string& path) {
    std::string windows = "Z:" + path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}
#endif

void TTestGameProcess::Spawn(std::vector<std::string> args, char** environment) {
#ifdef _WIN32
    (void)environment;
    std::string commandLine;
    for (const std::string& a : args)
        commandLine += (commandLine.empty() ? "" : " ") + Quoted(a);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    started_ = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &info) != 0;
    if (started_) {
        CloseHandle(info.hThread);
        process_ = reinterpret_cast<intptr_t>(info.hProcess);
    }
#else
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    started_ = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environment) == 0;
    process_ = pid;
#endif
}

bool TTestGameProcess::WaitForExit(int timeoutMs) {
    if (!process_ || exited_)
        return true;
#ifdef _WIN32
    exited_ =
        WaitForSingleObject(reinterpret_cast<HANDLE>(process_), DWORD(timeoutMs)) == WAIT_OBJECT_0;
#else
    exited_ = WaitUntil([&] { return waitpid(pid_t(process_), nullptr, WNOHANG) == process_; },
                        timeoutMs);
#endif
    return exited_;
}

void TTestGameProcess::End(bool abruptly) {
    if (!process_ || exited_)
        return;
#ifdef _WIN32
    (void)abruptly;
    TerminateProcess(reinterpret_cast<HANDLE>(process_), 9);
#else
    if (abruptly || (kill(pid_t(process_), SIGTERM), !WaitForExit(kStopTimeoutMs)))
        kill(pid_t(process_), SIGKILL);
#endif
    WaitForExit(kStopTimeoutMs);
}

TTestGameProcess::~TTestGameProcess() {
    Kill();
#ifdef _WIN32
    if (process_)
        CloseHandle(reinterpret_cast<HANDLE>(process_));
#else
    RemoveGameObjects(TGameObjectNames(game_));
#endif
}

std::string OwnProgramFolder() {
    char path[4096] = {};
#ifdef _WIN32
    GetModuleFileNameA(nullptr, path, sizeof path - 1);
    std::string p(path);
    return p.substr(0, p.find_last_of("\\/"));
#else
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string p(path, n > 0 ? size_t(n) : 0);
    return p.substr(0, p.find_last_of('/'));
#endif
}

std::string UniqueGameName(const std::string& tag) {
    static int counter = 0;
    return "Orvo Test " + tag + " " + std::to_string(CurrentProcessId()) + "-" +
           std::to_string(++counter);
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int HandleProbe() {
    constexpr int kProbes = 8;
    int highest = 0;
#ifdef _WIN32
    HANDLE probes[kProbes];
    for (HANDLE& probe : probes) {
        probe = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        highest = std::max(highest, int(reinterpret_cast<intptr_t>(probe) / 4));
    }
    for (HANDLE probe : probes)
        CloseHandle(probe);
#else
    int probes[kProbes];
    for (int& probe : probes) {
        probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
        highest = std::max(highest, probe);
    }
    for (int probe : probes)
        close(probe);
#endif
    return highest;
}

bool PlatformShowsMappings() {
#ifdef _WIN32
    return false;
#else
    return true;
#endif
}

int MappedObjectCount(const std::string& nameText) {
    int count = 0;
    for (const std::string& line : ReadLogLines("/proc/self/maps"))
        if (line.find(nameText) != std::string::npos)
            ++count;
    return count;
}

std::vector<std::string> ReadLogLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::chrono::milliseconds TimedTransaction(TCreatureLabsCommLink& link, const std::string& command,
                                           int cancelAfterMs) {
    auto start = std::chrono::steady_clock::now();
    if (cancelAfterMs < 0) {
        link.SetTransaction(command);
    } else {
        std::thread worker([&] { link.SetTransaction(command); });
        std::this_thread::sleep_for(std::chrono::milliseconds(cancelAfterMs));
        link.RequestCancel();
        worker.join();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}
