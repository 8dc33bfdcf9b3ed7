#include "CourseFigures.h"

#include "BlockScore.h"

namespace quendral::archive {

void CourseFigures::add(const BlockTotals& totals)
{
    ++participants;
    for (std::size_t b = 0; b < kBlockCount; ++b) {
        if (totals[b]) {
            percentSum[b] += percentage(int(b) + 1, *totals[b]);
            ++worked[b];
        }
    }
    if (const std::optional<double> overall = overallPercent(totals)) {
        overallSum += *overall;
        ++overallCount;
    }
}

std::optional<double> CourseFigures::blockMean(std::size_t block) const
{
    if (worked[block] == 0)
        return std::nullopt;
    return double(percentSum[block]) / worked[block];
}

std::optional<double> CourseFigures::overallMean() const
{
    if (overallCount == 0)
        return std::nullopt;
    return overallSum / overallCount;
}

}  // namespace quendral::archive
