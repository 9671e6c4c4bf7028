#include "shell/ui/Unit1.h"

#include "base/AnsiText.h"
#include "base/unitErrorHandler.h"
#include "shell/InstalledGames.h"
#include "shell/OrvoSession.h"
#include "shell/ui/Application.h"
#include "shell/ui/DialogService.h"
#include "shell/ui/DockPanel.h"
#include "shell/ui/DocumentKinds.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/MdiLayout.h"
#include "shell/ui/unitChildForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QSessionManager>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

// The widest a recent file's path is shown in the Recent Files menu, in pixels.
constexpr int kRecentFileWidth = 560;

// Menu captions show names as they are, without accelerators.
QString Literal(const QString& text) {
    QString escaped = text;
    return escaped.replace('&', QStringLiteral("&&"));
}

// The files a drag from a file manager carries; none for text, or for links
// to what is not a file here.
QStringList DraggedFiles(const QMimeData* data) {
    QStringList files;
    if (data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    return files;
}

} // namespace

TOrvoMainForm::TOrvoMainForm(TOrvoSession& session, QWidget* parent)
    : QMainWindow(parent), session_(session) {
    setObjectName("OrvoMainForm");
    setWindowTitle(QString::fromLatin1(kProductCaption));
    resize(705, 378);
    BuildDockSites();
    statusText_ = new QLabel(QStringLiteral("Welcome to Orvo!"));
    statusBar()->addWidget(statusText_, 1);
    statusBar()->setFixedHeight(19);
    statusBar()->setSizeGripEnabled(false);
    BuildMenus();
    // The controls the files may land on are the window's own and its
    // documents', so the drags are looked at before any of them takes one.
    setAcceptDrops(true);
    qApp->installEventFilter(this);
#if QT_CONFIG(sessionmanager)
    // The desktop session is ending (the user logs out, say): the toolkit
    // asks no window by itself, and the documents' changes would go unasked.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager& manager) {
            if (!SessionMayEnd(manager.allowsInteraction()))
                manager.cancel();
        },
        Qt::DirectConnection);
#endif
}

TOrvoMainForm::~TOrvoMainForm() {
    // The area outlives this part of the window and reports activations
    // while its children go.
    mdiArea_->disconnect(this);
}

void TOrvoMainForm::SetStatusText(const QString& text) {
    statusText_->setText(text);
}

QString TOrvoMainForm::StatusText() const {
    return statusText_->text();
}

void TOrvoMainForm::BuildDockSites() {
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("MdiArea");
    setCentralWidget(mdiArea_);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TOrvoMainForm::MergeMenusOf);
    // Child windows inside the area get no activation event of their own.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TOrvoMainForm::ChildActivated);
    // The top panel runs across the whole width, the left one below it.
    setCorner(Qt::TopLeftCorner, Qt::TopDockWidgetArea);
    setCorner(Qt::TopRightCorner, Qt::TopDockWidgetArea);
    setDockNestingEnabled(false);
    UseThinDockSeparators(*this);
    panelDockLeft_ = std::make_unique<TDockPanel>(*this, Qt::LeftDockWidgetArea);
    panelDockTop_ = std::make_unique<TDockPanel>(*this, Qt::TopDockWidgetArea);
}

void TOrvoMainForm::ChildActivated(QMdiSubWindow* window) {
    // No window is active while a message box or another program has the
    // keyboard; that is no change of window.
    if (!window)
        return;
    auto* form = qobject_cast<TMDIChildForm*>(window->widget());
    if (activeChild_ && activeChild_ != form)
        activeChild_->Deactivated();
    activeChild_ = form;
    // Ctrl+S acts on the window in front, whatever the File menu last
    // showed.
    EnableSaveCommands(form);
    if (form)
        form->Activated();
}

