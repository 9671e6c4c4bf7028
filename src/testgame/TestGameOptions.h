// What the test game is told on its command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TTestGameOptions {
    std::string game = "Creatures 3";
    uint32_t capacity = 1u << 20;
    bool holdMutex = false;    // take the mutex at start and never give it back
    bool dieOnRequest = false; // end the process when a request arrives
    bool badMagic = false;     // write a wrong magic into the header
    bool stall = false;        // take requests but never answer them
    // Shared memory: write this data size instead of the true one; TCP: send
    // a reply of this many bytes.
    std::optional<uint32_t> replySize;
    // TCP: that reply broken into lines of this many bytes, line end included.
    std::optional<uint32_t> replyLine;
    std::string logFile;        // each request received, one escaped line
    std::optional<int> tcpPort; // serve TCP on this loopback port (0: any free port)
    std::string portFile;       // where the TCP port is written
    std::string readyFile;      // written once the game answers
};

// Fills options from the arguments; false with a problem text on bad usage.
bool ParseTestGameOptions(const std::vector<std::string>& args, TTestGameOptions& options,
                          std::string& problem);

extern const char* const kTestGameUsage;

// Appends one request to the log: its size, a blank, its bytes with
// backslash, CR, LF and NUL written as \\, \r, \n and \0.
void LogRequest(const std::string& logFile, uint32_t size, const std::string& bytes);
// Writes the ready file, when one was asked for.
void MarkReady(const std::string& readyFile);
