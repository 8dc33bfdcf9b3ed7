#pragma once

// "Fragen": the item analysis, one row per option; "nur Hinweise" shows only the options
// with a note. A note stands as text in its column and colours its row.

#include "CourseSnapshot.h"
#include "HeaderKeeper.h"
#include "SelectionKeeper.h"

#include <QWidget>

#include <cstddef>
#include <memory>

class QCheckBox;
class QSortFilterProxyModel;
class QTableView;

namespace quendral::kurs {

class CourseTableModel;
class FrozenColumnsView;

class ItemsTab : public QWidget {
    Q_OBJECT
public:
    explicit ItemsTab(QWidget* parent = nullptr);

    void showSnapshot(const std::shared_ptr<const CourseSnapshot>& snapshot, bool newFolder);
    // Selects the option at record offset `offset`, also when "nur Hinweise" hides it.
    void showOption(std::size_t offset);
    QTableView* view() const;
    HeaderKeeper* header() { return &header_; }

private:
    CourseTableModel* model_;
    QSortFilterProxyModel* filtered_;
    FrozenColumnsView* view_;
    QCheckBox* notesOnly_;
    SelectionKeeper selection_;
    HeaderKeeper header_;
    bool notesPlaced_ = false;
};

}  // namespace quendral::kurs
