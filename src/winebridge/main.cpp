// orvo-winebridge.exe: run under wine in a game's prefix, it opens the game's
// shared-memory objects as the Windows link does and relays the link's
// transactions from Linux, framed, over its standard input and output. It
// ends when its input ends.
#include "link/SharedMemoryTransport.h"
#include "link/WineBridgeProtocol.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

using namespace WineBridge;

namespace {

// The frames read so far, handed from the input thread to the main thread.
class TFrameQueue {
public:
    void Push(TFrame frame) {
        std::lock_guard<std::mutex> lock(mutex_);
        frames_.push_back(std::move(frame));
        ready_.notify_one();
    }
    void Close() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        ready_.notify_one();
    }
    // The next frame; false once the input has ended.
    bool Pop(TFrame& frame) {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return closed_ || !frames_.empty(); });
        if (closed_)
            return false;
        frame = std::move(frames_.front());
        frames_.pop_front();
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<TFrame> frames_;
    bool closed_ = false;
};

// Reads the link's frames. A cancel takes effect at once, even while a
// transaction waits; the end of the input or garbage cancels and ends.
void ReadInput(TFrameQueue& queue, std::atomic<bool>& cancel, std::atomic<bool>& ended) {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    TFrameReader reader;
    static char chunk[65536];
    DWORD n = 0;
    bool garbage = false;
    while (!garbage && ReadFile(in, chunk, sizeof chunk, &n, nullptr) && n > 0) {
        for (size_t used = 0; used < n && !garbage;) {
            used += reader.Feed(chunk + used, n - used);
            garbage = reader.State() == TFrameReader::TState::Garbage;
            if (reader.State() != TFrameReader::TState::Ready)
                continue;
            TFrame frame = reader.Take();
            if (frame.kind == TFrameKind::Cancel)
                cancel = true;
            else
                queue.Push(std::move(frame));
        }
    }
    ended = true;
    cancel = true;
    queue.Close();
}

bool WriteAll(HANDLE out, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        DWORD n = 0;
        if (!WriteFile(out, bytes.data() + written, DWORD(bytes.size() - written), &n, nullptr) ||
            n == 0)
            return false;
        written += n;
    }
    return true;
}

std::string ErrorFrame(TBridgeError error) {
    return EncodeFrame(TFrameKind::Error, int32_t(error));
}

std::string OpenGame(TSharedMemoryTransport& game, bool& open, const TFrame& frame) {
    TCommLinkSettings settings;
    settings.mutexTimeoutMs = frame.value;
    uint32_t replyLimitMs = 0;
    std::string name;
    if (!ParseOpenBody(frame.body, replyLimitMs, name))
        return ErrorFrame(TBridgeError::Generic);
    settings.sharedMemoryReplyTimeoutMs = int(std::min<uint32_t>(replyLimitMs, INT32_MAX));
    TOpenResult opened = game.Open(name, settings);
    open = opened == TOpenResult::Opened;
    if (open)
        return EncodeFrame(TFrameKind::Opened, 0);
    return ErrorFrame(opened == TOpenResult::Missing ? TBridgeError::NoSuchGame
                                                     : TBridgeError::ObjectsFailed);
}

std::string RunTransaction(TSharedMemoryTransport& game, const std::string& command) {
    std::string results;
    int32_t returnCode = 0;
    if (game.Transact(command, results, returnCode))
        return EncodeFrame(TFrameKind::Reply, returnCode, results);
    return ErrorFrame(ErrorOfText(results));
}

} // namespace

int main() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    std::atomic<bool> cancel{false}, ended{false};
    TFrameQueue queue;
    std::thread input(ReadInput, std::ref(queue), std::ref(cancel), std::ref(ended));
    TSharedMemoryTransport game;
    game.WatchCancel(&cancel);
    bool open = false;
    TFrame frame;
    while (queue.Pop(frame)) {
        std::string answer;
        if (frame.kind == TFrameKind::Open) {
            answer = OpenGame(game, open, frame);
        } else if (frame.kind == TFrameKind::Transact && open) {
            // A cancel that came after the last reply is not for this one;
            // the end of the input is.
            cancel = false;
            if (ended)
                cancel = true;
            answer = RunTransaction(game, frame.body);
        } else {
            answer = ErrorFrame(TBridgeError::Generic);
        }
        if (!WriteAll(out, answer))
            break;
    }
    game.Close();
    input.join();
    return 0;
}
