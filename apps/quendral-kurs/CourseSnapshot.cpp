#include "CourseSnapshot.h"

#include "BlockTable.h"
#include "ItemAnalysis.h"
#include "ResultsTable.h"

namespace quendral::kurs {

TableCells participantCells(const course::Course& course, double threshold)
{
    const course::ResultsTable table(course, threshold);
    TableCells cells = TableCells::of(table);
    cells.rowKeys.reserve(course.paths.size());
    for (const std::string& path : course.paths)
        cells.rowKeys.push_back(QString::fromStdString(path));
    // Marked where the row names what lies below: colour and text from the same cell.
    const std::size_t below = table.position(course::ResultsTable::kBelowThreshold);
    cells.marked.reserve(cells.rows);
    for (std::size_t row = 0; row < cells.rows; ++row)
        cells.marked.push_back(!cells.text(row, below).isEmpty());
    return cells;
}

std::shared_ptr<const CourseSnapshot> makeCourseSnapshot(
    const QString& folder, course::Course course, double threshold)
{
    auto snapshot = std::make_shared<CourseSnapshot>();
    snapshot->folder = folder;
    snapshot->course = std::move(course);
    snapshot->threshold = threshold;
    const CourseStatistics& statistics = snapshot->course.statistics;
    snapshot->participants = participantCells(snapshot->course, threshold);
    const course::ArchiveComparison* comparison
        = snapshot->course.comparison ? &*snapshot->course.comparison : nullptr;
    snapshot->blocks = TableCells::of(course::BlockTable(statistics, comparison));
    snapshot->items = TableCells::of(course::ItemAnalysis(statistics, comparison));
    snapshot->items.notes.reserve(snapshot->items.rows);
    for (const OptionStatistics& option : statistics.options)
        snapshot->items.notes.push_back(option.notes);
    return snapshot;
}

}  // namespace quendral::kurs
