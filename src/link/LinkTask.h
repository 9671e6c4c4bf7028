// One step of a link command (a connect, the transactions, a disconnect) run
// on a thread of its own, so that the caller's thread stays free to repaint
// while the game takes its time; Cancel asks the link to end its wait, which
// it does soon with its wait error, releasing the game's mutex.
#pragma once

#include "link/CreatureLabsCommLink.h"

#include <atomic>
#include <functional>
#include <thread>

class TLinkTask {
public:
    TLinkTask(TCreatureLabsCommLink& link, std::function<void()> step);
    // Waits for the step to end.
    ~TLinkTask();
    TLinkTask(const TLinkTask&) = delete;
    TLinkTask& operator=(const TLinkTask&) = delete;

    bool Finished() const { return finished_; }
    void Cancel() { link_.RequestCancel(); }

private:
    TCreatureLabsCommLink& link_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

// How the steps of a command that wait on the game are run: in place by the
// command line, off the window's thread with a progress dialog by the
// windows.
class TLinkWaits {
public:
    virtual ~TLinkWaits() = default;
    // Returns once step has ended.
    virtual void Run(TCreatureLabsCommLink& link, const std::function<void()>& step) = 0;
};

class TWaitInPlace : public TLinkWaits {
public:
    void Run(TCreatureLabsCommLink&, const std::function<void()>& step) override { step(); }
};
