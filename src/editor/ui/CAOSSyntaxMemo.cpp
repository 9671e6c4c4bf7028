#include "editor/ui/CAOSSyntaxMemo.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cstring>

TSyntaxMemo::TSyntaxMemo(QWidget* parent) : TExactTextEdit(parent) {
    SetWordWrap(false);
    SetWantTabs(true);
    SetScrollBars(ssBoth);
    // Both painting modes cover every pixel themselves, so nothing is erased first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    connect(this, &QPlainTextEdit::textChanged, this, &TSyntaxMemo::TextChanged);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TSyntaxMemo::RestartCaretBlink);
    ApplyTabStops();
}

void TSyntaxMemo::SetTabStops(int n) {
    if (n <= 0)
        return;
    tabStops_ = n;
    ApplyTabStops();
}

void TSyntaxMemo::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    const bool horizontal = style == ssHorizontal || style == ssBoth;
    const bool vertical = style == ssVertical || style == ssBoth;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TSyntaxMemo::ApplyTabStops() {
    noRoom_.clear();
    tabSpaces_ = QString(tabStops_, QLatin1Char(' '));
    setTabStopDistance(tabStops_ * QFontMetricsF(font()).horizontalAdvance(QLatin1Char('X')));
    viewport()->update();
}

void TSyntaxMemo::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ApplyTabStops();
}

void TSyntaxMemo::TextChanged() {
    emit OnChange();
    viewport()->update();
}

void TSyntaxMemo::keyPressEvent(QKeyEvent* event) {
    keysDown_.insert(event->key());
    QPlainTextEdit::keyPressEvent(event);
    PostSelectionCheck();
}

// A release whose press went elsewhere (Return that closed a message box
// over the memo) is no key typed here: auto indent would change the line.
void TSyntaxMemo::keyReleaseEvent(QKeyEvent* event) {
    QPlainTextEdit::keyReleaseEvent(event);
    if (!event->isAutoRepeat() && keysDown_.remove(event->key()))
        emit OnKeyUp(event->key());
}

void TSyntaxMemo::mousePressEvent(QMouseEvent* event) {
    QPlainTextEdit::mousePressEvent(event);
    PostSelectionCheck();
}

void TSyntaxMemo::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    emit OnMouseUp();
    PostSelectionCheck();
}

// Queued so that it runs once the toolkit has finished updating the selection.
void TSyntaxMemo::PostSelectionCheck() {
    QMetaObject::invokeMethod(this, &TSyntaxMemo::CheckSelection, Qt::QueuedConnection);
}

void TSyntaxMemo::CheckSelection() {
    if (textCursor().hasSelection() == hadSelection_)
        return;
    viewport()->update();
    hadSelection_ = !hadSelection_;
}

void TSyntaxMemo::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    RestartCaretBlink();
    emit OnEnter();
}

void TSyntaxMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // Their releases will go to whatever took the focus.
    keysDown_.clear();
    caretTimer_.stop();
    viewport()->update();
}

void TSyntaxMemo::RestartCaretBlink() {
    caretOn_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        caretTimer_.start(flash / 2, this);
    viewport()->update(cursorRect());
}

void TSyntaxMemo::timerEvent(QTimerEvent* event) {
    if (event->timerId() != caretTimer_.timerId()) {
        QPlainTextEdit::timerEvent(event);
        return;
    }
    caretOn_ = !caretOn_;
    viewport()->update(cursorRect());
}

void TSyntaxMemo::paintEvent(QPaintEvent* event) {
    if (textCursor().hasSelection()) {
        {
            QPainter background(viewport());
            background.fillRect(event->rect(), palette().base());
        }
        QPlainTextEdit::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    PaintLines(painter);
    PaintCaret(painter);
}

// Every visible line is drawn whatever part was invalid: the owner's callback
// keeps per-line state that the caller expects to be current after a paint.
void TSyntaxMemo::PaintLines(QPainter& painter) {
    const QRect area = viewport()->rect();
    // The text area, margins included, is one white fill; the text cells are
    // then drawn into it left to right.
    painter.fillRect(area, Qt::white);

    const QFontMetricsF metrics(font());
    cx_ = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('X')));
    ascent_ = metrics.ascent();
    const QPointF offset = contentOffset();
    QTextBlock block = firstVisibleBlock();
    const QRectF firstLine = blockBoundingGeometry(block).translated(offset);
    cy_ = firstLine.height() > 0 ? firstLine.height() : metrics.height();
    const qreal left = offset.x() + document()->documentMargin();
    qreal y = firstLine.top();
    int line = block.blockNumber();
    while (y < area.bottom() + 1 && block.isValid()) {
        const QString s = block.text();
        std::memset(format_.data(), 0x3F, sizeof(format_));
        if (OnFormatLine)
            OnFormatLine(line, s, format_);
        x_ = left;
        PaintLine(painter, s, y);
        block = block.next();
        ++line;
        y += cy_;
    }
}

