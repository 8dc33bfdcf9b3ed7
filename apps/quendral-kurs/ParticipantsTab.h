#pragma once

// "Teilnehmer": the results table, sortable by every column, and under it the files that do
// not load, with the reason. Enter or a double click on a row asks for the participant's
// review windows.

#include "CourseSnapshot.h"
#include "HeaderKeeper.h"
#include "SelectionKeeper.h"

#include <QWidget>

#include <memory>

class QLabel;
class QListWidget;
class QSortFilterProxyModel;
class QTableView;

namespace quendral::kurs {

class CourseTableModel;

class ParticipantsTab : public QWidget {
    Q_OBJECT
public:
    explicit ParticipantsTab(QWidget* parent = nullptr);

    void showSnapshot(const std::shared_ptr<const CourseSnapshot>& snapshot, bool newFolder);
    QTableView* view() const { return view_; }
    HeaderKeeper* header() { return &header_; }
    // Where the participant of course row `row` is shown, in global coordinates: its row's
    // first cell, or the table's middle when it is scrolled away.
    QPoint placeOf(int row) const;

signals:
    // A participant's review windows are asked for; `row` is the course's own row.
    void reviewRequested(int row);

private:
    void showUnreadable(const course::Course& course);

    CourseTableModel* model_;
    QSortFilterProxyModel* sorted_;
    QTableView* view_;
    QLabel* unreadableLabel_;
    QListWidget* unreadableList_;
    SelectionKeeper selection_;
    HeaderKeeper header_;
};

}  // namespace quendral::kurs
