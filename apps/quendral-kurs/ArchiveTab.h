#pragma once

// "Archiv": the courses of the archive, one row each (name, when stored, participants, the
// block means, Gesamt %). Selecting one or several courses asks for them pooled in the other
// tabs; a course folder opened is shown again with "Zum Ordner".

#include "TableCells.h"

#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace quendral::kurs {

class CourseTableModel;

class ArchiveTab : public QWidget {
    Q_OBJECT
public:
    explicit ArchiveTab(QWidget* parent = nullptr);

    // The courses of the archive named `target` (as people read it).
    void showCourses(const TableCells& courses, const QString& target);
    // Whether the other tabs show archived courses (then "Zum Ordner" is offered).
    void setShowingArchive(bool showing, bool folderOpen);
    QTableView* view() const { return view_; }

signals:
    // The courses selected, by name; empty when none is.
    void coursesChosen(const std::vector<std::string>& names);
    void backToFolder();

private:
    std::vector<std::string> selectedNames() const;

    CourseTableModel* model_;
    QSortFilterProxyModel* sorted_;
    QTableView* view_;
    QLabel* target_;
    QLabel* empty_;
    QPushButton* back_;
    QTimer chosen_;  // a selection settles before it is read
};

}  // namespace quendral::kurs
