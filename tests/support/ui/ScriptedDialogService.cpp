#include "support/ui/ScriptedDialogService.h"

#include "shell/OrvoSession.h"

#include <QDialog>

TScriptedDialogService::TScriptedDialogService(TOrvoSession& session)
    : session_(session), previous_(session.SetDialogService(this)) {}

TScriptedDialogService::~TScriptedDialogService() {
    session_.SetDialogService(previous_);
}

namespace {

TDialogCall CallOf(TDialogCall::Kind kind) {
    TDialogCall call;
    call.kind = kind;
    return call;
}

} // namespace

void TScriptedDialogService::Clear() {
    calls.clear();
    paths_.clear();
    onModal = nullptr;
}

QString TScriptedDialogService::NextPath() {
    if (paths_.empty())
        return {};
    QString path = paths_.front();
    paths_.pop_front();
    return path;
}

QString TScriptedDialogService::OpenFileName(QWidget*, const QString& filter, int filterIndex) {
    TDialogCall call = CallOf(TDialogCall::Open);
    call.filter = filter;
    call.filterIndex = filterIndex;
    calls.append(call);
    return NextPath();
}

QString TScriptedDialogService::SaveFileName(QWidget*, const TSaveDialogOptions& options) {
    TDialogCall call = CallOf(TDialogCall::Save);
    call.filter = options.Filter;
    call.defaultExt = options.DefaultExt;
    call.fileName = options.FileName;
    call.initialDir = options.InitialDir;
    calls.append(call);
    return WithDefaultExtension(NextPath(), options.DefaultExt);
}

bool TScriptedDialogService::PrintDialog(QWidget*) {
    calls.append(CallOf(TDialogCall::Print));
    return false;
}

bool TScriptedDialogService::PrinterSetupDialog(QWidget*) {
    calls.append(CallOf(TDialogCall::PrinterSetup));
    return false;
}

int TScriptedDialogService::ExecDialog(QDialog& dialog) {
    TDialogCall call = CallOf(TDialogCall::Modal);
    call.title = dialog.windowTitle();
    calls.append(call);
    return onModal ? onModal(dialog) : int(QDialog::Rejected);
}

void TScriptedDialogService::Beep() {
    calls.append(CallOf(TDialogCall::Beep));
}

QList<TDialogCall> TScriptedDialogService::CallsOf(TDialogCall::Kind kind) const {
    QList<TDialogCall> found;
    for (const TDialogCall& call : calls)
        if (call.kind == kind)
            found.append(call);
    return found;
}
