#pragma once

// A table whose first columns (in their visual order) stay in place when it is scrolled
// sideways, as a spreadsheet's frozen columns: a second view over the same model and
// selection lies on top of them, scrolled up and down with the table. Its header sorts the
// table as the table's own header does.

#include <QTableView>

namespace quendral::kurs {

class FrozenColumnsView : public QTableView {
    Q_OBJECT
public:
    explicit FrozenColumnsView(QWidget* parent = nullptr);

    // The number of visual columns that stay in place.
    void setFrozenColumns(int count);
    QTableView* frozen() const { return frozen_; }

    void setModel(QAbstractItemModel* model) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;

private:
    void follow();
    void place();
    int frozenWidth() const;

    QTableView* frozen_;
    int count_ = 0;
};

}  // namespace quendral::kurs
