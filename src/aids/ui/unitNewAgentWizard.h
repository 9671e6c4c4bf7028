// The New Agent Wizard: five pages of questions about a new agent (its
// classifier, physics, attributes, creature permissions and events) that end
// in a new, untitled agent window holding a starting script built from them.
#pragma once

#include "aids/AgentScript.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TOrvoMainForm;
class TRegistry;

class TNewAgentWizardForm : public QDialog {
    Q_OBJECT
public:
    // Starts from the answers of the last run kept in store, if any.
    // The script opens in main; store keeps the answers for the next run.
    TNewAgentWizardForm(TOrvoMainForm& main, TRegistry& store, QWidget* parent = nullptr);

    // The answers as the pages stand.
    TAgentWizardChoices Choices() const;

    void Button1Click();
    void Button2Click();
    void ComboBox2Change();
    void Button4Click();
    void Button5Click();

    QPushButton* Button1; // "&Next >" / "&Finish"
    QPushButton* Button2; // "< &Back"
    QPushButton* Button3; // "&Cancel"
    QTabWidget* Sheets;
    QComboBox* ComboBox2; // family
    QComboBox* ComboBox1; // genus
    QComboBox* ComboBox4; // CA
    QComboBox* ComboBox3; // events
    QListWidget* ListBox1;
    QPushButton* Button4;
    QPushButton* Button5;
    // Species, ACCG, AERO, ELAS, FRIC, PERM, bioenergy, plane.
    QSpinBox* SpinEdit3;
    QSpinBox* SpinEdit1;
    QSpinBox* SpinEdit2;
    QSpinBox* SpinEdit4;
    QSpinBox* SpinEdit5;
    QSpinBox* SpinEdit6;
    QSpinBox* SpinEdit7;
    QSpinBox* SpinEdit8;
    std::vector<QCheckBox*> attributeBoxes;
    std::vector<QCheckBox*> permissionBoxes;

private:
    QWidget* TextPage(const char* text);
    QWidget* BuildBasicsPage();
    QWidget* BuildAttributesPage();
    QWidget* BuildScriptsPage();
    void Restore(const TAgentWizardChoices& choices);
    bool CanFinish() const;
    bool AgreedToSpecies(const TAgentWizardChoices& choices) const;
    void SheetsChange();
    void Finish();

    TOrvoMainForm& main_;
    TRegistry& store_;
};

// Runs the wizard modally; on Finish it opens the agent window with the
// generated script and keeps the answers for the next run.
void RunNewAgentWizard(TOrvoMainForm& main);
