// Moving about a script by its structure: the drop-down of the script's
// parts and subroutines above the text, and the jump from a gsub to its subr
// (Ctrl+click on it, or the Go to Subroutine command).
#pragma once

#include "caos/BlockStructure.h"

#include <QComboBox>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;

class TScriptNavigator : public QComboBox {
    Q_OBJECT
public:
    using TLinesSource = std::function<std::vector<std::string>()>;
    using TDataSource = std::function<const TSyntaxData&()>;

    TScriptNavigator(QPlainTextEdit* memo, TLinesSource lines, TDataSource data,
                     QWidget* parent = nullptr);

    // Reads the script again and refills the list (also done shortly after
    // every change).
    void Refresh();
    // Jumps from the gsub at the caret to its subr; false when there is none.
    bool GoToSubroutine();
    // Puts the caret at the start of line and shows it.
    void GoToLine(int line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showPopup() override;

private:
    bool GoToSubroutineAt(int line, int column);

    QPlainTextEdit* memo_;
    // Kept, not asked of the memo: the filter still hears the viewport while
    // the memo is being destroyed.
    QObject* viewport_;
    TLinesSource lines_;
    TDataSource data_;
    TBlockStructure structure_;
    QTimer refreshTimer_;
};

// The drop-down's text for a script part, e.g. "scrp 2 21 1000 9 (event 9)".
QString ScriptPartCaption(const TScriptPart& part);
