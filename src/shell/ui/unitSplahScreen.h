// The splash window shown while the program starts, with a status line that
// reports each stage.
#pragma once

#include <QWidget>

class QLabel;

class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);
    // Shows the text in the status line and paints it at once.
    void SetStatus(const QString& text);
    QString Status() const;

private:
    QLabel* status_;
};
