// Starts orvo-testgame for one test and makes sure it is gone afterwards.
#pragma once

#include "link/CreatureLabsCommLink.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TTestGameProcess {
public:
    // Starts the test game with these arguments; for a shared-memory game
    // (no --tcp) it waits until the game's objects exist.
    TTestGameProcess(const std::string& game, std::vector<std::string> args);
#ifndef _WIN32
    // Starts orvo-testgame.exe under wine in the prefix and waits until it
    // has written readyFile (a Linux path).
    TTestGameProcess(const std::string& game, std::vector<std::string> args,
                     const std::string& winePrefix, const std::string& readyFile);
#endif
    ~TTestGameProcess();
    TTestGameProcess(const TTestGameProcess&) = delete;
    TTestGameProcess& operator=(const TTestGameProcess&) = delete;

    bool Started() const {
        return started_;
    }
    // Whether the process ended within the time.
    bool WaitForExit(int timeoutMs);
    void Kill() {
        End(false);
    }
    // Ends the game at once, as a crash would: it removes nothing.
    void Crash() {
        End(true);
    }

private:
    void End(bool abruptly);
    void Spawn(std::vector<std::string> args, char** environment);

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
#ifndef _WIN32
// A Linux path as a Windows program under Wine names it (drive Z:).
std::string WinePath(const std::string& path);
#endif
// How long the transaction took. With cancelAfterMs >= 0 it runs on another
// thread and the link is asked to cancel after that time.
std::chrono::milliseconds TimedTransaction(TCreatureLabsCommLink& link, const std::string& command,
                                           int cancelAfterMs = -1);
// The lines of the test game's request log.
std::vector<std::string> ReadLogLines(const std::string& path);