void TOrvoMainForm::BuildMenus() {
    menuBar()->addMenu(BuildFileMenu());
    menuBar()->addMenu(BuildViewMenu());
    BuildGameMenu();
    menuBar()->addMenu(BuildWindowMenu());
    menuBar()->addMenu(BuildHelpMenu());
}

QMenu* TOrvoMainForm::BuildFileMenu() {
    auto* menu = new QMenu(QStringLiteral("&File"), this);
    menu->setObjectName("File1");
    fileMenu_ = menu;
    auto add = [&](const char* name, const QString& caption, auto slot) {
        QAction* action = menu->addAction(caption, this, slot);
        action->setObjectName(name);
        return action;
    };
    add("New1", "&New...", [this] {
        NewCommand();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction* open = add("Open1", "&Open...", [this] { OpenCommand(); });
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    save1_ = add("Save1", "&Save", [this] { SaveCommand(); });
    save1_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    saveAs1_ = add("SaveAs1", "Save &As...", [this] { SaveAsCommand(); });
    add("SaveAll1", "Sa&ve All", [this] { SaveAllCommand(); });
    close1_ = add("Close1", "&Close", [this] { CloseCommand(); });
    add("CloseAll1", "C&lose All", [this] { CloseAllCommand(); });
    fileFormSeparator_ = menu->addSeparator();
    print1_ = add("Print1", "&Print...", [this] { session_.DialogService().PrintDialog(this); });
    print1_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    add("PrinterSetup1", "Pr&inter Setup...",
        [this] { session_.DialogService().PrinterSetupDialog(this); });
    menu->addSeparator();
    recentFilesMenu_ = menu->addMenu(QStringLiteral("&Recent Files"));
    recentFilesMenu_->setObjectName("RecentFiles1");
    menu->addSeparator();
    add("Exit1", "&Exit", [this] { close(); });
    connect(menu, &QMenu::aboutToShow, this, &TOrvoMainForm::FileMenuAboutToShow);
    return menu;
}

QMenu* TOrvoMainForm::BuildViewMenu() {
    auto* menu = new QMenu(QStringLiteral("&View"), this);
    menu->setObjectName("View1");
    caosReference1_ = menu->addAction(QStringLiteral("&CAOS Reference"), this,
                                      [this] { CAOSReferenceCommand(); });
    caosReference1_->setObjectName("CAOSReference1");
    caosReference1_->setCheckable(true);
    connect(menu, &QMenu::aboutToShow, this, &TOrvoMainForm::ViewMenuAboutToShow);
    return menu;
}

void TOrvoMainForm::BuildGameMenu() {
    gameMenu_ = menuBar()->addMenu(QStringLiteral("&Game"));
    gameMenu_->setObjectName("Game1");
    const std::vector<std::string>& games = session_.DetectInstalledGames();
    for (const std::string& game : games) {
        const QString name = FromAnsi(game);
        QAction* item =
            gameMenu_->addAction(Literal(name), this, [this, game] { session_.SelectGame(game); });
        item->setCheckable(true);
        item->setData(name);
    }
    if (games.empty()) {
        ShowMessage(kNoGamesText, TMessageIcon::Information, session_.MessageSink());
        gameMenu_->addAction(QStringLiteral("None"))->setEnabled(false);
    }
    connect(gameMenu_, &QMenu::aboutToShow, this, &TOrvoMainForm::GameMenuAboutToShow);
}

QMenu* TOrvoMainForm::BuildWindowMenu() {
    auto* menu = new QMenu(QStringLiteral("&Window"), this);
    menu->setObjectName("Window1");
    menu->addAction(QStringLiteral("&Cascade"), mdiArea_, &QMdiArea::cascadeSubWindows)
        ->setObjectName("Cascade1");
    menu->addAction(QStringLiteral("&Tile Horizontally"), this,
                    [this] { TileSubWindows(*mdiArea_, Qt::Horizontal); })
        ->setObjectName("TileHorizontally1");
    menu->addAction(QStringLiteral("&Tile Vertically"), this,
                    [this] { TileSubWindows(*mdiArea_, Qt::Vertical); })
        ->setObjectName("TileVertically1");
    menu->addAction(QStringLiteral("&Arrange Icons"), this, [this] { ArrangeIcons(*mdiArea_); })
        ->setObjectName("ArrangeIcons1");
    connect(menu, &QMenu::aboutToShow, this, &TOrvoMainForm::WindowMenuAboutToShow);
    return menu;
}

QMenu* TOrvoMainForm::BuildHelpMenu() {
    auto* menu = new QMenu(QStringLiteral("&Help"), this);
    menu->setObjectName("Help1");
    QAction* topics =
        menu->addAction(QStringLiteral("&Help Topics"), this, [this] { HelpTopicsCommand(); });
    topics->setObjectName("HelpTopics1");
    topics->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    helpOnGame1_ = menu->addAction(QStringLiteral("&Help on $GAME$..."), this, [this] {
        ShowMessage("Game-specific help is not implemented at this time.", TMessageIcon::Error,
                    session_.MessageSink());
    });
    helpOnGame1_->setObjectName("HelpOnGame1");
    helpOnGame1_->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    menu->addSeparator();
    menu->addAction(QStringLiteral("&About Orvo..."), this, [this] { ShowModalDialog(aboutBox_); })
        ->setObjectName("AboutOrvo1");
    showWelcome1_ =
        menu->addAction(QStringLiteral("Show &Welcome Dialog"), this, [this] { ShowWelcome(); });
    showWelcome1_->setObjectName("ShowWelcomeDialog1");
    showWelcome1_->setIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    connect(menu, &QMenu::aboutToShow, this, &TOrvoMainForm::HelpMenuAboutToShow);
    return menu;
}

void TOrvoMainForm::FileMenuAboutToShow() {
    RebuildRecentFiles();
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    TMDIChildForm* form = ActiveChildForm();
    if (active && !form) {
        ShowNumberedMessage(11, true, session_.MessageSink());
        emit Abandoned(1);
        return;
    }
    EnableSaveCommands(form);
    close1_->setEnabled(true);
    print1_->setEnabled(form && form->CanPrint());
    ShowFormFileActions(form);
}

void TOrvoMainForm::EnableSaveCommands(const TMDIChildForm* form) {
    const bool canSave = form && form->CanSave();
    save1_->setEnabled(canSave);
    saveAs1_->setEnabled(canSave);
}

void TOrvoMainForm::ShowFormFileActions(const TMDIChildForm* form) {
    for (QAction* action : fileFormActions_)
        if (action)
            fileMenu_->removeAction(action);
    fileFormActions_.clear();
    if (!form)
        return;
    for (QAction* action : form->FileMenuActions()) {
        fileMenu_->insertAction(fileFormSeparator_, action);
        fileFormActions_.append(action);
    }
}

void TOrvoMainForm::RebuildRecentFiles() {
    recentFilesMenu_->clear();
    const std::vector<std::string>& entries = session_.RecentFiles().Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].empty())
            continue;
        const QString path = FromNativePath(entries[i]);
        // A long path is shortened in its middle, so that the file's own name
        // at its end stays in view; the tips hold it whole.
        const QString shown =
            recentFilesMenu_->fontMetrics().elidedText(path, Qt::ElideMiddle, kRecentFileWidth);
        // A file that is gone says so: silence reads as a menu that does not
        // work.
        QAction* item = recentFilesMenu_->addAction(QString::number(i) + " " + Literal(shown), this,
                                                    [this, path] { OpenNamedFile(*this, path); });
        item->setStatusTip(path);
        item->setToolTip(path);
    }
    if (recentFilesMenu_->isEmpty())
        recentFilesMenu_->addAction(QStringLiteral("None"))->setEnabled(false);
}

