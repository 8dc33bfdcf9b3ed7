#include "Ext2Mount.h"

#include <cstdlib>

#include <unistd.h>

namespace quendral::test {

Ext2Mount::Ext2Mount(const std::filesystem::path& root) : mountPoint_(root / "mnt")
{
    if (::geteuid() != 0) {
        reason_ = "mounting a file system image needs the superuser";
        return;
    }
    const std::filesystem::path image = root / "ext2.img";
    std::error_code ignored;
    std::filesystem::create_directory(mountPoint_, ignored);
    const std::string make = "truncate -s 8M '" + image.string() + "' && mkfs.ext2 -q -F -I 128 '"
        + image.string() + "' >/dev/null 2>&1";
    const std::string mount
        = "mount -o loop '" + image.string() + "' '" + mountPoint_.string() + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0 || std::system(mount.c_str()) != 0) {
        reason_ = "no ext2 image can be mounted here (loop devices or mount not allowed)";
        return;
    }
    mounted_ = true;
}

Ext2Mount::~Ext2Mount()
{
    if (!mounted_)
        return;
    const std::string at = mountPoint_.string();
    if (std::system(("umount '" + at + "' 2>/dev/null").c_str()) != 0)
        std::system(("umount -l '" + at + "'").c_str());
}

}  // namespace quendral::test
