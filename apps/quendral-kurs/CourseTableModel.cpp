#include "CourseTableModel.h"

#include "CourseStatistics.h"

#include <QColor>

namespace quendral::kurs {

namespace {

const QColor kCheckKeyBackground(255, 214, 214);
const QColor kNoteBackground(255, 241, 196);

}  // namespace

const QColor CourseTableModel::kBelowThresholdBackground(255, 222, 173);

void CourseTableModel::setCells(std::shared_ptr<const TableCells> cells)
{
    beginResetModel();
    cells_ = std::move(cells);
    endResetModel();
}

int CourseTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !cells_ ? 0 : int(cells_->rows);
}

int CourseTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !cells_ ? 0 : int(cells_->columns());
}

QVariant CourseTableModel::data(const QModelIndex& index, int role) const
{
    if (!cells_ || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const auto row = std::size_t(index.row());
    const auto column = std::size_t(index.column());
    const unsigned notes = row < cells_->notes.size() ? cells_->notes[row] : 0u;
    const bool marked = row < cells_->marked.size() && cells_->marked[row];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return cells_->text(row, column);
    case kSortRole:
        return cells_->value(row, column);
    case Qt::TextAlignmentRole:
        return cells_->numeric[column] ? int(Qt::AlignRight | Qt::AlignVCenter)
                                       : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (notes != 0)
            return (notes & kNoteCheckKey) ? kCheckKeyBackground : kNoteBackground;
        if (marked)
            return kBelowThresholdBackground;
        return {};
    case Qt::ForegroundRole:
        // Dark text on the light marks, whatever the colour scheme.
        if (notes != 0 || marked)
            return QColor(Qt::black);
        return {};
    default:
        return {};
    }
}

QVariant CourseTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!cells_ || role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0
        || std::size_t(section) >= cells_->columns())
        return QAbstractTableModel::headerData(section, orientation, role);
    return cells_->titles[std::size_t(section)];
}

}  // namespace quendral::kurs
