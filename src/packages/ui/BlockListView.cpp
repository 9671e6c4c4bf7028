#include "packages/ui/BlockListView.h"

#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

// Hands the edited text to the view's handler instead of the item.
class TLabelDelegate : public QStyledItemDelegate {
public:
    explicit TLabelDelegate(TBlockListView* view) : QStyledItemDelegate(view), view_(view) {}
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && view_->onEdited)
            view_->onEdited(index.row(), line->text());
    }

private:
    TBlockListView* view_;
};

} // namespace

TBlockListView::TBlockListView(QWidget* parent) : QListWidget(parent) {
    setViewMode(QListView::IconMode);
    setIconSize(QSize(32, 32));
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWordWrap(true);
    // One block a row, whatever the length of the names around it.
    setGridSize(QSize(100, 72));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setItemDelegate(new TLabelDelegate(this));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::white);
    setPalette(colours);
}

bool TBlockListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool starts = index.isValid() && state() != EditingState &&
                        (trigger == AllEditTriggers || (editTriggers() & trigger));
    if (starts && onEditing && !onEditing(index.row()))
        return false;
    return QListWidget::edit(index, trigger, event);
}

void TBlockListView::FinishEditing() {
    if (state() != EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}
