// A message sink for tests: records every box and answers questions from a
// queue of prepared answers.
#pragma once

#include "base/unitErrorHandler.h"

#include <deque>
#include <string>
#include <vector>

struct TRecordedMessage {
    std::string text;
    TMessageIcon icon;
    TMessageButtons buttons;
    std::string caption = kProductCaption;
};

class TRecordingMessageSink : public TMessageSink {
public:
    TMessageAnswer Show(const std::string& text, TMessageIcon icon,
                        TMessageButtons buttons) override;
    TMessageAnswer ShowCaptioned(const std::string& caption, const std::string& text,
                                 TMessageIcon icon, TMessageButtons buttons) override;

    // Answers for the next questions, in order; Ok or Yes when none is left.
    void QueueAnswer(TMessageAnswer answer) { answers_.push_back(answer); }
    // Forgets the messages and the answers not yet given.
    void Clear() {
        messages.clear();
        answers_.clear();
    }

    std::vector<TRecordedMessage> messages;

private:
    std::deque<TMessageAnswer> answers_;
};
