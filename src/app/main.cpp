// orvo: the windowed development environment.
#include "app/OrvoStartup.h"
#include "base/unitErrorHandler.h"
#include "shell/ui/Application.h"
#include "shell/ui/MessageBoxSink.h"
#include "shell/ui/Unit1.h"

int main(int argc, char** argv) {
    TOrvoStartup::CreateProcessObjects();
    TOrvoApplication app(argc, argv);
    TQtMessageSink messageBoxes;
    SetMessageSink(&messageBoxes);
    // The windows go before the application object does.
    TOrvoStartup startup;

    QStringList files = app.arguments();
    files.removeFirst();
    startup.Start(files);
    QObject::connect(&startup.MainForm(), &TOrvoMainForm::Closed, &app, &QApplication::quit);
    QObject::connect(&startup.MainForm(), &TOrvoMainForm::Abandoned, &app, &QApplication::exit);
    // "Exit Orvo" in the Welcome dialog closes the main window before the
    // event loop runs; the program then ends at once, settings written.
    const int status = startup.MainWindowOpen() ? app.exec() : 0;
    startup.Finish();
    SetMessageSink(nullptr);
    return status;
}
