#include "shell/ui/unitSplahScreen.h"

#include "base/ProductInfo.h"
#include "shell/ui/OrvoIcons.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QLabel* AddLine(QVBoxLayout* layout, const QString& text, int pixelSize, bool bold = false) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(label);
    return label;
}

} // namespace

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("SplashForm");
    setFixedSize(400, 134);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0, 0, 128));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(1);
    AddLine(layout, QStringLiteral("Orvo"), 32, true);
    auto* icon = new QLabel(this);
    icon->setPixmap(OrvoIcon().pixmap(40, 40));
    icon->move(12, 8);
    AddLine(layout, QStringLiteral("A development environment for the Creatures series."), 12);
    AddLine(layout, QStringLiteral("By the Orvo developers"), 11);
    AddLine(layout, QString::fromLatin1(kMakerWebAddress), 11);
    auto* separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    separator->setStyleSheet(QStringLiteral("color: white"));
    layout->addWidget(separator);
    status_ = AddLine(layout, QString(), 11);
    status_->setObjectName("StatusLine");

    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TSplashForm::SetStatus(const QString& text) {
    status_->setText(text);
    if (isVisible())
        repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString TSplashForm::Status() const {
    return status_->text();
}
