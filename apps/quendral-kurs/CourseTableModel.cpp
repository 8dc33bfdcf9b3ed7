#include "CourseTableModel.h"

#include "CourseStatistics.h"

#include <QColor>
#include <QFont>

namespace quendral::kurs {

namespace {

const QColor kCheckKeyBackground(255, 214, 214);
const QColor kCheckKeyInArchiveBackground(240, 150, 150);
const QColor kNoteBackground(255, 241, 196);

QColor noteBackground(unsigned notes)
{
    if (notes & kMarkCheckKeyInArchive)
        return kCheckKeyInArchiveBackground;
    return (notes & kNoteCheckKey) ? kCheckKeyBackground : kNoteBackground;
}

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
        return cells_->text(row, column);
    case Qt::ToolTipRole:
        // The whole text of an elided cell; a note with its reasons.
        if (column == cells_->notesColumn && row < cells_->noteReasons.size()
            && !cells_->noteReasons[row].isEmpty())
            return cells_->text(row, column) + QLatin1Char('\n') + cells_->noteReasons[row];
        return cells_->text(row, column);
    case kSortRole:
        return cells_->value(row, column);
    case Qt::TextAlignmentRole:
        return cells_->numeric[column] ? int(Qt::AlignRight | Qt::AlignVCenter)
                                       : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (notes != 0)
            return noteBackground(notes);
        if (marked)
            return kBelowThresholdBackground;
        return {};
    case Qt::FontRole:
        // The strongest doubt of a key stands out by more than a colour.
        if (notes & kMarkCheckKeyInArchive) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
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
    if (!cells_ || orientation != Qt::Horizontal || section < 0
        || std::size_t(section) >= cells_->columns())
        return QAbstractTableModel::headerData(section, orientation, role);
    const auto column = std::size_t(section);
    switch (role) {
    case Qt::DisplayRole:
        return cells_->titles[column];
    case Qt::ToolTipRole:
        // What the column means, how it is computed and its usual values.
        if (column < cells_->descriptions.size() && !cells_->descriptions[column].isEmpty())
            return cells_->descriptions[column];
        return {};
    default:
        return QAbstractTableModel::headerData(section, orientation, role);
    }
}

}  // namespace quendral::kurs
