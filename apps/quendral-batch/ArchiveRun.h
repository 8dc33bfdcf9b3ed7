#pragma once

// The course archive in a batch run (--archiv): the archived courses listed, or evaluated
// together; a course of answer files compared with the archived ones and stored. The archive
// is opened once, when first needed; a failure is told once, and the run goes on without it,
// so that the tables are written all the same.

#include "Archive.h"
#include "CommandLine.h"
#include "Course.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quendral::batch {

class ArchiveRun {
public:
    using Tell = std::function<void(const std::string& message)>;
    ArchiveRun(const BatchOptions& options, Tell tell);
    ~ArchiveRun();

    // The archive's file when it is an SQLite file: no output may take its place.
    std::optional<std::string> archiveFile() const;

    // --kurse: the list of archived courses as CSV; false (told) when it cannot be read.
    bool listing(std::string& bytes);
    // Without PFAD: the chosen courses as one course, compared with the archive's other
    // courses when `analysed` (the tables that show the comparison are asked for). None
    // (told) when they cannot be read.
    std::optional<course::Course> archivedCourse(bool analysed);
    // With PFAD: `course` compared with the archived courses other than the one it is
    // stored as. Nothing happens when the archive cannot be read (told).
    void compare(course::Course& course);
    // With PFAD: stores `course` under its name; false (told) when it was not stored.
    bool store(const course::Course& course);

private:
    archive::Archive* archive();
    std::string courseName();  // told once when there is none
    std::string nameOfCourse();

    const BatchOptions& options_;
    Tell tell_;
    std::unique_ptr<archive::Archive> archive_;
    bool opened_ = false;  // tried
    std::optional<std::string> name_;
};

}  // namespace quendral::batch