void TOrvoMainForm::GameMenuAboutToShow() {
    const QString selected = FromAnsi(session_.CommLink().GameName());
    for (QAction* item : gameMenu_->actions())
        if (item->isCheckable())
            item->setChecked(item->data().toString() == selected);
}

void TOrvoMainForm::ViewMenuAboutToShow() {
    caosReference1_->setEnabled(caosReference_ != nullptr);
    caosReference1_->setChecked(caosReference_ && caosReference_->isVisible());
}

void TOrvoMainForm::HelpMenuAboutToShow() {
    helpOnGame1_->setText("Help on " + Literal(FromAnsi(session_.CommLink().GameName())) + "...");
    showWelcome1_->setEnabled(welcomeDialog_ != nullptr);
}

void TOrvoMainForm::NewCommand() {
    // Without the New File dialog, New starts the document most often begun:
    // a script.
    if (newFileDialog_)
        ShowModalDialog(newFileDialog_);
    else
        NewDocumentOfKind(*this, QStringLiteral("cos"));
}

void TOrvoMainForm::WindowMenuAboutToShow() {
    auto* menu = qobject_cast<QMenu*>(sender());
    const QList<QAction*> actions = menu->actions();
    for (int i = 4; i < actions.size(); ++i)
        delete actions[i];
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    if (!windows.isEmpty())
        menu->addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        // A minimised window is restored, or choosing it would only mark its
        // title bar at the bottom of the area.
        QAction* item =
            menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(Literal(window->windowTitle())),
                            this, [this, window] {
                                if (window->isMinimized())
                                    window->showNormal();
                                mdiArea_->setActiveSubWindow(window);
                            });
        item->setCheckable(true);
        item->setChecked(window == mdiArea_->activeSubWindow());
    }
}

