#include "Threshold.h"

#include "BlockScore.h"
#include "GermanNumbers.h"

#include <algorithm>
#include <cmath>

namespace quendral::course {

bool BelowThreshold::any() const
{
    return overall || std::find(blocks.begin(), blocks.end(), true) != blocks.end();
}

BelowThreshold belowThreshold(const BlockTotals& totals, double threshold)
{
    BelowThreshold below;
    if (const std::optional<unsigned> tenths = overallTenths(totals))
        below.overall = *tenths / 10.0 < threshold;  // the same decimal gives the same double
    for (const BlockInfo& info : kBlocks) {
        const auto index = static_cast<std::size_t>(info.number - 1);
        if (const auto& total = totals[index])
            below.blocks[index] = percentage(info.number, *total) < threshold;
    }
    return below;
}

std::string thresholdText(double threshold)
{
    const bool whole = std::nearbyint(threshold) == threshold;
    return germanDecimal(threshold, whole ? 0 : 1);
}

std::string belowThresholdText(const BelowThreshold& below)
{
    std::string text = below.overall ? "Gesamt" : "";
    for (const BlockInfo& info : kBlocks) {
        if (!below.blocks[static_cast<std::size_t>(info.number - 1)])
            continue;
        if (!text.empty())
            text += ", ";
        text += info.chartLabel;
    }
    return text;
}

}  // namespace quendral::course
