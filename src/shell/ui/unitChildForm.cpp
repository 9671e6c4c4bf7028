#include "shell/ui/unitChildForm.h"

#include "base/AnsiText.h"
#include "base/unitErrorHandler.h"
#include "shell/OrvoSession.h"
#include "shell/ui/Application.h"
#include "shell/ui/Unit1.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

TMDIChildForm::TMDIChildForm(TOrvoSession& session, const QString& designCaption, QWidget* parent)
    : QWidget(parent), session_(session), baseCaption_(designCaption) {
    setWindowTitle(designCaption);
}

void TMDIChildForm::New() {
    fileName_.clear();
    fileStamp_ = TFileStamp();
    modified_ = false;
    setWindowTitle("Untitled - " + baseCaption_);
}

bool TMDIChildForm::Open(const QString& path) {
    modified_ = false;
    ShowTitled(path);
    return true;
}

void TMDIChildForm::ShowTitled(const QString& path) {
    fileName_ = path;
    fileStamp_ = StampOfFile(ToNativePath(path));
    setWindowTitle(baseCaption_ + " - " + QFileInfo(path).fileName());
}

// The kind's Save writes to the file name, so it is set first and put back
// when the save fails: the window never claims a file it did not write. The
// dialog has asked about writing over the chosen file already.
bool TMDIChildForm::SaveAs() {
    // A titled document's dialog starts from its own file, in its folder,
    // not wherever the last dialog was left.
    TSaveDialogOptions options = SaveDialogStd;
    if (options.FileName.isEmpty() && options.InitialDir.isEmpty())
        options.FileName = fileName_;
    const QString path = session_.DialogService().SaveFileName(this, options);
    if (path.isEmpty())
        return false;
    const QString previous = fileName_;
    const TFileStamp previousStamp = fileStamp_;
    auto putBack = [&] {
        fileName_ = previous;
        fileStamp_ = previousStamp;
    };
    fileName_ = path;
    fileStamp_ = StampOfFile(ToNativePath(path));
    bool saved = false;
    try {
        saved = Save();
    } catch (...) {
        putBack();
        throw;
    }
    if (!saved) {
        putBack();
        return false;
    }
    session_.AddRecentFile(ToNativePath(path));
    ShowTitled(path);
    return true;
}

bool TMDIChildForm::CloseQuery() {
    FinishEditing();
    if (!modified_)
        return true;
    // Close All and Exit ask window after window, and "untitled" names none
    // of them: the window asked about is the one in front.
    if (TOrvoMainForm* main = MainForm(); main && SubWindow())
        main->MdiArea()->setActiveSubWindow(SubWindow());
    const std::string text = fileName_.isEmpty() ? std::string("Do you want to save untitled?")
                                                 : "Do you want to save " + ToAnsi(fileName_) + "?";
    switch (Session().MessageSink().Show(text, TMessageIcon::None, TMessageButtons::YesNoCancel)) {
    case TMessageAnswer::Yes: {
        // A save that failed or was cancelled keeps the window, and its
        // changes, open.
        bool saved = false;
        return RunGuarded([&] { saved = Save(); }, Session().MessageSink()) && saved;
    }
    case TMessageAnswer::Cancel:
        return false;
    default:
        return true;
    }
}

// A file that is gone loses nothing by being written again.
bool TMDIChildForm::FileChangedOutside() const {
    const TFileStamp now = StampOfFile(ToNativePath(fileName_));
    return now.exists && now != fileStamp_;
}

bool TMDIChildForm::MayWriteOverFile() const {
    if (!FileChangedOutside())
        return true;
    return Session().MessageSink().Show(
               ToAnsi(fileName_) +
                   " has been changed by another program since Orvo read it. Save over "
                   "those changes?",
               TMessageIcon::Warning, TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

void TMDIChildForm::FileWritten() {
    fileStamp_ = StampOfFile(ToNativePath(fileName_));
}

QMdiSubWindow* TMDIChildForm::SubWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

TOrvoMainForm* TMDIChildForm::MainForm() const {
    return qobject_cast<TOrvoMainForm*>(window());
}

void TMDIChildForm::closeEvent(QCloseEvent* event) {
    if (MinimiseOnClose()) {
        event->ignore();
        if (QMdiSubWindow* frame = SubWindow())
            frame->showMinimized();
        return;
    }
    if (CloseQuery())
        event->accept();
    else
        event->ignore();
}
