#include "CourseFiles.h"

#include "AtomicFile.h"
#include "CourseOutputs.h"
#include "OutputGuard.h"

namespace quendral::course {

SaveResult saveCourseFile(const std::string& path, const std::string& bytes, const Course& course)
{
    const WriteResult written
        = writeFileAtomically(path, bytes.data(), bytes.size(), course.fileIds);
    if (written.osError == kAnswerFileRefused)
        return {SaveResult::Status::AnswerFile, written.osError};
    if (!written.ok())
        return {SaveResult::Status::Failed, written.osError};
    return {};
}

std::array<TableFile, kCourseTableCount> courseTables(
    const Course& course, const OutputSettings& settings)
{
    std::array<TableFile, kCourseTableCount> files;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const CourseOutputInfo& output = kCourseOutputs[i];
        files[i] = {output.fileName, output.what, csvBytes(*output.table(course, settings))};
    }
    return files;
}

WorkbookBytes courseWorkbook(const Course& course, const OutputSettings& settings)
{
    std::array<std::unique_ptr<Table>, kCourseTableCount> tables;
    std::array<WorkbookSheet, kCourseTableCount> sheets{};
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const CourseOutputInfo& output = kCourseOutputs[i];
        tables[i] = output.table(course, settings);
        sheets[i] = {output.sheet, tables[i].get()};
    }
    return workbookBytes(sheets);
}

}  // namespace quendral::course
