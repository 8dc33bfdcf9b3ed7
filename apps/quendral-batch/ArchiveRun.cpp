#include "ArchiveRun.h"

#include "CourseComparison.h"
#include "CourseListTable.h"
#include "Paths.h"

#include <algorithm>
#include <filesystem>

namespace quendral::batch {

using namespace quendral::archive;

ArchiveRun::ArchiveRun(const BatchOptions& options, Tell tell)
    : options_(options), tell_(std::move(tell))
{
}

ArchiveRun::~ArchiveRun() = default;

std::optional<std::string> ArchiveRun::archiveFile() const
{
    const Result<ArchiveTarget> target = parseArchiveTarget(options_.archive);
    if (!target || target->kind != ArchiveTarget::Kind::SQLite)
        return std::nullopt;
    return target->path;
}

Archive* ArchiveRun::archive()
{
    if (opened_)
        return archive_.get();
    opened_ = true;
    const Result<ArchiveTarget> target = parseArchiveTarget(options_.archive);
    if (!target) {
        tell_(target.error().message);
        return nullptr;
    }
    // Only a course of answer files is stored; reading an archive never makes one.
    Result<std::unique_ptr<Archive>> opened = Archive::open(
        *target, options_.paths.empty() ? Archive::Missing::Refuse : Archive::Missing::Create);
    if (!opened) {
        tell_(opened.error().message);
        return nullptr;
    }
    archive_ = std::move(*opened);
    return archive_.get();
}

bool ArchiveRun::listing(std::string& bytes)
{
    Archive* archive = this->archive();
    if (!archive)
        return false;
    const Result<std::vector<CourseSummary>> courses = archive->courses();
    if (!courses) {
        tell_(courses.error().message);
        return false;
    }
    bytes = course::csvBytes(CourseListTable(*courses));
    return true;
}

std::optional<course::Course> ArchiveRun::archivedCourse(bool analysed)
{
    Archive* archive = this->archive();
    if (!archive)
        return std::nullopt;
    const StatisticsScope scope = analysed ? StatisticsScope::Full : StatisticsScope::TotalsOnly;
    if (!analysed) {
        const Result<std::vector<ArchivedCourse>> chosen = archive->load(options_.courses);
        if (!chosen) {
            tell_(chosen.error().message);
            return std::nullopt;
        }
        return pooledCourse(*chosen, scope);
    }
    const Result<CourseSelection> selection = archive->select(options_.courses);
    if (!selection) {
        tell_(selection.error().message);
        return std::nullopt;
    }
    course::Course course = pooledCourse(selection->chosen, scope);
    course.comparison = compareWithArchive(course, selection->others);
    return course;
}

std::string ArchiveRun::courseName()
{
    if (!name_)
        name_ = nameOfCourse();
    return *name_;
}

std::string ArchiveRun::nameOfCourse()
{
    if (!options_.courseName.empty() || options_.paths.empty())
        return options_.courseName;
    // The last folder named, or the folder of the last file.
    const std::string& last = options_.paths.back();
    const std::string resolved = resolvedPath(last).value_or(last);
    const PathParts parts = splitPath(resolved);
    std::string name = parts.name;
    if (!std::filesystem::is_directory(resolved))
        name = splitPath(parts.folder).name;
    if (name.empty() || name == "." || name == "/")
        tell_("Für den Kurs im Archiv fehlt ein Name; er wird mit --kursname NAME genannt");
    return name == "." || name == "/" ? std::string() : name;
}

void ArchiveRun::compare(course::Course& course)
{
    Archive* archive = this->archive();
    if (!archive)
        return;
    Result<std::vector<ArchivedCourse>> all = archive->load();
    if (!all) {
        tell_(all.error().message);
        return;
    }
    const std::string name = courseName();
    std::erase_if(*all, [&](const ArchivedCourse& other) { return other.summary.name == name; });
    course.comparison = compareWithArchive(course, *all);
}

bool ArchiveRun::store(const course::Course& course)
{
    const std::string name = courseName();
    if (name.empty())
        return false;
    if (course.records.empty()) {
        tell_("Der Kurs „" + name + "“ hat keine lesbare Antwortdatei und wird nicht archiviert");
        return false;
    }
    Archive* archive = this->archive();
    if (!archive)
        return false;
    if (const Failure failure = archive->store(storedCourseOf(course, name))) {
        tell_(failure->message);
        return false;
    }
    return true;
}

}  // namespace quendral::batch
