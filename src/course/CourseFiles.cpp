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

std::array<TableFile, 3> courseTables(const Course& course)
{
    std::array<TableFile, 3> files;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const CourseOutputInfo& output = kCourseOutputs[i];
        files[i] = {output.fileName, output.what, csvBytes(*output.table(course))};
    }
    return files;
}

}  // namespace quendral::course
