// The document window for CAOS script files: the colouring edit control with
// live checking, the syntax area, auto indent, search, and the keyword
// reference kept on the keyword under the caret.
#pragma once

#include "editor/CAOSLineColouring.h"
#include "editor/ui/CAOSSyntaxMemo.h"
#include "shell/EditorOptions.h"
#include "shell/ui/BuildOutput.h"
#include "shell/ui/TextDocumentForm.h"

#include <string>
#include <vector>

class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;
class TCompletionPopup;
class TFindReplaceDialog;
class TScriptNavigator;
enum class TInjectKind;

// The five text styles of every agent window, made once for the process.
struct TAgentTextStyles {
    TMemoFont keyword;
    TMemoFont string;
    TMemoFont comment;
    TMemoFont error;
    TMemoFont normal;
};
const TAgentTextStyles& AgentTextStyles();

class TAgentForm : public TTextDocumentForm {
    Q_OBJECT
public:
    explicit TAgentForm(TOrvoSession& session, QWidget* parent = nullptr);
    ~TAgentForm() override;

    QPlainTextEdit& TextMemo() const override { return *SyntaxMemo; }
    QList<QMenu*> MergedMenus() const override;
    // The syntax area follows the show-syntax-area option.
    void Activated() override;
    void Deactivated() override;

    // The error text of a line as its last paint left it; empty when none.
    const std::string& LineErrorText(int line) const;

    TSyntaxMemo* SyntaxMemo;
    QListWidget* ListBox1;
    // The package save dialog of Compile to PRAY.
    TSaveDialogOptions SaveDialog1;
    TFindReplaceDialog* FindDialog1;
    TFindReplaceDialog* ReplaceDialog1;

    QMenu* Edit1;
    QMenu* Tools1;
    QMenu* Options1;
    QAction* InjectintoCreatures1;
    QAction* InjectRemovalScript1;
    QAction* InjectEventScripts1;
    QAction* CompiletoPRAY1;
    QAction* Indent1;
    QAction* SyntaxCheck1;
    // Ctrl+Space and Ctrl+G, and what they drive.
    QAction* CompleteKeyword1;
    QAction* GoToSubroutine1;
    TCompletionPopup* Completion;
    TScriptNavigator* Outline;
    QAction* ColorCoding1;
    QAction* CAOSRefSync1;
    QAction* AutoIndent1;
    QAction* LiveSyntaxChecking1;
    QAction* ShowSyntaxArea1;

    // The commands, as their menu items run them.
    // F11, F12 and F9: the script's parts sent to the running game.
    void InjectintoCreatures1Click();
    void InjectRemovalScript1Click();
    void InjectEventScripts1Click();
    // F8: the script as a PRAY package for the selected game.
    void CompiletoPRAY1Click();
    void SyntaxCheckClick();
    void IndentClick();
    void ListBox1Click(QListWidgetItem* item);
    bool FindDialog1Find(const QString& what);
    void ReplaceDialog1Replace(bool all);

private:
    void BuildEditMenu();
    void BuildToolsMenu();
    void BuildOptionsMenu();
    QAction* AddOption(const QString& caption, bool TEditorOptions::*flag);
    void Inject(TInjectKind kind);
    void OptionsMenuAboutToShow();
    void ShowSyntaxArea(bool show);

    void SyntaxMemoFormatLine(int I, const QString& S, TFormatLineArray& F);
    void SyntaxMemoChange();
    void SyntaxMemoEnter();
    void SyntaxMemoKeyUp(int key);
    void SyntaxMemoMouseUp();
    void ShowStatusLine();
    void ReferenceSync();
    void AutoIndentLine();
    int CaretLine() const;
    void ReportOutOfStep();

    TCAOSLineColourer colourer_;
    TLineColouring colouring_;
    std::vector<std::string> lineErrors_;
    // The package the script's CAOS2PRAY directives built last.
    TBuildOutput directivesBuilt_;
};

// Sets up the shared text styles and registers the kind for ".cos" files
// with the session's document kinds.
void RegisterAgentEditor(TOrvoSession& session);
