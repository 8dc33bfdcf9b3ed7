#include "ItemAnalysis.h"

#include "AnswerKey.h"
#include "Catalogue.h"
#include "GermanNumbers.h"
#include "Section.h"

namespace quendral::course {

namespace {

constexpr Column kColumns[ItemAnalysis::kColumnCount] = {
    {"Block", CellKind::Number},
    {"Frage", CellKind::Number},
    {"Option", CellKind::Text},
    {"Fragetext", CellKind::Text},
    {"Optionstext", CellKind::Text},
    {"Schlüssel", CellKind::Text},
    {"Bearbeitet", CellKind::Number},
    {"Übereinstimmung %", CellKind::Number, 1},
    {"Angekreuzt %", CellKind::Number, 1},
    {"Trennschärfe", CellKind::Number, 2},
    {"Trennindex 27 %", CellKind::Number, 2},
    {"Hinweis", CellKind::Text},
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
    cells[kNotes]
        = textCell(notesOf(option.notes, comparison_ && comparison_->checkKeyInPool[row]));
}

}  // namespace quendral::course
