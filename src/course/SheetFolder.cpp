#include "SheetFolder.h"

#include "AtomicFile.h"

#include <cerrno>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// The bytes of a staged sheet; none when it cannot be read back.
std::optional<std::string> readBack(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return std::nullopt;
    return bytes;
}

}  // namespace

StagedSheetFolder::StagedSheetFolder(
    std::string folder, const std::vector<std::string>& names, const FileIdSet& answerFiles)
    : folder_(std::move(folder)),
      names_(names),
      target_(folder_, names, answerFiles),
      staged_(names.size())
{
}

StagedSheetFolder::~StagedSheetFolder()
{
    removeStaging();
}

int StagedSheetFolder::open()
{
    std::string pattern = folder_;
    if (!pattern.ends_with('/'))
        pattern += '/';
    pattern += ".quendral-boegen-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return errno;
    stagingPath_ = std::move(pattern);
    staging_.emplace(stagingPath_, names_, FileIdSet{});
    return 0;
}

SaveResult StagedSheetFolder::stage(std::size_t sheet, const std::string& pdf)
{
    if (!staging_)
        return {SaveResult::Status::Failed, ENOENT};
    const SaveResult saved = staging_->save(sheet, pdf);
    staged_[sheet] = saved.ok();
    return saved;
}

std::vector<SaveResult> StagedSheetFolder::commit()
{
    std::vector<SaveResult> results(staged_.size());
    if (!staging_)
        return results;
    for (std::size_t sheet = 0; sheet < staged_.size(); ++sheet) {
        const std::string& path = staging_->path(sheet);
        const std::optional<std::string> pdf = staged_[sheet] ? readBack(path) : std::nullopt;
        results[sheet] = pdf
            ? target_.save(sheet, *pdf)
            : SaveResult{SaveResult::Status::Failed, staged_[sheet] ? EIO : ENOENT};
        if (staged_[sheet])
            ::unlink(path.c_str());
        staged_[sheet] = false;
    }
    removeStaging();
    return results;
}

void StagedSheetFolder::removeStaging()
{
    if (!staging_)
        return;
    for (std::size_t sheet = 0; sheet < staged_.size(); ++sheet) {
        if (staged_[sheet])
            ::unlink(staging_->path(sheet).c_str());
        staged_[sheet] = false;
    }
    ::rmdir(stagingPath_.c_str());
    staging_.reset();
    stagingPath_.clear();
}

}  // namespace quendral::course
