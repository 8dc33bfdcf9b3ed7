#pragma once

// Keeps a table view's selected rows and current cell across a reset of its model: each row
// is known by its key (TableCells::rowKey), taken before the reset and looked up after it.
// The proxy in between keeps its sort order and filter by itself.

#include <QList>
#include <QString>

class QSortFilterProxyModel;
class QTableView;

namespace quendral::kurs {

class CourseTableModel;

class SelectionKeeper {
public:
    SelectionKeeper(QTableView* view, QSortFilterProxyModel* proxy, CourseTableModel* model)
        : view_(view), proxy_(proxy), model_(model)
    {
    }

    // Before the model is reset.
    void remember();
    // After it: the remembered rows that are still there are selected again.
    void restore();

private:
    QTableView* view_;
    QSortFilterProxyModel* proxy_;
    CourseTableModel* model_;
    QList<QString> selected_;
    QString current_;
    int currentColumn_ = 0;
};

}  // namespace quendral::kurs
