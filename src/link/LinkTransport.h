// The common face of the link's transports, so the link's own logic (state,
// pending command, results) is written once.
#pragma once

#include "link/CreatureLabsCommLink.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

enum class TOpenResult {
    Opened,
    Missing, // the game's objects do not exist at all
    Failed,
};

class TLinkTransport {
public:
    virtual ~TLinkTransport() = default;
    virtual TOpenResult Open(const std::string& gameName, const TCommLinkSettings& settings) = 0;
    virtual void Close() = 0;
    // Sends the command and fills results, and returnCode where the transport
    // reports one; returns whether the game's reply came back.
    virtual bool Transact(const std::string& command, std::string& results,
                          int32_t& returnCode) = 0;
    // The shared-memory protocol sends a command left in Transaction at
    // connect time and leaves one NUL character there after each success.
    virtual bool KeepsPendingCommand() const { return false; }

    // After an Open that did not succeed: what was looked for, for example
    // "no engine on port 20001".
    const std::string& Problem() const { return problem_; }
    // The flag the transport's waits watch; set once by the link.
    void WatchCancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }

protected:
    bool Cancelled() const { return cancel_ && cancel_->load(); }

    std::string problem_;

private:
    const std::atomic<bool>* cancel_ = nullptr;
};

// How long one piece of a long wait lasts, so that a cancel is noticed soon.
inline constexpr int kCancelCheckMs = 20;

// A transport that does not exist on this platform: it never opens, and
// says why.
class TAbsentTransport : public TLinkTransport {
public:
    explicit TAbsentTransport(std::string why) : why_(std::move(why)) {}
    TOpenResult Open(const std::string&, const TCommLinkSettings&) override {
        problem_ = why_;
        return TOpenResult::Failed;
    }
    void Close() override {}
    bool Transact(const std::string&, std::string&, int32_t&) override { return false; }

private:
    std::string why_;
};
