// The program's life from the creation of its windows to the writing of the
// settings, in the order later steps rely on.
#pragma once

#include <QStringList>
#include <functional>
#include <memory>

class TAboutBox;
class TNewFileForm;
class TOrvoMainForm;
class TOrvoSession;
class TWelcomeForm;

// Every document kind registers itself with the session here, in the order
// that decides the Open filter.
void RegisterDocumentKinds(TOrvoSession& session);

class TOrvoStartup {
public:
    // The session holds the keyword database (empty), the game link (not
    // connected, no game), the services and an empty registry of document
    // kinds; it outlives the start-up.
    explicit TOrvoStartup(TOrvoSession& session);
    ~TOrvoStartup();

    // Creates the windows, reads the settings, loads the selected game's
    // keywords, shows the main window, then opens the files named (or shows
    // the Welcome dialog when none are).
    void Start(const QStringList& files);
    // After the main window has closed: writes the settings.
    void Finish();

    TOrvoMainForm& MainForm() const { return *mainForm_; }
    // False once the main window has closed, as it may already have during
    // Start (from the Welcome dialog).
    bool MainWindowOpen() const;

    // The registration step; tests put kinds of their own in its place.
    std::function<void(TOrvoSession&)> registerKinds = RegisterDocumentKinds;

private:
    TOrvoSession& session_;
    std::unique_ptr<TOrvoMainForm> mainForm_;
    std::unique_ptr<TAboutBox> aboutBox_;
    std::unique_ptr<TNewFileForm> newFileForm_;
    std::unique_ptr<TWelcomeForm> welcomeForm_;
};
