#pragma once

// How quendral-batch makes its course report and the participants' feedback sheets: through
// the report module beside it (PdfModule.cpp), loaded on the first of them asked for. A
// program that links the report library itself calls coursePdf() and the sheets' functions
// directly instead.

#include "Course.h"
#include "CourseOutputs.h"

#include <cstddef>
#include <functional>
#include <string>

namespace quendral::batch {

// Makes the PDF bytes of the course report; false with a German reason when it cannot.
using CoursePdfMaker = std::function<bool(const course::Course& course,
    const course::OutputSettings& settings, std::string& bytes, std::string& problem)>;

// The module's entry point, by the name kCoursePdfEntry.
using CoursePdfEntry = bool (*)(const course::Course* course,
    const course::OutputSettings* settings, std::string* bytes, std::string* problem);
inline constexpr const char* kCoursePdfEntry = "quendralCoursePdf";

// The maker that loads the module from its place relative to the running program, once
// pdfModuleProblem has nothing against it.
CoursePdfMaker coursePdfFromModule();

// Why the file at `path` cannot be loaded as the report module, in German ("fehlt" or "ist
// beschädigt" with the reason); empty when it is a plain file, a shared object for this
// machine, and every part that loading maps lies within it.
std::string pdfModuleProblem(const std::string& path);

// What the feedback sheets of a run are to be: every participant's, in the course's order.
struct SheetsJob {
    std::string courseName;  // UTF-8, in every sheet's header
    bool onePdf = false;  // all sheets in one PDF rather than one PDF each
    // Takes a participant's sheet (for onePdf: the one PDF, participant 0) as soon as it and
    // the sheets before it are drawn, one call at a time; false stops the rest.
    std::function<bool(std::size_t participant, std::string pdf)> deliver;
};

// Draws the sheets and hands them over; false with a German reason when they cannot be
// drawn, or when `deliver` stopped them.
using SheetsMaker
    = std::function<bool(const course::Course& course, const SheetsJob& job, std::string& problem)>;

// The module's entry point for the sheets, by the name kSheetsEntry.
using SheetsEntry
    = bool (*)(const course::Course* course, const SheetsJob* job, std::string* problem);
inline constexpr const char* kSheetsEntry = "quendralFeedbackSheets";

SheetsMaker sheetsFromModule();

}  // namespace quendral::batch
