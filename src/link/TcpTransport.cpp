#include "link/TcpTransport.h"

#include "base/FileIO.h"
#include "link/UniqueFd.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using TClock = std::chrono::steady_clock;

// The end of one wait: its deadline, and the link's cancel flag.
struct TTcpWaitLimit {
    TClock::time_point deadline;
    std::function<bool()> cancelled;
};

namespace {

constexpr const char* kExceptionPrefix = "### EXCEPTION";

// A fresh non-blocking TCP socket.
int NewSocket() {
    return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

int MillisecondsLeft(TClock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

// Waits until the socket is ready for the events, the deadline passes or the
// wait is cancelled.
bool WaitReady(int fd, short events, const TTcpWaitLimit& limit) {
    for (;;) {
        if (limit.cancelled())
            return false;
        int left = MillisecondsLeft(limit.deadline);
        pollfd p{fd, events, 0};
        int r = poll(&p, 1, std::min(left, kCancelCheckMs));
        if (r > 0)
            return true;
        if ((r == 0 && left <= kCancelCheckMs) || (r < 0 && errno != EINTR))
            return false;
    }
}

bool ConnectLoopback(const TUniqueFd& s, int port, const TTcpWaitLimit& limit) {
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
    if (!WaitReady(s.Get(), POLLOUT, limit))
        return false;
    int error = 0;
    socklen_t length = sizeof error;
    return getsockopt(s.Get(), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool SendAll(const TUniqueFd& s, const std::string& bytes, const TTcpWaitLimit& limit) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = send(s.Get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (!WaitReady(s.Get(), POLLOUT, limit))
            return false;
    }
    return true;
}

enum class TReceived { Whole, TooLarge, Failed };

// Reads until the engine closes its side, stopping at the link's reply limit.
TReceived ReceiveAll(const TUniqueFd& s, std::string& reply, const TTcpWaitLimit& limit) {
    char chunk[16384];
    for (;;) {
        ssize_t n = recv(s.Get(), chunk, sizeof chunk, 0);
        if (n == 0)
            return TReceived::Whole;
        if (n > 0) {
            if (size_t(n) > kMaxReplyBytes - reply.size())
                return TReceived::TooLarge;
            reply.append(chunk, size_t(n));
            continue;
        }
        if (errno != EAGAIN && errno != EINTR)
            return TReceived::Failed;
        if (!WaitReady(s.Get(), POLLIN, limit))
            return TReceived::Failed;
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
    if (ConnectLoopback(probe, port_, ConnectLimit())) {
        problem_.clear();
        return TOpenResult::Opened;
    }
    problem_ = "no engine on port " + std::to_string(port_);
    return TOpenResult::Failed;
}

TTcpWaitLimit TTcpTransport::Limit(int timeoutMs) const {
    return {TClock::now() + std::chrono::milliseconds(timeoutMs), [this] { return Cancelled(); }};
}

TTcpWaitLimit TTcpTransport::ConnectLimit() const {
    return Limit(connectTimeoutMs_);
}

bool TTcpTransport::Transact(const std::string& command, std::string& results,
                             int32_t& returnCode) {
    TUniqueFd s(NewSocket());
    if (!ConnectLoopback(s, port_, ConnectLimit())) {
        results = kLinkErrorEngineConnect;
        return false;
    }
    TTcpWaitLimit limit = Limit(replyTimeoutMs_);
    std::string reply;
    TReceived received = TReceived::Failed;
    if (SendAll(s, command + "\nrscr\n", limit) && shutdown(s.Get(), SHUT_WR) == 0)
        received = ReceiveAll(s, reply, limit);
    if (received != TReceived::Whole) {
        results = received == TReceived::TooLarge ? kLinkErrorReplyTooLarge : kLinkErrorEngineReply;
        return false;
    }
    results = std::move(reply);
    returnCode = results.compare(0, 13, kExceptionPrefix) == 0 ? 1 : 0;
    return true;
}
