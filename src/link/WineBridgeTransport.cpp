#include "link/WineBridgeTransport.h"

#include "base/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace WineBridge;

namespace {

// Beyond the game's reply limit, which the bridge keeps: its mutex wait and
// the relay.
constexpr int kRelayMarginMs = 2000;
constexpr int kExitPollMs = 5;

// The environment of the bridge: ours, with the prefix and a quiet Wine.
std::vector<std::string> BridgeEnvironment(const std::string& prefix) {
    std::vector<std::string> env;
    bool hasOverrides = false;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("WINEPREFIX=", 0) == 0 || entry.rfind("WINEDEBUG=", 0) == 0)
            continue;
        hasOverrides = hasOverrides || entry.rfind("WINEDLLOVERRIDES=", 0) == 0;
        env.push_back(entry);
    }
    env.push_back("WINEPREFIX=" + prefix);
    env.push_back("WINEDEBUG=-all");
    // Wine would otherwise offer to install Mono and Gecko.
    if (!hasOverrides)
        env.push_back("WINEDLLOVERRIDES=mscoree,mshtml=");
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Writes without a SIGPIPE when the bridge has gone: the signal is held back
// for this thread and a pending one taken away.
ssize_t WriteQuietly(int fd, const char* data, size_t size) {
    sigset_t pipeSignal, old;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EPIPE) {
        timespec none{};
        sigtimedwait(&pipeSignal, nullptr, &none);
        errno = EPIPE;
    }
    int saved = errno;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = saved;
    return n;
}

int PollSlice(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return int(std::clamp<long long>(left.count(), 0, kCancelCheckMs));
}

