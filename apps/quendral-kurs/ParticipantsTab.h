#pragma once

// "Teilnehmer": the results table, sortable by every column, and under it the files that do
// not load, with the reason. Enter or a double click on a row asks for the participant's
// review windows. Above the table: the course's name as the report and the sheets show it,
// the threshold ("Schwelle") whose rows are marked by colour and by the column "Unter
// Schwelle", the filter "nur unter Schwelle" and a search by name that filters as the user
// types. A new threshold marks the rows anew off the window's thread, from the course that
// is shown, without reading the folder again.

#include "CourseSnapshot.h"
#include "HeaderKeeper.h"
#include "SelectionKeeper.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableView;

namespace quendral::kurs {

class CourseTableModel;
class ParticipantFilter;

class ParticipantsTab : public QWidget {
    Q_OBJECT
public:
    explicit ParticipantsTab(QWidget* parent = nullptr);
    ~ParticipantsTab() override;

    void showSnapshot(const std::shared_ptr<const CourseSnapshot>& snapshot, bool newFolder);
    QTableView* view() const { return view_; }
    HeaderKeeper* header() { return &header_; }
    // Where the participant of course row `row` is shown, in global coordinates: its row's
    // first cell, or the table's middle when it is scrolled away.
    QPoint placeOf(int row) const;

    // "Schwelle", in per cent: the one threshold of the window, its marks and its report.
    double threshold() const;
    void setThreshold(double threshold);
    // The rows are being marked anew for the threshold.
    bool remarking() const { return remarking_; }

    // The course's name as the user set it, without spaces around it.
    QString courseName() const;
    void setCourseName(const QString& name);

    // Every row of the course, in the order the table is sorted by (equal values in the
    // course's order), whatever the filter leaves out.
    std::vector<std::size_t> sortedRows() const;
    // The course's rows of the selected participants, in the order the table shows them.
    std::vector<std::size_t> selectedRows() const;

signals:
    // A participant's review windows are asked for; `row` is the course's own row.
    void reviewRequested(int row);
    void thresholdChanged(double threshold);
    // Participants were selected or deselected.
    void selectionChanged();

private:
    struct Marked;

    QWidget* makeControls();
    void showUnreadable(const course::Course& course);
    void showCells(std::shared_ptr<const TableCells> cells, double threshold);
    // Starts marking the rows for the threshold set, unless they are or a marking runs.
    void remark();
    void remarked();
    void updateShownCount();

    std::shared_ptr<const CourseSnapshot> snapshot_;
    double shownThreshold_ = course::kDefaultThreshold;  // of the cells shown
    CourseTableModel* model_;
    ParticipantFilter* filter_;
    QTableView* view_;
    QLineEdit* courseName_;
    QDoubleSpinBox* threshold_;
    QCheckBox* onlyBelow_;
    QLineEdit* search_;
    QLabel* shownCount_;
    QLabel* unreadableLabel_;
    QListWidget* unreadableList_;
    SelectionKeeper selection_;
    HeaderKeeper header_;
    QThreadPool threads_;  // the marking's own: Qt's drawing shares the global pool
    QFutureWatcher<std::shared_ptr<const Marked>> marking_;
    bool remarking_ = false;
};

}  // namespace quendral::kurs
