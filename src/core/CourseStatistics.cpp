#include "CourseStatistics.h"

#include "AnswerKey.h"
#include "BlockScore.h"
#include "GermanNumbers.h"
#include "Reliability.h"

#include <algorithm>
#include <cmath>

namespace quendral {

namespace {

// Sums of products of counts outgrow 64 bits long before a course does.
__extension__ typedef __int128 Wide;

constexpr int kMostOptions = [] {
    int most = 0;
    for (const BlockInfo& info : kBlocks)
        most = std::max(most, info.options());
    return most;
}();

// Per option, in record order; arrays of their own, so that the loops over a block's options
// run over plain rows of numbers.
struct OptionSums {
    std::array<std::uint32_t, kOptionCount> agreeing{};
    std::array<std::uint32_t, kOptionCount> ticked{};
    std::array<std::uint64_t, kOptionCount> agreeingTotals{};  // sum of T over who agree
    std::array<std::uint32_t, kOptionCount> agreeingOfAll{};  // of who worked every block
};

constexpr int kAllOptions = static_cast<int>(kOptionCount);

// Who worked every block: how many reached each total over all options, and its sums.
struct WholePopulation {
    std::array<std::uint32_t, kOptionCount + 1> byTotal{};
    std::uint64_t count = 0;
    std::uint64_t totalSum = 0;
    std::uint64_t totalSquares = 0;
};

// 1 where the option's key is "ticked", by record offset less kFirstOptionByte.
constexpr std::array<std::uint8_t, kOptionCount> kKeyTicked = [] {
    std::array<std::uint8_t, kOptionCount> ticked{};
    for (std::size_t i = 0; i < kOptionCount; ++i)
        ticked[i] = kAnswerKey[i] == Expected::Ticked ? 1 : 0;
    return ticked;
}();

// One block's population: record indices and totals in results-table order, and the sums
// the moments come from.
struct BlockPopulation {
    std::vector<std::uint32_t> members;
    std::vector<std::uint8_t> totals;
    std::uint64_t totalSum = 0;
    std::uint64_t totalSquares = 0;
    std::uint64_t percentSum = 0;
    std::uint64_t percentSquares = 0;
};

// Positions into the population, T descending; equal totals keep results-table order.
std::vector<std::uint32_t> byTotalDescending(const std::vector<std::uint8_t>& totals, int options)
{
    std::vector<std::uint32_t> next(static_cast<std::size_t>(options) + 1, 0);
    for (const std::uint8_t total : totals)
        ++next[total];
    std::uint32_t start = 0;
    for (int total = options; total >= 0; --total) {
        const std::uint32_t count = next[static_cast<std::size_t>(total)];
        next[static_cast<std::size_t>(total)] = start;
        start += count;
    }
    std::vector<std::uint32_t> order(totals.size());
    for (std::uint32_t i = 0; i < totals.size(); ++i)
        order[next[totals[i]]++] = i;
    return order;
}

// QUARTILE.INKL of n values, value(i) the i-th smallest: h = (n - 1) quarters / 4,
// interpolated between its neighbours.
template <typename Value> double quartile(std::size_t n, std::size_t quarters, const Value& value)
{
    const std::size_t h4 = (n - 1) * quarters;
    const std::size_t low = h4 / 4;
    double result = value(low);
    if (const std::size_t rest = h4 % 4; rest != 0)
        result += (value(low + 1) - value(low)) * double(rest) / 4;
    return result;
}

BoxPlot boxPlotOf(const std::vector<unsigned>& ascending)
{
    const std::size_t n = ascending.size();
    auto quantile = [&](std::size_t quarters) {
        return quartile(n, quarters, [&](std::size_t i) { return double(ascending[i]); });
    };
    BoxPlot box;
    box.lowerQuartile = quantile(1);
    box.median = quantile(2);
    box.upperQuartile = quantile(3);
    const double reach = 1.5 * (box.upperQuartile - box.lowerQuartile);
    const double lowFence = box.lowerQuartile - reach;
    const double highFence = box.upperQuartile + reach;
    box.lowerWhisker = box.lowerQuartile;
    box.upperWhisker = box.upperQuartile;
    for (const unsigned p : ascending) {
        if (p < lowFence || p > highFence) {
            if (box.outliers.empty() || box.outliers.back() != p)
                box.outliers.push_back(p);
            continue;
        }
        box.lowerWhisker = std::min(box.lowerWhisker, double(p));
        box.upperWhisker = std::max(box.upperWhisker, double(p));
    }
    return box;
}

// The population's figures from its sums and its stable order by total.
void describeBlock(const BlockInfo& info, const BlockPopulation& population,
    const std::vector<std::uint32_t>& order, BlockStatistics& result)
{
    const std::size_t n = population.members.size();
    result.participants = static_cast<std::uint32_t>(n);
    if (n == 0)
        return;
    std::vector<unsigned> ascending(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t total = population.totals[order[n - 1 - i]];
        ascending[i] = percentage(info.number, total);
    }
    const double count = double(n);
    result.mean = double(population.percentSum) / count;
    result.minimum = ascending.front();
    result.maximum = ascending.back();
    result.boxPlot = boxPlotOf(ascending);
    result.median = result.boxPlot->median;
    if (n >= 2) {
        const Wide spread = Wide(n) * population.percentSquares
            - Wide(population.percentSum) * population.percentSum;
        result.standardDeviation = std::sqrt(double(spread) / (count * (count - 1)));
    }
}

// KR-20 from n^2 times the sum of the items' variances and n^2 times the variance of
// their total, with Feldt's interval; nothing under three participants or without variance
// of the total.
void describeReliability(
    int items, std::uint64_t n, Wide itemVariances, Wide totalVariance, BlockStatistics& result)
{
    if (n < 3 || totalVariance <= 0)
        return;
    const double k = double(items);
    const double alpha = k / (k - 1) * (1 - double(itemVariances) / double(totalVariance));
    result.alpha = alpha;
    if (const std::optional<AlphaInterval> interval = feldtInterval(alpha, n, items)) {
        result.alphaLower = interval->lower;
        result.alphaUpper = interval->upper;
    }
    result.measurementError
        = std::sqrt(double(totalVariance)) / double(n) * std::sqrt(std::max(0.0, 1 - alpha));
}

// Counts per option over the upper and the lower groups of a block's order by total.
struct GroupCounts {
    std::array<std::uint32_t, kMostOptions> agreeing{};  // in the 27 % group
    std::array<std::uint32_t, kMostOptions> ticked{};  // in the score group (a third)
};

// Positions [from, to) in a block's order by total.
struct Positions {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    bool contains(std::uint64_t m) const { return m >= from && m < to; }
};

// Counts a block's options over one end of its order by total: agreement in the 27 % group,
// ticks in the score group. The 27 % group lies inside the score group, so most records are
// read once for both.
struct GroupWalk {
    const BlockInfo& info;
    const BlockPopulation& population;
    const std::vector<std::uint32_t>& order;
    std::span<const AnswerRecord> records;

