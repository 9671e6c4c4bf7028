// A dialog service for window tests: records every dialog asked for and
// answers from prepared answers, without showing anything.
#pragma once

#include "shell/ui/DialogService.h"

class TOrvoSession;

#include <QList>
#include <QString>
#include <deque>
#include <functional>

struct TDialogCall {
    enum Kind { Open, Save, Print, PrinterSetup, Modal, Beep } kind = Open;
    QString filter;      // Open and Save
    int filterIndex = 0; // Open
    QString defaultExt;  // Save
    QString title;       // Modal: the dialog's window title
    QString fileName;    // Save: the proposed name
    QString initialDir;  // Save
};

class TScriptedDialogService : public TDialogService {
public:
    // Installs itself in the session for its lifetime; the service in place
    // before comes back after it.
    explicit TScriptedDialogService(TOrvoSession& session);
    ~TScriptedDialogService() override;

    // Paths for the next file dialogs, in order; an empty one is Cancel, as
    // is running out of them.
    void QueuePath(const QString& path) { paths_.push_back(path); }
    // Called with each modal dialog instead of running it; returns its result.
    std::function<int(QDialog&)> onModal;
    // Forgets the calls, the paths not yet given and the modal answer.
    void Clear();

    QString OpenFileName(QWidget* parent, const QString& filter, int filterIndex) override;
    QString SaveFileName(QWidget* parent, const TSaveDialogOptions& options) override;
    bool PrintDialog(QWidget* parent) override;
    bool PrinterSetupDialog(QWidget* parent) override;
    int ExecDialog(QDialog& dialog) override;
    void Beep() override;

    // The calls of one kind, in order.
    QList<TDialogCall> CallsOf(TDialogCall::Kind kind) const;

    QList<TDialogCall> calls;

private:
    QString NextPath();
    TOrvoSession& session_;
    TDialogService* previous_;
    std::deque<QString> paths_;
};
