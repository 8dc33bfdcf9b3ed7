#include "ChartPicture.h"

#include <QChart>
#include <QGraphicsScene>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QTransform>

namespace quendral::report {

ChartPicture pictureOf(
    QChart* chart, QSizeF size, const std::function<void(QChart& chart)>& measure)
{
    QGraphicsScene scene;
    scene.addItem(chart);  // the scene owns the chart from here
    chart->resize(size);
    ChartPicture result;
    result.size = size;
    QPainter painter(&result.picture);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    if (measure)
        measure(*chart);
    return result;
}

QTransform chartToArea(const ChartPicture& chart, const QRectF& area)
{
    QTransform transform;
    transform.translate(area.left(), area.top());
    transform.scale(area.width() / chart.size.width(), area.height() / chart.size.height());
    return transform;
}

void drawChartPicture(QPainter& painter, const ChartPicture& chart, const QRectF& area)
{
    painter.save();
    painter.setTransform(chartToArea(chart, area), true);
    // A picture plays back scaled from its own resolution to the device's; undone here, so
    // that the chart's pixels map onto the area as they would from the scene.
    const double resolution = double(chart.picture.logicalDpiX()) / painter.device()->logicalDpiX();
    painter.scale(resolution, resolution);
    painter.drawPicture(0, 0, chart.picture);
    painter.restore();
}

ChartPicture ownCopy(const ChartPicture& chart)
{
    ChartPicture copy;
    copy.picture.setData(chart.picture.data(), chart.picture.size());
    copy.size = chart.size;
    return copy;
}

}  // namespace quendral::report
