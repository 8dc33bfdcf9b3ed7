#include "ParticipantsTab.h"

#include "CourseTableModel.h"
#include "TableViews.h"

#include <QLabel>
#include <QListWidget>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace quendral::kurs {

ParticipantsTab::ParticipantsTab(QWidget* parent)
    : QWidget(parent),
      model_(new CourseTableModel(this)),
      sorted_(makeSorted(model_, this)),
      view_(makeTable(QStringLiteral("participants"), sorted_)),
      unreadableLabel_(new QLabel(QStringLiteral("&Nicht lesbar:"))),
      unreadableList_(new QListWidget),
      selection_(view_, sorted_, model_),
      header_(view_, QStringLiteral("teilnehmer"))
{
    view_->setAccessibleName(QStringLiteral("Ergebnisse der Teilnehmer"));
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Long paths keep their file name in view.
    view_->setTextElideMode(Qt::ElideLeft);
    enableSorting(view_);
    connect(view_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        emit reviewRequested(sorted_->mapToSource(index).row());
    });

    unreadableList_->setObjectName(QStringLiteral("unreadable"));
    unreadableList_->setAccessibleName(QStringLiteral("Nicht lesbare Dateien"));
    unreadableList_->setMaximumHeight(110);
    unreadableLabel_->setBuddy(unreadableList_);
    unreadableLabel_->hide();
    unreadableList_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addWidget(unreadableLabel_);
    layout->addWidget(unreadableList_);
}

void ParticipantsTab::showSnapshot(
    const std::shared_ptr<const CourseSnapshot>& snapshot, bool newFolder)
{
    selection_.remember();
    model_->setCells({snapshot, &snapshot->participants});
    selection_.restore();
    header_.contentsShown(newFolder);
    showUnreadable(snapshot->course);
}

QPoint ParticipantsTab::placeOf(int row) const
{
    const QModelIndex at = sorted_->mapFromSource(model_->index(row, 0));
    QRect cell = view_->visualRect(at);
    if (!cell.intersects(view_->viewport()->rect()))
        cell = QRect(view_->viewport()->rect().center(), QSize(1, 1));
    return view_->viewport()->mapToGlobal(cell.bottomLeft());
}

void ParticipantsTab::showUnreadable(const course::Course& course)
{
    unreadableList_->clear();
    for (const std::string& problem : course.folderProblems)
        unreadableList_->addItem(QString::fromStdString(problem));
    for (const course::UnreadableFile& file : course.unreadable)
        unreadableList_->addItem(QStringLiteral("%1 (%2)").arg(
            QString::fromStdString(file.path), QString::fromStdString(file.reason)));
    const bool any = unreadableList_->count() > 0;
    unreadableLabel_->setText(QStringLiteral("&Nicht lesbar: %1").arg(unreadableList_->count()));
    unreadableLabel_->setVisible(any);
    unreadableList_->setVisible(any);
}

}  // namespace quendral::kurs
