#include "ItemsTab.h"

#include "CourseTableModel.h"
#include "FrozenColumnsView.h"
#include "ItemAnalysis.h"
#include "TableViews.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace quendral::kurs {

using ItemColumn = course::ItemAnalysis::ColumnIndex;

ItemsTab::ItemsTab(QWidget* parent)
    : QWidget(parent),
      model_(new CourseTableModel(this)),
      filtered_(makeSorted(model_, this)),
      view_(new FrozenColumnsView),
      notesOnly_(new QCheckBox(QStringLiteral("nur &Hinweise"))),
      selection_(view_, filtered_, model_),
      header_(view_, QStringLiteral("fragen"))
{
    setObjectName(QStringLiteral("itemsPage"));
    setUpTable(view_, QStringLiteral("items"), filtered_);
    notesOnly_->setObjectName(QStringLiteral("notesOnly"));
    filtered_->setFilterKeyColumn(ItemColumn::kNotes);
    enableSorting(view_);
    connect(notesOnly_, &QCheckBox::toggled, this, [this](bool only) {
        filtered_->setFilterRegularExpression(only ? QStringLiteral(".") : QString());
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notesOnly_);
    layout->addWidget(view_, 1);
}

void ItemsTab::showSnapshot(const std::shared_ptr<const CourseSnapshot>& snapshot, bool newFolder)
{
    selection_.remember();
    model_->setCells({snapshot, &snapshot->items});
    selection_.restore();
    const bool firstColumns = view_->horizontalHeader()->count() > 0 && !notesPlaced_;
    if (firstColumns) {
        // What identifies an option, its note and its two main figures first, so that a
        // screen 1366 pixels wide shows them together; the long texts after them. A moved
        // column of an earlier run is restored after this. Block, question and option stay
        // in place when the table is scrolled sideways.
        QHeaderView* header = view_->horizontalHeader();
        int visual = 0;
        for (const int column : {ItemColumn::kBlock, ItemColumn::kQuestion, ItemColumn::kOption,
                 ItemColumn::kNotes, ItemColumn::kFacility, ItemColumn::kDiscrimination})
            header->moveSection(header->visualIndex(column), visual++);
        view_->setFrozenColumns(3);
        notesPlaced_ = true;
    }
    header_.contentsShown(newFolder);
}

void ItemsTab::showOption(std::size_t offset)
{
    const QModelIndex source = model_->index(int(offset - kFirstOptionByte), 0);
    if (!source.isValid())
        return;
    QModelIndex at = filtered_->mapFromSource(source);
    if (!at.isValid()) {
        notesOnly_->setChecked(false);  // the option has no note: show them all
        at = filtered_->mapFromSource(source);
    }
    view_->selectionModel()->setCurrentIndex(
        at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(at, QAbstractItemView::PositionAtCenter);
    view_->setFocus();
}

QTableView* ItemsTab::view() const
{
    return view_;
}

}  // namespace quendral::kurs
