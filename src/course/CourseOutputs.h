#pragma once

// The outputs of a course, one table for every program that writes them: the usual file
// name (the manual's examples use it, the course window offers it), the German name and
// article that messages use, and the maker of the table behind it.

#include "Course.h"
#include "Table.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace quendral::course {

// Sheets: the participants' feedback sheets, a folder of them or one PDF of all.
enum class CourseOutput : std::size_t { Results, Items, Blocks, Report, Sheets, Workbook };
inline constexpr std::size_t kCourseOutputCount = 6;
// The outputs that are tables, first in kCourseOutputs.
inline constexpr std::size_t kCourseTableCount = 3;

// What the user chose for the outputs of a run.
struct OutputSettings {
    // The threshold of "Unter Schwelle" (per cent); without one the results table has no
    // such column.
    std::optional<double> threshold;
    // The course's name (UTF-8) in the course report's title block and the sheets' heads.
    std::string courseName{};
};

struct CourseOutputInfo {
    CourseOutput output;
    const char* fileName;  // "ergebnis.csv"
    const char* what;  // "Ergebnistabelle"
    const char* article;  // its definite article: "die"
    // The table of a table output; null for the course report, the sheets and the workbook.
    std::unique_ptr<Table> (*table)(const Course& course, const OutputSettings& settings);
    const char* sheet;  // a table's sheet in the workbook: "Teilnehmer"; null for the rest
};

// In the order of CourseOutput: the results table first.
extern const std::array<CourseOutputInfo, kCourseOutputCount> kCourseOutputs;

inline const CourseOutputInfo& courseOutput(CourseOutput output)
{
    return kCourseOutputs[static_cast<std::size_t>(output)];
}

}  // namespace quendral::course
