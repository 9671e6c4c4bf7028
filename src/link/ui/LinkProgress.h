// Runs the waits of a link command off the window's thread: the windows keep
// repainting, and a game that takes more than a second brings up a small
// progress window whose Cancel ends the wait. A transport that keeps to its
// thread is used on the window's thread, its waits bounded by the game's own
// protocol.
#pragma once

#include "link/LinkTask.h"

class QWidget;

inline constexpr int kLinkProgressDelayMs = 1000;

class TLinkProgress : public TLinkWaits {
public:
    // The progress window is centred on parent.
    explicit TLinkProgress(QWidget* parent) : parent_(parent) {}
    void Run(TCreatureLabsCommLink& link, const std::function<void()>& step) override;

private:
    QWidget* parent_;
};
