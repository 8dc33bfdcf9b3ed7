// The course charts drawn as the course window and the report draw them, on the offscreen
// platform: in the box plot a block nobody worked is an empty place with "keine Teilnehmer"
// under its name, never a box at 0 %.

#include "AnswerRecords.h"

#include "ApplicationSetup.h"
#include "Blocks.h"
#include "CourseCharts.h"
#include "CourseStatistics.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBoxPlotSeries>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>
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

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    prepareApplication(application);
    CourseChartsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_coursecharts.moc"
