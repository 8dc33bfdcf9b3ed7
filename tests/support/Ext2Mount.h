#pragma once

// A file system whose times are coarse: ext2 with 128-byte inodes keeps them in whole
// seconds, as old ext2 and ext3 disks do. Made from an image in a folder of the test's and
// mounted below it; it needs the superuser and loop devices, and says why not where the
// machine does not allow them. Unmounted at the end.

#include <filesystem>
#include <string>

namespace quendral::test {

class Ext2Mount {
public:
    // The image and the mount point go into `root`, which must exist.
    explicit Ext2Mount(const std::filesystem::path& root);
    ~Ext2Mount();
    Ext2Mount(const Ext2Mount&) = delete;
    Ext2Mount& operator=(const Ext2Mount&) = delete;

    bool mounted() const { return mounted_; }
    // Why it is not mounted.
    const std::string& reason() const { return reason_; }
    const std::filesystem::path& path() const { return mountPoint_; }

private:
    std::filesystem::path mountPoint_;
    std::string reason_;
    bool mounted_ = false;
};

}  // namespace quendral::test
