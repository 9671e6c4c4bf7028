#include "support/RecordingMessageSink.h"

TMessageAnswer TRecordingMessageSink::Show(const std::string& text, TMessageIcon icon,
                                           TMessageButtons buttons) {
    return ShowCaptioned(kProductCaption, text, icon, buttons);
}

TMessageAnswer TRecordingMessageSink::ShowCaptioned(const std::string& caption,
                                                    const std::string& text, TMessageIcon icon,
                                                    TMessageButtons buttons) {
    messages.push_back({text, icon, buttons, caption});
    if (!answers_.empty()) {
        TMessageAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    return buttons == TMessageButtons::Ok || buttons == TMessageButtons::OkCancel
               ? TMessageAnswer::Ok
               : TMessageAnswer::Yes;
}
