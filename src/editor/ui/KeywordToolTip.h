// The hover of the script editor: resting the mouse on a keyword shows its
// name, result type, parameters (the caret's in bold) and short description.
#pragma once

#include "caos/unitSyntaxInformation.h"

#include <QObject>

#include <functional>

class QPlainTextEdit;

class TKeywordToolTip : public QObject {
    Q_OBJECT
public:
    using TDataSource = std::function<const TSyntaxData&()>;
    TKeywordToolTip(QPlainTextEdit* memo, TDataSource data);

    // The tooltip's rich text for a point of the memo's viewport; empty
    // when no keyword is there.
    QString TextAt(const QPoint& viewportPos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* memo_;
    // Kept, not asked of the memo: the filter still hears the viewport while
    // the memo is being destroyed.
    QObject* viewport_;
    TDataSource data_;
};
