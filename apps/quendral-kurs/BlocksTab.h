#pragma once

// "Blöcke": the block table and under it the box plots of the block percentages, as in the
// course report. The chart is drawn when the tab is shown, so that a change of the folder
// costs no chart nobody looks at.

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

    void showSnapshot(const std::shared_ptr<const CourseSnapshot>& snapshot);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void drawChart();

    std::shared_ptr<const CourseSnapshot> snapshot_;
    CourseTableModel* model_;
    QTableView* view_;
    QChartView* boxPlot_;
    bool chartStale_ = false;
};

}  // namespace quendral::kurs
