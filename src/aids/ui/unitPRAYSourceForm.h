// The window of PRAY source text files: the script memo with the source's
// own colouring, and a Tools menu whose Build Package saves the text, builds
// the package beside it and opens that in the package editor.
#pragma once

#include "base/FileIO.h"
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
    // False when a file is at the package's path that this window did not
    // build (or that changed since) and the user chose to keep it.
    bool MayReplacePackage(const std::string& package) const;
    void Memo1Change();
    // Whether each line starts inside a "(- -)" comment.
    void FindCommentStarts();

    std::vector<bool> startsInComment_;
    // The package this window built last, as it was written.
    std::string builtPath_;
    TFileStamp builtStamp_;
};

// Registers the window for the "ps" extension.
void RegisterPRAYSourceEditor(TOrvoSession& session);
