#include "editor/ui/CompletionPopup.h"

#include "base/AnsiText.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

namespace {
constexpr int kNameRole = Qt::UserRole;
constexpr int kVisibleRows = 10;
} // namespace

TCompletionPopup::TCompletionPopup(QPlainTextEdit* memo, TDataSource data)
    : QListWidget(memo), memo_(memo), data_(std::move(data)) {
    setObjectName(QStringLiteral("CompletionPopup"));
    // A tool tip-like window takes no focus: the text keeps it while typing.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFont(memo->font());
    memo_->installEventFilter(this);
    connect(memo_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (isVisible() && !Fill())
            hide();
    });
    connect(this, &QListWidget::itemClicked, this, [this] { InsertChosen(); });
}

bool TCompletionPopup::Fill() {
    const QTextCursor cursor = memo_->textCursor();
    if (isVisible() && cursor.blockNumber() != line_)
        return false;
    line_ = cursor.blockNumber();
    const std::string line = ToAnsi(cursor.block().text());
    context_ = CompletionContextAt(line, cursor.positionInBlock(), data_());
    const std::vector<TCompletionEntry> entries = CompletionCandidates(data_(), context_);
    clear();
    for (const TCompletionEntry& entry : entries) {
        QString caption = FromAnsi(entry.name);
        if (entry.keyword)
            caption += QStringLiteral("  ") + FromAnsi(ParameterListText(*entry.keyword));
        auto* item = new QListWidgetItem(caption, this);
        item->setData(kNameRole, FromAnsi(entry.name));
    }
    if (count() == 0)
        return false;
    setCurrentRow(0);
    return true;
}

void TCompletionPopup::Open() {
    hide();
    if (!Fill())
        return;
    const QRect caret = memo_->cursorRect();
    const int rows = std::min(count(), kVisibleRows);
    const int width =
        std::max(sizeHintForColumn(0) + verticalScrollBar()->sizeHint().width() + 8, 160);
    resize(width, rows * sizeHintForRow(0) + 2 * frameWidth());
    move(memo_->viewport()->mapToGlobal(caret.bottomLeft()));
    show();
}

QStringList TCompletionPopup::Names() const {
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names.append(item(i)->data(kNameRole).toString());
    return names;
}

void TCompletionPopup::InsertChosen() {
    QListWidgetItem* chosen = currentItem();
    hide();
    if (!chosen)
        return;
    QTextCursor cursor = memo_->textCursor();
    const int lineStart = cursor.block().position();
    cursor.setPosition(lineStart + context_.wordStart);
    cursor.setPosition(memo_->textCursor().position(), QTextCursor::KeepAnchor);
    cursor.insertText(chosen->data(kNameRole).toString());
    memo_->setTextCursor(cursor);
}

// While the list is open the text keeps the keyboard; the keys that work
// the list are taken from it here.
bool TCompletionPopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memo_ && isVisible() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            InsertChosen();
            return true;
        case Qt::Key_Escape:
            hide();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QListWidget::keyPressEvent(const_cast<QKeyEvent*>(key));
            return true;
        default:
            break;
        }
    }
    if (watched == memo_ && event->type() == QEvent::FocusOut)
        hide();
    return QListWidget::eventFilter(watched, event);
}
