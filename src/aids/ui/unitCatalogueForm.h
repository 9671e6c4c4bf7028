// The document window for the games' catalogue files: a colouring text
// editor that marks TAG and ARRAY lines and comments, and underlines what
// breaks the catalogue's layout, with the reason in the status line.
#pragma once

#include "aids/CatalogueRules.h"
#include "editor/ui/CAOSSyntaxMemo.h"
#include "shell/ui/TextDocumentForm.h"

#include <string>
#include <vector>

// The two fonts shared by every catalogue window, taken from the memo font of
// the window made last.
struct TCatalogueTextStyles {
    TMemoFont keyword;
    TMemoFont comment;
    TMemoFont fault;
};
const TCatalogueTextStyles& CatalogueTextStyles();

class TCatalogueEditorForm : public TTextDocumentForm {
    Q_OBJECT
public:
    explicit TCatalogueEditorForm(TOrvoSession& session, QWidget* parent = nullptr);

    QPlainTextEdit& TextMemo() const override { return *Memo1; }
    const std::vector<TCatalogueFault>& Faults() const { return faults_; }

    TSyntaxMemo* Memo1;

private:
    void Memo1FormatLine(int I, const QString& S, TFormatLineArray& F);
    void Memo1Change();
    void ShowStatusLine();
    const TCatalogueFault* FaultOfLine(int line) const;

    std::vector<TCatalogueFault> faults_;
};

// Registers the kind for ".catalogue" files with the session's document kinds.
void RegisterCatalogueEditor(TOrvoSession& session);