void TOrvoMainForm::MergeMenusOf(QMdiSubWindow* window) {
    // The area reports no active window while the frame itself is inactive
    // (a message box is up); the menus stay until their window is gone.
    if (!window && mdiArea_->subWindowList().contains(mergedFrom_))
        return;
    for (QAction* action : mergedMenus_)
        if (action)
            menuBar()->removeAction(action);
    mergedMenus_.clear();
    mergedFrom_ = window;
    const auto* form = window ? qobject_cast<TMDIChildForm*>(window->widget()) : nullptr;
    if (!form)
        return;
    for (QMenu* menu : form->MergedMenus()) {
        menuBar()->insertAction(gameMenu_->menuAction(), menu->menuAction());
        mergedMenus_.append(menu->menuAction());
    }
}

void TOrvoMainForm::AddChildForm(TMDIChildForm* form) {
    // A kind that sized itself keeps its size; the others get the system's
    // usual share of the client area rather than their smallest useful size.
    layout()->activate(); // the frame may have been resized a moment ago
    const QSize wanted =
        form->testAttribute(Qt::WA_Resized) ? form->size() : mdiArea_->viewport()->size() * 3 / 4;
    QMdiSubWindow* frame = mdiArea_->addSubWindow(form);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    form->show();
    // The frame's edges, not its size less the form's: before the main
    // window is first shown neither size is laid out yet.
    const QMargins edges = frame->contentsMargins();
    frame->resize(wanted + QSize(edges.left() + edges.right(), edges.top() + edges.bottom()));
    KeepInView(frame);
    mdiArea_->setActiveSubWindow(frame);
}

// The area places a new frame beside the others, which may leave part of it,
// and so part of the document, out of view.
void TOrvoMainForm::KeepInView(QMdiSubWindow* frame) const {
    const QRect area = mdiArea_->viewport()->rect();
    if (area.isEmpty())
        return;
    QRect placed(frame->pos(), frame->size().boundedTo(area.size()));
    placed.moveRight(std::min(placed.right(), area.right()));
    placed.moveBottom(std::min(placed.bottom(), area.bottom()));
    frame->setGeometry(placed);
}

