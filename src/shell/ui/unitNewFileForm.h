// The New File dialog: creates an empty document of a chosen kind or starts
// one of the creation wizards.
#pragma once

#include <QDialog>
#include <functional>

class QListWidget;
class QPushButton;
class TOrvoMainForm;

class TNewFileForm : public QDialog {
    Q_OBJECT
public:
    // The two wizards live with their subsystems; a missing one is reported
    // as not available yet.
    // The documents open in main.
    TNewFileForm(TOrvoMainForm& main, std::function<void()> runAgentWizard,
                 std::function<void()> runBackgroundWizard);

    // "OK": the action of the selected item, then the dialog closes.
    void BitBtn1Click();

    QListWidget* ListBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RunItem(int index);

    TOrvoMainForm& main_;
    std::function<void()> runAgentWizard_;
    std::function<void()> runBackgroundWizard_;
};
