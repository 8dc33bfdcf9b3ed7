#pragma once

// What a course answered, as a test analyst reads it. Plain data in: the distinct loaded
// records in results-table order. Plain numbers out: per option the share agreeing with the
// key (facility), the share that ticked it, the corrected item-rest correlation
// ("Trennschärfe"), the upper-lower index of the 27 % groups, the shares that ticked it in
// the upper, middle and lower third (the option's trace), the block's alpha without it and
// the notes it earns; per block the spread of the participants' percentages with its box
// plot, KR-20 (Cronbach's alpha for 0/1 items) with Feldt's 95 % interval and the standard
// error of measurement; the same over all 348 options for the participants who worked every
// block; and how the participants' "Gesamt %" spread over ten bins. A figure that is
// undefined for the course (too few participants, no variance) is nullopt, never a
// stand-in number.
//
// For block N the population is every record whose done flag N is set; an option scores
// x = 1 where the tick agrees with the key, and the block total T is the sum of x. Variances
// divide by n, except the standard deviation of the percentages, which divides by n - 1 as
// a spreadsheet's STABW does.
//
// Cost: one pass over the records (a worked block's options twice: once for its total T,
// once to pair each agreeing option with T), then per block one stable counting sort of its
// participants by T and one walk over its upper and lower groups (27 % and a third). Time
// and memory grow linearly with the number of records: O(records x options) time, some
// twenty bytes per record.

#include "AnswerRecord.h"
#include "Blocks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quendral {

// A wrong key and a hard question look alike by their facility alone; the Trennschärfe
// tells them apart: where those who do well overall agree less with the key, the key is
// in doubt, where few agree but the better ones do, the question is merely hard.
enum OptionNote : unsigned {
    kNoteCheckKey = 1u << 0,  // "Schlüssel prüfen": Trennschärfe < 0
    kNoteWeak = 1u << 1,  // "trennt schwach": 0 <= Trennschärfe < 0.2
    kNoteVeryEasy = 1u << 2,  // "sehr leicht": facility >= 95 %
    kNoteHard = 1u << 3,  // "schwer": facility < 30 %, Trennschärfe >= 0 or none
};

// Every note, in the order texts list them.
inline constexpr OptionNote kOptionNotes[] = {kNoteCheckKey, kNoteHard, kNoteWeak, kNoteVeryEasy};

// Notes are given only from this many participants of the block on.
inline constexpr std::uint32_t kNotesFromParticipants = 10;

// The notes in the order of kOptionNotes, joined with ", "; empty for none.
std::string noteText(unsigned notes);
// The one note's name: "Schlüssel prüfen".
const char* noteName(OptionNote note);

struct OptionStatistics {
    std::uint32_t agreeing = 0;  // participants whose tick agrees with the key
    std::uint32_t ticked = 0;
    std::optional<double> facility;  // per cent agreeing; none when nobody worked the block
    std::optional<double> tickedShare;  // per cent ticked
    std::optional<double> discrimination;  // Pearson's r of x and T - x
    std::optional<double> upperLowerIndex;  // share agreeing: upper 27 % minus lower 27 %
    // Per cent who ticked it in the score groups, in the order of ScoreGroup; none below
    // three participants.
    std::optional<std::array<double, 3>> tickedByGroup;
    std::optional<double> alphaWithout;  // KR-20 of the block's other options
    unsigned notes = 0;  // OptionNote bits
};

// The option trace's groups: the block's population ordered by T descending (ties in
// results-table order, as for the 27 % groups), g = floor(n / 3 + 1/2); "oben" the first g,
// "unten" the last g, "Mitte" the rest.
enum ScoreGroup : std::size_t { kGroupUpper, kGroupMiddle, kGroupLower };
inline constexpr const char* kScoreGroupNames[] = {"oben", "Mitte", "unten"};
inline constexpr std::uint32_t kScoreGroupsFromParticipants = 3;

// Why the option has the note, in German, with the figure it comes from: "Trennschärfe
// −0,42: wer insgesamt gut abschneidet, stimmt hier seltener mit dem Schlüssel überein".
std::string noteReason(OptionNote note, const OptionStatistics& option);
// The reasons of all the option's notes in the order of kOptionNotes, one per line; empty
// for none.
std::string noteReasons(const OptionStatistics& option);

// Quartiles as a spreadsheet's QUARTILE.INKL computes them (linear interpolation between
// the order statistics, h = (n - 1) p); whiskers to the furthest percentage within 1.5
// interquartile ranges of the box (Tukey), the percentages beyond them as outliers.
struct BoxPlot {
    double lowerWhisker = 0;
    double lowerQuartile = 0;
    double median = 0;
    double upperQuartile = 0;
    double upperWhisker = 0;
    std::vector<unsigned> outliers;  // distinct percentages beyond the whiskers, ascending
};

// Of the participants' block percentages (the results table's whole numbers); for the
// whole questionnaire of their "Gesamt %".
struct BlockStatistics {
    std::uint32_t participants = 0;  // n
    std::optional<double> mean;
    std::optional<double> median;
    std::optional<double> standardDeviation;  // n - 1; none below two participants
    std::optional<double> minimum;
    std::optional<double> maximum;
    std::optional<BoxPlot> boxPlot;
    std::optional<double> alpha;  // KR-20 over the block's options
    std::optional<double> alphaLower;  // Feldt's 95 % interval of alpha
    std::optional<double> alphaUpper;
    std::optional<double> measurementError;  // sd(T) x sqrt(1 - alpha), in points
    std::uint32_t scoreGroup = 0;  // g: participants "oben" and "unten" each; 0 below 3
};

// A participant's agreeing options per block (T), nothing for a block not worked.
using BlockTotals = std::array<std::optional<std::uint8_t>, kBlockCount>;

// "Gesamt %": 100 x the agreeing options over the options of the blocks the participant
// worked; none when no block was worked. Unlike the points, it ranks people who worked
// different blocks fairly.
std::optional<double> overallPercent(const BlockTotals& totals);
// The same as shown with one decimal, in tenths of a per cent (halves rounded up): 616 for
// 61.57 %. Whatever compares or counts Gesamt % uses this, so that it agrees with the table.
std::optional<unsigned> overallTenths(const BlockTotals& totals);

// The histogram of "Gesamt %": bin i holds the participants whose Gesamt %, as shown with
// one decimal, lies in [10 i, 10 i + 10); the last bin holds 100 as well.
inline constexpr std::size_t kOverallBins = 10;
using OverallHistogram = std::array<std::uint32_t, kOverallBins>;

struct CourseStatistics {
    std::uint32_t participants = 0;  // records given
    std::array<BlockStatistics, kBlockCount> blocks{};
    // "Gesamt": the participants who worked all six blocks, their Gesamt % and the alpha
    // over all 348 options. No box plot.
    BlockStatistics overall;
    OverallHistogram overallHistogram{};  // of everyone who worked a block
    std::array<OptionStatistics, kOptionCount> options{};  // in record order
    std::vector<BlockTotals> totals;  // per record, in the order given

    const BlockStatistics& block(int number) const
    {
        return blocks[static_cast<std::size_t>(number - 1)];
    }
    // By the option's answer record offset.
    const OptionStatistics& option(std::size_t offset) const
    {
        return options[offset - kFirstOptionByte];
    }
};

enum class StatisticsScope {
    Full,
    TotalsOnly  // only `participants` and `totals`, for a results table and nothing else
};

CourseStatistics computeCourseStatistics(
    std::span<const AnswerRecord> records, StatisticsScope scope = StatisticsScope::Full);

}  // namespace quendral
