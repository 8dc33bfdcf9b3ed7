#pragma once

// The answer files of one folder as last read. Per file it keeps what the file system says
// of it (size, modification and change time, inode) and what loading it gave; a new scan
// lists the folder again and reads only the files whose entry has changed, so that a large
// folder costs one look at each file when one of them changes. The course is then made from
// the kept records exactly as the batch tool makes it from the folder.
//
// Two rules keep what it shows true where the file system's times are coarse (1 s on ext2
// and ext3 with small inodes, 2 s on vfat, network shares) and files are written while they
// are read:
// - A file whose modification or change time is not at least 2 s older than the start of
//   the scan that read it could change again without its times showing it: the next scan
//   reads it again, changed or not.
// - A record is taken only when the file's size, times and identity are the same before
//   and after reading it. Otherwise the file counts as changed: what was shown of it stays
//   (a new file is left out) and it is read again at the next scan, which rescanDue() asks
//   for shortly after.
// The stamps are kept per file path, so files of subfolders fit in as they are.
//
// Not thread-safe: one scan at a time, and nothing else while it runs (the course window
// hands the folder to its worker thread and takes it back afterwards).

#include "AnswerFiles.h"
#include "AnswerRecord.h"
#include "Course.h"

#include <chrono>
#include <cstddef>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <sys/types.h>

namespace quendral::course {

class CourseFolder {
public:
    // How a file is read: loadAnswerRecord unless another reader is given.
    using Reader = std::function<LoadResult(const std::string& path, AnswerRecord& record)>;
    using Clock = std::chrono::system_clock;

    explicit CourseFolder(std::string folder, Reader reader = {})
        : folder_(std::move(folder)), reader_(std::move(reader))
    {
    }

    const std::string& folder() const { return folder_; }

    enum class Scan { Unchanged, Changed, Cancelled };
    // Told how far the scan is (files looked at, of how many); returns false to stop it.
    using Progress = std::function<bool(std::size_t done, std::size_t total)>;

    // Lists the folder and reads every answer file that is new or has changed since the
    // last scan, or whose last reading may not have seen its last change. A cancelled scan
    // keeps what it read, and counts as no scan otherwise.
    Scan scan(const Progress& progress = {});
    // As scan(), but reads every file again, whatever its stamp says (F5: times that do not
    // show a change cannot hide it from this).
    Scan rereadAll(const Progress& progress = {});

    // When the folder should be scanned again although nothing has been seen to change: a
    // file changed while it was read (soon), or was read while its times could still hide a
    // change (once they are 2 s old). None when the last scan left nothing open.
    std::optional<Clock::time_point> rescanDue() const { return rescanDue_; }

    // The course, as quendral-batch makes it of this folder, after a complete scan.
    Course course() const;
    // The answer files of the last complete scan, in name order.
    const std::vector<std::string>& files() const { return files_.files; }
    // The folder and its subfolders of the last complete scan, each ending in '/': a file
    // added to a participant's folder changes that folder only, so a window watches them all.
    const std::vector<std::string>& folders() const { return files_.folders; }

    // How long a file's times must lie before the scan that read it for the reading to be
    // final, and how soon a file that changed while it was read is read again.
    static constexpr std::chrono::seconds kRacyWindow{2};
    static constexpr std::chrono::milliseconds kUnsettledRetry{100};

private:
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        mode_t mode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const Stamp& other) const;
    };
    struct Entry {
        bool stamped = false;  // false: the file could not be looked at
        Stamp stamp;
        bool taken = false;  // a settled reading is kept in `result` and `record`
        LoadResult result;
        AnswerRecord record;
        bool readAgain = false;  // the next scan reads it whatever its stamp
    };
    static bool stampOf(const std::string& path, Stamp& stamp);
    Scan scanFiles(const Progress& progress, bool everyFile);
    // Reads the file into `entry`, its stamp taken just before; true when what it shows has
    // changed.
    bool read(const std::string& path, Entry& entry, bool stamped, const Stamp& before,
        Clock::time_point scanStart);
    void noteRescan(Clock::time_point at);

    std::string folder_;
    Reader reader_;
    AnswerFiles files_;
    std::unordered_map<std::string, Entry> entries_;
    std::optional<Clock::time_point> rescanDue_;
    bool scanned_ = false;  // a scan has completed
    bool unshown_ = false;  // read since the last complete scan
};

}  // namespace quendral::course