void TOrvoMainForm::AddPermanentChildForm(TMDIChildForm* form) {
    AddChildForm(form);
    QMdiSubWindow* frame = form->SubWindow();
    frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint);
    frame->showMinimized();
}

TMDIChildForm* TOrvoMainForm::ActiveChildForm() const {
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    return active ? qobject_cast<TMDIChildForm*>(active->widget()) : nullptr;
}

QList<TMDIChildForm*> TOrvoMainForm::ChildForms() const {
    QList<TMDIChildForm*> forms;
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        if (auto* form = qobject_cast<TMDIChildForm*>(window->widget()))
            forms.append(form);
    return forms;
}

void TOrvoMainForm::OpenCommand() {
    const QString path =
        session_.DialogService().OpenFileName(this, session_.DocumentKinds().OpenDialogFilter(), 1);
    if (!path.isEmpty())
        OpenFileByExtension(*this, path);
}

void TOrvoMainForm::SaveCommand() {
    // Refused for a window that cannot save: the menu's state dates from its
    // last opening, but the shortcut may arrive at any time.
    if (TMDIChildForm* form = ActiveChildForm(); form && form->CanSave())
        form->Save();
}

void TOrvoMainForm::SaveAsCommand() {
    if (TMDIChildForm* form = ActiveChildForm(); form && form->CanSave())
        form->SaveAs();
}

void TOrvoMainForm::SaveAllCommand() {
    const QPointer<QMdiSubWindow> inFront = mdiArea_->activeSubWindow();
    // One document that fails to save does not keep the others from it.
    for (TMDIChildForm* form : ChildForms()) {
        if (!form->CanSave())
            continue;
        if (!form->FileName().isEmpty() && form->FileChangedOutside()) {
            ShowMessage("Save All left " + ToAnsi(form->FileName()) +
                            " unsaved: another program has changed it since Orvo read it. Save "
                            "it on its own to decide.",
                        TMessageIcon::Warning, session_.MessageSink());
            continue;
        }
        // The Save dialog does not say which document it is naming; the
        // window in front then does.
        if (form->FileName().isEmpty() && form->SubWindow())
            mdiArea_->setActiveSubWindow(form->SubWindow());
        RunGuarded([form] { form->SaveUnasked(); }, session_.MessageSink());
    }
    if (inFront)
        mdiArea_->setActiveSubWindow(inFront);
}

void TOrvoMainForm::CloseCommand() {
    if (QMdiSubWindow* active = mdiArea_->activeSubWindow())
        active->close();
}

void TOrvoMainForm::CloseAllCommand() {
    QList<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        windows.append(window);
    for (const QPointer<QMdiSubWindow>& window : windows)
        if (window)
            window->close();
}

void TOrvoMainForm::CAOSReferenceCommand() {
    if (!caosReference_)
        return;
    QWidget* shown = DockOf(caosReference_) ? DockOf(caosReference_) : caosReference_.data();
    if (caosReference_->isVisible()) {
        shown->close();
        return;
    }
    TDockPanel* panel = DockPanelOf(caosReference_);
    if (panel && panel->Extent() == 0)
        SetDockPanelVisible(panel, true, caosReference_);
    else
        shown->show();
}

void TOrvoMainForm::HelpTopicsCommand() {
    if (!helpWindow_)
        helpWindow_ = new THelpForm(session_.DataFolder(), session_.MessageSink(), this);
    if (helpWindow_->ShowContents()) {
        helpWindow_->show();
        helpWindow_->raise();
        helpWindow_->activateWindow();
    }
}

void TOrvoMainForm::ShowModalDialog(QDialog* dialog) {
    if (dialog)
        session_.DialogService().ExecDialog(*dialog);
}

