// The CAOS Calculator: a permanent small window that builds one CAOS fragment
// from choices (a doif or elif condition, a chem command for a named
// chemical, or an attr or bhvr value from checked bits) and copies it to the
// clipboard.
#pragma once

#include "shell/ui/unitChildForm.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TOrvoMainForm;

class TCAOSCalculatorForm : public TMDIChildForm {
    Q_OBJECT
public:
    explicit TCAOSCalculatorForm(TOrvoSession& session, QWidget* parent = nullptr);

    bool MinimiseOnClose() const override { return true; }

    // The fragment of the chosen kind as the fields stand.
    QString Fragment() const;

    void ComboBox1Change();
    // Puts the fragment in Edit1 and copies it from there to the clipboard.
    void Button1Click();

    QComboBox* ComboBox1;
    QPushButton* Button1;
    QStackedWidget* Notebook1;
    // The first comparison (left, operator, right), the joiner, the second.
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QComboBox* ComboBox4;
    QComboBox* ComboBox5;
    QComboBox* ComboBox8;
    QComboBox* ComboBox7;
    QComboBox* ComboBox6;
    QListWidget* ListBox1;
    std::vector<QCheckBox*> attributeBoxes;
    std::vector<QCheckBox*> permissionBoxes;
    QLineEdit* Edit1;

private:
    // False when an operand the fragment takes holds a character 8-bit text
    // cannot store and the user chose not to copy it as "?".
    bool AgreedToOperands() const;
    QWidget* BuildConditionPage();
    QWidget* BuildChemPage();
};

// Creates the window as a permanent child of the main window, minimised.
TCAOSCalculatorForm* CreateCAOSCalculator(TOrvoMainForm& main);
