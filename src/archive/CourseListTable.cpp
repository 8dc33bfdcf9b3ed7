#include "CourseListTable.h"

namespace quendral::archive {

namespace {

using course::CellKind;
using course::Column;

constexpr std::array<Column, 4 + kBlockCount> kColumns = [] {
    std::array<Column, 4 + kBlockCount> columns{};
    columns[0] = {"Kurs", CellKind::Text, 0, "Der Name, unter dem der Kurs im Archiv steht."};
    columns[1] = {"Gespeichert", CellKind::Text, 0,
        "Wann der Kurs zuletzt ins Archiv gespeichert wurde (Ortszeit)."};
    columns[2] = {"Teilnehmer", CellKind::Number, 0, "Die Zahl der Teilnehmer des Kurses."};
    for (std::size_t i = 0; i < kBlockCount; ++i)
        columns[3 + i] = {kBlocks[i].chartLabel, CellKind::Number, 1,
            "Der Mittelwert der Prozente der Teilnehmer, die den Block bearbeitet haben; leer, "
            "wenn ihn keiner bearbeitet hat."};
    columns[3 + kBlockCount] = {"Gesamt %", CellKind::Number, 1,
        "Der Mittelwert von Gesamt % über die Teilnehmer, die einen Block oder mehr bearbeitet "
        "haben."};
    return columns;
}();

}  // namespace

std::span<const Column> CourseListTable::columns() const
{
    return kColumns;
}

void CourseListTable::cells(std::size_t row, std::vector<course::Cell>& cells) const
{
    const CourseSummary& course = courses_[row];
    cells.clear();
    cells.push_back(course::textCell(course.name));
    cells.push_back(course::textCell(germanDateTime(course.storedAt)));
    cells.push_back(course::countCell(course.participants));
    for (const std::optional<double>& mean : course.blockMeans)
        cells.push_back(course::numberCell(mean, 1));
    cells.push_back(course::numberCell(course.overallMean, 1));
}

}  // namespace quendral::archive
