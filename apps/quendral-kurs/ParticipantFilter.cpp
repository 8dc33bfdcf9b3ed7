#include "ParticipantFilter.h"

#include "CourseTableModel.h"

namespace quendral::kurs {

ParticipantFilter::ParticipantFilter(CourseTableModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), source_(source)
{
    setSourceModel(source);
    setSortRole(CourseTableModel::kSortRole);
}

void ParticipantFilter::setOnlyBelow(bool only)
{
    if (onlyBelow_ == only)
        return;
    onlyBelow_ = only;
    invalidate();
}

void ParticipantFilter::setSearch(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (search_ == trimmed)
        return;
    search_ = trimmed;
    invalidate();
}

void ParticipantFilter::setNameColumn(int column)
{
    if (nameColumn_ == column)
        return;
    nameColumn_ = column;
    if (!search_.isEmpty())
        invalidate();
}

// Read from the cells themselves: a filter over 100,000 rows asks once per row.
bool ParticipantFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const TableCells* cells = source_->cells();
    if (sourceParent.isValid() || !cells || sourceRow < 0 || std::size_t(sourceRow) >= cells->rows)
        return true;
    const auto row = std::size_t(sourceRow);
    if (onlyBelow_ && !(row < cells->marked.size() && cells->marked[row]))
        return false;
    if (search_.isEmpty() || std::size_t(nameColumn_) >= cells->columns())
        return true;
    return cells->text(row, std::size_t(nameColumn_)).contains(search_, Qt::CaseInsensitive);
}

bool ParticipantFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const TableCells* cells = source_->cells();
    if (!cells || sortRole() != CourseTableModel::kSortRole)
        return QSortFilterProxyModel::lessThan(left, right);
    return cells->value(std::size_t(left.row()), std::size_t(left.column()))
        < cells->value(std::size_t(right.row()), std::size_t(right.column()));
}

}  // namespace quendral::kurs
