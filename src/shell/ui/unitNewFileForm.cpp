#include "shell/ui/unitNewFileForm.h"

#include "base/AnsiText.h"
#include "base/unitErrorHandler.h"
#include "shell/OrvoSession.h"
#include "shell/ui/DocumentKinds.h"
#include "shell/ui/Unit1.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

TNewFileForm::TNewFileForm(TOrvoMainForm& main, std::function<void()> runAgentWizard,
                           std::function<void()> runBackgroundWizard)
    : QDialog(&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      main_(main), runAgentWizard_(std::move(runAgentWizard)),
      runBackgroundWizard_(std::move(runBackgroundWizard)) {
    setWindowTitle(QStringLiteral("New File Selection"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->addItems({"Agent (COS) File - Empty", "Agent (COS) File - Creatures 3 Wizard",
                        "Background (BLK) File - Wizard", "Catalogue File - Empty",
                        "Metaroom Data (MDF) File - Empty"});
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QStringLiteral("OK"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                              QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TNewFileForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // The list across the top, wide enough for its entries; the buttons
    // below it on the right.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->addWidget(ListBox1, 0, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->addWidget(BitBtn1, 1, 1);
    grid->addWidget(BitBtn2, 1, 2);
    resize(306, 131);
}

void TNewFileForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ListBox1->setCurrentRow(0);
    BitBtn1->setFocus();
}

void TNewFileForm::BitBtn1Click() {
    RunItem(ListBox1->currentRow());
    accept();
}

void TNewFileForm::RunItem(int index) {
    bool available = true;
    switch (index) {
    case 0:
        available = NewDocumentOfKind(main_, QStringLiteral("cos"));
        break;
    case 1:
    case 2: {
        const std::function<void()>& wizard = index == 1 ? runAgentWizard_ : runBackgroundWizard_;
        available = static_cast<bool>(wizard);
        if (available)
            wizard();
        break;
    }
    case 3:
        available = NewDocumentOfKind(main_, QStringLiteral("catalogue"));
        break;
    case 4:
        available = NewDocumentOfKind(main_, QStringLiteral("mdf"));
        break;
    default:
        return;
    }
    if (!available)
        ShowMessage("\"" + ToAnsi(ListBox1->item(index)->text()) + "\" is not available yet.",
                    TMessageIcon::Information, main_.Session().MessageSink());
}
