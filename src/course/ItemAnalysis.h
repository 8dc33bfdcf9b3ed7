#pragma once

// The item analysis: one row per option of the questionnaire with its question and option
// text and the key's state, the number of participants who worked its block, the share of
// them whose tick agrees with the key, the share who ticked it, the option's Trennschärfe
// (corrected item-rest correlation), its upper-lower index of the 27 % groups, the shares
// who ticked it in the upper, middle and lower score group (its trace), the block's alpha
// without it, and its notes. With a comparison with an archive, a "Schlüssel prüfen" that
// holds in the pool of the course and the archive as well reads "Schlüssel prüfen (auch im
// Archiv)".

#include "ArchiveComparison.h"
#include "Course.h"
#include "Table.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace quendral::course {

class ItemAnalysis final : public Table {
public:
    enum ColumnIndex : std::size_t {
        kBlock,
        kQuestion,
        kOption,
        kQuestionText,
        kOptionText,
        kKey,
        kWorked,
        kFacility,
        kTicked,
        kDiscrimination,
        kUpperLowerIndex,
        kTickedUpper,  // the trace, in the order of ScoreGroup
        kTickedMiddle,
        kTickedLower,
        kAlphaWithout,
        kNotes,
        kColumnCount
    };

    // `comparison` may be null: notes as the course alone gives them.
    explicit ItemAnalysis(
        const CourseStatistics& statistics, const ArchiveComparison* comparison = nullptr);

    std::span<const Column> columns() const override;
    std::size_t rowCount() const override { return kOptionCount; }
    // Row i is the option at answer record offset kFirstOptionByte + i.
    void cells(std::size_t row, std::vector<Cell>& cells) const override;

private:
    const CourseStatistics& statistics_;
    const ArchiveComparison* comparison_;
    std::array<std::string, kOptionCount> questionTexts_;  // blanks collapsed
};

}  // namespace quendral::course
