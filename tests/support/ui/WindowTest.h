// The base of a window test class: its session fixture, a folder of its own
// for each test, and the short names its tests reach them by.
//
// A class whose tests share one main window calls OpenMainWindow from
// initTestCase, BeginTest from init, EndTest from cleanup and EndSession from
// cleanupTestCase. One that wants a fresh session for each test calls
// StartSession (and OpenMainWindow when it needs one) from init and
// EndSession from cleanup.
#pragma once

#include "shell/ui/unitChildForm.h"
#include "support/TestPaths.h"
#include "support/ui/SessionFixture.h"

#include <QObject>
#include <QSize>
#include <memory>
#include <string>

class TWindowTest : public QObject {
protected:
    // A new session fixture in place of any before it, and an empty folder.
    void StartSession();
    // Makes, shows and waits for the main window, starting the session when
    // there is none; false when the window never showed.
    bool OpenMainWindow(QSize size = QSize(900, 700));
    // Before each test: an empty folder, no messages or dialog calls, and no
    // prepared answers left by the test before.
    void BeginTest();
    // After each test: the document windows it left closed without questions,
    // its folder removed.
    void EndTest();
    void EndSession();

    TSessionFixture& Shell() const { return *shell_; }
    TOrvoSession& Session() const { return shell_->session; }
    TOrvoMainForm& Main() const { return *shell_->main; }
    TRecordingMessageSink& Sink() const { return shell_->sink; }
    TScriptedDialogService& Dialogs() const { return shell_->dialogs; }
    TDocumentKinds& Kinds() const { return shell_->kinds; }
    const TTempDir& Dir() const { return *dir_; }
    std::string Path(const std::string& name) const { return dir_->File(name); }
    template <class T> T* Find(const char* name) const { return shell_->Find<T>(name); }

    // Opens the file as File > Open does and returns the window it opened,
    // when that is a T; a valid size is given to the window's frame.
    template <class T> T* OpenDocument(const std::string& path, QSize size = QSize()) {
        T* form = qobject_cast<T*>(OpenByExtension(path));
        if (form && size.isValid())
            ResizeFrame(*form, size);
        return form;
    }

    // A file's bytes, or why it could not be read (which no test expects).
    static std::string ReadBytes(const std::string& path);
    // Writes the file, failing the test when it cannot.
    static void WriteBytes(const std::string& path, const std::string& bytes);

private:
    TMDIChildForm* OpenByExtension(const std::string& path);
    static void ResizeFrame(TMDIChildForm& form, QSize size);

    std::unique_ptr<TSessionFixture> shell_;
    std::unique_ptr<TTempDir> dir_;
};
