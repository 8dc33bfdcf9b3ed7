#pragma once

// How the course window's tables look and sort: one line a row as in a spreadsheet, whole
// rows selected, columns fitted to their first rows, sorted through a proxy by each cell's
// value (CourseTableModel::kSortRole).

#include <QString>

class QAbstractItemModel;
class QObject;
class QSortFilterProxyModel;
class QTableView;

namespace quendral::kurs {

QTableView* makeTable(const QString& name, QAbstractItemModel* model);
// The same look and behaviour for a view made elsewhere.
void setUpTable(QTableView* view, const QString& name, QAbstractItemModel* model);
QSortFilterProxyModel* makeSorted(QAbstractItemModel* source, QObject* parent);
// Sorted by the first column at first, which is the tables' own order.
void enableSorting(QTableView* view);
// Columns as wide as their title and the first rows' texts, long texts within bounds; the
// rest of a text shows in its tool tip.
void fitColumns(QTableView* view);

}  // namespace quendral::kurs
