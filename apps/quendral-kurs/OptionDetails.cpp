#include "OptionDetails.h"

#include "ArchiveSession.h"
#include "CourseCharts.h"
#include "GermanNumbers.h"
#include "ItemAnalysis.h"

#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QValueAxis>
#include <QStringList>

#include <vector>

namespace quendral::kurs {

using ItemColumn = course::ItemAnalysis::ColumnIndex;

namespace {

QChartView* makeChartView(const QString& name, const QString& accessibleName)
{
    auto* view = new QChartView;
    view->setObjectName(name);
    view->setAccessibleName(accessibleName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 220);
    view->hide();
    return view;
}

// The view releases its former chart without deleting it. A chart made for a page shown
// small: narrow margins, and its per cent axis labelled every 20 %, so that the labels fit.
void replaceChart(QChartView* view, QChart* chart)
{
    chart->setMargins(QMargins(4, 4, 4, 4));
    for (QAbstractAxis* axis : chart->axes(Qt::Vertical)) {
        if (auto* percent = qobject_cast<QValueAxis*>(axis); percent && percent->tickCount() > 6)
            percent->setTickCount(6);
    }
    QChart* previous = view->chart();
    view->setChart(chart);
    delete previous;
}

QString hint(bool archive)
{
    return archive
        ? QStringLiteral(
            "Eine Zeile wählen: hier erscheinen der Verlauf der Antworten auf ihre Frage "
            "über das untere, mittlere und obere Drittel, die Gründe ihrer Hinweise und "
            "ihre Zahlen in den Kursen des Archivs.")
        : QStringLiteral("Eine Zeile wählen: hier erscheinen der Verlauf der Antworten auf ihre "
                         "Frage über das untere, mittlere und obere Drittel und die Gründe ihrer "
                         "Hinweise.");
}

QString percentText(const std::optional<double>& value)
{
    return value ? QString::fromStdString(germanPercent(value)) + QStringLiteral(" %")
                 : QStringLiteral("keine Angabe");
}

QString coefficientText(const std::optional<double>& value)
{
    return value ? QString::fromStdString(germanCoefficient(value))
                 : QStringLiteral("keine Angabe");
}

// The first option of the question that the option at `offset` belongs to.
std::size_t questionStart(std::size_t offset)
{
    const OptionPlace place = optionPlace(offset);
    return blockInfo(place.block).firstByte + 4 * std::size_t(place.question - 1);
}

}  // namespace

OptionDetails::OptionDetails(QWidget* parent)
    : QWidget(parent),
      trace_(makeChartView(
          QStringLiteral("trace"), QStringLiteral("Verlauf der Optionen der gewählten Frage"))),
      history_(makeChartView(QStringLiteral("optionHistory"),
          QStringLiteral("Die gewählte Option in den Kursen des Archivs"))),
      text_(new QLabel(hint(false)))
{
    setObjectName(QStringLiteral("optionDetails"));
    text_->setObjectName(QStringLiteral("optionText"));
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* scroll = new QScrollArea;
    scroll->setWidget(text_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(trace_, 3);
    layout->addWidget(history_, 3);
    layout->addWidget(scroll, 2);

    pending_.setSingleShot(true);
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, &OptionDetails::draw);
}

void OptionDetails::showSnapshot(std::shared_ptr<const CourseSnapshot> snapshot)
{
    snapshot_ = std::move(snapshot);
    ++changes_;
    askToDraw();
}

void OptionDetails::setArchive(
    std::shared_ptr<const ArchiveContext> context, std::string folderCourse)
{
    archive_ = std::move(context);
    folderCourse_ = std::move(folderCourse);
    ++changes_;
    askToDraw();
}

void OptionDetails::showOption(std::optional<std::size_t> offset)
{
    offset_ = offset;
    askToDraw();
}

void OptionDetails::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    askToDraw();
}

// Drawn once the changes of this turn of the event loop are all in (a table's reset clears
// its selection and then restores it), and only while shown.
void OptionDetails::askToDraw()
{
    if (isVisible())
        pending_.start();
}

void OptionDetails::draw()
{
    if (!isVisible())
        return;
    const std::optional<std::size_t> offset
        = snapshot_ && offset_ && optionPlace(*offset_).block != 0 ? offset_ : std::nullopt;
    const bool archive = archive_ && archive_->history;
    // The hint depends on nothing but whether there is an archive.
    const Drawn now{offset ? changes_ : unsigned(archive), offset};
    if (drawn_ == now)
        return;
    drawn_ = now;
    ++drawings_;
    trace_->setVisible(offset.has_value());
    history_->setVisible(offset && archive);
    if (!offset) {
        text_->setText(hint(archive));
        return;
    }
    drawTrace(*offset);
    if (archive)
        drawHistory(*offset);
    text_->setText(describe(*offset));
}

