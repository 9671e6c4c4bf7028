#include "shell/ui/MessageBoxSink.h"

#include "base/AnsiText.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon BoxIcon(TMessageIcon icon) {
    switch (icon) {
    case TMessageIcon::Information:
        return QMessageBox::Information;
    case TMessageIcon::Warning:
        return QMessageBox::Warning;
    case TMessageIcon::Error:
        return QMessageBox::Critical;
    case TMessageIcon::Question:
        return QMessageBox::Question;
    case TMessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons BoxButtons(TMessageButtons buttons) {
    switch (buttons) {
    case TMessageButtons::Ok:
        break;
    case TMessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case TMessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case TMessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

TMessageAnswer Answer(int button) {
    switch (button) {
    case QMessageBox::Yes:
        return TMessageAnswer::Yes;
    case QMessageBox::No:
        return TMessageAnswer::No;
    case QMessageBox::Cancel:
        return TMessageAnswer::Cancel;
    default:
        return TMessageAnswer::Ok;
    }
}

} // namespace

TMessageAnswer TQtMessageSink::Show(const std::string& text, TMessageIcon icon,
                                    TMessageButtons buttons) {
    return ShowCaptioned(kProductCaption, text, icon, buttons);
}

TMessageAnswer TQtMessageSink::ShowCaptioned(const std::string& caption, const std::string& text,
                                             TMessageIcon icon, TMessageButtons buttons) {
    QMessageBox box(BoxIcon(icon), FromAnsi(caption), FromAnsi(text), BoxButtons(buttons),
                    QApplication::activeWindow());
    // Closing the box by its title bar means Cancel where there is one.
    if (buttons == TMessageButtons::YesNoCancel || buttons == TMessageButtons::OkCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    return Answer(box.exec());
}
