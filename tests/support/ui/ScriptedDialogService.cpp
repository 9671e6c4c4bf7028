#include "support/ui/ScriptedDialogService.h"

#include <QDialog>

TScriptedDialogService::TScriptedDialogService() {
    SetDialogService(this);
}

TScriptedDialogService::~TScriptedDialogService() {
    SetDialogService(nullptr);
}

QString TScriptedDialogService::NextPath() {
    if (paths_.empty())
        return {};
    QString path = paths_.front();
    paths_.pop_front();
    return path;
}

QString TScriptedDialogService::OpenFileName(QWidget*, const QString& filter, int filterIndex) {
    calls.append({TDialogCall::Open, filter, filterIndex, {}, {}, {}});
    return NextPath();
}

QString TScriptedDialogService::SaveFileName(QWidget*, const TSaveDialogOptions& options) {
    calls.append(
        {TDialogCall::Save, options.Filter, 0, options.DefaultExt, {}, options.InitialDir});
    return WithDefaultExtension(NextPath(), options.DefaultExt);
}

bool TScriptedDialogService::PrintDialog(QWidget*) {
    calls.append({TDialogCall::Print, {}, 0, {}, {}, {}});
    return false;
}

bool TScriptedDialogService::PrinterSetupDialog(QWidget*) {
    calls.append({TDialogCall::PrinterSetup, {}, 0, {}, {}, {}});
    return false;
}

int TScriptedDialogService::ExecDialog(QDialog& dialog) {
    calls.append({TDialogCall::Modal, {}, 0, {}, dialog.windowTitle(), {}});
    return onModal ? onModal(dialog) : int(QDialog::Rejected);
}
