#include "shell/ui/unitChildForm.h"

#include "base/AnsiText.h"
#include "base/unitErrorHandler.h"
#include "shell/OrvoShell.h"
#include "shell/ui/Application.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiSubWindow>

TMDIChildForm::TMDIChildForm(const QString& designCaption, QWidget* parent)
    : QWidget(parent), baseCaption_(designCaption) {
    setWindowTitle(designCaption);
}

void TMDIChildForm::New() {
    fileName_.clear();
    modified_ = false;
    setWindowTitle("Untitled - " + baseCaption_);
}

void TMDIChildForm::Open(const QString& path) {
    fileName_ = path;
    modified_ = false;
    setWindowTitle(baseCaption_ + " - " + QFileInfo(path).fileName());
}

void TMDIChildForm::SaveAs() {
    const QString path = DialogService().SaveFileName(this, SaveDialogStd);
    if (path.isEmpty())
        return;
    AddRecentFile(ToNativePath(path));
    fileName_ = path;
    Save();
}

bool TMDIChildForm::CloseQuery() {
    if (!modified_)
        return true;
    const std::string text = fileName_.isEmpty() ? std::string("Do you want to save untitled?")
                                                 : "Do you want to save " + ToAnsi(fileName_) + "?";
    switch (AskMessage(text, TMessageIcon::None, TMessageButtons::YesNoCancel)) {
    case TMessageAnswer::Yes:
        // A save that failed keeps the window, and its changes, open.
        return RunGuarded([this] { Save(); });
    case TMessageAnswer::Cancel:
        return false;
    default:
        return true;
    }
}

QMdiSubWindow* TMDIChildForm::SubWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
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
