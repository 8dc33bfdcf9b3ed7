#include "BlockTable.h"

#include <iterator>

namespace quendral::course {

namespace {

constexpr Column kColumns[BlockTable::kColumnCount] = {
    {"Block", CellKind::Number, 0,
        "Nummer des Blocks; „Gesamt“ für alle Blöcke zusammen, über die Teilnehmer, die alle "
        "sechs bearbeitet haben."},
    {"Name", CellKind::Text, 0, "Name des Blocks wie auf seiner Schaltfläche."},
    {"Teilnehmer", CellKind::Number, 0,
        "Zahl der Teilnehmer, die den Block bearbeitet haben; in der Zeile „Gesamt“ die, die "
        "alle sechs Blöcke bearbeitet haben."},
    {"Mittelwert %", CellKind::Number, 1,
        "Mittelwert der Prozente der Teilnehmer im Block; in der Zeile „Gesamt“ ihrer "
        "Gesamt %."},
    {"Median %", CellKind::Number, 1,
        "Der mittlere Wert der Prozente: je die Hälfte der Teilnehmer liegt darunter und "
        "darüber (bei gerader Zahl das Mittel der beiden mittleren). Weicht er stark vom "
        "Mittelwert ab, ziehen wenige Ausreißer den Mittelwert."},
    {"Standardabweichung %", CellKind::Number, 1,
        "Wie weit die Prozente um den Mittelwert streuen, mit n − 1 berechnet wie STABW einer "
        "Tabellenkalkulation; etwa zwei Drittel liegen innerhalb einer Standardabweichung. "
        "Leer unter 2 Teilnehmern."},
    {"Minimum %", CellKind::Number, 1, "Die kleinsten Prozente im Block."},
    {"Maximum %", CellKind::Number, 1, "Die größten Prozente im Block."},
    {"Cronbachs Alpha", CellKind::Number, 2,
        "Zuverlässigkeit des Blocks (KR-20): wie einheitlich seine Optionen dasselbe messen, "
        "aus den Streuungen der Optionen und der Punkte; ab 0,7 brauchbar, ab 0,8 gut für "
        "Entscheidungen über Einzelne. Leer unter 3 Teilnehmern oder wenn die Punkte nicht "
        "streuen."},
    {"Alpha 95 % von", CellKind::Number, 2,
        "Untere Grenze des 95-%-Vertrauensbereichs von Alpha nach Feldt: "
        "1 − (1 − Alpha) · F(0,975; n − 1; (n − 1)(k − 1)), k die Zahl der Optionen. Liegt sie "
        "unter 0,7, ist eine brauchbare Zuverlässigkeit nicht gesichert. Leer wie Alpha."},
    {"Alpha 95 % bis", CellKind::Number, 2,
        "Obere Grenze des 95-%-Vertrauensbereichs von Alpha nach Feldt: "
        "1 − (1 − Alpha) · F(0,025; n − 1; (n − 1)(k − 1)). Mit wenigen Teilnehmern ist der "
        "Bereich weit. Leer wie Alpha."},
    {"Messfehler (Punkte)", CellKind::Number, 2,
        "Standardmessfehler in Punkten des Blocks: Standardabweichung der Punkte × "
        "√(1 − Alpha). Ein Ergebnis ist auf etwa ± 2 Messfehler genau (95 %). Leer wie Alpha."},
};

constexpr Column kArchiveColumns[] = {
    {"Archiv Mittelwert %", CellKind::Number, 1,
        "Mittelwert der Prozente im Block über alle Teilnehmer der anderen archivierten "
        "Kurse: liegt der Kurs deutlich darunter, ist die Gruppe hier schwächer als sonst."},
    {"Rang im Archiv", CellKind::Number, 0,
        "Wo der Mittelwert des Kurses unter den Mittelwerten der anderen archivierten Kurse "
        "liegt, von 0 bis 100: der Anteil der Kurse mit kleinerem Mittelwert, gleiche halb "
        "gezählt; 50 ist die Mitte des Archivs."},
};

}  // namespace

BlockTable::BlockTable(const CourseStatistics& statistics, const ArchiveComparison* comparison)
    : statistics_(statistics),
      comparison_(comparison),
      columns_(std::begin(kColumns), std::end(kColumns))
{
    if (comparison_)
        columns_.insert(columns_.end(), std::begin(kArchiveColumns), std::end(kArchiveColumns));
}

std::span<const Column> BlockTable::columns() const
{
    return columns_;
}

void BlockTable::cells(std::size_t row, std::vector<Cell>& cells) const
{
    const bool overall = row == kOverallRow;
    const int number = static_cast<int>(row) + 1;
    const BlockStatistics& block = overall ? statistics_.overall : statistics_.block(number);
    cells = {overall ? textCell("Gesamt") : countCell(std::uint64_t(number)),
        textCell(overall ? "alle Blöcke" : blockInfo(number).menuName),
        countCell(block.participants), numberCell(block.mean, 1), numberCell(block.median, 1),
        numberCell(block.standardDeviation, 1), numberCell(block.minimum, 1),
        numberCell(block.maximum, 1), numberCell(block.alpha, 2), numberCell(block.alphaLower, 2),
        numberCell(block.alphaUpper, 2), numberCell(block.measurementError, 2)};
    if (comparison_) {
        cells.push_back(overall ? Cell{} : numberCell(comparison_->archiveMean[row], 1));
        cells.push_back(overall ? Cell{} : numberCell(comparison_->rank[row], 0));
    }
}

}  // namespace quendral::course
