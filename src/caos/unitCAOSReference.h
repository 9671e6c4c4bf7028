// The CAOS Reference tool window: the keywords of the keyword database by
// category, and the description, result type and parameters of the chosen one.
#pragma once

#include "shell/unitErrorHandler.h"

#include <QDockWidget>

#include <functional>
#include <string>

class QComboBox;
class QPlainTextEdit;

// Raised when a chosen keyword is no longer in the database.
class EAssertionFailed : public EOrvoError {
public:
    using EOrvoError::EOrvoError;
};

class TCAOSRefForm : public QDockWidget {
    Q_OBJECT
public:
    explicit TCAOSRefForm(QWidget* parent = nullptr);
    ~TCAOSRefForm() override;

    // Refills the keyword list for the chosen category.
    void ComboBox1Change();
    // Describes the chosen keyword; raises EAssertionFailed when the
    // database no longer holds it, leaving the description as it was.
    void ComboBox2Change();
    // Reference sync: category "command", that keyword chosen and described.
    void ShowKeyword(const std::string& name);

    // Run when the window closes while docked, before it hides, so the
    // main window can collapse the panel that held it.
    std::function<void(TCAOSRefForm*)> OnCloseWhileDocked;

    QWidget* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QPlainTextEdit* Memo1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void KeywordChosenByUser();
};

// The one reference window of the process; nullptr before it is created.
TCAOSRefForm* CAOSRefForm();
