#pragma once

// "Blöcke": the block table and under it the box plots of the block percentages and the
// distribution of "Gesamt %" with the threshold drawn in, as in the course report. The charts
// are drawn when the tab is shown, so that a change of the folder costs no chart nobody
// looks at.

#include "CourseSnapshot.h"

#include <QWidget>

#include <memory>

class QChartView;
class QTableView;

namespace quendral::kurs {

class CourseTableModel;

class BlocksTab : public QWidget {
    Q_OBJECT
public:
    explicit BlocksTab(QWidget* parent = nullptr);

    void showSnapshot(const std::shared_ptr<const CourseSnapshot>& snapshot, double threshold);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void drawCharts();

    std::shared_ptr<const CourseSnapshot> snapshot_;
    CourseTableModel* model_;
    QTableView* view_;
    QChartView* boxPlot_;
    QChartView* histogram_;
    double threshold_ = 0;
    bool chartStale_ = false;
};

}  // namespace quendral::kurs
