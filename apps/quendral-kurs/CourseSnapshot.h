#pragma once

// What the course window shows of one load of a folder, made off the window's thread: the
// course itself and the cells of its three tables, as quendral-batch writes them into its
// CSV files. The window's tabs share one snapshot and replace it as a whole when the folder
// changes.

#include "Course.h"
#include "TableCells.h"
#include "Threshold.h"

#include <QString>

#include <memory>

namespace quendral::kurs {

struct CourseSnapshot {
    QString folder;  // as it was given; "Archiv: …" for archived courses shown pooled
    course::Course course;
    double threshold = course::kDefaultThreshold;  // of the results table's marks
    TableCells participants;  // the results table, with "Unter Schwelle"
    TableCells blocks;  // the block table
    TableCells items;  // the item analysis, marked with each option's notes
};

std::shared_ptr<const CourseSnapshot> makeCourseSnapshot(
    const QString& folder, course::Course course, double threshold = course::kDefaultThreshold);

// The results table of `course` with "Unter Schwelle" for `threshold`, its rows known by
// their files and marked where something lies below the threshold.
TableCells participantCells(const course::Course& course, double threshold);

}  // namespace quendral::kurs
