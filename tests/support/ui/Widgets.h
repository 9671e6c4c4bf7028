// What window tests read back from the toolkit's widgets and do to them:
// the texts of lists and combo boxes, choosing an entry by its text, mouse
// events sent straight to a widget.
#pragma once

#include <QEvent>
#include <QPoint>
#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;
class QWidget;

// The rows' or items' texts, in order.
QStringList Texts(const QListWidget& list);
QStringList Texts(const QComboBox& box);

// Makes the item of that text current, an empty text no item; the test fails
// when there is no such item.
void Pick(QComboBox& box, const QString& text);

// A mouse event at a point of the widget, the button held but on release.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint at,
               Qt::MouseButton button = Qt::NoButton);
