// The message sink of the windowed program: every "Orvo" message as a modal
// QMessageBox with its icon.
#pragma once

#include "base/unitErrorHandler.h"

class TQtMessageSink : public TMessageSink {
public:
    TMessageAnswer Show(const std::string& text, TMessageIcon icon,
                        TMessageButtons buttons) override;
    TMessageAnswer ShowCaptioned(const std::string& caption, const std::string& text,
                                 TMessageIcon icon, TMessageButtons buttons) override;
};
