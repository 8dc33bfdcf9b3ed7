#pragma once

// The course archive: every course a trainer evaluated, kept in a database (an SQLite file
// or a PostgreSQL server, see ArchiveTarget.h) with each participant's answer record as it
// was read, byte for byte, so that every figure can be computed again from the records by
// any later version. Statistics are always computed from the records.
//
// An Archive is one connection to the database, to be used on the thread that opened it; a
// program that works on several threads opens one per thread. Storing a course is one
// transaction: after a crash or kill mid-store the course is there completely or not at
// all, and storing under a name that exists replaces that course in the same transaction.
// Two programs may store different courses into one archive at the same time.

#include "ArchiveError.h"
#include "ArchiveTarget.h"

#include "AnswerRecord.h"
#include "Blocks.h"
#include "Course.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quendral::archive {

// The schema this program writes. An older archive is brought up to it when opened; a newer
// one is refused and left as it is.
inline constexpr int kSchemaVersion = 2;

struct StoredParticipant {
    std::string name;  // as course::participantName gives it
    std::string fileName;  // the answer file as the course was evaluated, valid UTF-8
    std::optional<QDateTime> fileDate;  // the answer file's last change
    AnswerRecord record;
};

struct StoredCourse {
    std::string name;
    std::vector<std::string> sources;  // the evaluated folders and files
    std::vector<StoredParticipant> participants;  // in results-table order
};

// A course of answer files as the archive keeps it: each participant's name, file and the
// file's date. `sources` are made absolute.
StoredCourse storedCourseOf(const course::Course& course, std::string name);

// One archived course as the list of courses shows it.
struct CourseSummary {
    std::string name;
    QDateTime storedAt;  // UTC
    std::vector<std::string> sources;
    std::uint32_t participants = 0;
    std::array<std::optional<double>, kBlockCount> blockMeans;  // mean percentage
    std::optional<double> overallMean;  // mean "Gesamt %"
    std::optional<QDateTime> newestFile;  // the newest answer file: when the course was held
};

struct ArchivedCourse {
    CourseSummary summary;
    std::vector<StoredParticipant> participants;  // in results-table order
};

// Archived courses chosen for a pooled evaluation, and the rest of the archive to compare
// them with.
struct CourseSelection {
    std::vector<ArchivedCourse> chosen;  // in the order named
    std::vector<ArchivedCourse> others;  // the oldest stored first
};

// Told how far a long task is (participants done, of how many); false stops it, and nothing
// is changed. Called on the archive's thread.
using ArchiveProgress = std::function<bool(std::size_t done, std::size_t total)>;

class Archive {
public:
    // Whether an SQLite file that is not there yet is made (to store into it) or is an
    // error (to read from it, where a mistyped name must not leave an empty archive behind).
    enum class Missing { Create, Refuse };

    // Connects to the archive, creating its tables when the file or database is still empty
    // and bringing an older schema up to kSchemaVersion in one transaction.
    static Result<std::unique_ptr<Archive>> open(
        const ArchiveTarget& target, Missing missing = Missing::Create);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    const ArchiveTarget& target() const { return target_; }

    // Every course, the oldest stored first.
    Result<std::vector<CourseSummary>> courses();
    // Stores the course, replacing one of the same name, in one transaction.
    Failure store(const StoredCourse& course, const ArchiveProgress& progress = {});
    // The courses named, in the order given, with their participants; all courses when
    // `names` is empty. A name that is not archived is an UnknownCourse error.
    Result<std::vector<ArchivedCourse>> load(
        const std::vector<std::string>& names = {}, const ArchiveProgress& progress = {});

    // The database connection, known to Archive.cpp only.
    struct Connection;

    // Every course, read once, split into those named (all when `names` is empty) and the
    // others. A name that is not archived is an UnknownCourse error.
    Result<CourseSelection> select(
        const std::vector<std::string>& names, const ArchiveProgress& progress = {});

private:
    Archive(ArchiveTarget target, std::unique_ptr<Connection> connection);

    ArchiveTarget target_;
    std::unique_ptr<Connection> connection_;
};

// The courses as one course::Course: their participants one after the other, each with its
// course in Course::courseNames; `sources` are the courses' names.
course::Course pooledCourse(
    const std::vector<ArchivedCourse>& courses, StatisticsScope scope = StatisticsScope::Full);

// "dd.MM.yyyy hh:mm" in local time, as the tables show a date.
std::string germanDateTime(const QDateTime& when);

}  // namespace quendral::archive
