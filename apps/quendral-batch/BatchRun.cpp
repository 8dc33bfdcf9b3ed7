#include "BatchRun.h"

#include "AnswerFiles.h"
#include "ArchiveRun.h"
#include "AtomicFile.h"
#include "Course.h"
#include "CourseFiles.h"
#include "FileIdentity.h"
#include "FileNames.h"
#include "OsErrorText.h"
#include "ParticipantName.h"
#include "Paths.h"
#include "PlainText.h"
#include "ReportWriter.h"
#include "SheetFolder.h"
#include "WriteAll.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace quendral::batch {

using namespace quendral::course;

namespace {

void tell(int errFd, const std::string& message)
{
    const std::string line = oneLine("quendral-batch: " + message) + "\n";
    writeAll(errFd, line.data(), line.size());
}

// A table replaces the file of its name as a whole (a new file takes the name). That loses
// an answer file when the name is an answer file's, or the file an answer file's link leads
// to; a link as the table's name is refused too. A plain file of a listed folder is compared
// by its name, so a course of many files costs no look at each of them.
bool replacesAnswerFile(const std::string& output, const AnswerFiles& inputs)
{
    struct stat info { };
    if (::lstat(output.c_str(), &info) != 0)
        return false;  // nothing there yet that could be lost
    // A device is written in place and never an answer file, whatever link leads to it.
    if (::stat(output.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return false;
    const std::string targets[2] = {entryPath(output), resolvedPath(output).value_or("")};
    auto isTarget = [&](std::string_view path) {
        return std::any_of(std::begin(targets), std::end(targets),
            [&](const std::string& target) { return !target.empty() && target == path; });
    };

    std::vector<std::optional<std::string>> resolvedFolders(inputs.folders.size());
    std::string candidate;
    for (std::size_t i = 0; i < inputs.files.size(); ++i) {
        const std::string& file = inputs.files[i];
        if (const int folder = inputs.listedIn[i]; folder >= 0) {
            std::optional<std::string>& resolved
                = resolvedFolders[static_cast<std::size_t>(folder)];
            const std::string& given = inputs.folders[static_cast<std::size_t>(folder)];
            if (!resolved) {
                resolved = resolvedPath(given).value_or("");
                if (!resolved->empty() && !resolved->ends_with('/'))
                    *resolved += '/';
            }
            if (resolved->empty())
                continue;  // the folder is gone: nothing of it can be replaced
            candidate.assign(*resolved).append(file, given.size());
            if (isTarget(candidate))
                return true;
        } else if (isTarget(entryPath(file)) || isTarget(resolvedPath(file).value_or(""))) {
            return true;
        }
    }
    return false;
}

// Replaces the table's file in one step, unless it holds an answer record; a failure is
// told on stderr, naming the file.
bool saveTable(int errFd, const std::string& what, const std::string& path,
    const std::string& bytes, const FileIdSet& answerFiles)
{
    const WriteResult written = writeFileAtomically(path, bytes.data(), bytes.size(), answerFiles);
    if (!written.ok())
        tell(errFd,
            what + " lässt sich nicht schreiben: " + path + " (" + osErrorText(written.osError)
                + ")");
    return written.ok();
}

// Two outputs under one name would leave only the one written last.
bool sameFile(const std::string& a, const std::string& b)
{
    const std::string entry = entryPath(a);
    const auto id = fileIdOf(a);
    return (!entry.empty() && entry == entryPath(b)) || (id && id == fileIdOf(b));
}

// Hands an output over: to standard output for "-" (and for the results table without a
// file), else as the file's new content in one step. A failure is told on stderr.
bool deliver(int outFd, int errFd, const BatchOptions::Output& output, const std::string& bytes,
    const FileIdSet& answerFiles)
{
    const std::string& path = *output.file;
    const std::string what = output.info->what;
    if (path.empty() || path == kStandardOutput) {
        const int error = writeAll(outFd, bytes.data(), bytes.size());
        if (error)
            tell(errFd, what + " lässt sich nicht ausgeben (" + osErrorText(error) + ")");
        return error == 0;
    }
    return saveTable(errFd, what, path, bytes, answerFiles);
}

bool endsWithPdf(std::string_view path)
{
    return path.size() >= 4 && std::equal(path.end() - 4, path.end(), ".pdf", [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

bool isFolder(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// All sheets in one PDF for "-" and for a name ending in ".pdf" that is no folder; else a
// folder of sheets.
bool wantsOnePdf(const std::string& path)
{
    return path == kStandardOutput || (endsWithPdf(path) && !isFolder(path));
}

// The course is named after the last folder given, or after the folder of the last file
// when only files were given; archived courses after themselves. The folders read include
// the participants' subfolders, which never name the course.
std::string courseNameOf(
    const AnswerFiles& files, const std::vector<std::string>& paths, const Course& course)
{
    if (paths.empty())
        return germanList(course.sources);
    for (auto path = paths.rbegin(); path != paths.rend(); ++path) {
        const std::string listed = path->ends_with('/') ? *path : *path + '/';
        if (std::find(files.folders.begin(), files.folders.end(), listed) != files.folders.end())
            return validUtf8(folderName(listed));
    }
    return validUtf8(folderName(splitPath(paths.back()).folder));
}

// The names of the other outputs' files that lie in `folder`, which no sheet may take.
std::vector<std::string> namesTakenIn(
    const std::string& folder, const std::array<BatchOptions::Output, kCourseOutputCount>& outputs)
{
    std::vector<std::string> names;
    const std::optional<std::string> target = resolvedPath(folder);
    for (const BatchOptions::Output& output : outputs) {
        const std::string& file = *output.file;
        if (output.info->output == CourseOutput::Sheets || file.empty() || file == kStandardOutput)
            continue;
        const PathParts parts = splitPath(file);
        if (target && resolvedPath(parts.folder) == target)
            names.push_back(parts.name);
    }
    return names;
}

// Draws the sheets of `job`; a failure is told on stderr.
bool drawSheets(
    int errFd, const SheetsMaker& makeSheets, const Course& course, const SheetsJob& job)
{
    std::string problem = "nicht verfügbar";
    if (makeSheets && makeSheets(course, job, problem))
        return true;
    tell(errFd, "Rückmeldebögen lassen sich nicht erstellen (" + problem + ")");
    return false;
}

// One sheet per participant into the folder `path`, made when it is missing; each sheet
// that cannot be written is told on stderr, and the others are written all the same.
bool writeSheetFolder(int errFd, const std::string& path, const Course& course,
    const std::string& courseName, const FileIdSet& answers, const std::vector<std::string>& taken,
    const SheetsMaker& makeSheets)
{
    if (const int error = SheetFolder::make(path)) {
        tell(errFd,
            "Ordner für die Rückmeldebögen lässt sich nicht anlegen: " + path + " ("
                + osErrorText(error) + ")");
        return false;
    }
    std::vector<std::string> names;
    names.reserve(course.paths.size());
    for (const std::string& file : course.paths)
        names.push_back(participantName(file));
    const SheetFolder folder(path, names, answers, taken);

    bool written = true;
    const SheetsJob job{
        courseName, false, [&](std::size_t participant, std::string pdf) {
            const SaveResult saved = folder.save(participant, pdf);
            if (saved.status == SaveResult::Status::AnswerFile) {
                tell(errFd,
                    "Rückmeldebogen wird nicht geschrieben, er wäre eine der "
                    "Antwortdateien: "
                        + folder.path(participant));
                written = false;
            } else if (!saved.ok()) {
                tell(errFd,
                    "Rückmeldebogen lässt sich nicht schreiben: " + folder.path(participant) + " ("
                        + osErrorText(saved.osError) + ")");
                written = false;
            }
            return true;
        }};
    return drawSheets(errFd, makeSheets, course, job) && written;
}

}  // namespace

int runBatch(const BatchOptions& options, int outFd, int errFd, const CoursePdfMaker& makePdf,
    const SheetsMaker& makeSheets)
{
    const AnswerFiles answerFiles = collectAnswerFiles(options.paths);
    ArchiveRun archive(options, [&](const std::string& message) { tell(errFd, message); });

    // Checked before anything is read: an output must never take an answer file's place.
    const auto outputs = options.outputs();
    auto isFile = [](const BatchOptions::Output& output) {
        return !output.file->empty() && *output.file != kStandardOutput;
    };
    for (const BatchOptions::Output& output : outputs) {
        if (isFile(output) && replacesAnswerFile(*output.file, answerFiles)) {
            tell(errFd,
                std::string(output.info->article) + " " + output.info->what + " „" + *output.file
                    + "“ wäre eine der Antwortdateien; es wird nichts geschrieben");
            return kExitBadCommandLine;
        }
    }
    // Nor the archive's place: a table written over it would lose every course.
    if (const std::optional<std::string> archiveFile = archive.archiveFile()) {
        for (const BatchOptions::Output& output : outputs) {
            if (isFile(output) && sameFile(*output.file, *archiveFile)) {
                tell(errFd,
                    std::string(output.info->article) + " " + output.info->what + " „"
                        + *output.file + "“ wäre das Kursarchiv; es wird nichts geschrieben");
                return kExitBadCommandLine;
            }
        }
    }
    if (options.listCourses) {
        static const CourseOutputInfo list{
            CourseOutput::Results, "kurse.csv", "Kursliste", "die", nullptr, nullptr};
        std::string bytes;
        return archive.listing(bytes)
                && deliver(outFd, errFd, {outputs[0].file, &list}, bytes, FileIdSet{})
            ? kExitAllLoaded
            : kExitSomeFailed;
    }
    for (std::size_t a = 0; a < outputs.size(); ++a) {
        for (std::size_t b = a + 1; b < outputs.size(); ++b) {
            if (isFile(outputs[a]) && isFile(outputs[b])
                && sameFile(*outputs[a].file, *outputs[b].file)) {
                tell(errFd,
                    std::string(outputs[a].info->what) + " und " + outputs[b].info->what
                        + " dürfen nicht dieselbe Datei sein");
                return kExitBadCommandLine;
            }
        }
    }

    bool failed = false;
    FileIdSet answerIds;
    std::optional<ReportWriter> reports;
    CourseLoading hooks;
    hooks.notice = [&](const std::string& message) { tell(errFd, message); };
    if (options.reports) {
        answerIds = FileIdSet::of(answerFiles.files);
        reports.emplace();
        hooks.loaded = [&](const std::string& file, const AnswerRecord& record) {
            const std::string reportName = reportFileName(file);
            if (answerIds.leadsTo(reportName)) {
                tell(errFd,
                    "Auswertdatei wird nicht geschrieben, sie ist eine der Antwortdateien: "
                        + reportName);
                failed = true;
            } else if (const int error = reports->write(reportName, record, answerIds)) {
                tell(errFd,
                    "Auswertdatei lässt sich nicht schreiben: " + reportName + " ("
                        + osErrorText(error) + ")");
                failed = true;
            }
        };
    }
    // The results table alone needs the block totals only.
    const bool analysed = std::any_of(outputs.begin() + 1, outputs.end(),
        [](const BatchOptions::Output& output) { return !output.file->empty(); });
    std::optional<Course> loaded;
    if (options.paths.empty()) {
        // The archived courses instead of answer files; without them there is nothing to
        // write, and no earlier table is replaced by an empty one.
        loaded = archive.archivedCourse(analysed);
        if (!loaded)
            return kExitSomeFailed;
    } else {
        loaded = loadCourse(options.paths, answerFiles, hooks,
            analysed ? StatisticsScope::Full : StatisticsScope::TotalsOnly);
        if (!options.archive.empty() && analysed)
            archive.compare(*loaded);
    }
    const Course& course = *loaded;
    if (!course.unreadable.empty() || !course.folderProblems.empty())
        failed = true;

    // The results table always; another table when it is asked for.
    OutputSettings settings = options.settings();
    settings.courseName = courseNameOf(answerFiles, options.paths, course);
    for (const BatchOptions::Output& output : outputs) {
        const bool asked = output.info->output == CourseOutput::Results || !output.file->empty();
        if (output.info->table && asked
            && !deliver(outFd, errFd, output, csvBytes(*output.info->table(course, settings)),
                course.fileIds))
            failed = true;
    }
    if (const BatchOptions::Output& pdf = outputs[std::size_t(CourseOutput::Report)];
        !pdf.file->empty()) {
        std::string bytes;
        std::string problem = "nicht verfügbar";
        if (!makePdf || !makePdf(course, settings, bytes, problem)) {
            tell(errFd,
                std::string(pdf.info->what) + " lässt sich nicht erstellen (" + problem + ")");
            failed = true;
        } else if (!deliver(outFd, errFd, pdf, bytes, course.fileIds)) {
            failed = true;
        }
    }
    if (const BatchOptions::Output& sheets = outputs[std::size_t(CourseOutput::Sheets)];
        !sheets.file->empty()) {
        const FileIdSet& answerIds = course.fileIds;
        const std::string& courseName = settings.courseName;
        const std::string& path = *sheets.file;
        bool written = true;
        if (wantsOnePdf(path)) {
            const SheetsJob job{courseName, true, [&](std::size_t, std::string pdf) {
                                    written = deliver(outFd, errFd, sheets, pdf, answerIds);
                                    return true;
                                }};
            written = drawSheets(errFd, makeSheets, course, job) && written;
        } else {
            written = writeSheetFolder(errFd, path, course, courseName, answerIds,
                namesTakenIn(path, outputs), makeSheets);
        }
        failed = failed || !written;
    }
    if (const BatchOptions::Output& workbook = outputs[std::size_t(CourseOutput::Workbook)];
        !workbook.file->empty()) {
        const WorkbookBytes made = courseWorkbook(course, settings);
        if (!made.ok()) {
            tell(errFd,
                std::string(workbook.info->what) + " lässt sich nicht erstellen (" + made.problem
                    + ")");
            failed = true;
        } else if (!deliver(outFd, errFd, workbook, made.bytes, course.fileIds)) {
            failed = true;
        }
    }
    if (!options.paths.empty() && !options.archive.empty() && !archive.store(course))
        failed = true;
    return failed ? kExitSomeFailed : kExitAllLoaded;
}

}  // namespace quendral::batch
