#include "ItemsTab.h"

#include "CourseTableModel.h"
#include "FrozenColumnsView.h"
#include "ItemAnalysis.h"
#include "OptionDetails.h"
#include "TableViews.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QSplitter>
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
      details_(new OptionDetails),
      selection_(view_, filtered_, model_),
      header_(view_, QStringLiteral("fragen"))
{
    setObjectName(QStringLiteral("itemsPage"));
    setUpTable(view_, QStringLiteral("items"), filtered_);
    view_->setAccessibleName(QStringLiteral("Fragen: eine Zeile je Antwortoption"));
    view_->frozen()->setAccessibleName(QStringLiteral("Fragen: Block, Frage und Option"));
    notesOnly_->setObjectName(QStringLiteral("notesOnly"));
    filtered_->setFilterKeyColumn(ItemColumn::kNotes);
    enableSorting(view_);
    connect(notesOnly_, &QCheckBox::toggled, this, [this](bool only) {
        filtered_->setFilterRegularExpression(only ? QStringLiteral(".") : QString());
    });
    // The chosen option's details follow the selection; a reset of the table clears and
    // restores it within one turn of the event loop, which draws once.
    auto chosenChanged = [this] { details_->showOption(chosenOption()); };
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, chosenChanged);
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, chosenChanged);
    connect(filtered_, &QAbstractItemModel::modelReset, this, chosenChanged);

    // What the rows' colours mean; the note stands in its column as well.
    auto* legend = new QLabel(QStringLiteral(
        "Zeilen mit Hinweis: rot „Schlüssel prüfen“, dunkelrot und fett „Schlüssel prüfen (auch "
        "im Archiv)“, gelb die übrigen Hinweise"));
    legend->setObjectName(QStringLiteral("notesLegend"));
    legend->setWordWrap(true);
    auto* top = new QHBoxLayout;
    top->addWidget(notesOnly_);
    top->addWidget(legend, 1);
    auto* table = new QWidget;
    auto* tableLayout = new QVBoxLayout(table);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addLayout(top);
    tableLayout->addWidget(view_, 1);
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("itemsSplit"));
    split->setChildrenCollapsible(false);
    split->addWidget(table);
    split->addWidget(details_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
}

std::optional<std::size_t> ItemsTab::chosenOption() const
{
    const QItemSelectionModel* selection = view_->selectionModel();
    QModelIndex chosen = selection->currentIndex();
    if (!chosen.isValid() || !selection->isRowSelected(chosen.row())) {
        const QModelIndexList rows = selection->selectedRows();
        chosen = rows.isEmpty() ? QModelIndex() : rows.first();
    }
    const QModelIndex source = filtered_->mapToSource(chosen);
    if (!source.isValid())
        return std::nullopt;
    return kFirstOptionByte + std::size_t(source.row());
}

void ItemsTab::setArchive(std::shared_ptr<const ArchiveContext> context, std::string folderCourse)
{
    details_->setArchive(std::move(context), std::move(folderCourse));
}

void ItemsTab::showSnapshot(const std::shared_ptr<const CourseSnapshot>& snapshot, bool newFolder)
{
    selection_.remember();
    model_->setCells({snapshot, &snapshot->items});
    details_->showSnapshot(snapshot);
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
