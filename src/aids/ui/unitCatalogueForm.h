// The document window for the games' catalogue files: a colouring text
// editor that marks TAG and ARRAY lines and comments, and underlines what
// breaks the catalogue's layout, with the reason in the status line.
#pragma once

#include "aids/CatalogueRules.h"
#include "base/LineEnds.h"
#include "editor/ui/CAOSSyntaxMemo.h"
#include "shell/ui/unitChildForm.h"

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

class TCatalogueEditorForm : public TMDIChildForm {
    Q_OBJECT
public:
    explicit TCatalogueEditorForm(TOrvoSession& session, QWidget* parent = nullptr);

    bool CanSave() const override { return true; }
    void New() override;
    bool Open(const QString& path) override;
    bool Save() override;

    // The text as 8-bit lines.
    std::vector<std::string> Lines() const;
    const std::vector<TCatalogueFault>& Faults() const { return faults_; }

    TSyntaxMemo* Memo1;

private:
    void Memo1FormatLine(int I, const QString& S, TFormatLineArray& F);
    void Memo1Change();
    void ShowStatusLine();
    const TCatalogueFault* FaultOfLine(int line) const;

    std::vector<TCatalogueFault> faults_;
    // How the file's lines ended, so that saving gives back the same bytes;
    // new catalogues end theirs in CR LF.
    TLineEnds lineEnds_;
};

// Registers the kind for ".catalogue" files with the session's document kinds.
void RegisterCatalogueEditor(TOrvoSession& session);
