#include "ParticipantsTab.h"

#include "CourseTableModel.h"
#include "ParticipantFilter.h"
#include "ResultsTable.h"
#include "TableViews.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <numeric>

namespace quendral::kurs {

// The rows marked for a threshold, with the snapshot they were made of.
struct ParticipantsTab::Marked {
    std::shared_ptr<const CourseSnapshot> snapshot;
    double threshold;
    std::shared_ptr<const TableCells> cells;
};

ParticipantsTab::ParticipantsTab(QWidget* parent)
    : QWidget(parent),
      model_(new CourseTableModel(this)),
      filter_(new ParticipantFilter(model_, this)),
      view_(makeTable(QStringLiteral("participants"), filter_)),
      courseName_(new QLineEdit),
      threshold_(new QDoubleSpinBox),
      onlyBelow_(new QCheckBox(QStringLiteral("nur &unter Schwelle"))),
      search_(new QLineEdit),
      shownCount_(new QLabel),
      unreadableLabel_(new QLabel(QStringLiteral("&Nicht lesbar:"))),
      unreadableList_(new QListWidget),
      selection_(view_, filter_, model_),
      header_(view_, QStringLiteral("teilnehmer"))
{
    setObjectName(QStringLiteral("participantsTab"));
    threads_.setMaxThreadCount(1);
    view_->setAccessibleName(QStringLiteral("Ergebnisse der Teilnehmer"));
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Long paths keep their file name in view.
    view_->setTextElideMode(Qt::ElideLeft);
    enableSorting(view_);
    connect(view_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        emit reviewRequested(filter_->mapToSource(index).row());
    });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ParticipantsTab::selectionChanged);
    connect(filter_, &QAbstractItemModel::modelReset, this, &ParticipantsTab::updateShownCount);
    connect(filter_, &QAbstractItemModel::rowsInserted, this, &ParticipantsTab::updateShownCount);
    connect(filter_, &QAbstractItemModel::rowsRemoved, this, &ParticipantsTab::updateShownCount);
    connect(&marking_, &QFutureWatcherBase::finished, this, &ParticipantsTab::remarked);

    unreadableList_->setObjectName(QStringLiteral("unreadable"));
    unreadableList_->setAccessibleName(QStringLiteral("Nicht lesbare Dateien"));
    unreadableList_->setMaximumHeight(110);
    unreadableLabel_->setBuddy(unreadableList_);
    unreadableLabel_->hide();
    unreadableList_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeControls());
    layout->addWidget(view_, 1);
    layout->addWidget(unreadableLabel_);
    layout->addWidget(unreadableList_);
}

ParticipantsTab::~ParticipantsTab()
{
    marking_.waitForFinished();
}

QWidget* ParticipantsTab::makeControls()
{
    courseName_->setObjectName(QStringLiteral("courseName"));
    courseName_->setToolTip(
        QStringLiteral("Der Name des Kurses im Kursbericht, auf den Rückmeldebögen und im Archiv"));
    courseName_->setMinimumWidth(160);
    auto* courseLabel = new QLabel(QStringLiteral("&Kurs:"));
    courseLabel->setBuddy(courseName_);

    threshold_->setObjectName(QStringLiteral("threshold"));
    threshold_->setRange(0, 100);
    threshold_->setDecimals(1);
    threshold_->setSuffix(QStringLiteral(" %"));
    threshold_->setValue(course::kDefaultThreshold);
    // Marked once the number is typed out (Enter, or the field left), each arrow step at once.
    threshold_->setKeyboardTracking(false);
    threshold_->setToolTip(QStringLiteral(
        "Wer mit Gesamt % oder einem bearbeiteten Block darunter liegt, ist farbig markiert, "
        "und die Spalte „Unter Schwelle“ nennt, was darunter liegt."));
    auto* thresholdLabel = new QLabel(QStringLiteral("Sch&welle:"));
    thresholdLabel->setBuddy(threshold_);
    connect(threshold_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        emit thresholdChanged(value);
        remark();
    });

    onlyBelow_->setObjectName(QStringLiteral("onlyBelow"));
    connect(onlyBelow_, &QCheckBox::toggled, filter_, &ParticipantFilter::setOnlyBelow);
    connect(onlyBelow_, &QCheckBox::toggled, this, &ParticipantsTab::updateShownCount);

    search_->setObjectName(QStringLiteral("search"));
    search_->setPlaceholderText(QStringLiteral("Name"));
    search_->setClearButtonEnabled(true);
    auto* searchLabel = new QLabel(QStringLiteral("&Suchen:"));
    searchLabel->setBuddy(search_);
    connect(search_, &QLineEdit::textChanged, filter_, &ParticipantFilter::setSearch);
    connect(search_, &QLineEdit::textChanged, this, &ParticipantsTab::updateShownCount);
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        search_->selectAll();
    });

    shownCount_->setObjectName(QStringLiteral("shownCount"));

    auto* controls = new QWidget;
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(courseLabel);
    row->addWidget(courseName_, 1);
    row->addSpacing(12);
    row->addWidget(thresholdLabel);
    row->addWidget(threshold_);
    row->addWidget(onlyBelow_);
    row->addSpacing(12);
    row->addWidget(searchLabel);
    row->addWidget(search_, 1);
    row->addWidget(shownCount_);
    return controls;
}

