#pragma once

// "Fragen": the item analysis, one row per option; "nur Hinweise" shows only the options
// with a note. A note stands as text in its column and colours its row. Under the table,
// the chosen option's details (OptionDetails): its question's trace, its notes' reasons and,
// with an archive, its figures course by course.

#include "CourseSnapshot.h"
#include "HeaderKeeper.h"
#include "SelectionKeeper.h"

#include <QWidget>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QSortFilterProxyModel;
class QTableView;

namespace quendral::kurs {

struct ArchiveContext;
class CourseTableModel;
class FrozenColumnsView;
class OptionDetails;

class ItemsTab : public QWidget {
    Q_OBJECT
public:
    explicit ItemsTab(QWidget* parent = nullptr);

    void showSnapshot(const std::shared_ptr<const CourseSnapshot>& snapshot, bool newFolder);
    // Selects the option at record offset `offset`, also when "nur Hinweise" hides it.
    void showOption(std::size_t offset);
    QTableView* view() const;
    HeaderKeeper* header() { return &header_; }
    OptionDetails* details() const { return details_; }
    // The archive whose other courses the chosen option is followed through; none when it
    // holds no course but the folder's. `folderCourse`: the folder's course's name there.
    void setArchive(std::shared_ptr<const ArchiveContext> context, std::string folderCourse);

private:
    // The record offset of the option chosen in the table: the current row when it is
    // selected, else the first selected row.
    std::optional<std::size_t> chosenOption() const;

    CourseTableModel* model_;
    QSortFilterProxyModel* filtered_;
    FrozenColumnsView* view_;
    QCheckBox* notesOnly_;
    OptionDetails* details_;
    SelectionKeeper selection_;
    HeaderKeeper header_;
    bool notesPlaced_ = false;
};

}  // namespace quendral::kurs
