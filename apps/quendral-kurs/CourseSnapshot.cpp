#include "CourseSnapshot.h"

#include "BlockTable.h"
#include "ItemAnalysis.h"
#include "ResultsTable.h"

#include <QStringList>

namespace quendral::kurs {

namespace {

// Each note's name with its reason, one line per note.
QString reasonsOf(const OptionStatistics& option, bool checkKeyInArchive)
{
    QStringList lines;
    for (const OptionNote note : kOptionNotes) {
        if (option.notes & note)
            lines << QString::fromUtf8(noteName(note)) + QStringLiteral(": ")
                    + QString::fromStdString(noteReason(note, option));
    }
    if (checkKeyInArchive)
        lines << QStringLiteral("auch im Archiv: über diesen Kurs und die anderen Kurse des "
                                "Archivs zusammen ist die Trennschärfe ebenfalls negativ");
    return lines.join(QLatin1Char('\n'));
}

// The item analysis's rows marked with their options' notes and their reasons.
void markNotes(TableCells& items, const CourseStatistics& statistics,
    const course::ArchiveComparison* comparison)
{
    items.notesColumn = course::ItemAnalysis::kNotes;
    items.notes.reserve(items.rows);
    items.noteReasons.resize(items.rows);
    for (std::size_t row = 0; row < statistics.options.size(); ++row) {
        const OptionStatistics& option = statistics.options[row];
        const bool inArchive
            = comparison && comparison->checkKeyInPool[row] && (option.notes & kNoteCheckKey) != 0;
        items.notes.push_back(option.notes | (inArchive ? kMarkCheckKeyInArchive : 0u));
        if (option.notes != 0)
            items.noteReasons[row] = reasonsOf(option, inArchive);
    }
}

}  // namespace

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
    markNotes(snapshot->items, statistics, comparison);
    return snapshot;
}

}  // namespace quendral::kurs
