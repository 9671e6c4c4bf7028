// The CAOS Reference tool window: the keywords of the keyword database by
// category, and the description, result type and parameters of the chosen one.
// The main window holds it in a dock widget: it floats on top of the main
// window and docks into the main window's dock panels by its title bar.
#pragma once

#include "base/unitErrorHandler.h"

#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TSyntaxData;

// Raised when a chosen keyword is no longer in the database.
class EAssertionFailed : public EOrvoError {
public:
    using EOrvoError::EOrvoError;
};

class TCAOSRefForm : public QWidget {
    Q_OBJECT
public:
    // Lists data's keywords.
    // Errors in the window's own choices are shown through sink.
    TCAOSRefForm(const TSyntaxData& data, TMessageSink& sink, QWidget* parent = nullptr);

    // Refills the keyword list for the chosen category.
    void ComboBox1Change();
    // Describes the chosen keyword; raises EAssertionFailed when the
    // database no longer holds it, leaving the description as it was.
    void ComboBox2Change();
    // Reference sync: category "command", that keyword chosen and described.
    void ShowKeyword(const std::string& name);

    // Whether the window sits in a dock panel of the main window.
    bool IsDocked() const;

    // Filters the keyword list as one types; Enter describes the first match.
    QLineEdit* Search1;
    QWidget* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QPlainTextEdit* Memo1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void KeywordChosenByUser();
    void SearchChanged();
    void ShowFirstMatch();

    const TSyntaxData& data_;
    TMessageSink& sink_;
};
