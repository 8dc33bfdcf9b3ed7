#include "CoursePdf.h"

#include "BlockTable.h"
#include "CourseCharts.h"
#include "ItemAnalysis.h"
#include "Look.h"
#include "PdfPages.h"
#include "PdfTable.h"
#include "ResultsTable.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace quendral::report {

using namespace quendral::course;

namespace {

// A chart across the page (or the share `across` of its width), drawn as vector graphics.
void drawChart(Pages& pages, const ChartPicture& chart, double across = 1)
{
    const double width = pages.width() * across;
    const double height = width * chart.size.height() / chart.size.width();
    pages.need(height);
    drawChartPicture(pages.painter, chart, QRectF(0, pages.y, width, height));
    pages.y += height + pages.mm(2);
}

QString evaluatedSources(const std::vector<std::string>& sources)
{
    constexpr std::size_t kNamed = 10;
    QStringList names;
    for (std::size_t i = 0; i < sources.size() && i < kNamed; ++i)
        names << fromUtf8(sources[i]);
    QString line = names.join(QStringLiteral(", "));
    if (sources.size() > kNamed)
        line += QStringLiteral(" und %1 weitere").arg(sources.size() - kNamed);
    return line;
}

// When the answer files were written: "vom 02.05.2024 bis 14.05.2024", or the one day.
QString answerFileDays(const Course& course)
{
    const std::optional<FileTimeSpan> span = answerFileTimes(course);
    if (!span)
        return {};
    const QDate oldest = dayOf(span->oldest);
    const QDate newest = dayOf(span->newest);
    if (oldest == newest)
        return QStringLiteral("Antwortdateien vom %1").arg(germanDate(oldest));
    return QStringLiteral("Antwortdateien vom %1 bis %2")
        .arg(germanDate(oldest), germanDate(newest));
}

void drawTitle(
    Pages& pages, const Course& course, const QString& date, const ReportSettings& settings)
{
    pages.paragraph(
        QStringLiteral("Quendral-Kursbericht"), reportFont(20, true), colours::clNavy, pages.mm(1));
    pages.paragraph(QStringLiteral("Auswertung des Projektmanagement-Fragebogens für einen Kurs"),
        reportFont(10), Qt::black, pages.mm(5));
    const QFont font = reportFont(10);
    if (!settings.courseName.isEmpty())
        pages.paragraph(QStringLiteral("Kurs: ") + settings.courseName, reportFont(10, true));
    pages.paragraph(QStringLiteral("Ausgewertet: ") + evaluatedSources(course.sources), font);
    pages.paragraph(QStringLiteral("Datum: ") + date, font);
    pages.paragraph(
        QStringLiteral("Ausgewertete Antwortdateien: %1").arg(course.records.size()), font);
    if (const QString days = answerFileDays(course); !days.isEmpty())
        pages.paragraph(days, font);
    const std::size_t failed = course.unreadable.size() + course.folderProblems.size();
    pages.paragraph(
        QStringLiteral("Nicht lesbar: %1").arg(failed), font, Qt::black, pages.mm(failed ? 1 : 0));
    const QFont small = reportFont(9);
    for (const std::string& problem : course.folderProblems)
        pages.paragraph(QStringLiteral("  ") + fromUtf8(problem), small);
    for (const UnreadableFile& file : course.unreadable)
        pages.paragraph(
            QStringLiteral("  %1 (%2)").arg(fromUtf8(file.path), fromUtf8(file.reason)), small);
}

QString archiveExplanation()
{
    return QStringLiteral(
        "Archiv Mittelwert %: der Mittelwert des Blocks über alle Teilnehmer der anderen Kurse "
        "im Archiv. Rang im Archiv: der Anteil der anderen Kurse im Archiv, deren Mittelwert "
        "im Block kleiner ist, gleiche Mittelwerte zur Hälfte gezählt (0 bis 100). „Schlüssel "
        "prüfen (auch im Archiv)“: der Hinweis gilt auch für diesen Kurs und die anderen Kurse "
        "zusammen.");
}

void drawBlocks(
    Pages& pages, const Course& course, const ReportCharts& charts, const ReportSettings& settings)
{
    pages.heading(QStringLiteral("Blöcke"));
    const BlockTable blocks(course.statistics, course.comparison ? &*course.comparison : nullptr);
    TableDrawer(pages, blocks, TableDrawer::LongText::Wrap, 8).draw();
    pages.paragraph(QStringLiteral("„Gesamt“: alle 348 Optionen, über die %1 Teilnehmer, die "
                                   "alle sechs Blöcke bearbeitet haben.")
                        .arg(course.statistics.overall.participants),
        reportFont(8), Qt::black, pages.mm(1));
    if (course.comparison)
        pages.paragraph(archiveExplanation(), reportFont(8), Qt::black, pages.mm(2));
    drawChart(pages, charts.boxPlot);
    pages.paragraph(
        QStringLiteral("Boxplot der Prozente, die die Teilnehmer im Block erreicht haben: die Box "
                       "reicht vom unteren zum oberen Quartil (berechnet wie QUARTILE.INKL einer "
                       "Tabellenkalkulation, linear zwischen den Werten), der Strich in ihr ist "
                       "der Median. Die Antennen reichen bis zum kleinsten und größten Wert "
                       "innerhalb des 1,5-fachen Quartilsabstands unter und über der Box "
                       "(Tukey); Punkte sind Werte außerhalb."),
        reportFont(8), Qt::black, pages.mm(2));
    drawChart(pages, charts.histogram);
    pages.paragraph(histogramExplanation(settings.threshold), reportFont(8));
}

bool drawResults(Pages& pages, const Course& course, const ReportSettings& settings,
    const ReportProgress& progress)
{
    pages.newPage();
    pages.heading(QStringLiteral("Ergebnisse der Teilnehmer"));
    if (course.records.empty()) {
        pages.paragraph(QStringLiteral("Keine Antwortdatei ließ sich auswerten."), reportFont(10));
        return true;
    }
    const ResultsTable results(course, settings.threshold);
    const ReorderedTable ordered(results, settings.order);
    std::size_t drawn = 0;
    const std::size_t total = results.rowCount();
    // Long paths lose their front, names and what lies below the threshold wrap.
    const std::size_t wrapped[]
        = {results.position(ResultsTable::kName), results.position(ResultsTable::kBelowThreshold)};
    return TableDrawer(pages, ordered, TableDrawer::LongText::ElideFront, 8, wrapped).draw([&] {
        const bool goOn = !progress || progress(drawn, total);
        drawn += 256;
        return goOn;
    });
}

void drawItemMap(Pages& pages, const ReportCharts& charts)
{
    pages.newPage();
    pages.heading(QStringLiteral("Itemkarte"));
    drawChart(pages, charts.itemMap);
    pages.paragraph(itemMapExplanation(charts.unplotted), reportFont(8));
}

// The figures of an option's row, for the list of notes.
QString optionFigures(const std::vector<Cell>& cells)
{
    using C = ItemAnalysis::ColumnIndex;
    auto text = [&](std::size_t column) { return fromUtf8(cells[column].text); };
    return QStringLiteral("Übereinstimmung %1 % · Angekreuzt %2 % · Trennschärfe %3 · "
                          "Trennindex 27 % %4 · Angekreuzt unten/Mitte/oben %5/%6/%7 % · "
                          "Alpha ohne Option %8 · Schlüssel: %9")
        .arg(text(C::kFacility), text(C::kTicked), text(C::kDiscrimination),
            text(C::kUpperLowerIndex), text(C::kTickedLower), text(C::kTickedMiddle),
            text(C::kTickedUpper), text(C::kAlphaWithout), text(C::kKey));
}

// Per question with a note on one of its options: the question, each noted option with
// its figures and the reasons of its notes, and the trace of the question's options.
void drawNotes(Pages& pages, const Course& course, const ReportCharts& charts)
{
    pages.newPage();
    pages.heading(QStringLiteral("Optionen mit Hinweis"));
    const ItemAnalysis items(course.statistics, course.comparison ? &*course.comparison : nullptr);
    std::vector<Cell> cells;
    const QFont bold = reportFont(9, true);
    const QFont plain = reportFont(9);
    const QFont small = reportFont(8);
    constexpr double kTraceWidth = 0.6;  // of the page
    for (const ReportCharts::Trace& trace : charts.traces) {
        const OptionPlace place = optionPlace(trace.question);
        const double traceHeight
            = pages.width() * kTraceWidth * trace.chart.size.height() / trace.chart.size.width();
        pages.need(pages.mm(30) + traceHeight);
        items.cells(trace.question - kFirstOptionByte, cells);
        pages.paragraph(QStringLiteral("Frage %1.%2: ").arg(place.block).arg(place.question)
                + fromUtf8(cells[ItemAnalysis::kQuestionText].text),
            bold, colours::clNavy, pages.mm(1.5));
        for (std::size_t offset = trace.question; offset < trace.question + 4; ++offset) {
            const OptionStatistics& option = course.statistics.option(offset);
            if (option.notes == 0)
                continue;
            items.cells(offset - kFirstOptionByte, cells);
            pages.need(pages.mm(18));
            pages.paragraph(QString::fromStdString(optionLabel(offset)) + QStringLiteral(": ")
                    + fromUtf8(cells[ItemAnalysis::kNotes].text),
                bold, colours::clNavy);
            pages.paragraph(
                QStringLiteral("Option %1: ").arg(fromUtf8(cells[ItemAnalysis::kOption].text))
                    + fromUtf8(cells[ItemAnalysis::kOptionText].text),
                plain);
            pages.paragraph(optionFigures(cells), small);
            for (const QString& reason : fromUtf8(noteReasons(option)).split(QLatin1Char('\n')))
                pages.paragraph(QStringLiteral("– ") + reason, small);
            pages.y += pages.mm(1.5);
        }
        drawChart(pages, trace.chart, kTraceWidth);
        pages.y += pages.mm(3);
    }
    if (charts.traces.empty()) {
        pages.paragraph(QStringLiteral("Keine Option hat einen Hinweis. Hinweise gibt es erst ab "
                                       "10 Teilnehmern eines Blocks."),
            plain);
        return;
    }
    pages.paragraph(traceExplanation(), small);
}

// What each column of the three tables means, as the window's header tool tips say it.
void drawExplanations(Pages& pages, const Course& course, const ReportSettings& settings)
{
    pages.newPage();
    pages.heading(QStringLiteral("Was die Spalten bedeuten"));
    const ResultsTable results(course, settings.threshold);
    const BlockTable blocks(course.statistics);
    const ItemAnalysis items(course.statistics);
    const std::pair<const char*, const Table*> tables[]
        = {{"Ergebnisse der Teilnehmer", &results}, {"Blöcke", &blocks}, {"Fragen", &items}};
    const QFont title = reportFont(10, true);
    const QFont bold = reportFont(8, true);
    const QFont plain = reportFont(8);
    for (const auto& [name, table] : tables) {
        pages.need(pages.mm(20));
        pages.paragraph(QString::fromUtf8(name), title, colours::clNavy, pages.mm(1));
        for (const Column& column : table->columns()) {
            pages.need(pages.mm(8));
            pages.paragraph(QString::fromUtf8(column.title), bold);
            pages.paragraph(QString::fromUtf8(column.description), plain, Qt::black, pages.mm(1));
        }
        pages.y += pages.mm(2);
    }
}

}  // namespace

