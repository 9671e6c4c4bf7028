#include "link/TcpTransport.h"

#include "base/FileIO.h"
#include "link/UniqueFd.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

constexpr const char* kExceptionPrefix = "### EXCEPTION";

// A fresh non-blocking TCP socket.
int NewSocket() {
    return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

int MillisecondsLeft(TClock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

// Waits until the socket is ready for the events or the deadline passes.
bool WaitReady(int fd, short events, TClock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        int r = poll(&p, 1, MillisecondsLeft(deadline));
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

bool ConnectLoopback(const TUniqueFd& s, int port, int timeoutMs) {
    if (s.Get() < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return true;
    if (errno != EINPROGRESS)
        return false;
    if (!WaitReady(s.Get(), POLLOUT, TClock::now() + std::chrono::milliseconds(timeoutMs)))
        return false;
    int error = 0;
    socklen_t length = sizeof error;
    return getsockopt(s.Get(), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool SendAll(const TUniqueFd& s, const std::string& bytes, TClock::time_point deadline) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = send(s.Get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (!WaitReady(s.Get(), POLLOUT, deadline))
            return false;
    }
    return true;
}

// Reads until the engine closes its side; false on a time-out or an error.
bool ReceiveAll(const TUniqueFd& s, std::string& reply, TClock::time_point deadline) {
    char chunk[16384];
    for (;;) {
        ssize_t n = recv(s.Get(), chunk, sizeof chunk, 0);
        if (n == 0)
            return true;
        if (n > 0) {
            size_t room = kMaxEngineReplyBytes - reply.size();
            reply.append(chunk, std::min(size_t(n), room));
            if (reply.size() == kMaxEngineReplyBytes)
                return true;
            continue;
        }
        if (errno != EAGAIN && errno != EINTR)
            return false;
        if (!WaitReady(s.Get(), POLLIN, deadline))
            return false;
    }
}

} // namespace

std::string DefaultEnginePortFile() {
    const char* home = std::getenv("HOME");
    return JoinPath(home ? home : "", ".creaturesengine/port");
}

int EnginePort(const std::string& portFile) {
    std::string text, error;
    if (!ReadWholeFile(portFile, text, error, 64))
        return kDefaultEnginePort;
    char* end = nullptr;
    long port = std::strtol(text.c_str(), &end, 10);
    bool onlyBlanksAfter =
        end != text.c_str() &&
        text.find_first_not_of(" \t\r\n", end - text.c_str()) == std::string::npos;
    return onlyBlanksAfter && port > 0 && port < 65536 ? int(port) : kDefaultEnginePort;
}

TOpenResult TTcpTransport::Open(const std::string&, const TCommLinkSettings& settings) {
    port_ =
        EnginePort(settings.tcpPortFile.empty() ? DefaultEnginePortFile() : settings.tcpPortFile);
    connectTimeoutMs_ = settings.tcpConnectTimeoutMs;
    replyTimeoutMs_ = settings.tcpReplyTimeoutMs;
    TUniqueFd probe(NewSocket());
    return ConnectLoopback(probe, port_, connectTimeoutMs_) ? TOpenResult::Opened
                                                            : TOpenResult::Failed;
}

bool TTcpTransport::Transact(const std::string& command, std::string& results,
                             int32_t& returnCode) {
    TUniqueFd s(NewSocket());
    if (!ConnectLoopback(s, port_, connectTimeoutMs_)) {
        results = kLinkErrorEngineConnect;
        return false;
    }
    auto deadline = TClock::now() + std::chrono::milliseconds(replyTimeoutMs_);
    std::string reply;
    if (!SendAll(s, command + "\nrscr\n", deadline) || shutdown(s.Get(), SHUT_WR) != 0 ||
        !ReceiveAll(s, reply, deadline)) {
        results = kLinkErrorEngineReply;
        return false;
    }
    results = std::move(reply);
    returnCode = results.compare(0, 13, kExceptionPrefix) == 0 ? 1 : 0;
    return true;
}
