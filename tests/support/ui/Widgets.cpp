#include "support/ui/Widgets.h"

#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QtTest>

QStringList Texts(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

QStringList Texts(const QComboBox& box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

void Pick(QComboBox& box, const QString& text) {
    const int index = box.findText(text);
    QVERIFY2(index >= 0 || text.isEmpty(), qPrintable(text));
    box.setCurrentIndex(index);
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}