// The separator beside a panel is the toolkit's own; it shows exactly while
// the panel shows a window. An area without a shown window takes no room, so
// a panel opens only with a window in it.
void TOrvoMainForm::SetDockPanelVisible(TDockPanel* panel, bool show, QWidget* window) {
    if (!show) {
        if (panel->VisibleDockedCount() > 1)
            return;
        for (QDockWidget* dock : panel->Docked())
            dock->hide();
        return;
    }
    if (QDockWidget* dock = DockOf(window))
        dock->show();
    else if (window)
        window->show();
    panel->SetExtent(panel == panelDockLeft_.get() ? width() / 3
                                                   : (height() - menuBar()->height()) / 3);
}

QDockWidget* TOrvoMainForm::AddToolWindow(QWidget* window) {
    auto* dock = new QDockWidget(window->windowTitle(), this);
    dock->setObjectName(window->objectName() + QStringLiteral("Dock"));
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::TopDockWidgetArea);
    dock->setWidget(window);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->setFloating(true);
    connect(dock, &QDockWidget::topLevelChanged, this, [this, dock] { DockMoved(dock); });
    connect(dock, &QDockWidget::dockLocationChanged, this, [this, dock] { DockMoved(dock); });
    dock->show();
    return dock;
}

// After a drop the layout places the window first; the panel is sized once
// that is done.
void TOrvoMainForm::DockMoved(QDockWidget* dock) {
    QTimer::singleShot(0, dock, [this, dock] {
        TDockPanel* panel = DockPanelOf(dock);
        if (panel && panel->DockedCount() == 1)
            SetDockPanelVisible(panel, true);
    });
}

void TOrvoMainForm::DockWindow(TDockPanel* panel, QWidget* window) {
    QDockWidget* dock = DockOf(window);
    if (!dock)
        return;
    dock->setFloating(false);
    addDockWidget(panel->Area(), dock);
    dock->show();
    if (panel->DockedCount() == 1)
        SetDockPanelVisible(panel, true);
}

void TOrvoMainForm::UndockWindow(QWidget* window) {
    if (QDockWidget* dock = DockOf(window); dock && DockPanelOf(dock))
        dock->setFloating(true);
}

TDockPanel* TOrvoMainForm::DockPanelOf(const QWidget* window) const {
    if (panelDockLeft_->Holds(window))
        return panelDockLeft_.get();
    if (panelDockTop_->Holds(window))
        return panelDockTop_.get();
    return nullptr;
}

QDockWidget* TOrvoMainForm::SetCAOSReferenceWindow(QWidget* window) {
    caosReference_ = window;
    return AddToolWindow(window);
}

bool TOrvoMainForm::AllMayClose() {
    for (TMDIChildForm* form : ChildForms())
        if (!form->CloseQuery())
            return false;
    return true;
}

bool TOrvoMainForm::SessionMayEnd(bool mayAsk) {
    // Without leave to ask, nothing is saved unasked: the user decides what
    // a file holds.
    return !mayAsk || AllMayClose();
}

void TOrvoMainForm::closeEvent(QCloseEvent* event) {
    if (!AllMayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    emit Closed();
}

bool TOrvoMainForm::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    auto* drag = static_cast<QDropEvent*>(event);
    const QStringList files = DraggedFiles(drag->mimeData());
    if (files.isEmpty())
        return false;
    // Taken as a move, the drop would have the file manager delete the file.
    const Qt::DropActions possible = drag->possibleActions();
    const Qt::DropAction action = possible & Qt::CopyAction   ? Qt::CopyAction
                                  : possible & Qt::LinkAction ? Qt::LinkAction
                                                              : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        drag->ignore();
        return true;
    }
    drag->setDropAction(action);
    drag->accept();
    // Opened once the drop is over: a message box inside it would hold up
    // the program the files came from.
    if (type == QEvent::Drop)
        QMetaObject::invokeMethod(
            this,
            [this, files] {
                for (const QString& file : files)
                    OpenFileByExtension(*this, file);
            },
            Qt::QueuedConnection);
    return true;
}
