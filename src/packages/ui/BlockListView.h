// The block list of the package editor: large 32 x 32 icons, labels edited
// in place, and the window asked before an edit starts and told the text
// when it ends, so that it decides what the label shows.
#pragma once

#include <QListWidget>
#include <functional>

class TBlockListView : public QListWidget {
    Q_OBJECT
public:
    explicit TBlockListView(QWidget* parent = nullptr);

    // May the label of the row be edited? Refusing leaves it as it is.
    std::function<bool(int row)> onEditing;
    // The text typed for the row; the label is the handler's to set.
    std::function<void(int row, const QString& text)> onEdited;

    // Ends a label edit in progress as Return would, handing on its text.
    void FinishEditing();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};