ReportCharts drawReportCharts(const CourseStatistics& statistics, const ReportSettings& settings)
{
    ReportCharts charts;
    // Both on the first page, under the block table.
    charts.boxPlot = pictureOf(makeBoxPlotChart(statistics), QSizeF(1000, 340));
    charts.histogram
        = pictureOf(makeOverallHistogramChart(statistics, settings.threshold), QSizeF(1000, 300));
    auto* itemMap = new ItemMapChart(statistics);
    charts.unplotted = itemMap->unplotted();
    charts.itemMap = pictureOf(itemMap, QSizeF(800, 860));
    for (std::size_t question = kFirstOptionByte; question < kFirstOptionByte + kOptionCount;
         question += 4) {
        unsigned emphasised = 0;  // the options with a note
        for (std::size_t i = 0; i < 4; ++i) {
            if (statistics.option(question + i).notes != 0)
                emphasised |= 1u << i;
        }
        if (emphasised == 0)
            continue;
        const OptionPlace place = optionPlace(question);
        charts.traces.push_back({question,
            pictureOf(makeTraceChart(statistics, place.block, place.question, emphasised),
                QSizeF(700, 320))});
    }
    return charts;
}

bool drawCourseReport(QPagedPaintDevice& device, const Course& course, const QDate& date,
    const ReportCharts& charts, const ReportSettings& settings, const ReportProgress& progress,
    const std::function<void()>& abandon)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const QString day = germanDate(date);
    QString foot = QStringLiteral("Quendral-Kursbericht · ");
    if (!settings.courseName.isEmpty())
        foot += settings.courseName + QStringLiteral(" · ");
    Pages pages(device, painter, foot + day);
    drawTitle(pages, course, day, settings);
    drawBlocks(pages, course, charts, settings);
    if (!drawResults(pages, course, settings, progress)) {
        if (abandon)
            abandon();
        painter.end();
        return false;
    }
    drawItemMap(pages, charts);
    drawNotes(pages, course, charts);
    drawExplanations(pages, course, settings);
    pages.finish();
    return painter.end();
}

std::string coursePdf(const Course& course, const QDate& date, const ReportCharts& charts,
    const ReportSettings& settings, const ReportProgress& progress)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        setUpReportWriter(writer, QStringLiteral("Quendral-Kursbericht"));
        if (!drawCourseReport(writer, course, date, charts, settings, progress))
            return {};
    }
    return buffer.data().toStdString();
}

std::string coursePdf(const Course& course, const QDate& date, const ReportSettings& settings)
{
    return coursePdf(course, date, drawReportCharts(course.statistics, settings), settings);
}

}  // namespace quendral::report