void TSyntaxMemo::PaintLine(QPainter& painter, const QString& s, qreal y) {
    const QFont& defaultFont = font();
    const QColor defaultColor = palette().color(QPalette::Text);
    position_ = 0;
    tabColumnBase_ = -1;
    for (const TFormatEntry& entry : format_) {
        if (position_ >= s.size() || entry.start == kFormatEndMarker)
            break;
        DrawChunk(painter, s, static_cast<int64_t>(entry.start) - position_, defaultFont,
                  defaultColor, y);
        const TMemoFont* style = entry.font;
        DrawChunk(painter, s, entry.length, style ? style->font : defaultFont,
                  style ? style->color : defaultColor, y);
    }
    // After the end marker, or after a callback that filled every entry.
    DrawChunk(painter, s, s.size() - position_, defaultFont, defaultColor, y);
}

void TSyntaxMemo::DrawChunk(QPainter& painter, const QString& s, int64_t count, const QFont& font,
                            const QColor& color, qreal y) {
    const int n = static_cast<int>(std::min<int64_t>(count, s.size() - position_));
    if (n <= 0)
        return;
    const QChar* chunk = s.constData() + position_;
    QString text;
    const bool plain = std::none_of(
        chunk, chunk + n, [this](QChar c) { return c == QLatin1Char('\t') || TakesNoRoom(c); });
    if (plain) {
        text = QString::fromRawData(chunk, n);
    } else {
        expanded_.resize(0);
        for (int k = 0; k < n; ++k) {
            if (chunk[k] != QLatin1Char('\t')) {
                // Left out where the toolkit's layout leaves it out, so that
                // the cells after it stand where the caret and the mouse go.
                if (!TakesNoRoom(chunk[k]))
                    expanded_.append(chunk[k]);
                continue;
            }
            const int i = static_cast<int>(expanded_.size()) + 1;
            const int spaces = tabStops_ - ((i + tabColumnBase_) % tabStops_);
            expanded_.append(QStringView(tabSpaces_).right(spaces));
        }
        text = expanded_;
    }
    tabColumnBase_ += static_cast<int>(text.size());
    DrawVisibleCells(painter, text, font, color, y);
    x_ += text.size() * cx_;
    position_ += n;
}

// Only the cells inside the text area are drawn, so a very long line costs
// no more than a short one.
void TSyntaxMemo::DrawVisibleCells(QPainter& painter, const QString& text, const QFont& font,
                                   const QColor& color, qreal y) {
    const qreal width = viewport()->width();
    const qsizetype first = x_ >= 0 ? 0 : static_cast<qsizetype>(-x_ / cx_);
    const qsizetype last =
        std::min<qsizetype>(text.size(), static_cast<qsizetype>((width - x_) / cx_) + 2);
    if (first >= last)
        return;
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPointF(x_ + first * cx_, y + ascent_),
                     QString::fromRawData(text.constData() + first, last - first));
}

bool TSyntaxMemo::TakesNoRoom(QChar c) const {
    // Printable ASCII always takes its cell.
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
        return false;
    const auto known = noRoom_.constFind(c.unicode());
    if (known != noRoom_.constEnd())
        return *known;
    QTextLayout layout(QStringLiteral("X") + c + QStringLiteral("X"), font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const qreal cell = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('X'));
    const bool none = line.isValid() && line.cursorToX(2) - line.cursorToX(1) < cell / 2;
    noRoom_.insert(c.unicode(), none);
    return none;
}

void TSyntaxMemo::PaintCaret(QPainter& painter) {
    if (!hasFocus() || !caretOn_ || isReadOnly())
        return;
    const QRect caret = cursorRect();
    painter.fillRect(QRect(caret.left(), caret.top(), cursorWidth(), caret.height()),
                     palette().color(QPalette::Text));
}
