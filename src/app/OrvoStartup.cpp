#include "app/OrvoStartup.h"

#include "aids/ui/unitCAOSCalculator.h"
#include "aids/ui/unitCatalogueForm.h"
#include "aids/ui/unitNewAgentWizard.h"
#include "aids/ui/unitPRAYSourceForm.h"
#include "caos/ui/unitCAOSReference.h"
#include "caos/unitSyntaxInformation.h"
#include "editor/ui/unitAgentForm.h"
#include "graphics/ui/SpriteViewer.h"
#include "graphics/ui/unitBLKCreator.h"
#include "graphics/ui/unitBLKViewer.h"
#include "graphics/ui/unitMapEditor.h"
#include "link/ui/unitCommLinkForm.h"
#include "packages/ui/unitPRAYDecompiler.h"
#include "shell/OrvoSession.h"
#include "shell/ui/Application.h"
#include "shell/ui/DocumentKinds.h"
#include "shell/ui/Unit1.h"
#include "shell/ui/unitAboutBox.h"
#include "shell/ui/unitNewFileForm.h"
#include "shell/ui/unitSplahScreen.h"
#include "shell/ui/unitWelcome.h"

#include <QDir>
#include <QDockWidget>
#include <QScreen>
#include <QThread>

void RegisterDocumentKinds(TOrvoSession& session) {
    // In this order: package editor, PRAY source window, catalogue editor, metaroom editor (which
    // reads the Creatures 3 "Backgrounds Directory"), background viewer,
    // agent editor. The sprite viewer goes first, so its kinds come after
    // these in the Open filter.
    RegisterSpriteViewer(session);
    RegisterPackageEditor(session);
    RegisterPRAYSourceEditor(session);
    RegisterCatalogueEditor(session);
    RegisterMetaroomEditor(session);
    RegisterBLKViewer(session);
    RegisterAgentEditor(session);
}

TOrvoStartup::TOrvoStartup(TOrvoSession& session) : session_(session) {}

TOrvoStartup::~TOrvoStartup() = default;

void TOrvoStartup::Start(const QStringList& files) {
    // The main window; creating it detects the installed games.
    mainForm_ = std::make_unique<TOrvoMainForm>(session_);

    auto splash = std::make_unique<TSplashForm>();
    splash->show();
    splash->SetStatus(QStringLiteral("Initializing Default Windows..."));

    aboutBox_ = std::make_unique<TAboutBox>(mainForm_.get());
    mainForm_->SetAboutBox(aboutBox_.get());

    registerKinds(session_);

    const auto runAgentWizard = [main = mainForm_.get()] { RunNewAgentWizard(*main); };
    const auto runBackgroundWizard = [main = mainForm_.get()] { ShowBLKCreator(*main); };
    newFileForm_ = std::make_unique<TNewFileForm>(*mainForm_, runAgentWizard, runBackgroundWizard);
    mainForm_->SetNewFileDialog(newFileForm_.get());
    welcomeForm_ = std::make_unique<TWelcomeForm>(*mainForm_, runAgentWizard);
    mainForm_->SetWelcomeDialog(welcomeForm_.get());

    // The permanent windows are created here: the CAOS Reference window
    // (floating, on top, handed over with SetCAOSReferenceWindow), then the
    // CAOS Calculator and the Comm Link Center (child windows that minimise
    // instead of closing; the Comm Link Center starts minimised).
    auto* reference =
        new TCAOSRefForm(session_.SyntaxData(), session_.MessageSink(), mainForm_.get());
    QDockWidget* referenceDock = mainForm_->SetCAOSReferenceWindow(reference);
    referenceDock->resize(263, 240);
    referenceDock->move(mainForm_->screen()->availableGeometry().topRight() + QPoint(-300, 80));
    referenceDock->show();
    CreateCAOSCalculator(*mainForm_);
    CreateCommLinkCenter(*mainForm_);

    splash->SetStatus(QStringLiteral("Loading Settings..."));
    session_.LoadSettings();

    splash->SetStatus(QStringLiteral("Reading Game Content..."));
    session_.LoadGameSyntaxData();

    splash->SetStatus(QStringLiteral("Finished!"));
    QThread::msleep(500);
    splash.reset();

    // Without a window manager nothing maximises a window; it fills the
    // screen all the same.
    mainForm_->setGeometry(mainForm_->screen()->availableGeometry());
    mainForm_->showMaximized();

    if (files.isEmpty()) {
        if (session_.ShowWelcomeSetting())
            mainForm_->ShowWelcome();
        return;
    }
    // A name relative to where Orvo was started would name another file in the
    // recent-files list of a later run started elsewhere; other names stay as
    // they are.
    for (const QString& file : files)
        RunGuarded([&] { OpenNamedFile(*mainForm_, QDir::current().absoluteFilePath(file)); },
                   session_.MessageSink());
}

bool TOrvoStartup::MainWindowOpen() const {
    return mainForm_ && mainForm_->isVisible();
}

void TOrvoStartup::Finish() {
    session_.SaveSettings();
}
