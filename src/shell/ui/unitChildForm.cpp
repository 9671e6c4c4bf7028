#include "shell/ui/unitChildForm.h"

#include "base/AnsiText.h"
#include "base/unitErrorHandler.h"
#include "shell/OrvoSession.h"
#include "shell/ui/Application.h"
#include "shell/ui/Unit1.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiSubWindow>

TMDIChildForm::TMDIChildForm(TOrvoSession& session, const QString& designCaption, QWidget* parent)
    : QWidget(parent), session_(session), baseCaption_(designCaption) {
    setWindowTitle(designCaption);
}

void TMDIChildForm::New() {
    fileName_.clear();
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
    setWindowTitle(baseCaption_ + " - " + QFileInfo(path).fileName());
}

// The kind's Save writes to the file name, so it is set first and put back
// when the save fails: the window never claims a file it did not write.
bool TMDIChildForm::SaveAs() {
    const QString path = session_.DialogService().SaveFileName(this, SaveDialogStd);
    if (path.isEmpty())
        return false;
    const QString previous = fileName_;
    fileName_ = path;
    bool saved = false;
    try {
        saved = Save();
    } catch (...) {
        fileName_ = previous;
        throw;
    }
    if (!saved) {
        fileName_ = previous;
        return false;
    }
    session_.AddRecentFile(ToNativePath(path));
    ShowTitled(path);
    return true;
}

bool TMDIChildForm::CloseQuery() {
    if (!modified_)
        return true;
    const std::string text = fileName_.isEmpty() ? std::string("Do you want to save untitled?")
                                                 : "Do you want to save " + ToAnsi(fileName_) + "?";
    switch (AskMessage(text, TMessageIcon::None, TMessageButtons::YesNoCancel)) {
    case TMessageAnswer::Yes: {
        // A save that failed or was cancelled keeps the window, and its
        // changes, open.
        bool saved = false;
        return RunGuarded([&] { saved = Save(); }) && saved;
    }
    case TMessageAnswer::Cancel:
        return false;
    default:
        return true;
    }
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
