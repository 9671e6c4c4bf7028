#include "editor/ui/KeywordToolTip.h"

#include "base/AnsiText.h"
#include "caos/KeywordHover.h"

#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolTip>

TKeywordToolTip::TKeywordToolTip(QPlainTextEdit* memo, TDataSource data)
    : QObject(memo), memo_(memo), viewport_(memo->viewport()), data_(std::move(data)) {
    viewport_->installEventFilter(this);
}

QString TKeywordToolTip::TextAt(const QPoint& viewportPos) const {
    const QTextCursor at = memo_->cursorForPosition(viewportPos);
    // cursorForPosition gives the nearest gap between characters: the
    // character under the pointer is the one after it, or before it when
    // the pointer is in its right half.
    const QRect before = memo_->cursorRect(at);
    int column = at.positionInBlock();
    if (viewportPos.x() < before.left() && column > 0)
        --column;
    const QTextCursor caret = memo_->textCursor();
    const int caretColumn = caret.blockNumber() == at.blockNumber() ? caret.positionInBlock() : -1;
    const THoveredKeyword hovered =
        KeywordAtColumn(ToAnsi(at.block().text()), column, caretColumn, data_());
    return FromAnsi(HoverText(hovered));
}

bool TKeywordToolTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_ && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = TextAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, memo_->viewport());
        return true;
    }
    return QObject::eventFilter(watched, event);
}
