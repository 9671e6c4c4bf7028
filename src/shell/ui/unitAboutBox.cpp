#include "shell/ui/unitAboutBox.h"

#include "base/ProductInfo.h"
#include "shell/ui/OrvoIcons.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBox");
    setWindowTitle(QStringLiteral("About Orvo..."));
    setFixedSize(249, 163);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(2);
    auto* icon = new QLabel(panel);
    icon->setPixmap(OrvoIcon().pixmap(32, 32));
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    auto* product = new QLabel(QStringLiteral("Orvo"), panel);
    QFont big = product->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    product->setFont(big);
    grid->addWidget(product, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("(public beta build 14)"), panel), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Version %1, by the Orvo team, 2026")
                                   .arg(QString::fromLatin1(kOrvoVersion)),
                               panel),
                    2, 0, 1, 2);
    grid->addWidget(new QLabel(QString::fromLatin1(kMakerWebAddress), panel), 3, 0, 1, 2);
    grid->addWidget(new QLabel(QString::fromLatin1(kMakerEmail), panel), 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(panel, 1);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}
