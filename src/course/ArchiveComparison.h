#pragma once

// How a course stands against the other courses of its archive, as the block table and the
// item analysis show it. Computed by the archive layer from the stored answer records; the
// tables only show it, and show nothing of it when a course has none.

#include "AnswerRecord.h"
#include "Blocks.h"

#include <array>
#include <optional>

namespace quendral::course {

struct ArchiveComparison {
    // "Archiv Mittelwert %": the block's mean percentage over every participant of the other
    // courses who worked it; none when nobody there did.
    std::array<std::optional<double>, kBlockCount> archiveMean;
    // "Rang im Archiv": the course's block mean as a percentile rank among the other courses'
    // block means, 0 to 100: the share of those courses with a lower mean, ties counted half.
    // None when the course or no other course has a mean for the block.
    std::array<std::optional<double>, kBlockCount> rank;
    // Per option in record order: "Schlüssel prüfen" holds in the pool of the course and the
    // other courses as well ("auch im Archiv").
    std::array<bool, kOptionCount> checkKeyInPool{};
};

}  // namespace quendral::course
