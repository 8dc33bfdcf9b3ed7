#include "CourseComparison.h"

#include "CourseFigures.h"
#include "CourseStatistics.h"

namespace quendral::archive {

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

    CourseFigures own;
    CourseFigures archived;
    for (std::size_t r = 0; r < pool.size(); ++r)
        (r < course.records.size() ? own : archived).add(pooled.totals[r]);

    course::ArchiveComparison comparison;
    for (std::size_t b = 0; b < kBlockCount; ++b) {
        comparison.archiveMean[b] = archived.blockMean(b);
        std::vector<double> means;
        for (const ArchivedCourse& other : others) {
            if (other.summary.blockMeans[b])
                means.push_back(*other.summary.blockMeans[b]);
        }
        if (const std::optional<double> mean = own.blockMean(b))
            comparison.rank[b] = percentileRank(*mean, means);
    }
    for (std::size_t i = 0; i < kOptionCount; ++i)
        comparison.checkKeyInPool[i] = (pooled.options[i].notes & kNoteCheckKey) != 0;
    return comparison;
}

}  // namespace quendral::archive
