// The modeless Find and Replace dialogs of the script editor: forward,
// case-sensitive search only, so they offer no direction, case or whole-word
// choices.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TFindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    enum TKind { FindOnly, FindAndReplace };
    TFindReplaceDialog(TKind kind, QWidget* parent = nullptr);

    QString FindText() const;
    QString ReplaceText() const;

    QLineEdit* FindEdit;
    QLineEdit* ReplaceEdit = nullptr; // FindAndReplace only
    QPushButton* FindNextButton;
    QPushButton* ReplaceButton = nullptr;
    QPushButton* ReplaceAllButton = nullptr;

signals:
    void Find();
    // all: Replace All rather than Replace.
    void Replace(bool all);
};
