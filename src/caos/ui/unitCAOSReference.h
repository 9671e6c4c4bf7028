// The CAOS Reference tool window: the keywords of the keyword database by
// category, and the description, result type and parameters of the chosen one.
// It floats on top of the main window, docks into the main window's dock
// panels when dragged to their edge, and leaves them by its grip.
#pragma once

#include "base/unitErrorHandler.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// Raised when a chosen keyword is no longer in the database.
class EAssertionFailed : public EOrvoError {
public:
    using EOrvoError::EOrvoError;
};

class TCAOSRefForm : public QWidget {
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

    // Makes the window a floating tool window over the main window again.
    void Float(const QPoint& globalPos);
    bool IsDocked() const;

    // Filters the keyword list as one types; Enter describes the first match.
    QLineEdit* Search1;
    QWidget* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QPlainTextEdit* Memo1;
    // The caption strip shown while docked: dragging it undocks the window,
    // its button closes it.
    QWidget* Grip;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeywordChosenByUser();
    void SearchChanged();
    void ShowFirstMatch();
    void DockIfOverSite();

    QTimer dockTimer_;
    QPoint gripPress_;
};

// The one reference window of the process; nullptr before it is created.
TCAOSRefForm* CAOSRefForm();
