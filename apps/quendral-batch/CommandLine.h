#pragma once

// The batch program's command line:
//   quendral-batch [-o ERGEBNIS.csv] [--items FRAGEN.csv] [--blocks BLÖCKE.csv]
//                  [--pdf KURSBERICHT.pdf] [--boegen ORDNER|DATEI.pdf] [--reports] PFAD...
//   quendral-batch --archiv ZIEL [--kursname NAME] [Ausgaben] PFAD...
//   quendral-batch --archiv ZIEL [--kurs NAME]... [Ausgaben]
//   quendral-batch --archiv ZIEL --kurse [-o KURSE.csv]

#include "CourseOutputs.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quendral::batch {

// "-" as a file name stands for standard output.
inline constexpr std::string_view kStandardOutput = "-";

struct BatchOptions {
    std::string resultsFile;  // empty (or "-" given): the results table goes to standard output
    std::string itemsFile;  // empty: no item analysis; "-": on standard output
    std::string blocksFile;  // empty: no block table; "-": on standard output
    std::string pdfFile;  // empty: no course report; "-": on standard output
    // Empty: no feedback sheets; a folder: one PDF per participant in it; a name ending in
    // ".pdf" that is no folder, or "-": all sheets in one PDF.
    std::string sheetsPath;
    bool reports = false;
    std::vector<std::string> paths;  // answer files and folders, in the given order
    // The course archive (--archiv): with paths, the course is also stored, as `courseName`
    // (empty: the last folder's name); without, the archived `courses` are evaluated (all
    // when empty); with `listCourses`, the archived courses are listed instead.
    std::string archive;
    std::string courseName;
    std::vector<std::string> courses;
    bool listCourses = false;

    struct Output {
        const std::string* file;
        const course::CourseOutputInfo* info;
    };
    // Every output with its file, in the order of the outputs table: the results first.
    std::array<Output, course::kCourseOutputCount> outputs() const
    {
        using course::kCourseOutputs;
        return {{{&resultsFile, &kCourseOutputs[0]}, {&itemsFile, &kCourseOutputs[1]},
            {&blocksFile, &kCourseOutputs[2]}, {&pdfFile, &kCourseOutputs[3]},
            {&sheetsPath, &kCourseOutputs[4]}}};
    }
};

struct CommandLine {
    enum class Action { Run, Help, Error };
    Action action = Action::Run;
    BatchOptions options;
    std::string error;  // German, for Action::Error
};

// `arguments` without the program name.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);

// The one-line reminder after a command line error, and the text of --help.
extern const char* const kUsageLine;
extern const char* const kHelpText;

}  // namespace quendral::batch
