#pragma once

// The sums a course's line in the list of courses is made of: per block the participants
// who worked it and the sum of their percentages, the sum of their "Gesamt %". Kept beside
// the records when a course is stored (so that the list of hundreds of courses needs no
// record), always computed from them, and computed again when the archive is upgraded.

#include "AnswerRecord.h"
#include "Blocks.h"
#include "CourseStatistics.h"

#include <array>
#include <cstdint>
#include <optional>

namespace quendral::archive {

struct CourseFigures {
    std::uint32_t participants = 0;
    std::array<std::uint32_t, kBlockCount> worked{};
    std::array<std::uint64_t, kBlockCount> percentSum{};
    double overallSum = 0;  // of "Gesamt %"
    std::uint32_t overallCount = 0;  // participants who worked a block

    // Adds one participant, by the agreeing options of each block worked.
    void add(const BlockTotals& totals);
    std::optional<double> blockMean(std::size_t block) const;  // block from 0
    std::optional<double> overallMean() const;
};

}  // namespace quendral::archive