void ParticipantsTab::showSnapshot(
    const std::shared_ptr<const CourseSnapshot>& snapshot, bool newFolder)
{
    snapshot_ = snapshot;
    const bool withCourse = !snapshot->course.courseNames.empty();
    filter_->setNameColumn(int(course::ResultsTable::kName) + (withCourse ? 1 : 0));
    showCells({snapshot, &snapshot->participants}, snapshot->threshold);
    header_.contentsShown(newFolder);
    showUnreadable(snapshot->course);
    remark();
}

void ParticipantsTab::showCells(std::shared_ptr<const TableCells> cells, double threshold)
{
    selection_.remember();
    model_->setCells(std::move(cells));
    selection_.restore();
    shownThreshold_ = threshold;
}

double ParticipantsTab::threshold() const
{
    return threshold_->value();
}

void ParticipantsTab::setThreshold(double threshold)
{
    threshold_->setValue(threshold);
}

void ParticipantsTab::remark()
{
    if (!snapshot_ || marking_.isRunning() || shownThreshold_ == threshold())
        return;
    remarking_ = true;
    marking_.setFuture(QtConcurrent::run(&threads_,
        [snapshot = snapshot_, threshold = threshold()]() -> std::shared_ptr<const Marked> {
            return std::make_shared<const Marked>(Marked{snapshot, threshold,
                std::make_shared<const TableCells>(participantCells(snapshot->course, threshold))});
        }));
}

// Taken when it still fits what is shown; a threshold set or a snapshot shown meanwhile
// asks for another marking.
void ParticipantsTab::remarked()
{
    remarking_ = false;
    if (marking_.future().resultCount() > 0) {
        const std::shared_ptr<const Marked> marked = marking_.result();
        if (marked->snapshot == snapshot_ && marked->threshold == threshold())
            showCells(marked->cells, marked->threshold);
    }
    remark();
}

QString ParticipantsTab::courseName() const
{
    return courseName_->text().trimmed();
}

void ParticipantsTab::setCourseName(const QString& name)
{
    courseName_->setText(name);
}

std::vector<std::size_t> ParticipantsTab::sortedRows() const
{
    const TableCells* cells = model_->cells();
    if (!cells)
        return {};
    std::vector<std::size_t> rows(cells->rows);
    std::iota(rows.begin(), rows.end(), std::size_t(0));
    const int column = filter_->sortColumn();
    if (column < 0 || std::size_t(column) >= cells->columns())
        return rows;
    const auto c = std::size_t(column);
    // As the proxy sorts: stably, by the sort role's value, descending by "greater".
    if (filter_->sortOrder() == Qt::AscendingOrder)
        std::stable_sort(rows.begin(), rows.end(),
            [&](std::size_t a, std::size_t b) { return cells->value(a, c) < cells->value(b, c); });
    else
        std::stable_sort(rows.begin(), rows.end(),
            [&](std::size_t a, std::size_t b) { return cells->value(b, c) < cells->value(a, c); });
    return rows;
}

std::vector<std::size_t> ParticipantsTab::selectedRows() const
{
    QModelIndexList selected = view_->selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::size_t> rows;
    rows.reserve(std::size_t(selected.size()));
    for (const QModelIndex& index : std::as_const(selected))
        rows.push_back(std::size_t(filter_->mapToSource(index).row()));
    return rows;
}

QPoint ParticipantsTab::placeOf(int row) const
{
    const QModelIndex at = filter_->mapFromSource(model_->index(row, 0));
    QRect cell = view_->visualRect(at);
    if (!cell.intersects(view_->viewport()->rect()))
        cell = QRect(view_->viewport()->rect().center(), QSize(1, 1));
    return view_->viewport()->mapToGlobal(cell.bottomLeft());
}

// "5 von 30": how many the filter leaves, while it leaves some out.
void ParticipantsTab::updateShownCount()
{
    if (!filter_->filtering()) {
        shownCount_->clear();
        return;
    }
    shownCount_->setText(
        QStringLiteral("%1 von %2").arg(filter_->rowCount()).arg(model_->rowCount()));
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
