#include "CourseComparison.h"

#include "BlockScore.h"
#include "CourseStatistics.h"

namespace quendral::archive {

namespace {

// Per block: the sum of the percentages and the number of the records that worked it.
struct BlockSums {
    std::array<std::uint64_t, kBlockCount> percent{};
    std::array<std::uint32_t, kBlockCount> count{};

    void add(const BlockTotals& totals)
    {
        for (std::size_t b = 0; b < kBlockCount; ++b) {
            if (totals[b]) {
                percent[b] += percentage(int(b) + 1, *totals[b]);
                ++count[b];
            }
        }
    }
    std::optional<double> mean(std::size_t b) const
    {
        if (count[b] == 0)
            return std::nullopt;
        return double(percent[b]) / count[b];
    }
};

}  // namespace

std::optional<double> percentileRank(double value, std::span<const double> others)
{
    if (others.empty())
        return std::nullopt;
    double below = 0;
    for (const double other : others)
        below += other < value ? 1.0 : other == value ? 0.5 : 0.0;
    return 100.0 * below / double(others.size());
}

std::optional<course::ArchiveComparison> compareWithArchive(
    const course::Course& course, const std::vector<ArchivedCourse>& others)
{
    if (others.empty())
        return std::nullopt;
    // The pool: the course's records first, then every other course's.
    std::size_t size = course.records.size();
    for (const ArchivedCourse& other : others)
        size += other.participants.size();
    std::vector<AnswerRecord> pool;
    pool.reserve(size);
    pool.insert(pool.end(), course.records.begin(), course.records.end());
    for (const ArchivedCourse& other : others) {
        for (const StoredParticipant& participant : other.participants)
            pool.push_back(participant.record);
    }
    const CourseStatistics pooled = computeCourseStatistics(pool);

    BlockSums own;
    BlockSums archived;
    for (std::size_t r = 0; r < pool.size(); ++r)
        (r < course.records.size() ? own : archived).add(pooled.totals[r]);

    course::ArchiveComparison comparison;
    for (std::size_t b = 0; b < kBlockCount; ++b) {
        comparison.archiveMean[b] = archived.mean(b);
        std::vector<double> means;
        for (const ArchivedCourse& other : others) {
            if (other.summary.blockMeans[b])
                means.push_back(*other.summary.blockMeans[b]);
        }
        if (const std::optional<double> mean = own.mean(b))
            comparison.rank[b] = percentileRank(*mean, means);
    }
    for (std::size_t i = 0; i < kOptionCount; ++i)
        comparison.checkKeyInPool[i] = (pooled.options[i].notes & kNoteCheckKey) != 0;
    return comparison;
}

}  // namespace quendral::archive
