// A plain-text edit control that paints each visible line itself in the
// fonts and colours its owner gives per character range, knowing nothing of
// any language. Editing, caret, selection, undo, clipboard and scrolling are
// the toolkit's.
#pragma once

#include "shell/ui/ExactTextEdit.h"

#include <QBasicTimer>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QSet>

#include <array>
#include <cstdint>
#include <functional>

// A face, size and style with the colour it is drawn in.
struct TMemoFont {
    QFont font;
    QColor color;
};

struct TFormatEntry {
    int32_t start;
    int32_t length;
    const TMemoFont* font; // owned by the caller
};

inline constexpr int kFormatEntryCount = 128;
using TFormatLineArray = std::array<TFormatEntry, kFormatEntryCount>;
// Every byte of an unwritten entry is 0x3F, so its start reads as this value.
inline constexpr int32_t kFormatEndMarker = 0x3F3F3F3F;

// (line index, line text, entries to fill from index 0 in ascending start).
using TFormatLineEvent = std::function<void(int I, const QString& S, TFormatLineArray& F)>;

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TSyntaxMemo : public TExactTextEdit {
    Q_OBJECT
public:
    explicit TSyntaxMemo(QWidget* parent = nullptr);

    TFormatLineEvent OnFormatLine;

    int TabStops() const { return tabStops_; }
    // Values of 0 or less are ignored.
    void SetTabStops(int n);
    bool WantTabs() const { return !tabChangesFocus(); }
    void SetWantTabs(bool want) { setTabChangesFocus(!want); }
    bool WordWrap() const { return lineWrapMode() != NoWrap; }
    void SetWordWrap(bool wrap) { setLineWrapMode(wrap ? WidgetWidth : NoWrap); }
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);

    // Whether the last selection check saw selected text.
    bool HadSelection() const { return hadSelection_; }

signals:
    // Raised for every change of the text, before the repaint is requested.
    void OnChange();
    void OnEnter();
    // Not raised for the releases of auto-repeated presses, nor for keys
    // pressed while the memo did not have the focus.
    void OnKeyUp(int key);
    void OnMouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void ApplyTabStops();
    void TextChanged();
    void PostSelectionCheck();
    void CheckSelection();
    void RestartCaretBlink();

    void PaintLines(QPainter& painter);
    void PaintLine(QPainter& painter, const QString& s, qreal y);
    void DrawChunk(QPainter& painter, const QString& s, int64_t count, const QFont& font,
                   const QColor& color, qreal y);
    void DrawVisibleCells(QPainter& painter, const QString& text, const QFont& font,
                          const QColor& color, qreal y);
    void PaintCaret(QPainter& painter);
    // Whether the toolkit lays the character out in no room; measured once a
    // character for the control's font.
    bool TakesNoRoom(QChar c) const;

    int tabStops_ = 4;
    TScrollStyle scrollBars_ = ssBoth;
    bool hadSelection_ = false;
    bool caretOn_ = true;
    // The keys pressed in the memo and not yet released.
    QSet<int> keysDown_;
    QBasicTimer caretTimer_;

    // Per-paint state, kept as members so that a paint allocates nothing per line.
    TFormatLineArray format_;
    QString expanded_;
    QString tabSpaces_;
    mutable QHash<char16_t, bool> noRoom_;
    qreal x_ = 0;
    qreal cx_ = 0;
    qreal cy_ = 0;
    qreal ascent_ = 0;
    int position_ = 0;
    int tabColumnBase_ = -1;
};
