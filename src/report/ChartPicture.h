#pragma once

// A chart of Qt Charts kept as vector graphics: Qt Charts draws through the widgets'
// graphics scene, which belongs to the application's thread, so a chart is recorded there
// once; the recording is then played back onto pages on any thread.

#include <QPicture>
#include <QSizeF>

#include <functional>

class QChart;
class QPainter;
class QRectF;
class QTransform;

namespace quendral::report {

struct ChartPicture {
    QPicture picture;
    QSizeF size;  // in the chart's own pixels
};

// On the application's thread: `chart` at `size` pixels, recorded. Takes the chart and
// frees it, after `measure` (when given) has looked at it laid out at that size.
ChartPicture pictureOf(
    QChart* chart, QSizeF size, const std::function<void(QChart& chart)>& measure = {});

// Where the chart's pixels land when the chart fills `area` of a page.
QTransform chartToArea(const ChartPicture& chart, const QRectF& area);

// Plays the chart back so that it fills `area`.
void drawChartPicture(QPainter& painter, const ChartPicture& chart, const QRectF& area);

// A copy that shares no data with `chart`: playing a picture back reads through a buffer it
// keeps, so each thread plays its own copy.
ChartPicture ownCopy(const ChartPicture& chart);

}  // namespace quendral::report
