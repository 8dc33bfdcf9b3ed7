// The course charts drawn as the course window and the report draw them, on the offscreen
// platform: in the box plot a block nobody worked is an empty place with "keine Teilnehmer"
// under its name, never a box at 0 %; an option's chart across courses puts every course's
// figures in their place, leaves a gap where a course has none, and names the newest course
// and the course shown however many there are.

#include "AnswerRecords.h"

#include "ApplicationSetup.h"
#include "Blocks.h"
#include "CourseCharts.h"
#include "CourseStatistics.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBoxPlotSeries>
#include <QCategoryAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <vector>

using namespace quendral;
using namespace quendral::report;

namespace {

// Twelve participants with random answers who worked the blocks `worked`.
CourseStatistics courseWhoWorked(const QList<int>& worked)
{
    std::vector<AnswerRecord> records;
    std::mt19937 rng(3);
    for (int i = 0; i < 12; ++i) {
        AnswerRecord record = test::randomRecord(rng);
        for (const BlockInfo& info : kBlocks)
            record.bytes[kDoneFlagBase + std::size_t(info.number)] = worked.contains(info.number);
        records.push_back(record);
    }
    return computeCourseStatistics(records);
}

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

std::optional<double> figure(double value)
{
    return std::isnan(value) ? std::nullopt : std::optional<double>(value);
}

// The chart in a scene of its own, at a window's size, laid out as it is shown.
void layOut(QGraphicsScene& scene, QChart* chart)
{
    scene.addItem(chart);
    chart->resize(QSizeF(640, 320));
    QImage image(640, 320, QImage::Format_ARGB32);
    QPainter painter(&image);
    scene.render(&painter);
}

// The points of one figure's course lines, and whether a line runs across a course without
// the figure (its points are not neighbours).
struct CourseLine {
    QList<QPointF> points;
    bool bridgesAGap = false;
};

CourseLine courseLine(const QChart& chart, const QString& name)
{
    CourseLine line;
    for (QAbstractSeries* series : chart.series()) {
        auto* run = qobject_cast<QLineSeries*>(series);
        if (!run || run->name() != name)
            continue;
        const QList<QPointF> points = run->points();
        for (int i = 1; i < points.size(); ++i)
            line.bridgesAGap = line.bridgesAGap || points[i].x() - points[i - 1].x() != 1;
        line.points += points;
    }
    std::sort(
        line.points.begin(), line.points.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    return line;
}

QStringList legendNames(QChart& chart)
{
    QStringList names;
    for (QLegendMarker* marker : chart.legend()->markers()) {
        if (marker->isVisible())
            names << marker->label();
    }
    return names;
}

// The box plot's navy: boxes, whiskers, medians and outliers.
bool isBoxInk(QRgb pixel)
{
    return qBlue(pixel) > 90 && qRed(pixel) < 90 && qGreen(pixel) < 90;
}

}  // namespace

class CourseChartsTest : public QObject {
    Q_OBJECT

private slots:
    void emptyBlockDrawsNothingAndSaysSo_data();
    void emptyBlockDrawsNothingAndSaysSo();
    void historyShowsEveryCourseInItsPlace_data();
    void historyShowsEveryCourseInItsPlace();
};

void CourseChartsTest::emptyBlockDrawsNothingAndSaysSo_data()
{
    QTest::addColumn<QList<int>>("worked");
    QTest::newRow("blocks-1-2-4") << QList<int>{1, 2, 4};
    QTest::newRow("block-6-only") << QList<int>{6};
    QTest::newRow("every-block") << QList<int>{1, 2, 3, 4, 5, 6};
    QTest::newRow("no-block") << QList<int>{};
}

// Drawn as the report draws it: the chart in a scene of its own, at the report's size.
void CourseChartsTest::emptyBlockDrawsNothingAndSaysSo()
{
    QFETCH(QList<int>, worked);
    const CourseStatistics statistics = courseWhoWorked(worked);
    const QSize size(1000, 480);
    QGraphicsScene scene;
    QChart* chart = makeBoxPlotChart(statistics);
    scene.addItem(chart);
    chart->resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        scene.render(&painter, QRectF(QPointF(), size), QRectF(QPointF(), size));
    }
    auto* boxes = qobject_cast<QBoxPlotSeries*>(chart->series().value(0));
    QVERIFY(boxes);
    // Texts drawn below the plot, as the user reads them.
    QStringList labelsBelow;
    for (QGraphicsItem* item : scene.items()) {
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible()
            && text->sceneBoundingRect().top() >= chart->plotArea().bottom())
            labelsBelow << text->toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
    }

    for (const BlockInfo& info : kBlocks) {
        const QString name = QString::fromUtf8(info.chartLabel);
        const bool isWorked = worked.contains(info.number);
        // The block's column of the plot, from its top to just below the 0 % line.
        const QPointF zero = chart->mapToPosition(QPointF(info.number - 1, 0), boxes);
        const double half = chart->plotArea().width() / kBlockCount * 0.4;
        int ink = 0;
        for (int x = int(zero.x() - half); x <= int(zero.x() + half); ++x) {
            for (int y = int(chart->plotArea().top()); y <= int(zero.y()) + 2; ++y)
                ink += isBoxInk(image.pixel(x, y)) ? 1 : 0;
        }
        if (isWorked) {
            QVERIFY2(ink > 0, qPrintable(name + QStringLiteral(": no box")));
            QVERIFY2(labelsBelow.contains(name), qPrintable(labelsBelow.join(QLatin1Char('|'))));
        } else {
            QVERIFY2(ink == 0,
                qPrintable(
                    QStringLiteral("%1: %2 pixels of a box nobody worked").arg(name).arg(ink)));
            QVERIFY2(labelsBelow.contains(name + QStringLiteral("\nkeine Teilnehmer")),
                qPrintable(labelsBelow.join(QLatin1Char('|'))));
        }
    }
}

