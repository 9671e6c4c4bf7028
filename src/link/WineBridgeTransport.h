// A game's shared-memory objects inside a Wine prefix, reached through
// orvo-winebridge.exe: a native process cannot open Wine's named objects, so
// the bridge, started under wine at Open and ended at Close, opens them and
// relays each transaction over its standard input and output.
#pragma once

#ifndef _WIN32

#include "link/LinkTransport.h"
#include "link/WineBridgeProtocol.h"

#include <chrono>
#include <string>
#include <sys/types.h>

// The program to run a Windows program with: "wine" found on the PATH, or
// empty.
std::string FindWineProgram();
// The prefix as the user would write it, with the home folder as "~".
std::string ShownPath(const std::string& path);

class TWineBridgeTransport : public TLinkTransport {
public:
    ~TWineBridgeTransport() override { Close(); }
    TOpenResult Open(const std::string& gameName, const TCommLinkSettings& settings) override;
    void Close() override;
    bool Transact(const std::string& command, std::string& results, int32_t& returnCode) override;
    bool KeepsPendingCommand() const override { return true; }

    // The bridge's process, while it runs.
    pid_t BridgeProcess() const { return child_; }

private:
    using TClock = std::chrono::steady_clock;
    enum class TAwait { Frame, TimedOut, Failed };

    bool Start(const std::string& wine, const std::string& bridge, const std::string& prefix);
    bool Send(const std::string& frame, TClock::time_point deadline);
    // Reads the next frame; cancelling counts as a time-out when watched.
    TAwait Await(WineBridge::TFrame& frame, TClock::time_point deadline, bool watchCancel);
    // Ends the bridge after a failure; the link then reports the wait error.
    void Abandon();

    pid_t child_ = -1;
    int toBridge_ = -1;
    int fromBridge_ = -1;
    WineBridge::TFrameReader reader_;
    int transactionLimitMs_ = -1;
    int stopTimeoutMs_ = 3000;
};

#endif
