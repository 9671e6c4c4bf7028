// The main window: the frame of the document windows with the menu bar whose
// commands act on the active document, the Game menu of the installed games,
// the two dock panels for tool windows and the status bar.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

class QAction;

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QDockWidget;
class TDockPanel;
class THelpForm;
class TMDIChildForm;
class TOrvoSession;

class TOrvoMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Detects the session's installed games for the Game menu (showing the
    // no-games message when there are none).
    explicit TOrvoMainForm(TOrvoSession& session, QWidget* parent = nullptr);
    ~TOrvoMainForm() override;

    TOrvoSession& Session() const { return session_; }

    void SetStatusText(const QString& text);
    QString StatusText() const;

    // Shows the form as a new child window, at once.
    void AddChildForm(TMDIChildForm* form);
    // A window that lives for the whole run: a fixed frame that only
    // minimises, shown minimised.
    void AddPermanentChildForm(TMDIChildForm* form);
    TMDIChildForm* ActiveChildForm() const;
    // When the desktop session is about to end: the save prompt of each
    // document with changes, as on closing, if mayAsk; false when the user
    // cancels or a save fails, so that the session does not end. The windows
    // stay open either way.
    bool SessionMayEnd(bool mayAsk);
    // Document windows in the order of the window list.
    QList<TMDIChildForm*> ChildForms() const;
    QMdiArea* MdiArea() const { return mdiArea_; }

    // The dock panels for tool windows: the main window's left and top dock
    // areas.
    TDockPanel* PanelDockLeft() const { return panelDockLeft_.get(); }
    TDockPanel* PanelDockTop() const { return panelDockTop_.get(); }
    // Opens a panel at a third of the client width (left) or height (top) and
    // shows window in it, or collapses it unless it still shows more than one
    // docked window.
    void SetDockPanelVisible(TDockPanel* panel, bool show, QWidget* window = nullptr);
    // Puts a tool window into a dock widget of its own, floating over the main
    // window; the user docks it into either panel by dragging its title bar.
    // A panel that a dropped window is the first in opens at its third.
    QDockWidget* AddToolWindow(QWidget* window);
    // Docks a tool window into a panel, as dropping it there does, or floats
    // it again, as dragging it off does.
    void DockWindow(TDockPanel* panel, QWidget* window);
    void UndockWindow(QWidget* window);
    TDockPanel* DockPanelOf(const QWidget* window) const;

    // The keyword reference window, which View > CAOS Reference toggles; it
    // becomes a tool window (AddToolWindow) and its dock is returned.
    QDockWidget* SetCAOSReferenceWindow(QWidget* window);
    QWidget* CAOSReferenceWindow() const { return caosReference_; }
    // The modal dialogs of Help > Show Welcome Dialog and File > New.
    void SetWelcomeDialog(QDialog* dialog) { welcomeDialog_ = dialog; }
    void SetNewFileDialog(QDialog* dialog) { newFileDialog_ = dialog; }
    void SetAboutBox(QDialog* dialog) { aboutBox_ = dialog; }
    // Help > Show Welcome Dialog, and start-up without files.
    void ShowWelcome() { ShowModalDialog(welcomeDialog_); }

    // The commands, public so that dialogs can run them as the menus do.
    void OpenCommand();
    void CloseAllCommand();
    void SaveAllCommand();

signals:
    // The main window has closed; the program's run ends.
    void Closed();
    // An internal fault: the program ends at once with the status.
    void Abandoned(int status);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files dragged onto any part of the window open, as File > Open would
    // open them, rather than going into the text they land on as names.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The save prompt of each document, in window order, until one cancels.
    bool AllMayClose();
    void BuildDockSites();
    void DockMoved(QDockWidget* dock);
    void BuildMenus();
    QMenu* BuildFileMenu();
    QMenu* BuildViewMenu();
    void BuildGameMenu();
    QMenu* BuildWindowMenu();
    QMenu* BuildHelpMenu();

    void FileMenuAboutToShow();
    // Save and Save As as the document window allows.
    void EnableSaveCommands(const TMDIChildForm* form);
    void ShowFormFileActions(const TMDIChildForm* form);
    void RebuildRecentFiles();
    void GameMenuAboutToShow();
    void WindowMenuAboutToShow();
    void HelpMenuAboutToShow();
    void NewCommand();
    void ViewMenuAboutToShow();
    void MergeMenusOf(QMdiSubWindow* window);
    void ChildActivated(QMdiSubWindow* window);
    void KeepInView(QMdiSubWindow* frame) const;

    void SaveCommand();
    void SaveAsCommand();
    void CloseCommand();
    void CAOSReferenceCommand();
    void HelpTopicsCommand();
    void ShowModalDialog(QDialog* dialog);

    TOrvoSession& session_;
    QMdiArea* mdiArea_ = nullptr;
    std::unique_ptr<TDockPanel> panelDockLeft_;
    std::unique_ptr<TDockPanel> panelDockTop_;
    QLabel* statusText_ = nullptr;

    QMenu* gameMenu_ = nullptr;
    QMenu* recentFilesMenu_ = nullptr;
    QAction* save1_ = nullptr;
    QAction* saveAs1_ = nullptr;
    QAction* close1_ = nullptr;
    QAction* print1_ = nullptr;
    QAction* caosReference1_ = nullptr;
    QAction* helpOnGame1_ = nullptr;
    QAction* showWelcome1_ = nullptr;
    QList<QPointer<QAction>> mergedMenus_;
    // The File menu, its separator after Close All, and the active window's
    // commands shown before that separator.
    QMenu* fileMenu_ = nullptr;
    QAction* fileFormSeparator_ = nullptr;
    QList<QPointer<QAction>> fileFormActions_;
    QPointer<QMdiSubWindow> mergedFrom_;
    QPointer<TMDIChildForm> activeChild_;

    QPointer<QWidget> caosReference_;
    QPointer<QDialog> welcomeDialog_;
    QPointer<QDialog> newFileDialog_;
    QPointer<QDialog> aboutBox_;
    QPointer<THelpForm> helpWindow_;
};
