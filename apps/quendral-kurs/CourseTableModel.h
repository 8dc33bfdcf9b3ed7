#pragma once

// One of the course's tables as a Qt item model: the cells' German texts, numbers
// right-aligned, and a sort role that orders numbers by their value (empty cells first) and
// texts by German collation. A row marked with notes (the item analysis) or marked as below
// the threshold (the results table) gets a background colour, a "Schlüssel prüfen" that
// holds in the archive too a darker one and bold text; the note or what lies below stands
// in the row's own cell as well, so it is never told by colour alone, and the "Hinweis"
// cell's tool tip gives each note's reason. A header's tool tip says what its column means.

#include "TableCells.h"

#include <QAbstractTableModel>
#include <QColor>

#include <memory>

namespace quendral::kurs {

class CourseTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // A number's value, or a text's German collation key: what the proxies sort by.
    static constexpr int kSortRole = Qt::UserRole;
    // The background of a participant below the threshold.
    static const QColor kBelowThresholdBackground;

    explicit CourseTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) { }

    // The table `cells` of a snapshot, which the model keeps alive; resets the model.
    void setCells(std::shared_ptr<const TableCells> cells);
    const TableCells* cells() const { return cells_.get(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const TableCells> cells_;
};

}  // namespace quendral::kurs
