#include "FileIdentity.h"

#include <algorithm>
#include <utility>

#include <sys/stat.h>

namespace quendral {

namespace {

FileId idOf(const struct stat& info)
{
    return {info.st_dev, info.st_ino};
}

}  // namespace

std::optional<FileId> fileIdOf(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return idOf(info);
}

std::optional<FileId> fileIdOf(int fd)
{
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return idOf(info);
}

FileIdSet::FileIdSet(std::initializer_list<FileId> ids)
{
    for (const FileId& id : ids)
        add(id);
}

FileIdSet::FileIdSet(std::vector<FileId> ids) : ids_(std::move(ids))
{
    std::sort(ids_.begin(), ids_.end());
    ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
}

FileIdSet FileIdSet::of(const std::vector<std::string>& paths)
{
    std::vector<FileId> ids;
    ids.reserve(paths.size());
    for (const std::string& path : paths) {
        if (const std::optional<FileId> id = fileIdOf(path))
            ids.push_back(*id);
    }
    return FileIdSet(std::move(ids));
}

void FileIdSet::add(const FileId& id)
{
    const auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
    if (at == ids_.end() || !(*at == id))
        ids_.insert(at, id);
}

bool FileIdSet::contains(const FileId& id) const
{
    return std::binary_search(ids_.begin(), ids_.end(), id);
}

bool FileIdSet::leadsTo(const std::string& path) const
{
    if (ids_.empty())
        return false;
    const std::optional<FileId> id = fileIdOf(path);
    return id && contains(*id);
}

}  // namespace quendral
