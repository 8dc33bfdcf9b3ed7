#pragma once

// Who needs help: a participant whose "Gesamt %" or any worked block lies below the
// threshold ("Schwelle"). Compared as the results table shows the figures (a block as its
// whole per cent, Gesamt % with one decimal), so that a mark never contradicts its row.

#include "Blocks.h"
#include "CourseStatistics.h"

#include <array>
#include <string>

namespace quendral::course {

inline constexpr double kDefaultThreshold = 60;

struct BelowThreshold {
    bool overall = false;  // Gesamt %
    std::array<bool, kBlockCount> blocks{};  // worked blocks only; block N at N - 1

    bool any() const;
};

BelowThreshold belowThreshold(const BlockTotals& totals, double threshold);

// The threshold as the user gives it and reads it: "60", "62,5".
std::string thresholdText(double threshold);

// What lies below, as the column "Unter Schwelle" names it: "Gesamt" first, then the blocks
// by their chart labels ("Gesamt, Planung"); empty for nothing.
std::string belowThresholdText(const BelowThreshold& below);

}  // namespace quendral::course
