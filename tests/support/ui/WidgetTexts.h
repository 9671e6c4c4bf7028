// What window tests read back from the toolkit's lists and combo boxes, and
// how they choose an entry by its text.
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

// The rows' or items' texts, in order.
QStringList Texts(const QListWidget& list);
QStringList Texts(const QComboBox& box);

// Makes the item of that text current, an empty text no item; the test fails
// when there is no such item.
void Pick(QComboBox& box, const QString& text);
