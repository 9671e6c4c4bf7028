// What the package window tests share on top of the session fixture: a fresh
// folder for each test; the document windows a test leaves are closed without
// questions.
#pragma once

#include "shell/ui/unitChildForm.h"
#include "support/TestPaths.h"
#include "support/ui/SessionFixture.h"

#include <QMdiSubWindow>
#include <memory>

struct TPackageWindowFixture {
    TPackageWindowFixture()
        : shell(std::make_unique<TSessionFixture>()), sink(shell->sink), dialogs(shell->dialogs) {}

    bool Exposed() { return shell->MakeMainWindow(QSize(900, 700)); }
    TOrvoMainForm& Main() { return *shell->main; }
    TOrvoSession& Session() { return shell->session; }
    // Before each test: an empty folder, no messages, no dialog calls.
    void Begin() {
        dir = std::make_unique<TTempDir>();
        sink.messages.clear();
        dialogs.calls.clear();
        dialogs.onModal = nullptr;
    }
    // After each test.
    void End() {
        for (TMDIChildForm* form : shell->main->ChildForms()) {
            form->SetModified(false);
            delete form->SubWindow();
        }
        dir.reset();
    }

    std::unique_ptr<TSessionFixture> shell;
    TRecordingMessageSink& sink;
    TScriptedDialogService& dialogs;
    std::unique_ptr<TTempDir> dir;
};
