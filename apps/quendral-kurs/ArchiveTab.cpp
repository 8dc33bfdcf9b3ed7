#include "ArchiveTab.h"

#include "CourseTableModel.h"
#include "TableViews.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace quendral::kurs {

namespace {

// How long a selection is left to settle before the courses are read: a click and a
// shift-click make one choice.
constexpr int kChoiceSettleMs = 300;

}  // namespace

ArchiveTab::ArchiveTab(QWidget* parent)
    : QWidget(parent),
      model_(new CourseTableModel(this)),
      sorted_(makeSorted(model_, this)),
      view_(makeTable(QStringLiteral("archiveCourses"), sorted_)),
      target_(new QLabel),
      empty_(new QLabel(QStringLiteral("Das Archiv hält noch keinen Kurs. „Datei → Kurs "
                                       "archivieren…“ nimmt den geöffneten Kurs auf."))),
      back_(new QPushButton(QStringLiteral("&Zum Ordner")))
{
    setObjectName(QStringLiteral("archivePage"));
    target_->setObjectName(QStringLiteral("archiveTarget"));
    target_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    empty_->setObjectName(QStringLiteral("archiveEmpty"));
    empty_->setWordWrap(true);
    back_->setObjectName(QStringLiteral("backToFolder"));
    back_->hide();
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setAccessibleName(QStringLiteral("Archivierte Kurse"));
    enableSorting(view_);
    chosen_.setSingleShot(true);
    chosen_.setInterval(kChoiceSettleMs);
    connect(&chosen_, &QTimer::timeout, this, [this] { emit coursesChosen(selectedNames()); });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { chosen_.start(); });
    connect(back_, &QPushButton::clicked, this, [this] {
        view_->clearSelection();
        chosen_.stop();
        emit backToFolder();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(target_, 1);
    top->addWidget(back_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(empty_);
    layout->addWidget(view_, 1);
}

void ArchiveTab::showCourses(const TableCells& courses, const QString& target)
{
    const QSignalBlocker quiet(view_->selectionModel());
    model_->setCells(std::make_shared<const TableCells>(courses));
    fitColumns(view_);
    target_->setText(QStringLiteral("Archiv: %1").arg(target));
    empty_->setVisible(courses.rows == 0);
}

void ArchiveTab::setShowingArchive(bool showing, bool folderOpen)
{
    back_->setVisible(showing && folderOpen);
}

std::vector<std::string> ArchiveTab::selectedNames() const
{
    std::vector<std::string> names;
    const TableCells* cells = model_->cells();
    if (!cells)
        return names;
    QModelIndexList rows = view_->selectionModel()->selectedRows();
    // In the order the list shows them.
    std::sort(rows.begin(), rows.end(),
        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& row : rows)
        names.push_back(cells->text(std::size_t(sorted_->mapToSource(row).row()), 0).toStdString());
    return names;
}

}  // namespace quendral::kurs
