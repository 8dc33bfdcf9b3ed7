#include "CourseSnapshot.h"

#include "BlockTable.h"
#include "ItemAnalysis.h"
#include "ResultsTable.h"

namespace quendral::kurs {

std::shared_ptr<const CourseSnapshot> makeCourseSnapshot(
    const QString& folder, course::Course course)
{
    auto snapshot = std::make_shared<CourseSnapshot>();
    snapshot->folder = folder;
    snapshot->course = std::move(course);
    const CourseStatistics& statistics = snapshot->course.statistics;
    snapshot->participants = TableCells::of(course::ResultsTable(snapshot->course));
    snapshot->participants.rowKeys.reserve(snapshot->course.paths.size());
    for (const std::string& path : snapshot->course.paths)
        snapshot->participants.rowKeys.push_back(QString::fromStdString(path));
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
