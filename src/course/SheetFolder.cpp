#include "SheetFolder.h"

#include "AtomicFile.h"

#include <cerrno>

#include <sys/stat.h>

namespace quendral::course {

SheetFolder::SheetFolder(std::string folder, const std::vector<std::string>& names,
    FileIdSet answerFiles, const std::vector<std::string>& reserved)
    : answerFiles_(std::move(answerFiles))
{
    if (!folder.ends_with('/'))
        folder += '/';
    SheetFileNames fileNames(".pdf");
    for (const std::string& name : reserved)
        fileNames.reserve(name);
    paths_.reserve(names.size());
    for (const std::string& name : names)
        paths_.push_back(folder + fileNames.next(name));
}

int SheetFolder::make(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
        return errno;
    struct stat info { };
    if (::stat(folder.c_str(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

SaveResult SheetFolder::save(std::size_t sheet, const std::string& pdf) const
{
    const std::string& path = paths_[sheet];
    if (answerFiles_.leadsTo(path))
        return {SaveResult::Status::AnswerFile, EPERM};
    const WriteResult written
        = writeFileAtomically(path, pdf.data(), pdf.size(), answerFiles_, Sync::Skip);
    if (!written.ok())
        return {written.osError == EPERM && answerFiles_.leadsTo(path)
                ? SaveResult::Status::AnswerFile
                : SaveResult::Status::Failed,
            written.osError};
    return {};
}

}  // namespace quendral::course
