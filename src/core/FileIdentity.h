#pragma once

// A file as the file system knows it, whatever name or link leads to it: the answer file
// must never be written under any of its names.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace quendral {

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    // Spelt out: Qt's moc, which reads this header, cannot parse <compare>.
    bool operator==(const FileId& other) const
    {
        return device == other.device && inode == other.inode;
    }
    bool operator<(const FileId& other) const
    {
        return device != other.device ? device < other.device : inode < other.inode;
    }
};

// The file `path` leads to, links followed; none when nothing is there.
std::optional<FileId> fileIdOf(const std::string& path);
// The file an open descriptor refers to.
std::optional<FileId> fileIdOf(int fd);

struct FileIdHash {
    std::size_t operator()(const FileId& id) const
    {
        return static_cast<std::size_t>(id.inode) * 31u + static_cast<std::size_t>(id.device);
    }
};

// Files by identity, such as the answer files of a run, of a course folder or of the
// window: whatever name leads to one of them later, it is known as one of them.
class FileIdSet {
public:
    FileIdSet() = default;
    FileIdSet(std::initializer_list<FileId> ids);
    explicit FileIdSet(std::vector<FileId> ids);
    // The files the paths lead to now; a path that leads nowhere adds nothing.
    static FileIdSet of(const std::vector<std::string>& paths);

    void add(const FileId& id);
    bool contains(const FileId& id) const;
    // True when `path` (links followed) leads to one of the files.
    bool leadsTo(const std::string& path) const;
    bool empty() const { return ids_.empty(); }
    std::size_t size() const { return ids_.size(); }

private:
    std::vector<FileId> ids_;  // sorted, each once
};

}  // namespace quendral
