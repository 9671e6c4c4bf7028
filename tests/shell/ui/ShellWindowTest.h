// What the main-window tests share: a document kind whose behaviour each test
// chooses, menu helpers, and the base of each test class, which gives every
// test a fresh session fixture whose games store holds Creatures 3.
#pragma once

#include "platform/RegFile.h"
#include "shell/ui/Application.h"
#include "shell/ui/DocumentKinds.h"
#include "shell/ui/Unit1.h"
#include "shell/ui/unitChildForm.h"
#include "support/TestPaths.h"
#include "support/ui/WindowTest.h"

#include <QMenu>
#include <QMenuBar>
#include <QtTest>
#include <fstream>
#include <stdexcept>

class TTestForm : public TMDIChildForm {
public:
    explicit TTestForm(TOrvoSession& session, const QString& caption = "TestKind")
        : TMDIChildForm(session, caption) {}
    bool canSave = true;
    bool minimise = false;
    bool failOpen = false;
    bool failSave = false;
    int saves = 0;
    // Whether this was the main window's active document each time its Save
    // asked for a name.
    QList<bool> activeWhenNamed;
    QList<QMenu*> menus;

    bool CanSave() const override { return canSave; }
    bool Open(const QString& path) override {
        TMDIChildForm::Open(path);
        if (failOpen)
            throw std::runtime_error("The file is damaged.");
        return true;
    }
    bool Save() override {
        if (failSave)
            throw std::runtime_error("The disk is full.");
        if (FileName().isEmpty()) {
            if (const TOrvoMainForm* main = MainForm())
                activeWhenNamed << (main->ActiveChildForm() == this);
            return SaveAs();
        }
        ++saves;
        return true;
    }
    QList<QMenu*> MergedMenus() const override { return menus; }
    bool MinimiseOnClose() const override { return minimise; }
};

inline int CountText(const TRecordingMessageSink& sink, const std::string& text) {
    int count = 0;
    for (const TRecordedMessage& m : sink.messages)
        count += m.text == text;
    return count;
}

inline QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            captions << action->text();
    return captions;
}

inline QStringList MenuBarCaptions(QMainWindow& window) {
    QStringList captions;
    for (const QAction* action : window.menuBar()->actions())
        captions << action->text();
    return captions;
}

inline void OpenMenu(QMenu* menu) {
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    menu->hide();
}

inline std::string WriteFile(const TTempDir& dir, const std::string& name) {
    std::ofstream(dir.File(name)) << "x";
    return dir.File(name);
}

class TShellWindowTest : public TWindowTest {
    Q_OBJECT

private slots:
    // Every test of a class derived from this one starts a session of its own.
    void init() {
        StartSession();
        ParseRegText("WINE REGISTRY Version 2\n"
                     "[Software\\\\Cyberlife Technology\\\\Creatures 3] 1\n",
                     "", Shell().machine);
    }
    void cleanup() { EndSession(); }

protected:
    void MakeMainWindow() { QVERIFY(OpenMainWindow(QSize(900, 600))); }

    TTestForm* AddForm(bool modified = false, const QString& file = QString()) {
        auto* form = new TTestForm(Session());
        Main().AddChildForm(form);
        if (file.isEmpty())
            form->New();
        else
            form->Open(file);
        form->SetModified(modified);
        return form;
    }
};

// The main of one test class, with the program's own application object.
#define ORVO_SHELL_WINDOW_TEST_MAIN(TestClass)                                                     \
    int main(int argc, char** argv) {                                                              \
        TOrvoApplication app(argc, argv);                                                          \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
