// A whole-number field that takes any number typed into it: one outside its
// range is set to the nearest end of the range when editing ends, and the
// field says so, where a plain spin box would drop the keys without a word.
#pragma once

#include <QSpinBox>

class TNumberField : public QSpinBox {
    Q_OBJECT
public:
    TNumberField(int minimum, int maximum, QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;

signals:
    // After editing ended on typed, a number outside the range, which the
    // field now holds as value. Sent once control is back in the event loop.
    void Clamped(const QString& typed, int value);
};
