// orvo: the windowed development environment.
#include "app/OrvoStartup.h"
#include "base/FileIO.h"
#include "base/ProductInfo.h"
#include "base/ProgramFolder.h"
#include "platform/Registry.h"
#include "shell/InstalledGames.h"
#include "shell/OrvoSession.h"
#include "shell/ui/Application.h"
#include "shell/ui/DialogService.h"
#include "shell/ui/DocumentKinds.h"
#include "shell/ui/MessageBoxSink.h"
#include "shell/ui/SingleInstance.h"
#include "shell/ui/Unit1.h"

#include <cstdio>
#include <cstring>

namespace {

bool HasOption(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    RemoveTemporariesWhenStopped();
    if (HasOption(argc, argv, "--version")) {
        std::printf("Orvo %s\n", kOrvoVersion);
        return 0;
    }
    // The keyword database and the game link exist before the application
    // object does, so they outlive every window.
    TOrvoSession session(MakeDefaultUserRegistry, MakeGamesRegistry, ProgramFolder());
    TOrvoApplication app(argc, argv);
    QStringList files = app.arguments();
    files.removeFirst();
    // Files opened from the file manager go to the Orvo already running.
    const bool newWindow = files.removeAll(QStringLiteral("--new-window")) > 0;
    TSingleInstance instance;
    if (!newWindow && instance.HandOver(files))
        return 0;

    TQtMessageSink messageBoxes;
    TQtDialogService dialogs;
    TDocumentKinds documentKinds;
    app.SetMessageSink(&messageBoxes);
    session.SetMessageSink(&messageBoxes);
    session.SetDialogService(&dialogs);
    session.SetDocumentKinds(&documentKinds);
    // The games store is read only once its problems can reach a message box.
    PointLinkAtWine(session.CommLink(), session.GamesStore(), ExecutableFolder());
    // The windows go before the application object does.
    TOrvoStartup startup(session);
    startup.Start(files);
    if (!newWindow && instance.Listen()) {
        QObject::connect(&instance, &TSingleInstance::FilesReceived, &startup.MainForm(),
                         [&](const QStringList& received) {
                             for (const QString& file : received)
                                 OpenNamedFile(startup.MainForm(), file);
                             startup.MainForm().raise();
                             startup.MainForm().activateWindow();
                         });
    }
    QObject::connect(&startup.MainForm(), &TOrvoMainForm::Closed, &app, &QApplication::quit);
    QObject::connect(&startup.MainForm(), &TOrvoMainForm::Abandoned, &app, &QApplication::exit);
    // "Exit Orvo" in the Welcome dialog closes the main window before the
    // event loop runs; the program then ends at once, settings written.
    const int status = startup.MainWindowOpen() ? app.exec() : 0;
    startup.Finish();
    session.SetMessageSink(nullptr);
    app.SetMessageSink(nullptr);
    return status;
}
