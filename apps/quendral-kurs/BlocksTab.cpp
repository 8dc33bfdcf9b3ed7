#include "BlocksTab.h"

#include "CourseCharts.h"
#include "CourseTableModel.h"
#include "TableViews.h"

#include <QChartView>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace quendral::kurs {

BlocksTab::BlocksTab(QWidget* parent)
    : QWidget(parent),
      model_(new CourseTableModel(this)),
      view_(makeTable(QStringLiteral("blocks"), model_)),
      boxPlot_(new QChartView)
{
    setObjectName(QStringLiteral("blocksPage"));
    view_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view_->setAccessibleName(QStringLiteral("Blocktabelle"));
    boxPlot_->setObjectName(QStringLiteral("boxPlot"));
    boxPlot_->setAccessibleName(QStringLiteral("Boxplots der Blockprozente"));
    boxPlot_->setRenderHint(QPainter::Antialiasing);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addWidget(boxPlot_, 1);
}

void BlocksTab::showSnapshot(const std::shared_ptr<const CourseSnapshot>& snapshot)
{
    snapshot_ = snapshot;
    model_->setCells({snapshot, &snapshot->blocks});
    chartStale_ = true;
    if (isVisible())
        drawChart();
}

void BlocksTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (chartStale_)
        drawChart();
}

void BlocksTab::drawChart()
{
    QChart* previous = boxPlot_->chart();
    boxPlot_->setChart(report::makeBoxPlotChart(snapshot_->course.statistics));
    // The view releases its former chart without deleting it.
    delete previous;
    chartStale_ = false;
}

}  // namespace quendral::kurs
