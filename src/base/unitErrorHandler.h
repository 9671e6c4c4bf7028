// Numbered program messages and the message sink through which every
// "Orvo" message box is shown, so that the libraries never touch a widget and
// tests can answer the boxes.
#pragma once

#include <stdexcept>
#include <string>

inline constexpr const char* kProductCaption = "Orvo";

// The program's general error class; lexical CAOS errors derive from it.
class EOrvoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TMessageIcon { Information, Warning, Error, Question, None };
enum class TMessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class TMessageAnswer { Ok, Cancel, Yes, No };

// Shows one modal box captioned "Orvo", or captioned as a window asks.
// Texts are 8-bit (Windows-1252).
class TMessageSink {
public:
    virtual ~TMessageSink() = default;
    virtual TMessageAnswer Show(const std::string& text, TMessageIcon icon,
                                TMessageButtons buttons) = 0;
    // Sinks that show no title take the text alone.
    virtual TMessageAnswer ShowCaptioned(const std::string& caption, const std::string& text,
                                         TMessageIcon icon, TMessageButtons buttons) {
        (void)caption;
        return Show(text, icon, buttons);
    }
};

// Writes each message to stderr and answers questions with their first
// choice; the sink of a session or program that has no boxes to show.
class TStderrMessageSink : public TMessageSink {
public:
    TMessageAnswer Show(const std::string& text, TMessageIcon icon,
                        TMessageButtons buttons) override;
};

// One box with OK.
void ShowMessage(const std::string& text, TMessageIcon icon, TMessageSink& sink);

inline constexpr int kNumberedMessageCount = 21;
// "E%.4d: " followed by the table text, or "Message not found".
std::string NumberedMessageText(int number);
// An error box, or a warning one, with the numbered text.
void ShowNumberedMessage(int number, bool isError, TMessageSink& sink);
