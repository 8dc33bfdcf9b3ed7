#include "TableViews.h"

#include "CourseTableModel.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <algorithm>

namespace quendral::kurs {

QTableView* makeTable(const QString& name, QAbstractItemModel* model)
{
    auto* view = new QTableView;
    setUpTable(view, name, model);
    return view;
}

void setUpTable(QTableView* view, const QString& name, QAbstractItemModel* model)
{
    view->setObjectName(name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setHighlightSections(false);
}

QSortFilterProxyModel* makeSorted(QAbstractItemModel* source, QObject* parent)
{
    auto* sorted = new QSortFilterProxyModel(parent);
    sorted->setSourceModel(source);
    sorted->setSortRole(CourseTableModel::kSortRole);
    return sorted;
}

void enableSorting(QTableView* view)
{
    view->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    view->setSortingEnabled(true);
}

void fitColumns(QTableView* view)
{
    constexpr int kWidest = 260;
    constexpr int kSampledRows = 50;
    QHeaderView* header = view->horizontalHeader();
    header->setResizeContentsPrecision(kSampledRows);
    view->resizeColumnsToContents();
    for (int column = 0; column < header->count(); ++column)
        header->resizeSection(column, std::min(header->sectionSize(column), kWidest));
}

}  // namespace quendral::kurs
