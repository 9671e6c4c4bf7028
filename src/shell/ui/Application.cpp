#include "shell/ui/Application.h"

#include "base/ProductInfo.h"
#include "shell/ui/OrvoIcons.h"

#include <exception>

TOrvoApplication::TOrvoApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromLatin1(kProductCaption));
    setApplicationDisplayName(QString::fromLatin1(kProductCaption));
    setApplicationVersion(QString::fromLatin1(kOrvoVersion));
    setWindowIcon(OrvoIcon());
    setDesktopFileName(QStringLiteral("orvo"));
}

bool TOrvoApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); }, *sink_);
    return handled;
}

bool RunGuarded(const std::function<void()>& action, TMessageSink& sink) {
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        ShowMessage(e.what(), TMessageIcon::Error, sink);
    } catch (...) {
        ShowMessage("An unknown error occurred.", TMessageIcon::Error, sink);
    }
    return false;
}
