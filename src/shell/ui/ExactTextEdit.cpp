#include "shell/ui/ExactTextEdit.h"

#include <QMimeData>

QMimeData* TExactTextEdit::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(
        textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
    return data;
}
