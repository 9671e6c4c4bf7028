#include "testgame/TestGameServers.h"

#ifdef _WIN32

#include <cstdio>

int ServeTcp(const TTestGameOptions&, const volatile std::sig_atomic_t&) {
    std::fprintf(stderr, "orvo-testgame: the TCP protocol is served on Linux only\n");
    return 2;
}

#else

#include "base/FileIO.h"
#include "link/UniqueFd.h"
#include "testgame/TestGameEvaluator.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kIdleWaitMs = 200;
constexpr int kReadTimeoutMs = 5000;
constexpr size_t kMaxRequestBytes = size_t(16) << 20;
constexpr const char* kTerminator = "\nrscr\n";

bool Readable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, timeoutMs) > 0;
}

// The request up to the client's half-close, bounded in size and time.
std::string ReadRequest(int fd) {
    std::string request;
    char chunk[16384];
    while (request.size() < kMaxRequestBytes && Readable(fd, kReadTimeoutMs)) {
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            break;
        request.append(chunk, size_t(n));
    }
    return request;
}

std::string ScriptOf(const std::string& request) {
    size_t n = std::char_traits<char>::length(kTerminator);
    if (request.size() >= n && request.compare(request.size() - n, n, kTerminator) == 0)
        return request.substr(0, request.size() - n);
    return request;
}

void Answer(int client, const TTestGameOptions& options, const volatile std::sig_atomic_t& stop) {
    std::string request = ReadRequest(client);
    LogRequest(options.logFile, uint32_t(request.size()), request);
    if (options.dieOnRequest)
        std::_Exit(3);
    if (options.stall) {
        while (!stop)
            poll(nullptr, 0, kIdleWaitMs);
        return;
    }
    std::string reply = options.replySize ? std::string(*options.replySize, 'x')
                                          : EvaluateScript(ScriptOf(request)).text;
    if (options.replySize && options.replyLine)
        for (size_t end = *options.replyLine - 1; end < reply.size(); end += *options.replyLine)
            reply[end] = '\n';
    size_t sent = 0;
    while (sent < reply.size()) {
        ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += size_t(n);
    }
}

int Listen(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int BoundPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

} // namespace

int ServeTcp(const TTestGameOptions& options, const volatile std::sig_atomic_t& stop) {
    TUniqueFd listener(Listen(*options.tcpPort));
    if (listener.Get() < 0) {
        std::fprintf(stderr, "orvo-testgame: cannot listen on 127.0.0.1:%d\n", *options.tcpPort);
        return 1;
    }
    int port = BoundPort(listener.Get());
    std::string error;
    if (!options.portFile.empty() &&
        !WriteFileAtomically(options.portFile, std::to_string(port) + "\n", error)) {
        std::fprintf(stderr, "orvo-testgame: %s\n", error.c_str());
        return 1;
    }
    std::printf("orvo-testgame: serving TCP on 127.0.0.1:%d\n", port);
    std::fflush(stdout);
    MarkReady(options.readyFile);
    while (!stop) {
        if (!Readable(listener.Get(), kIdleWaitMs))
            continue;
        TUniqueFd client(accept4(listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (client.Get() >= 0)
            Answer(client.Get(), options, stop);
    }
    return 0;
}

#endif
