#pragma once

// How quendral-batch makes its course report: through the report module beside it
// (PdfModule.cpp), loaded on the first report asked for. A program that links the report
// library itself calls coursePdf() directly instead.

#include "Course.h"

#include <functional>
#include <string>

namespace quendral::batch {

// Makes the PDF bytes of the course report; false with a German reason when it cannot.
using CoursePdfMaker
    = std::function<bool(const course::Course& course, std::string& bytes, std::string& problem)>;

// The module's entry point, by the name kCoursePdfEntry.
using CoursePdfEntry
    = bool (*)(const course::Course* course, std::string* bytes, std::string* problem);
inline constexpr const char* kCoursePdfEntry = "quendralCoursePdf";

// The maker that loads the module from its place relative to the running program, once
// pdfModuleProblem has nothing against it.
CoursePdfMaker coursePdfFromModule();

// Why the file at `path` cannot be loaded as the report module, in German ("fehlt" or "ist
// beschädigt" with the reason); empty when it is a plain file, a shared object for this
// machine, and every part that loading maps lies within it.
std::string pdfModuleProblem(const std::string& path);

}  // namespace quendral::batch
