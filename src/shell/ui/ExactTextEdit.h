// A plain text control whose Cut, Copy and dragging take the selected
// characters as they are. The toolkit's own plain text turns a no-break
// space (0xA0 in the games' 8-bit text) into a space, so a line copied from
// a script, a package's source or a game's reply and pasted into a script
// came back changed.
#pragma once

#include <QPlainTextEdit>

class TExactTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override;
};
