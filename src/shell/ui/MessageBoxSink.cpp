#include "shell/ui/MessageBoxSink.h"

#include "base/AnsiText.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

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

// A text may carry names from files, of any length: what a box shows is cut
// to a start and an end that fit on the screen.
constexpr int kMostShownCharacters = 2000;
constexpr int kMostShownLines = 40;

// The text as the box shows it: whole when it is short enough, else its
// first and last lines, each part cut to half the characters shown.
QString Shortened(const QString& text) {
    const QStringList lines = text.split('\n');
    if (text.size() <= kMostShownCharacters && lines.size() <= kMostShownLines)
        return text;
    QString start = text, end = text;
    if (lines.size() > kMostShownLines) {
        start = lines.mid(0, kMostShownLines / 2).join('\n');
        end = lines.mid(lines.size() - kMostShownLines / 2).join('\n');
    }
    constexpr int kPart = kMostShownCharacters / 2;
    return start.left(kPart) + QStringLiteral("\n\u2026\n") + end.right(kPart);
}

} // namespace

TMessageAnswer TQtMessageSink::Show(const std::string& text, TMessageIcon icon,
                                    TMessageButtons buttons) {
    return ShowCaptioned(kProductCaption, text, icon, buttons);
}

TMessageAnswer TQtMessageSink::ShowCaptioned(const std::string& caption, const std::string& text,
                                             TMessageIcon icon, TMessageButtons buttons) {
    const QString whole = FromAnsi(text);
    const QString shown = Shortened(whole);
    QMessageBox box(BoxIcon(icon), FromAnsi(caption), shown, BoxButtons(buttons),
                    QApplication::activeWindow());
    if (shown != whole)
        box.setDetailedText(whole);
    // Closing the box by its title bar means Cancel where there is one.
    if (buttons == TMessageButtons::YesNoCancel || buttons == TMessageButtons::OkCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    return Answer(box.exec());
}
