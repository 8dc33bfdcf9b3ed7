#include "BlocksTab.h"

#include "CourseCharts.h"
#include "CourseTableModel.h"
#include "TableViews.h"

#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace quendral::kurs {

BlocksTab::BlocksTab(QWidget* parent)
    : QWidget(parent),
      model_(new CourseTableModel(this)),
      view_(makeTable(QStringLiteral("blocks"), model_)),
      boxPlot_(new QChartView),
      histogram_(new QChartView)
{
    setObjectName(QStringLiteral("blocksPage"));
    view_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    boxPlot_->setObjectName(QStringLiteral("boxPlot"));
    boxPlot_->setAccessibleName(QStringLiteral("Verteilung der Blockprozente"));
    histogram_->setObjectName(QStringLiteral("histogram"));
    histogram_->setAccessibleName(QStringLiteral("Verteilung von Gesamt %"));
    for (QChartView* chart : {boxPlot_, histogram_})
        chart->setRenderHint(QPainter::Antialiasing);
    view_->setAccessibleName(QStringLiteral("Blocktabelle"));
    auto* charts = new QHBoxLayout;
    charts->addWidget(boxPlot_, 3);
    charts->addWidget(histogram_, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addLayout(charts, 1);
}

void BlocksTab::showSnapshot(
    const std::shared_ptr<const CourseSnapshot>& snapshot, double threshold)
{
    snapshot_ = snapshot;
    threshold_ = threshold;
    model_->setCells({snapshot, &snapshot->blocks});
    chartStale_ = true;
    if (isVisible())
        drawCharts();
}

void BlocksTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (chartStale_)
        drawCharts();
}

void BlocksTab::drawCharts()
{
    const CourseStatistics& statistics = snapshot_->course.statistics;
    for (auto [view, chart] : {std::pair{boxPlot_, report::makeBoxPlotChart(statistics)},
             std::pair{histogram_, report::makeOverallHistogramChart(statistics, threshold_)}}) {
        QChart* previous = view->chart();
        view->setChart(chart);
        // The view releases its former chart without deleting it.
        delete previous;
    }
    histogram_->setToolTip(report::histogramExplanation(threshold_));
    chartStale_ = false;
}

}  // namespace quendral::kurs
