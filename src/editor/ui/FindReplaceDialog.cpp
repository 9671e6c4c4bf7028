#include "editor/ui/FindReplaceDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFindReplaceDialog::TFindReplaceDialog(TKind kind, QWidget* parent) : QDialog(parent) {
    setWindowTitle(kind == FindOnly ? tr("Find") : tr("Replace"));
    auto* fields = new QFormLayout;
    FindEdit = new QLineEdit(this);
    fields->addRow(tr("Fi&nd what:"), FindEdit);
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    FindNextButton = buttons->addButton(tr("&Find Next"), QDialogButtonBox::ActionRole);
    FindNextButton->setDefault(true);
    connect(FindNextButton, &QPushButton::clicked, this, &TFindReplaceDialog::Find);
    if (kind == FindAndReplace) {
        ReplaceEdit = new QLineEdit(this);
        fields->addRow(tr("Re&place with:"), ReplaceEdit);
        ReplaceButton = buttons->addButton(tr("&Replace"), QDialogButtonBox::ActionRole);
        ReplaceAllButton = buttons->addButton(tr("Replace &All"), QDialogButtonBox::ActionRole);
        connect(ReplaceButton, &QPushButton::clicked, this, [this] { emit Replace(false); });
        connect(ReplaceAllButton, &QPushButton::clicked, this, [this] { emit Replace(true); });
    }
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addWidget(buttons);
}

QString TFindReplaceDialog::FindText() const {
    return FindEdit->text();
}

QString TFindReplaceDialog::ReplaceText() const {
    return ReplaceEdit ? ReplaceEdit->text() : QString();
}
