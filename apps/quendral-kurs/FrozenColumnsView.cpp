#include "FrozenColumnsView.h"

#include <QHeaderView>
#include <QScrollBar>

namespace quendral::kurs {

FrozenColumnsView::FrozenColumnsView(QWidget* parent)
    : QTableView(parent), frozen_(new QTableView(this))
{
    frozen_->setObjectName(QStringLiteral("frozenColumns"));
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->verticalHeader()->hide();
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    frozen_->hide();
    viewport()->stackUnder(frozen_);

    // The table's widths, order and sort indicator are the frozen part's too.
    connect(
        horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
            frozen_->horizontalHeader()->resizeSection(logical, size);
            place();
        });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { follow(); });
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, frozen_->horizontalHeader(),
        &QHeaderView::setSortIndicator);
    connect(frozen_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        const QHeaderView* header = horizontalHeader();
        const bool again = header->sortIndicatorSection() == logical;
        sortByColumn(logical,
            again && header->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                        : Qt::AscendingOrder);
    });
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
        &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
        &QAbstractSlider::setValue);
    connect(frozen_, &QAbstractItemView::activated, this, &QAbstractItemView::activated);
}

void FrozenColumnsView::setFrozenColumns(int count)
{
    count_ = count;
    follow();
}

void FrozenColumnsView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    frozen_->setModel(model);
    frozen_->setSelectionModel(selectionModel());
    frozen_->setSelectionBehavior(selectionBehavior());
    frozen_->setSelectionMode(selectionMode());
    frozen_->setEditTriggers(editTriggers());
    connect(model, &QAbstractItemModel::modelReset, this, [this] { follow(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { follow(); });
    follow();
}

// The frozen part shows the table's first visual columns, as wide and as high as there.
void FrozenColumnsView::follow()
{
    QHeaderView* header = horizontalHeader();
    QHeaderView* frozenHeader = frozen_->horizontalHeader();
    if (frozenHeader->count() != header->count()) {
        frozen_->setVisible(count_ > 0 && header->count() > 0);
        if (header->count() == 0)
            return;
    }
    frozen_->setAlternatingRowColors(alternatingRowColors());
    frozen_->setWordWrap(wordWrap());
    frozen_->setTextElideMode(textElideMode());
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozenHeader->setHighlightSections(false);
    frozenHeader->setSortIndicatorShown(header->isSortIndicatorShown());
    frozenHeader->setSortIndicator(header->sortIndicatorSection(), header->sortIndicatorOrder());
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (frozenHeader->visualIndex(logical) != visual)
            frozenHeader->moveSection(frozenHeader->visualIndex(logical), visual);
        frozen_->setColumnHidden(logical, visual >= count_ || header->isSectionHidden(logical));
        frozenHeader->resizeSection(logical, header->sectionSize(logical));
    }
    frozen_->setVisible(count_ > 0 && header->count() > 0);
    place();
}

int FrozenColumnsView::frozenWidth() const
{
    int width = 0;
    const QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < std::min(count_, header->count()); ++visual)
        width += header->sectionSize(header->logicalIndex(visual));
    return width;
}

void FrozenColumnsView::place()
{
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), frozenWidth(),
        viewport()->height() + horizontalHeader()->height());
}

void FrozenColumnsView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    place();
}

void FrozenColumnsView::updateGeometries()
{
    QTableView::updateGeometries();
    place();
}

// The cursor moving left does not disappear under the frozen columns.
QModelIndex FrozenColumnsView::moveCursor(
    CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    const int shown = columnViewportPosition(current.column());
    if (cursorAction == MoveLeft && current.isValid()
        && horizontalHeader()->visualIndex(current.column()) >= count_ && shown < frozenWidth()) {
        const int value = horizontalScrollBar()->value() + shown - frozenWidth();
        horizontalScrollBar()->setValue(value);
    }
    return current;
}

void FrozenColumnsView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // A frozen column is always in view: only the rows scroll for it.
    const bool frozen = index.isValid() && horizontalHeader()->visualIndex(index.column()) < count_;
    const int across = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (frozen)
        horizontalScrollBar()->setValue(across);
}

}  // namespace quendral::kurs
