#include "SelectionKeeper.h"

#include "CourseTableModel.h"

#include <QHash>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <algorithm>

namespace quendral::kurs {

void SelectionKeeper::remember()
{
    selected_.clear();
    current_.clear();
    const TableCells* cells = model_->cells();
    if (!cells)
        return;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows())
        selected_ << cells->rowKey(std::size_t(proxy_->mapToSource(index).row()));
    if (const QModelIndex current = view_->currentIndex(); current.isValid()) {
        current_ = cells->rowKey(std::size_t(proxy_->mapToSource(current).row()));
        currentColumn_ = std::max(current.column(), 0);
    }
}

void SelectionKeeper::restore()
{
    const TableCells* cells = model_->cells();
    if (!cells || (selected_.isEmpty() && current_.isEmpty()))
        return;
    QHash<QString, int> rows;
    rows.reserve(qsizetype(cells->rows));
    for (std::size_t row = 0; row < cells->rows; ++row)
        rows.insert(cells->rowKey(row), int(row));
    auto at
        = [&](int row, int column) { return proxy_->mapFromSource(model_->index(row, column)); };
    QItemSelection selection;
    for (const QString& key : std::as_const(selected_)) {
        if (const auto found = rows.constFind(key); found != rows.cend()) {
            const QModelIndex index = at(*found, 0);
            if (index.isValid())
                selection.select(index, index);
        }
    }
    QItemSelectionModel* model = view_->selectionModel();
    model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (const auto found = rows.constFind(current_); found != rows.cend())
        model->setCurrentIndex(at(*found, currentColumn_), QItemSelectionModel::NoUpdate);
}

}  // namespace quendral::kurs
