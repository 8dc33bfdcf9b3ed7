// The course statistics of the evaluation core on records made in memory: German numbers,
// a course drawn from an ability model with options keyed the wrong way round and hard ones,
// the box plot's quartiles and whiskers, the score groups of the option traces, alpha
// without an option against its definition, the "Gesamt" row and the histogram of Gesamt %
// worked out by hand, and the figures that must stay empty.

#include "BatchFixtures.h"

#include "AnswerKey.h"
#include "Blocks.h"
#include "CourseStatistics.h"
#include "GermanNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace quendral;
using namespace quendral::batch::test;

namespace {

// ---------------------------------------------------------------- German numbers

struct NumberCase {
    const char* name;
    double value;
    int decimals;
    std::string written;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.name;
}

class GermanNumber : public ::testing::TestWithParam<NumberCase> { };

TEST_P(GermanNumber, HasADecimalCommaAndRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(germanDecimal(GetParam().value, GetParam().decimals), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Values, GermanNumber,
    ::testing::Values(NumberCase{"Zero", 0, 2, "0,00"}, NumberCase{"Whole", 87, 1, "87,0"},
        NumberCase{"Hundred", 100, 1, "100,0"}, NumberCase{"NoDecimals", 41.5, 0, "42"},
        NumberCase{"Half", 0.125, 2, "0,13"}, NumberCase{"NegativeHalf", -0.125, 2, "-0,13"},
        NumberCase{"HalfStoredBelowItself", 0.075, 2, "0,08"},  // 0.07499999999999999722
        NumberCase{"NegativeHalfStoredBelow", -0.075, 2, "-0,08"},
        NumberCase{"JustBelowHalf", 0.12499, 2, "0,12"},
        NumberCase{"NegativeNearZero", -0.001, 2, "-0,00"},
        NumberCase{"NegativeZero", -0.0, 2, "0,00"}, NumberCase{"MinusOne", -1, 2, "-1,00"},
        NumberCase{"Carry", 9.996, 2, "10,00"}, NumberCase{"Large", 14800.04, 1, "14800,0"},
        NumberCase{"NotANumber", std::nan(""), 2, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GermanNumberOfNothing, IsAnEmptyCell)
{
    EXPECT_EQ(germanPercent(std::nullopt), "");
    EXPECT_EQ(germanCoefficient(std::nullopt), "");
    EXPECT_EQ(germanPercent(66.666), "66,7");
    EXPECT_EQ(germanCoefficient(0.4673), "0,47");
}

// ---------------------------------------------------------------- an ability model

// Two options, one in block 2 and one in block 4, are keyed the wrong way round: agreeing
// with the key gets less likely as the ability rises. Two others are hard but good: few
// agree, mostly the able ones.
TEST(AbilityModel, OnlyTheOptionsKeyedTheWrongWayRoundNeedTheKeyChecked)
{
    constexpr std::size_t kReversed[] = {81 + 4 * 13 + 2, 281 + 4 * 6 + 1};  // 2.14c, 4.7b
    constexpr std::size_t kHard[] = {81 + 4 * 2, 281 + 4 * 11 + 3};  // 2.3a, 4.12d
    const std::vector<AnswerRecord> records
        = abilityCourse(300, {2, 4}, {kReversed[0], kReversed[1]}, 1234, {kHard[0], kHard[1]});

    const CourseStatistics statistics = computeCourseStatistics(records);
    std::vector<std::size_t> flagged;
    std::vector<std::size_t> hard;
    for (std::size_t offset = kFirstOptionByte; offset < kFirstOptionByte + kOptionCount;
         ++offset) {
        if (statistics.option(offset).notes & kNoteCheckKey)
            flagged.push_back(offset);
        if (statistics.option(offset).notes & kNoteHard)
            hard.push_back(offset);
    }
    EXPECT_EQ(flagged, std::vector<std::size_t>(std::begin(kReversed), std::end(kReversed)));
    EXPECT_EQ(hard, std::vector<std::size_t>(std::begin(kHard), std::end(kHard)));
    for (const std::size_t offset : kReversed) {
        const OptionStatistics& option = statistics.option(offset);
        const BlockStatistics& block = statistics.block(optionPlace(offset).block);
        ASSERT_TRUE(option.discrimination);
        EXPECT_LT(*option.discrimination, -0.2);
        EXPECT_LT(*option.upperLowerIndex, -0.3);
        EXPECT_GE(*option.facility, 30);  // flagged for its correlation, not for its facility
        // The block measures better without it.
        ASSERT_TRUE(option.alphaWithout);
        EXPECT_GT(*option.alphaWithout, *block.alpha);
        EXPECT_EQ(noteReason(kNoteCheckKey, option).rfind("Trennschärfe −0,", 0), 0u)
            << noteReason(kNoteCheckKey, option);
    }
    for (const std::size_t offset : kHard) {
        const OptionStatistics& option = statistics.option(offset);
        EXPECT_LT(*option.facility, 30);
        EXPECT_GT(*option.discrimination, 0.2);
        EXPECT_EQ(option.notes, unsigned(kNoteHard)) << noteText(option.notes);
    }
    // Traces: whoever does well ticks an option keyed "angekreuzt" more often, one keyed
    // "nicht angekreuzt" less often; a reversed option turns that round.
    for (const std::size_t offset : {std::size_t{81}, std::size_t{82}, kReversed[0]}) {
        const OptionStatistics& option = statistics.option(offset);
        ASSERT_TRUE(option.tickedByGroup);
        const auto& trace = *option.tickedByGroup;
        const bool rises = (expectedAt(offset) == Expected::Ticked) != (offset == kReversed[0]);
        EXPECT_EQ(trace[kGroupUpper] > trace[kGroupMiddle], rises) << optionLabel(offset);
        EXPECT_EQ(trace[kGroupMiddle] > trace[kGroupLower], rises) << optionLabel(offset);
    }
    for (int block : {2, 4}) {
        const BlockStatistics& b = statistics.block(block);
        EXPECT_EQ(b.participants, 300u);
        EXPECT_EQ(b.scoreGroup, 100u);
        ASSERT_TRUE(b.alpha);
        EXPECT_GT(*b.alpha, 0.8) << "block " << block;
        EXPECT_LT(*b.alpha, 1);
        ASSERT_TRUE(b.alphaLower && b.alphaUpper);
        EXPECT_LT(*b.alphaLower, *b.alpha);
        EXPECT_GT(*b.alphaUpper, *b.alpha);
        ASSERT_TRUE(b.measurementError);
        EXPECT_GT(*b.measurementError, 0);
    }
    EXPECT_EQ(statistics.block(1).participants, 0u);
    EXPECT_FALSE(statistics.block(1).alpha);
    EXPECT_FALSE(statistics.block(1).alphaLower);
    EXPECT_EQ(statistics.overall.participants, 0u);  // nobody worked all six blocks
}

// ---------------------------------------------------------------- alpha without an option

// KR-20 straight from its definition, over the 0/1 agreement of the options `kept`.
std::optional<double> kr20(
    const std::vector<std::vector<int>>& agreement, const std::vector<std::size_t>& kept)
{
    const double n = double(agreement.size());
    const double k = double(kept.size());
    double itemVariances = 0;
    for (const std::size_t i : kept) {
        double p = 0;
        for (const auto& row : agreement)
            p += row[i];
        p /= n;
        itemVariances += p * (1 - p);
    }
    std::vector<double> totals;
    for (const auto& row : agreement) {
        double total = 0;
        for (const std::size_t i : kept)
            total += row[i];
        totals.push_back(total);
    }
    double mean = 0;
    for (const double t : totals)
        mean += t / n;
    double variance = 0;
    for (const double t : totals)
        variance += (t - mean) * (t - mean) / n;
    if (agreement.size() < 3 || variance <= 0)
        return std::nullopt;
    return k / (k - 1) * (1 - itemVariances / variance);
}

TEST(AlphaWithoutOption, IsTheBlocksAlphaOverItsOtherOptions)
{
    // Block 5 (20 options) of 40 participants, one option reversed; and a course where
    // everybody agrees with all but option 1a, so that without 1a nothing varies.
    const std::size_t reversed = 361 + 7;
    for (const std::vector<AnswerRecord>& records :
        {abilityCourse(40, {5}, {reversed}, 99), [] {
             std::vector<AnswerRecord> same(5);
             for (std::size_t i = 0; i < same.size(); ++i)
                 setAgreement(same[i], 5, (i % 2 ? "1" : "0") + std::string(19, '1'));
             return same;
         }()}) {
        const CourseStatistics statistics = computeCourseStatistics(records);
        const BlockInfo& info = blockInfo(5);
        std::vector<std::vector<int>> agreement;
        for (const AnswerRecord& record : records) {
            std::vector<int> row;
            for (int i = 0; i < info.options(); ++i) {
                const std::size_t offset = info.firstByte + std::size_t(i);
                row.push_back(record.isTicked(offset) == (expectedAt(offset) == Expected::Ticked));
            }
            agreement.push_back(row);
        }
        std::vector<std::size_t> all(static_cast<std::size_t>(info.options()));
        std::iota(all.begin(), all.end(), std::size_t{0});
        const std::optional<double> alpha = kr20(agreement, all);
        ASSERT_EQ(alpha.has_value(), statistics.block(5).alpha.has_value());
        if (alpha) {
            EXPECT_NEAR(*statistics.block(5).alpha, *alpha, 1e-12);
        }
        for (const std::size_t left : all) {
            std::vector<std::size_t> others = all;
            others.erase(others.begin() + std::ptrdiff_t(left));
            const std::optional<double> want = kr20(agreement, others);
            const std::optional<double>& got
                = statistics.option(info.firstByte + left).alphaWithout;
            ASSERT_EQ(got.has_value(), want.has_value()) << "option " << left;
            if (want) {
                EXPECT_NEAR(*got, *want, 1e-12) << "option " << left;
            }
        }
    }
}

// ---------------------------------------------------------------- the whole questionnaire

// Three participants who worked every block (as the key, nothing ticked, everything ticked:
// 348, 153 and 195 points; each option agrees for exactly two of them) and one who worked
// block 6 only.
//   Gesamt %: 100, 43.97, 56.03: mean 66.7, median 56.0, STABW 29.5, minimum 44.0.
//   KR-20 over 348 options: p(1 - p) = 2/9 each, var T = 21066/3 = 7022:
//   alpha = 348/347 (1 - 77.33/7022) = 0.99; error sqrt(7022) sqrt(1 - 0.99184) = 7.57.
//   Feldt with df 2 and 694: F(0.975) = 3.709, F(0.025) = 0.02532: 0.97 to 1.00.
TEST(WholeQuestionnaire, CountsThoseWhoWorkedEveryBlock)
{
    std::vector<AnswerRecord> records(4);
    for (int block = 1; block <= 6; ++block) {
        fillBlock(records[0], block, Fill::Key);
        fillBlock(records[1], block, Fill::Nothing);
        fillBlock(records[2], block, Fill::Everything);
    }
    for (std::size_t i = 0; i < 3; ++i)
        setDone(records[i], {1, 2, 3, 4, 5, 6});
    setAgreement(records[3], 6, "11111111");

    const CourseStatistics statistics = computeCourseStatistics(records);
    const BlockStatistics& whole = statistics.overall;
    EXPECT_EQ(whole.participants, 3u);
    EXPECT_EQ(germanPercent(whole.mean), "66,7");
    EXPECT_EQ(germanPercent(whole.median), "56,0");
    EXPECT_EQ(germanPercent(whole.standardDeviation), "29,5");
    EXPECT_EQ(germanPercent(whole.minimum), "44,0");
    EXPECT_EQ(germanPercent(whole.maximum), "100,0");
    EXPECT_NEAR(*whole.alpha, 348.0 / 347 * (1 - 348 * 2.0 / 9 / 7022), 1e-12);
    EXPECT_EQ(germanCoefficient(whole.alphaLower), "0,97");
    EXPECT_EQ(germanCoefficient(whole.alphaUpper), "1,00");
    EXPECT_EQ(germanCoefficient(whole.measurementError), "7,57");
    EXPECT_FALSE(whole.boxPlot);

    // Gesamt % 100 (last bin with 100), 44.0, 56.0 and 100 again for the fourth.
    OverallHistogram bins{};
    bins[4] = 1;
    bins[5] = 1;
    bins[9] = 2;
    EXPECT_EQ(statistics.overallHistogram, bins);
}

// Every Gesamt % a participant can reach (any set of worked blocks, any points in them):
// the tenths that the histogram and the threshold compare are the figure the table shows.
TEST(OverallTenths, AreGesamtPercentAsShown)
{
    std::size_t checked = 0;
    for (unsigned worked = 1; worked < (1u << kBlockCount); ++worked) {
        BlockTotals totals{};
        int options = 0;
        for (const BlockInfo& info : kBlocks) {
            if (worked & (1u << (info.number - 1))) {
                totals[std::size_t(info.number - 1)] = 0;
                options += info.options();
            }
        }
        // Points spread over the worked blocks, the first ones filled first.
        for (int points = 0; points <= options; ++points) {
            int left = points;
            for (const BlockInfo& info : kBlocks) {
                auto& total = totals[std::size_t(info.number - 1)];
                if (!total)
                    continue;
                total = std::uint8_t(std::min(left, info.options()));
                left -= *total;
            }
            const std::optional<unsigned> tenths = overallTenths(totals);
            ASSERT_TRUE(tenths);
            ASSERT_EQ(germanDecimal(*overallPercent(totals), 1),
                std::to_string(*tenths / 10) + "," + std::to_string(*tenths % 10))
                << points << " of " << options;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10000u);
    EXPECT_FALSE(overallTenths(BlockTotals{}));
}

struct HistogramCase {
    const char* name;
    std::vector<int> block6Totals;  // of 8 options; -1: no block worked
    std::vector<std::pair<std::size_t, std::uint32_t>> bins;  // the bins that are not empty
};

void PrintTo(const HistogramCase& c, std::ostream* os)
{
    *os << c.name;
}

class HistogramOfOverall : public ::testing::TestWithParam<HistogramCase> { };

TEST_P(HistogramOfOverall, BinsGesamtPercentAsShown)
{
    std::vector<AnswerRecord> records;
    for (const int total : GetParam().block6Totals) {
        AnswerRecord& record = records.emplace_back();
        if (total >= 0)
            setAgreement(record, 6,
                std::string(std::size_t(total), '1') + std::string(std::size_t(8 - total), '0'));
    }
    OverallHistogram want{};
    for (const auto& [bin, count] : GetParam().bins)
        want[bin] = count;
    EXPECT_EQ(computeCourseStatistics(records).overallHistogram, want);
}

// Block 6 alone: 0, 12.5, 25, ... 100 % for 0 to 8 points.
INSTANTIATE_TEST_SUITE_P(Courses, HistogramOfOverall,
    ::testing::Values(HistogramCase{"Nobody", {}, {}},
        HistogramCase{"NoBlockWorkedIsNotCounted", {-1, -1, 4}, {{5, 1}}},
        HistogramCase{"ZeroAndHundred", {0, 8, 8}, {{0, 1}, {9, 2}}},
        HistogramCase{"EveryStep", {0, 1, 2, 3, 4, 5, 6, 7, 8},
            {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- score groups

struct GroupCase {
    std::size_t participants;
    std::uint32_t g;  // floor(n / 3 + 1/2)
};

class ScoreGroups : public ::testing::TestWithParam<GroupCase> { };

TEST_P(ScoreGroups, AreTheFirstAndTheLastThirdRoundedToTheNearest)
{
    // Participant i agrees with the first 8 - i % 9 options: strictly falling totals, so
    // that the groups are plain to see; 1a is agreed by all but the one with 0 points.
    std::vector<AnswerRecord> records(GetParam().participants);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::size_t total = 8 - i % 9;
        setAgreement(records[i], 6, std::string(total, '1') + std::string(8 - total, '0'));
    }
    const CourseStatistics statistics = computeCourseStatistics(records);
    EXPECT_EQ(statistics.block(6).scoreGroup, GetParam().g);
    const std::optional<std::array<double, 3>>& trace = statistics.option(381).tickedByGroup;
    ASSERT_EQ(trace.has_value(), GetParam().g > 0);
    if (!trace)
        return;
    // Option 1a is keyed "angekreuzt": ticked by all but who has 0 points, the last.
    const std::size_t n = records.size();
    const std::size_t g = GetParam().g;
    const bool lastHasZero = n >= 9;
    EXPECT_DOUBLE_EQ((*trace)[kGroupUpper], 100);
    EXPECT_DOUBLE_EQ((*trace)[kGroupMiddle], 100);
    EXPECT_DOUBLE_EQ((*trace)[kGroupLower], lastHasZero ? 100.0 * double(g - 1) / double(g) : 100);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScoreGroups,
    ::testing::Values(GroupCase{1, 0}, GroupCase{2, 0}, GroupCase{3, 1}, GroupCase{4, 1},
        GroupCase{5, 2}, GroupCase{6, 2}, GroupCase{7, 2}, GroupCase{8, 3}, GroupCase{9, 3},
        GroupCase{10, 3}, GroupCase{11, 4}),
    [](const auto& info) { return "n" + std::to_string(info.param.participants); });

// ---------------------------------------------------------------- box plot

// Records on block 6 only, one per agreement pattern (1a .. 2d, 1 = agrees).
std::vector<AnswerRecord> block6(const std::vector<std::string>& patterns)
{
    std::vector<AnswerRecord> records(patterns.size());
    for (std::size_t i = 0; i < patterns.size(); ++i)
        setAgreement(records[i], 6, patterns[i]);
    return records;
}

// The same with the given numbers of agreeing options (0 to 8), the first ones agreeing.
std::vector<AnswerRecord> block6Totals(const std::vector<int>& totals)
{
    std::vector<std::string> patterns;
    for (const int total : totals)
        patterns.push_back(std::string(static_cast<std::size_t>(total), '1')
            + std::string(static_cast<std::size_t>(8 - total), '0'));
    return block6(patterns);
}

struct BoxCase {
    const char* name;
    std::vector<AnswerRecord> records;
    BoxPlot box;
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class BoxPlotOfBlock : public ::testing::TestWithParam<BoxCase> { };

TEST_P(BoxPlotOfBlock, HasSpreadsheetQuartilesAndTukeyWhiskers)
{
    const CourseStatistics statistics = computeCourseStatistics(GetParam().records);
    const std::optional<BoxPlot>& box = statistics.block(6).boxPlot;
    ASSERT_TRUE(box);
    const BoxPlot& want = GetParam().box;
    EXPECT_DOUBLE_EQ(box->lowerWhisker, want.lowerWhisker);
    EXPECT_DOUBLE_EQ(box->lowerQuartile, want.lowerQuartile);
    EXPECT_DOUBLE_EQ(box->median, want.median);
    EXPECT_DOUBLE_EQ(box->upperQuartile, want.upperQuartile);
    EXPECT_DOUBLE_EQ(box->upperWhisker, want.upperWhisker);
    EXPECT_EQ(box->outliers, want.outliers);
    EXPECT_DOUBLE_EQ(*statistics.block(6).median, want.median);
}

// Block 6 percentages by total: 0 -> 0, 1 -> 12, 2 -> 25, 4 -> 50, 6 -> 75, 7 -> 87, 8 -> 100.
INSTANTIATE_TEST_SUITE_P(Courses, BoxPlotOfBlock,
    ::testing::Values(
        // QUARTILE.INKL of 12, 25, 50, 100: h = 0.75, 1.5, 2.25.
        BoxCase{"Interpolated", block6Totals({8, 1, 4, 2}), {12, 21.75, 37.5, 62.5, 100, {}}},
        // 0 75 75 75 75 75 87 87 87 87 100: fences 57 and 105; 0 lies beyond.
        BoxCase{"LowOutlier", block6Totals({8, 7, 7, 7, 7, 6, 6, 6, 6, 6, 0}),
            {75, 75, 75, 87, 100, {0}}},
        // 0 0 12, ten times 50, 100: quartiles and fences all 50; twice 0 % is one outlier.
        BoxCase{"OutliersBothSides", block6Totals({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0, 1, 8}),
            {50, 50, 50, 50, 50, {0, 12, 100}}},
        BoxCase{"OneParticipant", block6Totals({6}), {75, 75, 75, 75, 75, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- empty figures

TEST(SmallCourse, LeavesUndefinedFiguresEmpty)
{
    // n = 1: no standard deviation, no 27 % group, no correlation, no alpha.
    const CourseStatistics one = computeCourseStatistics(block6Totals({5}));
    EXPECT_EQ(*one.block(6).mean, 62);
    EXPECT_FALSE(one.block(6).standardDeviation);
    EXPECT_FALSE(one.block(6).alpha);
    EXPECT_FALSE(one.block(6).measurementError);
    EXPECT_FALSE(one.option(381).upperLowerIndex);
    EXPECT_FALSE(one.option(381).discrimination);

    // n = 2: one in each 27 % group, still no correlation and no alpha.
    const CourseStatistics two = computeCourseStatistics(block6Totals({5, 2}));
    EXPECT_TRUE(two.block(6).standardDeviation);
    EXPECT_DOUBLE_EQ(*two.option(381 + 3).upperLowerIndex, 1);  // 1d: 5 agree, 2 do not
    EXPECT_DOUBLE_EQ(*two.option(381).upperLowerIndex, 0);  // 1a: both agree
    EXPECT_FALSE(two.option(381 + 3).discrimination);
    EXPECT_FALSE(two.block(6).alpha);

    // Totals all equal: no variance of T, so no alpha; an option that splits them is the
    // exact opposite of its rest (r = -1).
    const CourseStatistics level
        = computeCourseStatistics(block6({"11110000", "11101000", "11100100"}));
    EXPECT_FALSE(level.block(6).alpha);
    EXPECT_FALSE(level.block(6).measurementError);
    EXPECT_DOUBLE_EQ(*level.block(6).standardDeviation, 0);
    EXPECT_FALSE(level.option(381).discrimination);  // everybody agrees: no variance of x
    EXPECT_DOUBLE_EQ(*level.option(381 + 3).discrimination, -1);
    EXPECT_DOUBLE_EQ(*level.option(381 + 4).discrimination, -1);
}

TEST(Notes, NeedTenParticipantsOfTheBlock)
{
    // Nobody agrees with option 2d, whose correlation is therefore undefined: below 30 %.
    auto course = [](std::size_t participants) {
        std::vector<std::string> patterns;
        for (std::size_t i = 0; i < participants; ++i)
            patterns.emplace_back(i % 2 ? "11111110" : "10101010");
        return computeCourseStatistics(block6(patterns));
    };
    EXPECT_EQ(course(9).option(388).notes, 0u);
    // Nobody agrees: hard, and without a Trennschärfe nothing speaks against the key.
    EXPECT_EQ(course(10).option(388).notes, unsigned(kNoteHard));
    EXPECT_FALSE(course(10).option(388).discrimination);
    EXPECT_EQ(course(10).option(381).notes, unsigned(kNoteVeryEasy));
    EXPECT_EQ(noteText(kNoteCheckKey | kNoteWeak | kNoteVeryEasy | kNoteHard),
        "Schlüssel prüfen, schwer, trennt schwach, sehr leicht");
    EXPECT_EQ(noteText(0), "");
}

}  // namespace
