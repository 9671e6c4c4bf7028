#include "support/ui/WindowTest.h"

#include "base/AnsiText.h"
#include "base/FileIO.h"
#include "shell/ui/DocumentKinds.h"
#include "shell/ui/Unit1.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

std::string TWindowTest::ReadBytes(const std::string& path) {
    std::string bytes, error;
    return ReadWholeFile(path, bytes, error) ? bytes : "(unreadable: " + error + ")";
}

void TWindowTest::WriteBytes(const std::string& path, const std::string& bytes) {
    std::string error;
    QVERIFY2(WriteFileAtomically(path, bytes, error), error.c_str());
}

void TWindowTest::StartSession() {
    // The old fixture goes first: its sink and dialogs put back what was in
    // place before them, which the new ones then take over.
    shell_.reset();
    shell_ = std::make_unique<TSessionFixture>();
    dir_ = std::make_unique<TTempDir>();
}

bool TWindowTest::OpenMainWindow(QSize size) {
    if (!shell_)
        StartSession();
    return shell_->MakeMainWindow(size);
}

void TWindowTest::BeginTest() {
    dir_ = std::make_unique<TTempDir>();
    Sink().Clear();
    Dialogs().Clear();
}

void TWindowTest::EndTest() {
    if (shell_->main)
        for (QMdiSubWindow* window : shell_->main->MdiArea()->subWindowList()) {
            if (auto* form = qobject_cast<TMDIChildForm*>(window->widget()))
                form->SetModified(false);
            delete window;
        }
    dir_.reset();
}

void TWindowTest::EndSession() {
    shell_.reset();
    dir_.reset();
}

TMDIChildForm* TWindowTest::OpenByExtension(const std::string& path) {
    OpenFileByExtension(Main(), FromNativePath(path));
    return Main().ActiveChildForm();
}

void TWindowTest::ResizeFrame(TMDIChildForm& form, QSize size) {
    form.SubWindow()->resize(size);
    QCoreApplication::processEvents();
}
