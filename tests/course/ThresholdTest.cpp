// Who needs help: what lies below the threshold, compared as the results table shows the
// figures.

#include "Threshold.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace quendral;

namespace {

struct ThresholdCase {
    const char* name;
    BlockTotals totals;  // agreeing options per block, nothing for a block not worked
    double threshold;
    std::string below;  // the column "Unter Schwelle"
};

void PrintTo(const ThresholdCase& c, std::ostream* os)
{
    *os << c.name;
}

class BelowThreshold : public ::testing::TestWithParam<ThresholdCase> { };

TEST_P(BelowThreshold, NamesWhatLiesBelowAsTheTableShowsIt)
{
    const ThresholdCase& c = GetParam();
    const course::BelowThreshold below = course::belowThreshold(c.totals, c.threshold);
    EXPECT_EQ(course::belowThresholdText(below), c.below);
    EXPECT_EQ(below.any(), !c.below.empty());
}

// Block 2 has 148 options: 88 are 59.46 %, shown as 59; 89 are 60.14 %, shown as 60. Blocks
// 1, 2 and 4 with 165 of 268 points are 61.57 %, shown as 61,6.
INSTANTIATE_TEST_SUITE_P(Rules, BelowThreshold,
    ::testing::Values(ThresholdCase{"NothingWorked", {}, 60, ""},
        ThresholdCase{"BlockShownBelow", {std::nullopt, 88}, 60, "Gesamt, Start"},
        ThresholdCase{"BlockShownAtThreshold", {std::nullopt, 89}, 60, ""},
        ThresholdCase{"TruncatedBlockBelowAHalf", {std::nullopt, 89}, 60.5, "Gesamt, Start"},
        ThresholdCase{"OverallAsShownIsNotBelow", {40, 53, std::nullopt, 72}, 61.6, "Start"},
        ThresholdCase{"OverallJustBelow", {40, 53, std::nullopt, 72}, 61.7, "Gesamt, Start"},
        ThresholdCase{"OnlyWorkedBlocksCount",
            {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 8}, 60, ""},
        ThresholdCase{"EveryBlockBelow", {0, 0, 0, 0, 0, 0}, 60,
            "Gesamt, Über- und Einblick, Start, Planung, Steuerung, Abschluss, PM-SW-Werkzeuge"},
        ThresholdCase{"ZeroMarksNobody", {0, 0, 0, 0, 0, 0}, 0, ""},
        ThresholdCase{"HundredMarksAllButFull", {40, 147}, 100, "Gesamt, Start"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ThresholdText, IsWrittenAsTheUserGivesIt)
{
    EXPECT_EQ(course::thresholdText(60), "60");
    EXPECT_EQ(course::thresholdText(62.5), "62,5");
    EXPECT_EQ(course::thresholdText(0), "0");
}

}  // namespace
