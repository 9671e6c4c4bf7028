// The package editor: the document window of PRAY and COB packages. It lists
// a package's blocks, shows the selected one as PRAY source text, renames
// PRAY blocks, extracts the data of "FILE" blocks and saves the package back
// in the layout it was read in.
#pragma once

#include "shell/ui/unitChildForm.h"

#include <memory>

class QPlainTextEdit;
class QPushButton;
class TBlockListView;
class TCobFile;
class TPRAYBlock;
class TPRAYFile;
class TSpritePreview;

class TPRAYDecompilerForm : public TMDIChildForm {
    Q_OBJECT
public:
    explicit TPRAYDecompilerForm(TOrvoSession& session, QWidget* parent = nullptr);
    ~TPRAYDecompilerForm() override;

    bool CanSave() const override { return true; }
    void New() override;
    // False, discarding the window, when not one block could be read.
    bool Open(const QString& path) override;
    bool Save() override;
    bool SaveUnasked() override;
    void FinishEditing() override;
    // Save as PRAY Source, for PRAY packages only.
    QList<QAction*> FileMenuActions() const override;

    // True for a PRAY package, false for COB (and before anything is open).
    bool PRAYMode() const { return prayMode_; }
    const TPRAYFile* PRAYFile() const { return pray_.get(); }
    const TCobFile* CobFile() const { return cob_.get(); }
    // Part of the file could not be read, so saving would drop it.
    bool LoadedIncomplete() const { return incomplete_; }

    QPlainTextEdit* Memo1;
    TBlockListView* ListView1;
    QPushButton* Button1; // Extract
    QPushButton* Button2; // Extract and Install
    // The first frame of a selected sprite file block.
    TSpritePreview* Preview;
    // Extract's dialog.
    TSaveDialogOptions SaveDialog1;
    QAction* SaveAsPRAYSource1;
    TSaveDialogOptions SaveSourceDialog;

    void ListView1Change();
    bool ListView1Editing(int row);
    void ListView1Edited(int row, const QString& text);
    void Button1Click();
    void SaveAsPRAYSource1Click();

private:
    void ShowBlock(int row);
    // Save As's filter and extension: those of the kind the path names.
    void OfferKindOf(const QString& path);
    void FillList();
    int SelectedRow() const;
    TPRAYBlock* PRAYBlockAt(int row) const;
    // Writes the package; false, with the reason shown, when it was not.
    bool WritePackage();
    // Whether saving to the file named would drop what the load could not
    // read, without the user having agreed to that for this file.
    bool WouldDropUnread() const;

    bool prayMode_ = false;
    std::unique_ptr<TPRAYFile> pray_;
    std::unique_ptr<TCobFile> cob_;
    bool incomplete_ = false;
    // Read whole, but a save leaves out what the Creatures 1 layout cannot be
    // written back with (a thumbnail, imports after the first).
    bool onlyUnwritable_ = false;
    // The file last saved after the user agreed to drop what could not be
    // read: it holds what this window does, so saving it again drops nothing.
    QString droppedInto_;
};

// Registers the package editor for the PRAY and COB extensions.
void RegisterPackageEditor(TOrvoSession& session);
