#include "CoursePdf.h"

#include "BlockTable.h"
#include "CourseCharts.h"
#include "ItemAnalysis.h"
#include "Look.h"
#include "PdfPages.h"
#include "PdfTable.h"
#include "ResultsTable.h"

#include <QBuffer>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>

namespace quendral::report {

using namespace quendral::course;

namespace {

// A chart across the page, drawn as vector graphics.
void drawChart(Pages& pages, const ChartPicture& chart)
{
    const double width = pages.width();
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

void drawTitle(Pages& pages, const Course& course, const QString& date)
{
    pages.paragraph(
        QStringLiteral("Quendral-Kursbericht"), reportFont(20, true), colours::clNavy, pages.mm(1));
    pages.paragraph(QStringLiteral("Auswertung des Projektmanagement-Fragebogens für einen Kurs"),
        reportFont(10), Qt::black, pages.mm(5));
    const QFont font = reportFont(10);
    pages.paragraph(QStringLiteral("Ausgewertet: ") + evaluatedSources(course.sources), font);
    pages.paragraph(QStringLiteral("Datum: ") + date, font);
    pages.paragraph(
        QStringLiteral("Ausgewertete Antwortdateien: %1").arg(course.records.size()), font);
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

void drawBlocks(Pages& pages, const Course& course, const ReportCharts& charts)
{
    pages.heading(QStringLiteral("Blöcke"));
    const BlockTable blocks(course.statistics, course.comparison ? &*course.comparison : nullptr);
    TableDrawer(pages, blocks, TableDrawer::LongText::Wrap, 9).draw();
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
        reportFont(8), Qt::black);
}

bool drawResults(Pages& pages, const Course& course, const ReportProgress& progress)
{
    pages.newPage();
    pages.heading(QStringLiteral("Ergebnisse der Teilnehmer"));
    if (course.records.empty()) {
        pages.paragraph(QStringLiteral("Keine Antwortdatei ließ sich auswerten."), reportFont(10));
        return true;
    }
    const ResultsTable results(course);
    std::size_t drawn = 0;
    const std::size_t total = results.rowCount();
    return TableDrawer(pages, results, TableDrawer::LongText::ElideFront, 8).draw([&] {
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

void drawNotes(Pages& pages, const Course& course)
{
    pages.newPage();
    pages.heading(QStringLiteral("Optionen mit Hinweis"));
    const ItemAnalysis items(course.statistics, course.comparison ? &*course.comparison : nullptr);
    std::vector<Cell> cells;
    const QFont bold = reportFont(9, true);
    const QFont plain = reportFont(9);
    int listed = 0;
    for (std::size_t row = 0; row < items.rowCount(); ++row) {
        if (course.statistics.options[row].notes == 0)
            continue;
        items.cells(row, cells);
        using C = ItemAnalysis::ColumnIndex;
        const QString label = QString::fromStdString(optionLabel(kFirstOptionByte + row));
        pages.need(pages.mm(22));
        pages.paragraph(
            label + QStringLiteral(": ") + fromUtf8(cells[C::kNotes].text), bold, colours::clNavy);
        pages.paragraph(
            QStringLiteral("Übereinstimmung %1 % · Angekreuzt %2 % · Trennschärfe %3 · "
                           "Trennindex 27 % %4 · Schlüssel: %5")
                .arg(fromUtf8(cells[C::kFacility].text), fromUtf8(cells[C::kTicked].text),
                    fromUtf8(cells[C::kDiscrimination].text),
                    fromUtf8(cells[C::kUpperLowerIndex].text), fromUtf8(cells[C::kKey].text)),
            plain);
        pages.paragraph(QStringLiteral("Frage: ") + fromUtf8(cells[C::kQuestionText].text), plain);
        pages.paragraph(QStringLiteral("Option %1: ").arg(fromUtf8(cells[C::kOption].text))
                + fromUtf8(cells[C::kOptionText].text),
            plain, Qt::black, pages.mm(3));
        ++listed;
    }
    if (listed == 0)
        pages.paragraph(QStringLiteral("Keine Option hat einen Hinweis. Hinweise gibt es erst ab "
                                       "10 Teilnehmern eines Blocks."),
            plain);
}

}  // namespace

ReportCharts drawReportCharts(const CourseStatistics& statistics)
{
    ReportCharts charts;
    charts.boxPlot = pictureOf(makeBoxPlotChart(statistics), QSizeF(1000, 480));
    auto* itemMap = new ItemMapChart(statistics);
    charts.unplotted = itemMap->unplotted();
    charts.itemMap = pictureOf(itemMap, QSizeF(800, 860));
    return charts;
}

bool drawCourseReport(QPagedPaintDevice& device, const Course& course, const QDate& date,
    const ReportCharts& charts, const ReportProgress& progress,
    const std::function<void()>& abandon)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const QString day
        = QLocale(QLocale::German, QLocale::Germany).toString(date, QStringLiteral("dd.MM.yyyy"));
    Pages pages(device, painter, QStringLiteral("Quendral-Kursbericht · ") + day);
    drawTitle(pages, course, day);
    drawBlocks(pages, course, charts);
    if (!drawResults(pages, course, progress)) {
        if (abandon)
            abandon();
        painter.end();
        return false;
    }
    drawItemMap(pages, charts);
    drawNotes(pages, course);
    pages.finish();
    return painter.end();
}

std::string coursePdf(const Course& course, const QDate& date, const ReportCharts& charts,
    const ReportProgress& progress)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        setUpReportWriter(writer, QStringLiteral("Quendral-Kursbericht"));
        if (!drawCourseReport(writer, course, date, charts, progress))
            return {};
    }
    return buffer.data().toStdString();
}

std::string coursePdf(const Course& course, const QDate& date)
{
    return coursePdf(course, date, drawReportCharts(course.statistics));
}

}  // namespace quendral::report
