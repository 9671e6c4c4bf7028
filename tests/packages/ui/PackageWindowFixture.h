// What the package window tests share: a shown main window with a recording
// message sink, scripted file dialogs and a fresh folder for each test; the
// document windows a test leaves are closed without questions.
#pragma once

#include "editor/ui/MainFormFixture.h"
#include "shell/ui/unitChildForm.h"
#include "support/TestPaths.h"
#include "support/ui/ScriptedDialogService.h"

#include <QMdiSubWindow>
#include <memory>

struct TPackageWindowFixture {
    TPackageWindowFixture() : shell(std::make_unique<TMainFormFixture>()), sink(shell->sink) {}

    bool Exposed() { return shell->Exposed(); }
    TOrvoMainForm& Main() { return *shell->main; }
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

    std::unique_ptr<TMainFormFixture> shell;
    TRecordingMessageSink& sink;
    TScriptedDialogService dialogs;
    std::unique_ptr<TTempDir> dir;
};
