#include "OptionHistory.h"

#include "CourseStatistics.h"

#include <algorithm>

namespace quendral::archive {

namespace {

template <class Figures>
void takeFigures(const CourseStatistics& statistics, std::array<Figures, kOptionCount>& figures)
{
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        const OptionStatistics& option = statistics.options[i];
        figures[i].worked = statistics.block(optionPlace(kFirstOptionByte + i).block).participants;
        figures[i].facility = option.facility;
        figures[i].discrimination = option.discrimination;
    }
}

}  // namespace

OptionHistory::OptionHistory(const std::vector<ArchivedCourse>& courses)
{
    std::vector<AnswerRecord> pool;
    std::vector<AnswerRecord> records;
    courses_.reserve(courses.size());
    for (const ArchivedCourse& course : courses) {
        records.clear();
        for (const StoredParticipant& participant : course.participants)
            records.push_back(participant.record);
        pool.insert(pool.end(), records.begin(), records.end());
        CourseFigures& figures = courses_.emplace_back();
        figures.name = course.summary.name;
        figures.date = course.summary.newestFile.value_or(course.summary.storedAt);
        takeFigures(computeCourseStatistics(records), figures.options);
    }
    std::stable_sort(courses_.begin(), courses_.end(),
        [](const CourseFigures& a, const CourseFigures& b) { return a.date < b.date; });
    takeFigures(computeCourseStatistics(pool), pooled_);
}

OptionSeries OptionHistory::series(std::size_t offset) const
{
    const std::size_t i = offset - kFirstOptionByte;
    OptionSeries series;
    series.courses.reserve(courses_.size());
    for (const CourseFigures& course : courses_) {
        const Figures& figures = course.options[i];
        series.courses.push_back(
            {course.name, course.date, figures.worked, figures.facility, figures.discrimination});
    }
    series.pooledWorked = pooled_[i].worked;
    series.pooledFacility = pooled_[i].facility;
    series.pooledDiscrimination = pooled_[i].discrimination;
    return series;
}

}  // namespace quendral::archive
