#include "aids/ui/FlagBoxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QWidget>

QWidget* BuildFlagPage(const std::vector<TFlagBit>& flags, int columns,
                       std::vector<QCheckBox*>& boxes, QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(0);
    const int rows = (static_cast<int>(flags.size()) + columns - 1) / columns;
    for (size_t i = 0; i < flags.size(); ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(flags[i].caption), page);
        box->setObjectName(flags[i].control);
        box->setChecked(flags[i].defaultOn);
        box->setToolTip(QString::fromLatin1(flags[i].hint));
        const int n = static_cast<int>(i);
        grid->addWidget(box, n % rows, n / rows);
        boxes.push_back(box);
    }
    return page;
}

std::vector<bool> Checked(const std::vector<QCheckBox*>& boxes) {
    std::vector<bool> checked;
    for (const QCheckBox* box : boxes)
        checked.push_back(box->isChecked());
    return checked;
}

void CheckFlags(const std::vector<QCheckBox*>& boxes, const std::vector<TFlagBit>& flags, int sum) {
    for (size_t i = 0; i < boxes.size() && i < flags.size(); ++i)
        boxes[i]->setChecked((sum & flags[i].value) != 0);
}
