// The Welcome dialog: the common ways to start working, the game choice and
// the check box that is the ShowWelcome setting.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TOrvoMainForm;

class TWelcomeForm : public QDialog {
    Q_OBJECT
public:
    // runAgentWizard runs the New Agent Wizard modally.
    TWelcomeForm(TOrvoMainForm& main, std::function<void()> runAgentWizard);

    void ToolbarButton971Click();
    void ToolbarButton973Click();
    void SpeedButton2Click();
    void Button2Click();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QToolButton* ToolbarButton971; // "Make a new Agent..."
    QToolButton* ToolbarButton973; // "Open the file I was working on last!"
    QToolButton* SpeedButton2;     // "Open an existing file..."
    // RadioButton1 to RadioButton4 for the four games the dialog always
    // offers, then one for each other installed game.
    std::vector<QRadioButton*> gameButtons;
    QCheckBox* CheckBox1;
    QPushButton* Button1; // "&Close"
    QPushButton* Button2; // "&Exit Orvo"
    QPlainTextEdit* Memo1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildStartButtons();
    QWidget* BuildGameColumn();

    TOrvoMainForm& main_;
    std::function<void()> runAgentWizard_;
};
