// The Comm Link Center: a small permanent window for typing one CAOS command
// at the running game and reading its replies, newest first.
#pragma once

#include "shell/ui/unitChildForm.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TOrvoMainForm;

class TCommLinkForm : public TMDIChildForm {
    Q_OBJECT
public:
    explicit TCommLinkForm(TOrvoSession& session, QWidget* parent = nullptr);

    bool MinimiseOnClose() const override { return true; }

    // "&Inject": sends Edit1 as typed and puts the reply at the top of Memo1.
    void Button1Click();

    QLineEdit* Edit1;
    QPushButton* Button1;
    QPlainTextEdit* Memo1;
};

// Creates the window as a child of the main window, with a fixed frame that
// only minimises, and minimises it; it lives until the main window goes.
TCommLinkForm* CreateCommLinkCenter(TOrvoMainForm& main);
