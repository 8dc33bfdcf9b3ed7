#pragma once

// A course against the other courses of its archive, computed from the stored records: per
// block the mean percentage of every other archived participant and the course's percentile
// rank among the other courses' block means; per option whether "Schlüssel prüfen" holds
// for the course and the other courses pooled, too.
//
// The percentile rank of a value among the other courses' values is
//     100 x (number of courses below it + half the number of courses equal to it) / number,
// so that a course in the middle of the archive has about 50, one above every other course
// 100 - 50 / n, and one equal to all the others exactly 50.

#include "Archive.h"
#include "ArchiveComparison.h"
#include "Course.h"

#include <optional>
#include <span>
#include <vector>

namespace quendral::archive {

// None when `others` is empty. `course` may have been loaded with either statistics scope.
std::optional<course::ArchiveComparison> compareWithArchive(
    const course::Course& course, const std::vector<ArchivedCourse>& others);

// The percentile rank of `value` among `others` as defined above; none for no others.
std::optional<double> percentileRank(double value, std::span<const double> others);

}  // namespace quendral::archive
