#pragma once

// What the course window shows of one load of a folder, made off the window's thread: the
// course itself and the cells of its three tables, as quendral-batch writes them into its
// CSV files. The window's tabs share one snapshot and replace it as a whole when the folder
// changes.

#include "Course.h"
#include "TableCells.h"

#include <QString>

#include <memory>

namespace quendral::kurs {

struct CourseSnapshot {
    QString folder;  // as it was given; "Archiv: …" for archived courses shown pooled
    course::Course course;
    TableCells participants;  // the results table
    TableCells blocks;  // the block table
    TableCells items;  // the item analysis, marked with each option's notes
};

std::shared_ptr<const CourseSnapshot> makeCourseSnapshot(
    const QString& folder, course::Course course);

}  // namespace quendral::kurs
