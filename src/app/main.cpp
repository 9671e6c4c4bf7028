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
    const int status = app.exec();
    startup.Finish();
    SetMessageSink(nullptr);
    return status;
}
