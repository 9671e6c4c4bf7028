#include "graphics/ui/NumberField.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// A whole number, or the sign it starts with while it is being typed.
bool IsNumberBeingTyped(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]*$"));
    return !text.isEmpty() && number.match(text).hasMatch();
}

bool IsWholeNumber(const QString& text) {
    return IsNumberBeingTyped(text) && text.back().isDigit();
}

} // namespace

TNumberField::TNumberField(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    setRange(minimum, maximum);
}

QValidator::State TNumberField::validate(QString& text, int& pos) const {
    QValidator::State state = QSpinBox::validate(text, pos);
    if (state == QValidator::Invalid && IsNumberBeingTyped(text.trimmed()))
        return QValidator::Intermediate;
    return state;
}

void TNumberField::fixup(QString& text) const {
    QSpinBox::fixup(text);
    const QString typed = text.trimmed();
    if (!IsWholeNumber(typed))
        return;
    bool ok = false;
    const qlonglong number = typed.toLongLong(&ok);
    // Too many digits for 64 bits lies beyond either end.
    const int value = !ok ? (typed.startsWith('-') ? minimum() : maximum())
                          : int(std::clamp<qlonglong>(number, minimum(), maximum()));
    if (ok && number == value)
        return;
    text = textFromValue(value);
    // fixup runs while the spin box takes in its text, which a message box
    // shown at once would interrupt.
    auto* self = const_cast<TNumberField*>(this);
    QMetaObject::invokeMethod(
        self, [self, typed, value] { emit self->Clamped(typed, value); }, Qt::QueuedConnection);
}
