#include "shell/ui/FixedPitchFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>

namespace {

// Measured rather than asked: font databases report some monospaced faces
// as proportional.
bool IsFixedPitch(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(QLatin1Char('W'));
    return metrics.horizontalAdvance(QLatin1Char('i')) == width &&
           metrics.horizontalAdvance(QLatin1Char(' ')) == width;
}

} // namespace

QFont CourierNewFont(bool bold) {
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::TypeWriter);
    if (!IsFixedPitch(font)) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(8);
    }
    font.setBold(bold);
    return font;
}
