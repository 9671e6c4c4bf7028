#include "editor/ui/ScriptNavigator.h"

#include "base/AnsiText.h"
#include "caos/KeywordHover.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <climits>

namespace {

constexpr int kLineRole = Qt::UserRole;
// Long enough that typing does not re-read the script at every key.
constexpr int kRefreshDelayMs = 300;

} // namespace

QString ScriptPartCaption(const TScriptPart& part) {
    switch (part.kind) {
    case TScriptPartKind::Install:
        return QStringLiteral("install script");
    case TScriptPartKind::Removal:
        return QStringLiteral("rscr (removal script)");
    case TScriptPartKind::Event:
        break;
    }
    return QStringLiteral("scrp %1 %2 %3 %4 (event %4)")
        .arg(part.family)
        .arg(part.genus)
        .arg(part.species)
        .arg(part.event);
}

TScriptNavigator::TScriptNavigator(QPlainTextEdit* memo, TLinesSource lines, TDataSource data,
                                   QWidget* parent)
    : QComboBox(parent), memo_(memo), viewport_(memo->viewport()), lines_(std::move(lines)),
      data_(std::move(data)) {
    setObjectName(QStringLiteral("ScriptOutline"));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setPlaceholderText(QStringLiteral("Go to a script part"));
    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(kRefreshDelayMs);
    connect(&refreshTimer_, &QTimer::timeout, this, &TScriptNavigator::Refresh);
    connect(memo_, &QPlainTextEdit::textChanged, &refreshTimer_, qOverload<>(&QTimer::start));
    connect(this, &QComboBox::activated, this,
            [this](int index) { GoToLine(itemData(index, kLineRole).toInt()); });
    viewport_->installEventFilter(this);
    Refresh();
}

void TScriptNavigator::Refresh() {
    refreshTimer_.stop();
    structure_ = CheckBlockStructure(lines_(), data_());
    clear();
    size_t s = 0;
    // Parts and subroutines together, in line order.
    for (size_t p = 0; p <= structure_.parts.size(); ++p) {
        const int partLine = p < structure_.parts.size() ? structure_.parts[p].line : INT_MAX;
        for (; s < structure_.subroutines.size() && structure_.subroutines[s].line < partLine; ++s)
            addItem(QStringLiteral("    subr ") + FromAnsi(structure_.subroutines[s].name),
                    structure_.subroutines[s].line);
        if (p < structure_.parts.size())
            addItem(ScriptPartCaption(structure_.parts[p]), partLine);
    }
    setCurrentIndex(-1);
}

void TScriptNavigator::showPopup() {
    if (refreshTimer_.isActive())
        Refresh();
    QComboBox::showPopup();
}

void TScriptNavigator::GoToLine(int line) {
    const QTextBlock block = memo_->document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    memo_->setTextCursor(QTextCursor(block));
    memo_->centerCursor();
    memo_->setFocus();
}

bool TScriptNavigator::GoToSubroutine() {
    const QTextCursor cursor = memo_->textCursor();
    return GoToSubroutineAt(cursor.blockNumber(), cursor.positionInBlock());
}

bool TScriptNavigator::GoToSubroutineAt(int line, int column) {
    const QString text = memo_->document()->findBlockByNumber(line).text();
    const std::string name = CalledSubroutineAt(ToAnsi(text), column);
    if (name.empty())
        return false;
    Refresh();
    const int target = SubroutineLine(structure_, name, line);
    if (target < 0)
        return false;
    GoToLine(target);
    return true;
}

bool TScriptNavigator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)) {
            const QTextCursor at = memo_->cursorForPosition(mouse->position().toPoint());
            GoToSubroutineAt(at.blockNumber(), at.positionInBlock());
        }
    }
    return QComboBox::eventFilter(watched, event);
}
