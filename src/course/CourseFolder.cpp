#include "CourseFolder.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include <sys/stat.h>

namespace quendral::course {

namespace {

using Clock = CourseFolder::Clock;

bool sameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

Clock::time_point timePoint(const timespec& time)
{
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(
        std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec)));
}

bool sameResult(const LoadResult& a, const LoadResult& b)
{
    return a.status == b.status && a.osError == b.osError && a.file == b.file;
}

// How often a scan tells its progress (and may be stopped).
constexpr std::size_t kProgressEvery = 64;

}  // namespace

bool CourseFolder::Stamp::operator==(const Stamp& other) const
{
    return device == other.device && inode == other.inode && mode == other.mode
        && size == other.size && sameTime(modified, other.modified)
        && sameTime(changed, other.changed);
}

bool CourseFolder::stampOf(const std::string& path, Stamp& stamp)
{
    // Links followed, as loading follows them.
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return false;
    stamp = {info.st_dev, info.st_ino, info.st_mode, info.st_size, info.st_mtim, info.st_ctim};
    return true;
}

void CourseFolder::noteRescan(Clock::time_point at)
{
    if (!rescanDue_ || at < *rescanDue_)
        rescanDue_ = at;
}

bool CourseFolder::read(const std::string& path, Entry& entry, bool stamped, const Stamp& before,
    Clock::time_point scanStart)
{
    AnswerRecord record = entry.record;
    const LoadResult result = reader_ ? reader_(path, record) : loadAnswerRecord(path, record);
    Stamp after;
    const bool stampedAfter = stampOf(path, after);
    const bool opened = !stamped || !result.file
        || (result.file->device == before.device && result.file->inode == before.inode);
    if (stampedAfter != stamped || (stamped && !(after == before)) || !opened) {
        // Written while it was read: what was shown of it stays until a settled reading.
        entry.readAgain = true;
        noteRescan(Clock::now() + kUnsettledRetry);
        return false;
    }

    const bool changed = !entry.taken || stamped != entry.stamped
        || (stamped && !(before == entry.stamp)) || !sameResult(result, entry.result)
        || (result.ok() && record.bytes != entry.record.bytes);
    entry.stamped = stamped;
    entry.stamp = before;
    entry.taken = true;
    entry.result = result;
    entry.record = record;
    // Times as coarse as the file system's may hide a change made after the reading.
    const Clock::time_point newest
        = timePoint(std::max(before.modified, before.changed, [](const auto& a, const auto& b) {
              return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
          }));
    entry.readAgain = stamped && newest + kRacyWindow > scanStart;
    if (entry.readAgain)
        noteRescan(newest + kRacyWindow);
    return changed;
}

CourseFolder::Scan CourseFolder::scan(const Progress& progress)
{
    return scanFiles(progress, false);
}

CourseFolder::Scan CourseFolder::rereadAll(const Progress& progress)
{
    return scanFiles(progress, true);
}

CourseFolder::Scan CourseFolder::scanFiles(const Progress& progress, bool everyFile)
{
    const Clock::time_point start = Clock::now();
    const std::optional<Clock::time_point> previousDue = std::exchange(rescanDue_, std::nullopt);
    AnswerFiles listed = collectAnswerFiles({folder_});
    // Changes read by a cancelled scan are still to be shown; so is the first scan.
    unshown_ = unshown_ || !scanned_ || listed.files != files_.files
        || listed.problems != files_.problems;

    const std::size_t total = listed.files.size();
    for (std::size_t i = 0; i < total; ++i) {
        if (progress && i % kProgressEvery == 0 && !progress(i, total)) {
            // The files not reached keep what they asked for.
            if (previousDue)
                noteRescan(*previousDue);
            return Scan::Cancelled;
        }
        const std::string& path = listed.files[i];
        Stamp stamp;
        const bool stamped = stampOf(path, stamp);
        const auto [at, added] = entries_.try_emplace(path);
        Entry& entry = at->second;
        // A file that cannot be looked at (a dangling link) counts as unchanged while it
        // stays so.
        if (!added && !everyFile && !entry.readAgain && stamped == entry.stamped
            && (!stamped || entry.stamp == stamp))
            continue;
        if (read(path, entry, stamped, stamp, start))
            unshown_ = true;
    }
    if (progress)
        progress(total, total);

    if (entries_.size() > total) {
        const std::unordered_set<std::string> present(listed.files.begin(), listed.files.end());
        std::erase_if(entries_, [&](const auto& entry) { return !present.contains(entry.first); });
    }
    files_ = std::move(listed);
    scanned_ = true;
    return std::exchange(unshown_, false) ? Scan::Changed : Scan::Unchanged;
}

Course CourseFolder::course() const
{
    // A new file not yet read settled is left out until it is.
    auto unsettled = [this](const std::string& path) {
        const auto found = entries_.find(path);
        return found != entries_.end() && !found->second.taken;
    };
    AnswerFiles settled;
    const bool leaveOut = std::any_of(files_.files.begin(), files_.files.end(), unsettled);
    if (leaveOut) {
        settled.folders = files_.folders;
        settled.problems = files_.problems;
        for (std::size_t i = 0; i < files_.files.size(); ++i) {
            if (unsettled(files_.files[i]))
                continue;
            settled.files.push_back(files_.files[i]);
            settled.listedIn.push_back(files_.listedIn[i]);
        }
    }

    CourseLoading hooks;
    hooks.load = [this](const std::string& path, AnswerRecord& record) {
        const auto found = entries_.find(path);
        if (found == entries_.end())
            return loadAnswerRecord(path, record);
        if (found->second.result.ok())
            record = found->second.record;
        return found->second.result;
    };
    return loadCourse({folder_}, leaveOut ? settled : files_, hooks);
}

}  // namespace quendral::course
