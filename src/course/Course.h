#pragma once

// A course: the answer files named for one run or found in one folder, each file loaded
// once, and what came of them. The tables, the printed course report and the course window
// are all made from this one model.

#include "AnswerFiles.h"
#include "AnswerRecord.h"
#include "ArchiveComparison.h"
#include "CourseStatistics.h"
#include "FileIdentity.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quendral::course {

struct UnreadableFile {
    std::string path;
    std::string reason;  // German: "kürzer als 395 Bytes", "nicht vorhanden", ...
};

// The participants are in results-table order: by name in German collation (participantName,
// germanOrder), equal names in the order their files were met. Every table, file and page
// lists them so, and the statistics are computed in it (ties of the 27 % groups keep it).
struct Course {
    std::vector<std::string> sources;  // the files and folders evaluated, as given
    std::vector<std::string> paths;  // one per participant, in results-table order
    std::vector<std::string> names;  // alongside `paths`: the participants' names
    std::vector<AnswerRecord> records;  // alongside `paths`
    // Alongside `paths`: when each answer file was written, as it was read; none when that
    // is not known. A course put together otherwise may have none at all.
    std::vector<std::optional<FileTime>> modified;
    std::vector<UnreadableFile> unreadable;  // in the order they were met
    std::vector<std::string> folderProblems;  // German, one per folder not listed
    CourseStatistics statistics;  // of `records`, in the scope it was loaded with
    // Every file loaded or tried, by identity: outputs never take their place, whatever
    // they are called by then.
    FileIdSet fileIds;
    // Participants taken from an archive: the course each was stored as, alongside `paths`
    // (the results table then starts with "Kurs"); empty for answer files.
    std::vector<std::string> courseNames;
    // How the course compares with the other courses of an archive; none without one.
    std::optional<ArchiveComparison> comparison;
};

struct CourseLoading {
    // One German line for the user: a folder not listed, a file not loaded, a file named
    // twice and passed over.
    std::function<void(const std::string& message)> notice;
    // Each participant as it is loaded, before the next file is read.
    std::function<void(const std::string& path, const AnswerRecord& record)> loaded;
    // Reads one file, as loadAnswerRecord does (which is used when this is not given); the
    // course window serves the files it has read before and that have not changed.
    std::function<LoadResult(const std::string& path, AnswerRecord& record)> load;
};

// Loads every file of `files` once (a file met again under any name is passed over), orders
// the participants by name and computes the statistics. `sources` are the paths `files` was
// collected from.
Course loadCourse(std::vector<std::string> sources, const AnswerFiles& files,
    const CourseLoading& hooks = {}, StatisticsScope scope = StatisticsScope::Full);

// Puts the participants in the order of their names (German collation, numbers in numeric
// order); equal names keep their order. Computes the names from the paths where the course
// has none yet. The statistics are to be computed afterwards: ties of the 27 % index and
// the score groups follow this order.
void orderByName(Course& course);

// When the answer file of participant `row` was written; none when that is not known.
std::optional<FileTime> answerFileTime(const Course& course, std::size_t row);

// The times of the oldest and the newest answer file of the course; none when no time is
// known.
struct FileTimeSpan {
    FileTime oldest;
    FileTime newest;
};
std::optional<FileTimeSpan> answerFileTimes(const Course& course);

// Why a file did not load, in German.
std::string loadProblem(const LoadResult& result);

}  // namespace quendral::course
