// Keyword completion in the script editor: a list under the caret of the
// keywords that fit there, each with its parameters. Typing filters it,
// Enter or Tab inserts the chosen name, Escape or moving away closes it.
#pragma once

#include "caos/Completion.h"

#include <QListWidget>

#include <functional>

class QPlainTextEdit;

class TCompletionPopup : public QListWidget {
    Q_OBJECT
public:
    using TDataSource = std::function<const TSyntaxData&()>;
    TCompletionPopup(QPlainTextEdit* memo, TDataSource data);

    // Opens the list for the caret (Ctrl+Space); with nothing fitting it
    // stays closed.
    void Open();
    // The names listed, in order.
    QStringList Names() const;
    // Replaces the word being typed by the chosen name and closes the list.
    void InsertChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fills the list for the caret as it stands; false when nothing fits.
    bool Fill();

    QPlainTextEdit* memo_;
    TDataSource data_;
    TCompletionContext context_;
    int line_ = -1;
};
