// The application object with the general error handler: an error that a
// command does not handle is shown in an "Orvo" error box with its text, and
// the program goes on with the next user action.
#pragma once

#include "base/unitErrorHandler.h"

#include <QApplication>
#include <functional>

class TOrvoApplication : public QApplication {
    Q_OBJECT
public:
    TOrvoApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Where the errors are shown (not owned); nullptr restores the stderr
    // sink.
    void SetMessageSink(TMessageSink* sink) { sink_ = sink ? sink : &stderrSink_; }

private:
    TStderrMessageSink stderrSink_;
    TMessageSink* sink_ = &stderrSink_;
};

// Runs action; returns false when an exception escaped it, after showing it
// through sink.
bool RunGuarded(const std::function<void()>& action, TMessageSink& sink);
