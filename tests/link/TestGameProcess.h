// Starts orvo-testgame for one test and makes sure it is gone afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TTestGameProcess {
public:
    // Starts the test game with these arguments; for a shared-memory game
    // (no --tcp) it waits until the game's objects exist.
    TTestGameProcess(const std::string& game, std::vector<std::string> args);
    ~TTestGameProcess();
    TTestGameProcess(const TTestGameProcess&) = delete;
    TTestGameProcess& operator=(const TTestGameProcess&) = delete;

    bool Started() const { return started_; }
    // Whether the process ended within the time.
    bool WaitForExit(int timeoutMs);
    void Kill();

private:
    std::string game_;
    bool started_ = false;
    bool exited_ = false;
    intptr_t process_ = 0; // pid, or the Windows process handle
};

// The folder of the running test program, where the other programs are built.
std::string OwnProgramFolder();
// A game name no other test uses at the same time.
std::string UniqueGameName(const std::string& tag);
// Polls the condition every few milliseconds until it holds or time runs out.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);
// The highest number of a few fresh handles (Windows) or descriptors (POSIX).
// Both systems hand out the lowest free numbers, so any handle still held
// makes it grow.
int HandleProbe();
// Mapped views of the named objects whose names contain the text; 0 where the
// platform does not show them.
int MappedObjectCount(const std::string& nameText);
bool PlatformShowsMappings();
// The lines of the test game's request log.
std::vector<std::string> ReadLogLines(const std::string& path);