void CourseChartsTest::historyShowsEveryCourseInItsPlace_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<double>>("facility");
    QTest::addColumn<QList<double>>("discrimination");
    QTest::addColumn<int>("current");  // -1: none
    QTest::addColumn<bool>("dated");
    QTest::addColumn<QStringList>("legend");

    const QStringList pooled{"Übereinstimmung", "Trennschärfe", "alle: 55,0 %", "alle: -0,13"};
    QTest::newRow("three-courses")
        << QStringList{"Jan", "Feb", "dieser Kurs"} << QList<double>{40, 50, 60}
        << QList<double>{0.1, -0.2, -0.3} << 2 << true << pooled;
    QTest::newRow("gaps") << QStringList{"A", "B", "C", "D", "E"}
                          << QList<double>{40, kNone, 60, 70, kNone}
                          << QList<double>{kNone, kNone, kNone, kNone, kNone} << -1 << true
                          << pooled;
    QTest::newRow("one-course") << QStringList{"Mai"} << QList<double>{12.5} << QList<double>{0.25}
                                << 0 << true << pooled;
    // Two labels alike: the axis keeps only one of equal labels.
    QTest::newRow("same-names-no-dates")
        << QStringList{"dieser Kurs", "dieser Kurs"} << QList<double>{20, 30}
        << QList<double>{0.5, 0.4} << -1 << false << pooled;
    QStringList many;
    QList<double> facility;
    QList<double> discrimination;
    for (int i = 0; i < 40; ++i) {
        many << QStringLiteral("Kurs %1").arg(i + 1);
        facility << 30 + i;
        discrimination << (i % 3 == 0 ? kNone : -0.5 + i / 40.0);
    }
    QTest::newRow("forty-courses") << many << facility << discrimination << 17 << true << pooled;
}

// The chart of an option across courses, as the window and a page show it.
void CourseChartsTest::historyShowsEveryCourseInItsPlace()
{
    QFETCH(QStringList, names);
    QFETCH(QList<double>, facility);
    QFETCH(QList<double>, discrimination);
    QFETCH(int, current);
    QFETCH(bool, dated);
    QFETCH(QStringList, legend);
    std::vector<CoursePoint> courses;
    for (int i = 0; i < names.size(); ++i)
        courses.push_back({names[i], dated ? QDate(2024, 1 + i % 12, 1) : QDate(),
            figure(facility[i]), figure(discrimination[i]), i == current});
    const std::size_t offset = 81 + 4 * 13 + 2;
    QGraphicsScene scene;
    QChart* chart = makeOptionHistoryChart(offset, courses, 55.0, -0.125);
    layOut(scene, chart);
    QCOMPARE(chart->title(), QStringLiteral("Option 2.14c in den Kursen des Archivs"));
    QCOMPARE(legendNames(*chart), legend);

    // Each course at its place along the axis, each figure on its own axis.
    for (const auto& [name, values] : {std::pair{QStringLiteral("Übereinstimmung"), facility},
             std::pair{QStringLiteral("Trennschärfe"), discrimination}}) {
        const CourseLine line = courseLine(*chart, name);
        QList<QPointF> expected;
        for (int i = 0; i < values.size(); ++i) {
            if (!std::isnan(values[i]))
                expected << QPointF(i, values[i]);
        }
        QCOMPARE(line.points, expected);
        QVERIFY2(!line.bridgesAGap, qPrintable(name + QStringLiteral(" runs across a gap")));
    }

    // Some courses named, each under its own place: the newest and the one shown always.
    auto* axis = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    QVERIFY(axis);
    QCOMPARE(axis->min(), -0.5);
    QCOMPARE(axis->max(), names.size() - 0.5);
    const QStringList labels = axis->categoriesLabels();
    QVERIFY2(labels.size() <= 9, qPrintable(labels.join(QLatin1Char('|'))));
    QList<int> named;
    for (const QString& label : labels) {
        const int at = int(axis->endValue(label));
        named << at;
        QVERIFY2(label.contains(names[at].toHtmlEscaped()), qPrintable(label));
        QCOMPARE(label.contains(QStringLiteral("<b>")), at == current);
    }
    QVERIFY(named.contains(int(names.size()) - 1));
    if (current >= 0)
        QVERIFY(named.contains(current));
    if (names.size() <= 8)
        QCOMPARE(named.size(), names.size());
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    prepareApplication(application);
    CourseChartsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_coursecharts.moc"
