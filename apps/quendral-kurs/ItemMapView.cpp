#include "ItemMapView.h"

#include "CourseCharts.h"
#include "ItemAnalysis.h"

#include <QCursor>
#include <QScatterSeries>
#include <QToolTip>

namespace quendral::kurs {

ItemMapView::ItemMapView(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
}

void ItemMapView::setSnapshot(std::shared_ptr<const CourseSnapshot> snapshot)
{
    snapshot_ = std::move(snapshot);
    QChart* previous = chart();
    chart_ = new report::ItemMapChart(snapshot_->course.statistics);
    setChart(chart_);
    // The view releases its former chart without deleting it.
    delete previous;
    for (QScatterSeries* series : chart_->allSeries())
        watchSeries(series);
}

void ItemMapView::watchSeries(QScatterSeries* series)
{
    connect(series, &QScatterSeries::hovered, this, [this, series](QPointF point, bool state) {
        if (!state) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(), describe(optionsAt(series, point)), this);
    });
    connect(series, &QScatterSeries::clicked, this, [this, series](QPointF point) {
        const std::vector<std::size_t> offsets = optionsAt(series, point);
        if (!offsets.empty())
            emit optionClicked(offsets.front());
    });
}

std::vector<std::size_t> ItemMapView::optionsAt(const QScatterSeries* series, QPointF point) const
{
    std::vector<std::size_t> offsets;
    if (!chart_)
        return offsets;
    const QList<QPointF> points = series->points();
    for (int i = 0; i < points.size(); ++i) {
        if (points[i] == point)
            offsets.push_back(chart_->optionAt(series, i));
    }
    return offsets;
}

QString ItemMapView::describe(const std::vector<std::size_t>& offsets) const
{
    using C = course::ItemAnalysis::ColumnIndex;
    QStringList lines;
    for (const std::size_t offset : offsets) {
        const std::size_t row = offset - kFirstOptionByte;
        lines << QStringLiteral("%1: %2 – %3")
                     .arg(QString::fromStdString(optionLabel(offset)),
                         snapshot_->items.text(row, C::kQuestionText),
                         snapshot_->items.text(row, C::kOptionText));
        // Its notes, each with the reason it was given.
        if (row < snapshot_->items.noteReasons.size()
            && !snapshot_->items.noteReasons[row].isEmpty())
            lines << snapshot_->items.noteReasons[row];
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace quendral::kurs
