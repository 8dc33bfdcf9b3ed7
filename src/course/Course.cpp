#include "Course.h"

#include "FileIdentity.h"
#include "GermanCollation.h"
#include "OsErrorText.h"
#include "ParticipantName.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace quendral::course {

namespace {

// Every file once: a file named again, under the same or another name, is passed over.
class SeenFiles {
public:
    // The name under which the file was seen first, or nothing when it is new.
    std::optional<std::string> firstName(const FileId& id, const std::string& name)
    {
        const auto [at, added] = names_.try_emplace(id, name);
        if (added)
            return std::nullopt;
        return at->second;
    }

private:
    std::unordered_map<FileId, std::string, FileIdHash> names_;
};

}  // namespace

void orderByName(Course& course)
{
    if (course.names.size() != course.paths.size()) {
        course.names.clear();
        course.names.reserve(course.paths.size());
        for (const std::string& path : course.paths)
            course.names.push_back(participantName(path));
    }
    const std::vector<std::size_t> order = germanOrder(course.names);
    if (std::is_sorted(order.begin(), order.end()))
        return;
    auto reorder = [&](auto& column) {
        if (column.size() != order.size())
            return;
        std::remove_reference_t<decltype(column)> ordered;
        ordered.reserve(order.size());
        for (const std::size_t i : order)
            ordered.push_back(std::move(column[i]));
        column = std::move(ordered);
    };
    reorder(course.paths);
    reorder(course.names);
    reorder(course.records);
    reorder(course.modified);
    reorder(course.courseNames);
}

std::optional<FileTime> answerFileTime(const Course& course, std::size_t row)
{
    return row < course.modified.size() ? course.modified[row] : std::nullopt;
}

std::optional<FileTimeSpan> answerFileTimes(const Course& course)
{
    std::optional<FileTimeSpan> span;
    for (const std::optional<FileTime>& time : course.modified) {
        if (!time)
            continue;
        if (!span)
            span = FileTimeSpan{*time, *time};
        span->oldest = std::min(span->oldest, *time);
        span->newest = std::max(span->newest, *time);
    }
    return span;
}

std::string loadProblem(const LoadResult& result)
{
    switch (result.status) {
    case LoadStatus::TooShort:
        return "kürzer als 395 Bytes";
    case LoadStatus::NotRegularFile:
        return "keine gewöhnliche Datei";
    case LoadStatus::ReadFailed:
        return "Lesefehler, " + osErrorText(result.osError);
    default:
        return osErrorText(result.osError);
    }
}

Course loadCourse(std::vector<std::string> sources, const AnswerFiles& files,
    const CourseLoading& hooks, StatisticsScope scope)
{
    Course course;
    course.sources = std::move(sources);
    auto notice = [&](const std::string& message) {
        if (hooks.notice)
            hooks.notice(message);
    };
    for (const std::string& problem : files.problems) {
        course.folderProblems.push_back(problem);
        notice(problem);
    }

    course.paths.reserve(files.files.size());
    course.records.reserve(files.files.size());
    course.modified.reserve(files.files.size());
    AnswerRecord record;
    SeenFiles seen;
    std::vector<FileId> ids;
    ids.reserve(files.files.size());
    for (const std::string& file : files.files) {
        const LoadResult loaded
            = hooks.load ? hooks.load(file, record) : loadAnswerRecord(file, record);
        // One that could not be opened (no permission) is an answer file all the same.
        if (const std::optional<FileId> id = loaded.file ? loaded.file : fileIdOf(file))
            ids.push_back(*id);
        if (loaded.file) {
            if (const auto first = seen.firstName(*loaded.file, file)) {
                notice("Datei ist schon genannt, wird übersprungen: " + file + " (wie " + *first
                    + ")");
                continue;
            }
        }
        if (!loaded.ok()) {
            course.unreadable.push_back({file, loadProblem(loaded)});
            notice("Datei lässt sich nicht lesen: " + file + " (" + course.unreadable.back().reason
                + ")");
            continue;
        }
        course.paths.push_back(file);
        course.records.push_back(record);
        course.modified.push_back(loaded.modified);
        if (hooks.loaded)
            hooks.loaded(file, record);
    }
    orderByName(course);
    course.statistics = computeCourseStatistics(course.records, scope);
    course.fileIds = FileIdSet(std::move(ids));
    return course;
}

}  // namespace quendral::course
