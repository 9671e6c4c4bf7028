// What every window test stands on: a session of its own, with in-memory
// settings and games stores and the built program's folder (keyword files
// and help pages), a recording message sink, scripted dialogs and an empty
// registry of document kinds; and, when asked, a shown main window of it.
// Nothing here reaches the user's real settings or Wine prefix.
#pragma once

#include "platform/RegistryTree.h"
#include "shell/OrvoSession.h"
#include "shell/ui/DocumentKinds.h"
#include "shell/ui/Unit1.h"
#include "support/RecordingMessageSink.h"
#include "support/ui/ScriptedDialogService.h"

#include <QSize>
#include <QtTest>
#include <memory>

class TSessionFixture {
public:
    TSessionFixture();
    ~TSessionFixture();

    // Makes, shows and waits for the main window; false when it never showed.
    bool MakeMainWindow(QSize size = QSize(900, 600));
    TOrvoMainForm& Main() const { return *main; }

    // The named child of the main window; the test fails at once without it.
    template <class T> T* Find(const char* name) const {
        T* found = main->findChild<T*>(name);
        if (!found)
            qFatal("no %s", name);
        return found;
    }

    TRegistryTree user;
    TRegistryTree machine;
    TRecordingMessageSink sink;
    TOrvoSession session;
    TScriptedDialogService dialogs;
    TDocumentKinds kinds;
    std::unique_ptr<TOrvoMainForm> main;
};
