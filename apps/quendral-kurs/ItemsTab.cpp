#include "ItemsTab.h"

#include "CourseTableModel.h"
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
      view_(makeTable(QStringLiteral("items"), filtered_)),
      notesOnly_(new QCheckBox(QStringLiteral("nur &Hinweise"))),
      selection_(view_, filtered_, model_),
      header_(view_, QStringLiteral("fragen"))
{
    setObjectName(QStringLiteral("itemsPage"));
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
        // The note beside the option it is about, not behind the long texts and figures;
        // a moved column of an earlier run is restored after this.
        QHeaderView* header = view_->horizontalHeader();
        header->moveSection(header->visualIndex(ItemColumn::kNotes), ItemColumn::kOption + 1);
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

}  // namespace quendral::kurs