bool InList(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

std::string FindWineProgram() {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        std::string candidate = JoinPath(folder.empty() ? "." : folder, "wine");
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

std::string ShownPath(const std::string& path) {
    const char* home = std::getenv("HOME");
    std::string prefix = home && *home ? std::string(home) + "/" : "";
    if (!prefix.empty() && path.rfind(prefix, 0) == 0)
        return "~/" + path.substr(prefix.size());
    return path;
}

TOpenResult TWineBridgeTransport::Open(const std::string& gameName,
                                       const TCommLinkSettings& settings) {
    Close();
    const std::string& prefix = settings.winePrefix;
    std::string shown = ShownPath(prefix);
    if (prefix.empty() || !InList(settings.wineGames, gameName)) {
        problem_ = prefix.empty()
                       ? "no Wine prefix"
                       : "\"" + gameName + "\" is not installed in the Wine prefix " + shown;
        return TOpenResult::Missing;
    }
    std::string wine = FindWineProgram();
    const std::string& bridge = settings.wineBridgePath;
    if (wine.empty() || !FileExists(bridge)) {
        problem_ = wine.empty() ? "wine is not on the PATH"
                                : std::string("no ") + kWineBridgeProgram + " beside the program";
        return TOpenResult::Missing;
    }
    stopTimeoutMs_ = settings.bridgeStopTimeoutMs;
    transactionLimitMs_ =
        settings.sharedMemoryReplyTimeoutMs > 0
            ? settings.sharedMemoryReplyTimeoutMs + settings.mutexTimeoutMs + kRelayMarginMs
            : -1;
    problem_ = "the Wine bridge did not start in the Wine prefix " + shown;
    if (!Start(wine, bridge, prefix))
        return TOpenResult::Failed;
    auto deadline = TClock::now() + std::chrono::milliseconds(settings.bridgeStartTimeoutMs);
    TFrame frame;
    uint32_t replyLimit = uint32_t(std::max(settings.sharedMemoryReplyTimeoutMs, 0));
    if (!Send(
            EncodeFrame(TFrameKind::Open, settings.mutexTimeoutMs, OpenBody(replyLimit, gameName)),
            deadline) ||
        Await(frame, deadline, true) != TAwait::Frame) {
        Abandon();
        return TOpenResult::Failed;
    }
    if (frame.kind == TFrameKind::Opened) {
        problem_.clear();
        return TOpenResult::Opened;
    }
    bool missing =
        frame.kind == TFrameKind::Error && frame.value == int32_t(TBridgeError::NoSuchGame);
    problem_ = missing ? "no game objects in the Wine prefix " + shown
                       : "the game objects in the Wine prefix " + shown + " cannot be used";
    Close();
    return missing ? TOpenResult::Missing : TOpenResult::Failed;
}

bool TWineBridgeTransport::Start(const std::string& wine, const std::string& bridge,
                                 const std::string& prefix) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0)
        return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {wine, bridge};
    std::vector<std::string> env = BridgeEnvironment(prefix);
    std::vector<char*> argv = Pointers(args), envp = Pointers(env);
    pid_t pid = -1;
    bool started =
        posix_spawn(&pid, wine.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (!started) {
        close(in[1]);
        close(out[0]);
        return false;
    }
    child_ = pid;
    toBridge_ = in[1];
    fromBridge_ = out[0];
    fcntl(toBridge_, F_SETFL, O_NONBLOCK);
    fcntl(fromBridge_, F_SETFL, O_NONBLOCK);
    reader_ = TFrameReader();
    return true;
}

bool TWineBridgeTransport::Send(const std::string& frame, TClock::time_point deadline) {
    size_t sent = 0;
    while (sent < frame.size()) {
        ssize_t n = WriteQuietly(toBridge_, frame.data() + sent, frame.size() - sent);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (TClock::now() >= deadline)
            return false;
        pollfd p{toBridge_, POLLOUT, 0};
        poll(&p, 1, PollSlice(deadline));
    }
    return true;
}

TWineBridgeTransport::TAwait TWineBridgeTransport::Await(TFrame& frame, TClock::time_point deadline,
                                                         bool watchCancel) {
    char chunk[65536];
    for (;;) {
        if (reader_.State() == TFrameReader::TState::Ready) {
            frame = reader_.Take();
            return TAwait::Frame;
        }
        if (reader_.State() == TFrameReader::TState::Garbage)
            return TAwait::Failed;
        if ((watchCancel && Cancelled()) || TClock::now() >= deadline)
            return TAwait::TimedOut;
        pollfd p{fromBridge_, POLLIN, 0};
        if (poll(&p, 1, PollSlice(deadline)) <= 0)
            continue;
        ssize_t n = read(fromBridge_, chunk, sizeof chunk);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return TAwait::Failed;
        // One frame answers each request: bytes beyond it are garbage.
        if (n > 0 && reader_.Feed(chunk, size_t(n)) != size_t(n))
            return TAwait::Failed;
    }
}

bool TWineBridgeTransport::Transact(const std::string& command, std::string& results,
                                    int32_t& returnCode) {
    results = kLinkErrorWait;
    if (child_ < 0)
        return false;
    auto deadline = transactionLimitMs_ < 0
                        ? TClock::time_point::max()
                        : TClock::now() + std::chrono::milliseconds(transactionLimitMs_);
    TFrame frame;
    TAwait awaited = TAwait::Failed;
    if (Send(EncodeFrame(TFrameKind::Transact, 0, command), deadline))
        awaited = Await(frame, deadline, true);
    if (awaited == TAwait::TimedOut) {
        // The bridge ends its wait and releases the game's mutex.
        auto grace = TClock::now() + std::chrono::milliseconds(stopTimeoutMs_);
        awaited = Send(EncodeFrame(TFrameKind::Cancel, 0), grace) ? Await(frame, grace, false)
                                                                  : TAwait::Failed;
    }
    if (awaited != TAwait::Frame) {
        Abandon();
        return false;
    }
    if (frame.kind == TFrameKind::Reply) {
        results = std::move(frame.body);
        returnCode = frame.value;
        return true;
    }
    const char* text = frame.kind == TFrameKind::Error ? ErrorText(frame.value) : nullptr;
    if (!text)
        Abandon();
    else
        results = text;
    return false;
}

void TWineBridgeTransport::Abandon() {
    if (child_ > 0)
        kill(child_, SIGKILL);
    Close();
}

void TWineBridgeTransport::Close() {
    if (toBridge_ >= 0)
        close(toBridge_); // the end of its input ends the bridge
    toBridge_ = -1;
    if (child_ > 0) {
        auto deadline = TClock::now() + std::chrono::milliseconds(stopTimeoutMs_);
        for (;;) {
            pid_t ended = waitpid(child_, nullptr, WNOHANG);
            if (ended == child_ || (ended < 0 && errno != EINTR))
                break;
            if (TClock::now() >= deadline) {
                kill(child_, SIGKILL);
                waitpid(child_, nullptr, 0);
                break;
            }
            usleep(kExitPollMs * 1000);
        }
    }
    child_ = -1;
    if (fromBridge_ >= 0)
        close(fromBridge_);
    fromBridge_ = -1;
}
