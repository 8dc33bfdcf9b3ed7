#include "ResultsTable.h"

#include "BlockScore.h"
#include "Blocks.h"
#include "ParticipantName.h"
#include "Threshold.h"

#include <array>

namespace quendral::course {

namespace {

using C = ResultsTable::ColumnIndex;

constexpr std::array<Column, C::kColumnCount> kColumns = [] {
    std::array<Column, C::kColumnCount> columns{};
    columns[C::kName] = {"Teilnehmer", CellKind::Text, 0,
        "Name des Teilnehmers: der Name seiner Antwortdatei ohne „.dat“, Unterstriche als "
        "Leerzeichen; eine Datei „Quendral.dat“ trägt den Namen ihres Ordners. Die Liste ist "
        "nach deutscher Schreibweise geordnet, Zahlen in Namen der Größe nach."};
    columns[C::kFile] = {"Datei", CellKind::Text, 0, "Pfad der Antwortdatei."};
    for (std::size_t i = 0; i < kBlockCount; ++i)
        columns[C::kFirstBlock + i] = {kBlocks[i].chartLabel, CellKind::Number, 0,
            "Prozent der Optionen dieses Blocks, deren Kreuz mit dem Lösungsschlüssel "
            "übereinstimmt, abgerundet auf ganze Prozent wie im Auswerteprogramm; leer, wenn "
            "der Block nicht bearbeitet ist."};
    columns[C::kPoints] = {"Punkte", CellKind::Number, 0,
        "Zahl der Optionen aller bearbeiteten Blöcke, deren Kreuz mit dem Lösungsschlüssel "
        "übereinstimmt. Wer mehr Blöcke bearbeitet hat, kann mehr Punkte haben: zum "
        "Vergleichen von Teilnehmern „Gesamt %“ nehmen."};
    columns[C::kOptions] = {"Optionen", CellKind::Number, 0,
        "Zahl der Optionen der bearbeiteten Blöcke; 348, wenn alle sechs bearbeitet sind."};
    columns[C::kOverall] = {"Gesamt %", CellKind::Number, 1,
        "100 × Punkte / Optionen: der Anteil übereinstimmender Optionen über die bearbeiteten "
        "Blöcke, mit einer Nachkommastelle; leer, wenn kein Block bearbeitet ist. Die Zahl, "
        "nach der sich Teilnehmer mit verschiedenen Blöcken vergleichen lassen."};
    columns[C::kBelowThreshold] = {"Unter Schwelle", CellKind::Text, 0,
        "Was unter der Schwelle liegt: „Gesamt“, wenn Gesamt % darunter liegt, und jeder "
        "bearbeitete Block, dessen Prozent darunter liegen; leer, wenn nichts darunter liegt. "
        "Die Schwelle ist einstellbar, üblich sind 60 %."};
    return columns;
}();

}  // namespace

ResultsTable::ResultsTable(const Course& course, std::optional<double> threshold)
    : course_(course), threshold_(threshold), withCourse_(!course.courseNames.empty())
{
    if (withCourse_)
        columns_.push_back({"Kurs", CellKind::Text, 0,
            "Der archivierte Kurs, zu dem der Teilnehmer gehört, so wie er gespeichert ist."});
    const std::size_t count = threshold_ ? C::kColumnCount : C::kBelowThreshold;
    columns_.insert(columns_.end(), kColumns.begin(), kColumns.begin() + count);
}

std::span<const Column> ResultsTable::columns() const
{
    return columns_;
}

// From the block totals of the course statistics, which are the scoring's counts.
void ResultsTable::cells(std::size_t row, std::vector<Cell>& cells) const
{
    const BlockTotals& totals = course_.statistics.totals[row];
    cells.resize(threshold_ ? C::kColumnCount : C::kBelowThreshold);
    // A course put together by hand may come without its names.
    cells[C::kName] = textCell(
        row < course_.names.size() ? course_.names[row] : participantName(course_.paths[row]));
    cells[C::kFile] = textCell(course_.paths[row]);
    unsigned points = 0;
    unsigned options = 0;
    for (const BlockInfo& info : kBlocks) {
        Cell& cell = cells[C::kFirstBlock + static_cast<std::size_t>(info.number - 1)];
        const std::optional<std::uint8_t>& total
            = totals[static_cast<std::size_t>(info.number - 1)];
        if (!total) {
            cell = {};
            continue;
        }
        cell = countCell(percentage(info.number, *total));
        points += *total;
        options += static_cast<unsigned>(info.options());
    }
    cells[C::kPoints] = countCell(points);
    cells[C::kOptions] = countCell(options);
    cells[C::kOverall] = numberCell(overallPercent(totals), 1);
    if (threshold_)
        cells[C::kBelowThreshold]
            = textCell(belowThresholdText(belowThreshold(totals, *threshold_)));
    if (withCourse_)
        cells.insert(cells.begin(), textCell(course_.courseNames[row]));
}

}  // namespace quendral::course
