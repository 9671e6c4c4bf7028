// The window of PRAY source text files: the script memo with the source's
// own colouring, and a Tools menu whose Build Package saves the text, builds
// the package beside it and opens that in the package editor.
#pragma once

#include "shell/ui/BuildOutput.h"
#include "shell/ui/TextDocumentForm.h"

#include <string>
#include <vector>

class QAction;
class QMenu;
class TSyntaxMemo;
struct TFormatEntry;

class TPRAYSourceForm : public TTextDocumentForm {
    Q_OBJECT
public:
    explicit TPRAYSourceForm(TOrvoSession& session, QWidget* parent = nullptr);
    ~TPRAYSourceForm() override;

    QPlainTextEdit& TextMemo() const override;
    QList<QMenu*> MergedMenus() const override { return {Tools1}; }

    TSyntaxMemo* Memo1;
    QMenu* Tools1;
    QAction* BuildPackage1;

    void BuildPackage1Click();

private:
    void Memo1Change();
    // Whether each line starts inside a "(- -)" comment.
    void FindCommentStarts();

    std::vector<bool> startsInComment_;
    TBuildOutput built_;
};

// Registers the window for the "ps" extension.
void RegisterPRAYSourceEditor(TOrvoSession& session);
