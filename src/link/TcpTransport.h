// The TCP protocol served by Linux-native engines of the games: one loopback
// connection per command, the command and a line "rscr" sent, the sending side
// closed, the reply read until the engine closes.
#pragma once

#include "link/LinkTransport.h"

#include <cstddef>
#include <string>

// The engine's port from its port file; the default port when the file is
// missing or holds no port number.
int EnginePort(const std::string& portFile);
// ~/.creaturesengine/port
std::string DefaultEnginePortFile();

struct TTcpWaitLimit;

class TTcpTransport : public TLinkTransport {
public:
    TOpenResult Open(const std::string& gameName, const TCommLinkSettings& settings) override;
    void Close() override {}
    bool Transact(const std::string& command, std::string& results, int32_t& returnCode) override;

private:
    TTcpWaitLimit Limit(int timeoutMs) const;
    TTcpWaitLimit ConnectLimit() const;

    int port_ = kDefaultEnginePort;
    int connectTimeoutMs_ = 3000;
    int replyTimeoutMs_ = 5000;
};
