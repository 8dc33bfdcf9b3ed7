#include "ItemAnalysis.h"

#include "AnswerKey.h"
#include "Catalogue.h"
#include "GermanNumbers.h"
#include "Section.h"

namespace quendral::course {

namespace {

constexpr Column kColumns[ItemAnalysis::kColumnCount] = {
    {"Block", CellKind::Number, 0, "Nummer des Blocks, 1 bis 6."},
    {"Frage", CellKind::Number, 0, "Nummer der Frage im Block."},
    {"Option", CellKind::Text, 0, "Buchstabe der Antwortoption, a bis d."},
    {"Fragetext", CellKind::Text, 0, "Text der Frage."},
    {"Optionstext", CellKind::Text, 0, "Text der Antwortoption."},
    {"Schlüssel", CellKind::Text, 0,
        "Was der Lösungsschlüssel für diese Option erwartet: „angekreuzt“ oder „nicht "
        "angekreuzt“."},
    {"Bearbeitet", CellKind::Number, 0,
        "Zahl der Teilnehmer, die den Block dieser Option bearbeitet haben; auf sie beziehen "
        "sich alle Zahlen der Zeile."},
    {"Übereinstimmung %", CellKind::Number, 1,
        "Anteil der Teilnehmer, deren Kreuz oder fehlendes Kreuz mit dem Schlüssel "
        "übereinstimmt (die Leichtigkeit der Option). Üblich sind 30 bis 95 %; darunter "
        "„schwer“ oder „Schlüssel prüfen“, ab 95 % „sehr leicht“."},
    {"Angekreuzt %", CellKind::Number, 1,
        "Anteil der Teilnehmer, die die Option angekreuzt haben, gleich was der Schlüssel "
        "erwartet."},
    {"Trennschärfe", CellKind::Number, 2,
        "Korrelation (Pearson) zwischen „stimmt überein“ (1 oder 0) und den übrigen Punkten "
        "des Blocks: ob, wer insgesamt gut abschneidet, hier eher mit dem Schlüssel "
        "übereinstimmt. Ab 0,3 gut, ab 0,2 brauchbar, darunter „trennt schwach“, unter 0 "
        "„Schlüssel prüfen“. Leer unter 3 Teilnehmern oder wenn eine Seite nicht streut."},
    {"Trennindex 27 %", CellKind::Number, 2,
        "Die Teilnehmer nach Punkten im Block geordnet: der Anteil der Übereinstimmung unter "
        "den besten 27 % minus dem unter den schwächsten 27 %, von −1 bis 1. Ab 0,4 sehr gut, "
        "ab 0,3 gut, ab 0,2 grenzwertig, darunter schwach; negativ: Schlüssel prüfen."},
    {"Angekreuzt oben %", CellKind::Number, 1,
        "Anteil, der die Option angekreuzt hat, im oberen Drittel: die Teilnehmer nach Punkten "
        "im Block geordnet, die ersten g = n/3 (gerundet). Bei einer Option, die angekreuzt "
        "gehört, soll der Anteil von unten nach oben steigen, sonst fallen. Leer unter 3 "
        "Teilnehmern."},
    {"Angekreuzt Mitte %", CellKind::Number, 1,
        "Anteil, der die Option angekreuzt hat, in der Mitte: die Teilnehmer nach Punkten im "
        "Block geordnet, ohne die ersten und die letzten g = n/3 (gerundet). Leer unter 3 "
        "Teilnehmern."},
    {"Angekreuzt unten %", CellKind::Number, 1,
        "Anteil, der die Option angekreuzt hat, im unteren Drittel: die Teilnehmer nach "
        "Punkten im Block geordnet, die letzten g = n/3 (gerundet). Bei einer Option, die "
        "angekreuzt gehört, soll er unter dem oberen liegen. Leer unter 3 Teilnehmern."},
    {"Alpha ohne Option", CellKind::Number, 2,
        "Cronbachs Alpha (KR-20) des Blocks ohne diese Option. Liegt es über dem Alpha des "
        "Blocks, misst der Block ohne sie zuverlässiger: die Option prüfen. Leer unter 3 "
        "Teilnehmern oder ohne Streuung der übrigen Punkte."},
    {"Hinweis", CellKind::Text, 0,
        "Ab 10 Teilnehmern des Blocks: „Schlüssel prüfen“ bei einer Trennschärfe unter 0, "
        "„schwer“ bei weniger als 30 % Übereinstimmung (und einer Trennschärfe ab 0 oder "
        "keiner), „trennt schwach“ bei einer Trennschärfe von 0 bis unter 0,2, „sehr leicht“ "
        "ab 95 % Übereinstimmung."},
};

// The notes' text, "Schlüssel prüfen" marked where the archive's pool agrees.
std::string notesOf(unsigned notes, bool alsoInArchive)
{
    std::string text = noteText(notes);
    if (alsoInArchive && (notes & kNoteCheckKey) != 0)
        text.insert(noteText(kNoteCheckKey).size(), " (auch im Archiv)");
    return text;
}

}  // namespace

ItemAnalysis::ItemAnalysis(const CourseStatistics& statistics, const ArchiveComparison* comparison)
    : statistics_(statistics), comparison_(comparison)
{
    for (std::size_t row = 0; row < kOptionCount; ++row) {
        const OptionPlace place = optionPlace(kFirstOptionByte + row);
        questionTexts_[row]
            = CollapseDoubleSpaces(reviewCatalogue(place.block).label(place.question).caption);
    }
}

std::span<const Column> ItemAnalysis::columns() const
{
    return kColumns;
}

void ItemAnalysis::cells(std::size_t row, std::vector<Cell>& cells) const
{
    const std::size_t offset = kFirstOptionByte + row;
    const OptionPlace place = optionPlace(offset);
    const CatalogueRow& box = reviewCatalogue(place.block).box(place.box());
    const OptionStatistics& option = statistics_.option(offset);
    const std::uint32_t worked = statistics_.block(place.block).participants;
    cells.resize(kColumnCount);
    cells[kBlock] = countCell(std::uint64_t(place.block));
    cells[kQuestion] = countCell(std::uint64_t(place.question));
    cells[kOption] = textCell(std::string(1, box.option));
    cells[kQuestionText] = textCell(questionTexts_[row]);
    cells[kOptionText] = textCell(box.caption);
    cells[kKey]
        = textCell(expectedAt(offset) == Expected::Ticked ? "angekreuzt" : "nicht angekreuzt");
    cells[kWorked] = countCell(worked);
    cells[kFacility] = numberCell(percentOf(option.agreeing, worked), 1);
    cells[kTicked] = numberCell(percentOf(option.ticked, worked), 1);
    cells[kDiscrimination] = numberCell(option.discrimination, 2);
    cells[kUpperLowerIndex] = numberCell(option.upperLowerIndex, 2);
    for (const ScoreGroup group : {kGroupUpper, kGroupMiddle, kGroupLower}) {
        cells[std::size_t{kTickedUpper} + group]
            = option.tickedByGroup ? numberCell((*option.tickedByGroup)[group], 1) : Cell{};
    }
    cells[kAlphaWithout] = numberCell(option.alphaWithout, 2);
    cells[kNotes]
        = textCell(notesOf(option.notes, comparison_ && comparison_->checkKeyInPool[row]));
}

}  // namespace quendral::course
