// Compile to PRAY in front of the user: the PRAY Compilation dialog, which
// asks for a package's details with the script's dependencies listed, and
// the command that runs it, asks for the package's name and writes it.
#pragma once

#include "base/unitErrorHandler.h"
#include "packages/PRAYCompiler.h"
#include "shell/ui/BuildOutput.h"
#include "shell/ui/DialogService.h"

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;
class TOrvoSession;
class TSpritePreview;

class TPRAYCompileForm : public QDialog {
    Q_OBJECT
public:
    // agentType is the type of the agent block the package will get; the
    // file choosers go through dialogs, the messages through sink.
    TPRAYCompileForm(TDialogService& dialogs, TMessageSink& sink, const std::string& agentType,
                     QWidget* parent = nullptr);

    // The dependencies a scan found, and those it looked for in vain, which
    // are listed in red and not packed.
    void SetScannedDependencies(const TDependencyList& found,
                                const std::vector<TMissingDependency>& missing);
    // The answers as the compiler takes them.
    TPRAYCompileOptions Options() const;

    QLabel* Label1;
    QLineEdit* Edit1;
    QCheckBox* CheckBox3;
    QSpinBox* SpinEdit1;
    QSpinBox* SpinEdit2;
    QCheckBox* CheckBox2;
    QSpinBox* SpinEdit3;
    QLineEdit* Edit2;
    QToolButton* SpeedButton1;
    QLineEdit* Edit3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox1;
    QListWidget* ListBox1;
    QPushButton* Button3;
    QPushButton* Button4;
    // The first frame of a selected sprite dependency.
    TSpritePreview* Preview;
    QPushButton* Button1;
    QPushButton* Button2;
    // Which agent block the package gets.
    QLabel* AgentTypeLabel;
    // The filter of the chooser of Add and "...".
    static const QString OpenDialog1Filter;

    void Button1Click();
    void Button3Click();
    void Button4Click();
    void CheckBox3Click();
    void SpeedButton1Click();
    void ListBox1Change();

private:
    void BuildLayout();
    void FillList();
    void AddDependency(const std::string& path);

    TDialogService& dialogs_;
    TMessageSink& sink_;
    std::string agentType_;
    TDependencyList dependencies_;
    std::vector<TMissingDependency> missing_;
};

// F8: asks for the package's details and its file name, then writes the
// package of the script's lines for the session's selected game. parent is
// the script's window; the package is never written over its file.
void CompileToPRAYCommand(TOrvoSession& session, QWidget* parent,
                          const std::vector<std::string>& lines,
                          const TSaveDialogOptions& saveDialog);

// F8 on a script with CAOS2PRAY directives: builds the package they describe
// beside the script (saved first, as they name files beside it) and says
// which file was written, or what stopped it. built is the script window's
// last package, which the build replaces without a question.
void BuildFromDirectivesCommand(const QString& scriptPath, const std::vector<std::string>& lines,
                                TBuildOutput& built, TMessageSink& sink);