void OptionDetails::drawTrace(std::size_t offset)
{
    const CourseStatistics& statistics = snapshot_->course.statistics;
    const OptionPlace place = optionPlace(offset);
    replaceChart(trace_,
        report::makeTraceChart(statistics, place.block, place.question, 1u << place.option));
    // What the chart shows, for a screen reader.
    QStringList options;
    const std::size_t first = questionStart(offset);
    for (std::size_t option = first; option < first + 4; ++option) {
        const std::size_t row = option - kFirstOptionByte;
        QString text = QStringLiteral("%1 (%2)").arg(
            QChar(u'a' + char16_t(option - first)), snapshot_->items.text(row, ItemColumn::kKey));
        if (const auto& trace = statistics.option(option).tickedByGroup) {
            QStringList groups;
            for (const ScoreGroup group : {kGroupLower, kGroupMiddle, kGroupUpper})
                groups << QStringLiteral("%1 %2").arg(
                    QString::fromUtf8(kScoreGroupNames[group]), percentText((*trace)[group]));
            text += QStringLiteral(": ") + groups.join(QStringLiteral(", "));
        } else {
            text += QStringLiteral(": keine Gruppen (weniger als 3 Teilnehmer)");
        }
        options << text;
    }
    trace_->setAccessibleDescription(
        QStringLiteral("Angekreuzt nach Punkten im Block: ") + options.join(QStringLiteral("; ")));
}

void OptionDetails::drawHistory(std::size_t offset)
{
    const archive::OptionSeries series = archive_->history->series(offset);
    // Archived participants shown pooled are no course of their own; a folder's course is
    // marked among the archived ones, or added after them when it is not archived.
    const bool folderShown = snapshot_->course.courseNames.empty();
    std::vector<report::CoursePoint> points;
    points.reserve(series.courses.size() + 1);
    bool archived = false;
    for (const archive::OptionPoint& course : series.courses) {
        const bool current = folderShown && course.course == folderCourse_;
        archived = archived || current;
        points.push_back({QString::fromStdString(course.course), course.date.toLocalTime().date(),
            course.facility, course.discrimination, current});
    }
    if (folderShown && !archived) {
        const OptionStatistics& option = snapshot_->course.statistics.option(offset);
        points.push_back(
            {QStringLiteral("dieser Kurs"), QDate(), option.facility, option.discrimination, true});
    }
    replaceChart(history_,
        report::makeOptionHistoryChart(
            offset, points, series.pooledFacility, series.pooledDiscrimination));
    QStringList courses;
    for (const report::CoursePoint& point : points)
        courses << QStringLiteral("%1: Übereinstimmung %2, Trennschärfe %3")
                       .arg(point.course, percentText(point.facility),
                           coefficientText(point.discrimination));
    courses << QStringLiteral("alle Kurse zusammen: Übereinstimmung %1, Trennschärfe %2")
                   .arg(percentText(series.pooledFacility),
                       coefficientText(series.pooledDiscrimination));
    history_->setAccessibleDescription(courses.join(QStringLiteral("; ")));
}

QString OptionDetails::describe(std::size_t offset) const
{
    const TableCells& items = snapshot_->items;
    const std::size_t row = offset - kFirstOptionByte;
    QString html = QStringLiteral("<p><b>%1</b> %2<br>Option: %3<br>Schlüssel: %4</p>")
                       .arg(QString::fromStdString(optionLabel(offset)),
                           items.text(row, ItemColumn::kQuestionText).toHtmlEscaped(),
                           items.text(row, ItemColumn::kOptionText).toHtmlEscaped(),
                           items.text(row, ItemColumn::kKey));
    if (row < items.noteReasons.size() && !items.noteReasons[row].isEmpty())
        html += QStringLiteral("<p><b>Hinweis:</b><br>%1</p>")
                    .arg(items.noteReasons[row].toHtmlEscaped().replace(
                        QLatin1Char('\n'), QStringLiteral("<br>")));
    html
        += QStringLiteral("<p>%1</p>").arg(report::traceExplanation(report::TraceEmphasis::Chosen));
    if (history_->isVisibleTo(this))
        html += QStringLiteral("<p>%1</p>").arg(report::optionHistoryExplanation());
    return html;
}

}  // namespace quendral::kurs
