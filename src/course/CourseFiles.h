#pragma once

// What the course window writes: the course report, the three tables and the workbook, as
// quendral-batch writes them. Each file replaces an earlier one only once it is complete, and
// none is ever written over an answer file of the course, under whatever name leads to it and
// whatever its folder is called by then, nor over any other file that holds an answer record.

#include "Course.h"
#include "CourseOutputs.h"
#include "Workbook.h"

#include <array>
#include <string>

namespace quendral::course {

struct SaveResult {
    // AnswerFile: the file that would be replaced holds an answer record; nothing written.
    enum class Status { Saved, AnswerFile, Failed };
    Status status = Status::Saved;
    int osError = 0;  // for Failed
    bool ok() const { return status == Status::Saved; }
};

// Writes `bytes` as the file `path`, unless it leads to one of the files `course` was loaded
// from, or to another file that holds an answer record (OutputGuard.h).
SaveResult saveCourseFile(const std::string& path, const std::string& bytes, const Course& course);

struct TableFile {
    std::string name;  // "ergebnis.csv"
    std::string what;  // "Ergebnistabelle", as messages name it
    std::string bytes;
};

// The results table, the item analysis and the block table, named as the batch tool names
// them, in its CSV format.
std::array<TableFile, kCourseTableCount> courseTables(
    const Course& course, const OutputSettings& settings = {});

// The same three tables as the sheets "Teilnehmer", "Fragen" and "Blöcke" of one workbook.
WorkbookBytes courseWorkbook(const Course& course, const OutputSettings& settings = {});

}  // namespace quendral::course