    void count(Positions walk, Positions group27, Positions group3, GroupCounts& group) const
    {
        const auto k = static_cast<std::size_t>(info.options());
        const std::uint8_t* key = kKeyTicked.data() + (info.firstByte - kFirstOptionByte);
        for (std::uint64_t m = walk.from; m < walk.to; ++m) {
            const std::uint8_t* bytes
                = records[population.members[order[m]]].bytes.data() + info.firstByte;
            const bool in27 = group27.contains(m);
            const bool in3 = group3.contains(m);
            if (in27 && in3) {
                for (std::size_t i = 0; i < k; ++i) {
                    const std::uint8_t tick = bytes[i] != 0 ? 1 : 0;
                    group.ticked[i] += tick;
                    group.agreeing[i] += tick == key[i];
                }
            } else if (in3) {
                for (std::size_t i = 0; i < k; ++i)
                    group.ticked[i] += bytes[i] != 0 ? 1 : 0;
            } else if (in27) {
                for (std::size_t i = 0; i < k; ++i)
                    group.agreeing[i] += (bytes[i] != 0 ? 1 : 0) == key[i];
            }
        }
    }
};

void describeOptions(const BlockInfo& info, const BlockPopulation& population,
    const std::vector<std::uint32_t>& order, std::span<const AnswerRecord> records,
    const OptionSums& sums, CourseStatistics& result)
{
    const std::uint64_t n = population.members.size();
    if (n == 0)
        return;
    const auto k = static_cast<std::size_t>(info.options());
    const std::size_t first = info.firstByte - kFirstOptionByte;
    BlockStatistics& block = result.blocks[static_cast<std::size_t>(info.number - 1)];

    // The 27 % groups and the score groups: the first and the last g27 and g3 of the order
    // by total, counted in one walk over each end.
    const std::uint64_t g27 = (27 * n + 50) / 100;
    const std::uint64_t g3 = n >= kScoreGroupsFromParticipants ? (2 * n + 3) / 6 : 0;
    block.scoreGroup = static_cast<std::uint32_t>(g3);
    GroupCounts upper;
    GroupCounts lower;
    const std::uint64_t reach = std::max(g27, g3);
    const GroupWalk walk{info, population, order, records};
    walk.count({0, reach}, {0, g27}, {0, g3}, upper);
    walk.count({n - reach, n}, {n - g27, n}, {n - g3, n}, lower);

    const Wide S = population.totalSum;
    const Wide Q = population.totalSquares;
    const Wide N = n;
    Wide itemVariances = 0;  // n^2 times the sum of the options' variances
    for (std::size_t i = 0; i < k; ++i) {
        const Wide a = sums.agreeing[first + i];
        itemVariances += a * (N - a);
    }
    for (std::size_t i = 0; i < k; ++i) {
        OptionStatistics& option = result.options[first + i];
        const Wide a = sums.agreeing[first + i];
        const Wide P = sums.agreeingTotals[first + i];
        option.agreeing = sums.agreeing[first + i];
        option.ticked = sums.ticked[first + i];
        option.facility = 100.0 * double(option.agreeing) / double(n);
        option.tickedShare = 100.0 * double(option.ticked) / double(n);

        // n^2 times the covariance and variances of x and the rest y = T - x, from
        // sum x = a, sum xT = P (x^2 = x), sum T = S, sum T^2 = Q.
        const Wide covariance = N * (P - a) - a * (S - a);
        const Wide varianceX = a * (N - a);
        const Wide varianceY = N * (Q - 2 * P + a) - (S - a) * (S - a);
        const bool correlated = n >= 3 && varianceX > 0 && varianceY > 0;
        if (correlated)
            option.discrimination = double(covariance)
                / (std::sqrt(double(varianceX)) * std::sqrt(double(varianceY)));
        if (g27 >= 1)
            option.upperLowerIndex
                = (double(upper.agreeing[i]) - double(lower.agreeing[i])) / double(g27);
        if (g3 >= 1) {
            const std::uint32_t middle = option.ticked - upper.ticked[i] - lower.ticked[i];
            option.tickedByGroup = std::array<double, 3>{100.0 * upper.ticked[i] / double(g3),
                100.0 * middle / double(n - 2 * g3), 100.0 * lower.ticked[i] / double(g3)};
        }
        // The rest y is the total of the other k - 1 options.
        if (n >= 3 && varianceY > 0) {
            const double rest = double(k - 1);
            option.alphaWithout
                = rest / (rest - 1) * (1 - double(itemVariances - varianceX) / double(varianceY));
        }

        if (n < kNotesFromParticipants)
            continue;
        // Compared exactly: r < 0 is covariance < 0, and r < 0.2 is 25 cov^2 < varX varY.
        const bool negative = correlated && covariance < 0;
        const bool weak
            = correlated && covariance >= 0 && 25 * covariance * covariance < varianceX * varianceY;
        if (negative)
            option.notes |= kNoteCheckKey;
        if (!negative && 100 * a < 30 * N)
            option.notes |= kNoteHard;
        if (weak)
            option.notes |= kNoteWeak;
        if (100 * a >= 95 * N)
            option.notes |= kNoteVeryEasy;
    }

    describeReliability(info.options(), n, itemVariances, N * Q - S * S, block);
}

// The "Gesamt" row: who worked every block, their Gesamt % (100 T / 348) and the
// reliability of all options together.
void describeWhole(const WholePopulation& whole, const OptionSums& sums, BlockStatistics& result)
{
    const std::uint64_t n = whole.count;
    result.participants = static_cast<std::uint32_t>(n);
    if (n == 0)
        return;
    constexpr double kPercentPerPoint = 100.0 / kAllOptions;
    // The i-th smallest total, from the counts per total.
    std::vector<std::uint16_t> ascending;
    ascending.reserve(n);
    for (std::size_t total = 0; total < whole.byTotal.size(); ++total)
        ascending.insert(ascending.end(), whole.byTotal[total], std::uint16_t(total));
    const double count = double(n);
    result.mean = kPercentPerPoint * double(whole.totalSum) / count;
    result.minimum = kPercentPerPoint * ascending.front();
    result.maximum = kPercentPerPoint * ascending.back();
    result.median
        = kPercentPerPoint * quartile(n, 2, [&](std::size_t i) { return double(ascending[i]); });
    const Wide N = n;
    const Wide totalVariance = N * whole.totalSquares - Wide(whole.totalSum) * whole.totalSum;
    if (n >= 2)
        result.standardDeviation
            = kPercentPerPoint * std::sqrt(double(totalVariance) / (count * (count - 1)));
    Wide itemVariances = 0;
    for (const std::uint32_t agreeing : sums.agreeingOfAll)
        itemVariances += Wide(agreeing) * (N - agreeing);
    describeReliability(kAllOptions, n, itemVariances, totalVariance, result);
}

// Bins of Gesamt % as the results table shows it, so that a participant shown with 60,0
// never counts below 60.
OverallHistogram histogramOf(const std::vector<BlockTotals>& totals)
{
    OverallHistogram bins{};
    for (const BlockTotals& participant : totals) {
        if (const std::optional<unsigned> tenths = overallTenths(participant))
            ++bins[std::min<std::size_t>(kOverallBins - 1, *tenths / 100)];
    }
    return bins;
}

// A figure in running German text: a decimal comma and a real minus sign ("−0,42").
std::string figureInText(const std::optional<double>& value, int decimals)
{
    std::string text = germanDecimal(value, decimals);
    if (text.starts_with('-'))
        text.replace(0, 1, "−");
    return text;
}

}  // namespace

namespace {

struct PointsOfWorked {
    unsigned points = 0;
    unsigned options = 0;
};

PointsOfWorked pointsOfWorked(const BlockTotals& totals)
{
    PointsOfWorked sum;
    for (const BlockInfo& info : kBlocks) {
        if (const auto& total = totals[static_cast<std::size_t>(info.number - 1)]) {
            sum.points += *total;
            sum.options += static_cast<unsigned>(info.options());
        }
    }
    return sum;
}

}  // namespace

std::optional<double> overallPercent(const BlockTotals& totals)
{
    const PointsOfWorked sum = pointsOfWorked(totals);
    if (sum.options == 0)
        return std::nullopt;
    return 100.0 * sum.points / sum.options;
}

std::optional<unsigned> overallTenths(const BlockTotals& totals)
{
    const PointsOfWorked sum = pointsOfWorked(totals);
    if (sum.options == 0)
        return std::nullopt;
    // round(1000 p / o) with halves up, in whole numbers.
    return (2000 * sum.points + sum.options) / (2 * sum.options);
}

const char* noteName(OptionNote note)
{
    switch (note) {
    case kNoteCheckKey:
        return "Schlüssel prüfen";
    case kNoteHard:
        return "schwer";
    case kNoteWeak:
        return "trennt schwach";
    case kNoteVeryEasy:
        return "sehr leicht";
    }
    return "";
}

std::string noteText(unsigned notes)
{
    std::string text;
    for (const OptionNote note : kOptionNotes) {
        if ((notes & note) == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += noteName(note);
    }
    return text;
}

std::string noteReason(OptionNote note, const OptionStatistics& option)
{
    const std::string discrimination = "Trennschärfe " + figureInText(option.discrimination, 2);
    const std::string facility = "Übereinstimmung " + figureInText(option.facility, 1) + " %";
    switch (note) {
    case kNoteCheckKey:
        return discrimination
            + ": wer insgesamt gut abschneidet, stimmt hier seltener mit dem Schlüssel überein";
    case kNoteHard:
        if (!option.discrimination)
            return facility
                + ": weniger als 30 % stimmen mit dem Schlüssel überein; eine Trennschärfe "
                  "lässt sich nicht berechnen";
        return facility + " bei " + discrimination
            + ": weniger als 30 % stimmen mit dem Schlüssel überein, aber wer insgesamt gut "
              "abschneidet, nicht seltener: eine schwere Frage, kein Zeichen für einen "
              "falschen Schlüssel";
    case kNoteWeak:
        return discrimination
            + ": wer insgesamt gut abschneidet, stimmt hier kaum häufiger mit dem Schlüssel "
              "überein als die Übrigen (unter 0,20)";
    case kNoteVeryEasy:
        return facility
            + ": fast alle stimmen mit dem Schlüssel überein (ab 95 %); die Option "
              "unterscheidet kaum zwischen den Teilnehmern";
    }
    return {};
}

std::string noteReasons(const OptionStatistics& option)
{
    std::string text;
    for (const OptionNote note : kOptionNotes) {
        if ((option.notes & note) == 0)
            continue;
        if (!text.empty())
            text += '\n';
        text += noteReason(note, option);
    }
    return text;
}

CourseStatistics computeCourseStatistics(
    std::span<const AnswerRecord> records, StatisticsScope scope)
{
    const bool full = scope == StatisticsScope::Full;
    CourseStatistics result;
    result.participants = static_cast<std::uint32_t>(records.size());
    OptionSums sums;
    std::array<BlockPopulation, kBlockCount> populations;
    WholePopulation whole;
    result.totals.resize(records.size());

    for (std::size_t r = 0; r < records.size(); ++r) {
        const AnswerRecord& record = records[r];
        const bool everyBlock = std::all_of(kBlocks.begin(), kBlocks.end(),
            [&](const BlockInfo& info) { return record.isDone(info.number); });
        unsigned wholeTotal = 0;
        for (const BlockInfo& info : kBlocks) {
            if (!record.isDone(info.number))
                continue;
            const std::size_t first = info.firstByte - kFirstOptionByte;
            const auto k = static_cast<std::size_t>(info.options());
            const std::uint8_t* bytes = record.bytes.data() + info.firstByte;
            // Plain loops over the block's bytes, which the compiler turns into vector code.
            std::array<std::uint8_t, kMostOptions> ticks;
            std::array<std::uint8_t, kMostOptions> agrees;
            for (std::size_t i = 0; i < k; ++i) {
                ticks[i] = bytes[i] != 0 ? 1 : 0;
                agrees[i] = ticks[i] == kKeyTicked[first + i] ? 1 : 0;
            }
            unsigned total = 0;
            for (std::size_t i = 0; i < k; ++i)
                total += agrees[i];
            result.totals[r][static_cast<std::size_t>(info.number - 1)] = total;
            if (!full)
                continue;
            for (std::size_t i = 0; i < k; ++i) {
                sums.agreeing[first + i] += agrees[i];
                sums.ticked[first + i] += ticks[i];
                sums.agreeingTotals[first + i] += agrees[i] * std::uint64_t{total};
            }
            if (everyBlock) {
                for (std::size_t i = 0; i < k; ++i)
                    sums.agreeingOfAll[first + i] += agrees[i];
                wholeTotal += total;
            }
            BlockPopulation& population = populations[static_cast<std::size_t>(info.number - 1)];
            const unsigned percent = percentage(info.number, static_cast<std::uint16_t>(total));
            population.members.push_back(static_cast<std::uint32_t>(r));
            population.totals.push_back(static_cast<std::uint8_t>(total));
            population.totalSum += total;
            population.totalSquares += total * total;
            population.percentSum += percent;
            population.percentSquares += percent * percent;
        }
        if (full && everyBlock) {
            ++whole.byTotal[wholeTotal];
            ++whole.count;
            whole.totalSum += wholeTotal;
            whole.totalSquares += std::uint64_t{wholeTotal} * wholeTotal;
        }
    }

    for (const BlockInfo& info : kBlocks) {
        if (!full)
            break;
        const BlockPopulation& population = populations[static_cast<std::size_t>(info.number - 1)];
        const std::vector<std::uint32_t> order
            = byTotalDescending(population.totals, info.options());
        describeBlock(
            info, population, order, result.blocks[static_cast<std::size_t>(info.number - 1)]);
        describeOptions(info, population, order, records, sums, result);
    }
    if (full) {
        describeWhole(whole, sums, result.overall);
        result.overallHistogram = histogramOf(result.totals);
    }
    return result;
}

}  // namespace quendral
