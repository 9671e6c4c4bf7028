// The BLK Creation dialog: the user picks a source image and its type, and
// the dialog converts it into a BLK background saved where the user says,
// starting in the Creatures 3 backgrounds directory.
#pragma once

#include "graphics/BLKConversion.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TOrvoMainForm;
class TOrvoSession;

class TBLKCreatorForm : public QDialog {
    Q_OBJECT
public:
    explicit TBLKCreatorForm(TOrvoSession& session, QWidget* parent = nullptr);

    TBLKSourceType SourceType() const;
    void SetSourceType(TBLKSourceType type);

    QLabel* Label1;
    QGroupBox* RadioGroup1; // source image type
    QButtonGroup* SourceButtons;
    QGroupBox* RadioGroup2; // extra options
    QButtonGroup* FormatButtons;
    QLineEdit* Edit1;     // the source file
    QPushButton* Button3; // "..." for the source
    QLabel* Label3;
    QSpinBox* SpinEdit1; // width in blocks
    QLabel* Label4;
    QSpinBox* SpinEdit2; // height in blocks
    QLabel* Label5;
    QLineEdit* Edit2;     // the Creatures 1 palette file
    QPushButton* Button4; // "..." for the palette
    QPushButton* Button1; // Go
    QPushButton* Button2; // Cancel
    QProgressBar* ProgressBar1;

    void RadioGroup1Click();
    void Edit1Change();
    void Button3Click();
    void Button4Click();
    void Button1Click();

private:
    void ShowProgress(int done, int total);

    TOrvoSession& session_;
    // The palette last put in the field for the file named, which another
    // file named may replace; one the user chose stays.
    QString foundPalette_;
};

// Runs the dialog modally over the main window, for the New File dialog.
void ShowBLKCreator(TOrvoMainForm& mainForm);
