// The base of every document window inside the main window: file name,
// modified flag, captions, the save prompt on closing and the operations
// through which the File commands act on any kind of document.
#pragma once

#include "base/FileIO.h"
#include "shell/ui/DialogService.h"

#include <QList>
#include <QWidget>

class QAction;
class QMdiSubWindow;
class QMenu;
class TOrvoMainForm;
class TOrvoSession;

class TMDIChildForm : public QWidget {
    Q_OBJECT
public:
    // designCaption is the kind's own caption ("OrvoAgent", "BLK Viewer"...),
    // kept as the base caption.
    explicit TMDIChildForm(TOrvoSession& session,
                           const QString& designCaption = QStringLiteral("NameHere"),
                           QWidget* parent = nullptr);

    TOrvoSession& Session() const { return session_; }

    // The window's Save As dialog; kinds set their filter and extension.
    TSaveDialogOptions SaveDialogStd;

    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& path) { fileName_ = path; }
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    const QString& BaseCaption() const { return baseCaption_; }

    virtual bool CanSave() const { return false; }
    virtual bool CanPrint() const { return false; }
    // Untitled: empty file name, unmodified, "Untitled - " + base caption.
    virtual void New();
    // Titled: records the path and shows its file name in the caption; kinds
    // extend it with their loading. False when the file could not be loaded
    // (after telling the user): the caller then discards the window.
    virtual bool Open(const QString& path);
    // Kinds whose CanSave is true write their document here. True only once
    // the document is on disk; false when the write failed (after telling the
    // user) or the user cancelled the save dialog.
    virtual bool Save() { return false; }
    // Save All's save, which asks no questions; a kind whose Save would ask
    // one leaves its document alone here instead, and says so.
    virtual bool SaveUnasked() { return Save(); }
    // True when another program (or another window) changed or replaced the
    // file since this window last read or wrote it.
    bool FileChangedOutside() const;
    // Asks for a file name with SaveDialogStd and saves; once the save
    // succeeded the path is recorded as recent and shown in the caption.
    // False when cancelled or when the save failed.
    bool SaveAs();

    // The save prompt: true when the window may close. A save that fails or
    // is cancelled keeps the window open.
    bool CloseQuery();
    // Ends an edit still being typed in one of the window's controls (a name
    // edited in place), so that the save prompt knows of it.
    virtual void FinishEditing() {}

    // Menus that join the main menu bar, between View and Game, while this
    // window is active.
    virtual QList<QMenu*> MergedMenus() const { return {}; }
    // Commands of this kind shown in the File menu, after Close All, while
    // this window is active.
    virtual QList<QAction*> FileMenuActions() const { return {}; }
    // Each time the window becomes the main window's active child window.
    virtual void Activated() {}
    // When another child window becomes active in its place.
    virtual void Deactivated() {}
    // Permanent windows minimise instead of closing.
    virtual bool MinimiseOnClose() const { return false; }

    // The frame the main window shows this form in; null before it is added.
    QMdiSubWindow* SubWindow() const;
    // The main window this form is shown in; null before it is added.
    TOrvoMainForm* MainForm() const;

protected:
    void closeEvent(QCloseEvent* event) override;

    // A kind's Save asks this before writing over the file name: false when
    // the file changed outside and the user chose not to save over that.
    bool MayWriteOverFile() const;
    // A kind's Save calls this once the file is written.
    void FileWritten();

private:
    void ShowTitled(const QString& path);

    TOrvoSession& session_;
    QString baseCaption_;
    QString fileName_;
    bool modified_ = false;
    TFileStamp fileStamp_;
};
