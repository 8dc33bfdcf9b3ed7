#include "AtomicFile.h"

#include "OutputGuard.h"
#include "Paths.h"
#include "WriteAll.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quendral {

namespace {

using Step = WriteResult::Step;

constexpr std::size_t kNameMax = 255;

// A descriptor closed on every way out of the function that holds it.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) { }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, for the error number a late write error may still bring.
    int close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// The temporary file's name: the target's name, cut where needed so that a dot and six
// random characters still fit into a file name, then those. The name is opened relative to
// the folder, so a target path as long as a path may be needs no longer temporary path.
std::string temporaryName(std::string_view name, std::mt19937& random)
{
    static constexpr std::string_view kLetters
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::size_t kSuffix = 7;
    std::size_t keep = std::min(name.size(), kNameMax - kSuffix);
    // Never cut a UTF-8 sequence in two.
    while (
        keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    std::string result(name.substr(0, keep));
    result += '.';
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    for (std::size_t i = 1; i < kSuffix; ++i)
        result += kLetters[pick(random)];
    return result;
}

int writeAndSync(int fd, const void* data, std::size_t size, Sync sync)
{
    int error = writeAll(fd, static_cast<const char*>(data), size);
    if (error == 0 && sync == Sync::ToDisk && ::fsync(fd) != 0)
        error = errno;
    return error;
}

// A device or a pipe takes the bytes as they come: it is opened without waiting for a
// reader and without becoming the program's terminal, and never truncated or replaced. It is
// never an answer file, whatever its name.
WriteResult writeInPlace(
    const std::string& path, const void* data, std::size_t size, bool& wasRegular)
{
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return {Step::Create, errno};
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0)
        return {Step::Create, errno};
    // Replaced by a regular file since it was looked at: that one is replaced as a whole.
    wasRegular = S_ISREG(info.st_mode);
    if (wasRegular)
        return {};
    clearNonBlocking(fd.get());
    int error = writeAll(fd.get(), static_cast<const char*>(data), size);
    if (const int closed = fd.close(); error == 0)
        error = closed;
    if (error != 0)
        return {Step::Write, error};
    return {};
}

// The new file takes the place of the earlier one with its mode and, where the process may
// give them, its owner and group (the owner first: a change of owner clears set-id bits).
void keepOwnerAndMode(int fd, const struct stat& earlier)
{
    struct stat created { };
    if (::fstat(fd, &created) != 0)
        return;
    if (created.st_uid != earlier.st_uid || created.st_gid != earlier.st_gid) {
        if (::fchown(fd, earlier.st_uid, earlier.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), earlier.st_gid);
    }
    (void)::fchmod(fd, earlier.st_mode & 07777);
}

// What an output's own bytes make it: its earlier file is known by the same signs.
OutputKind kindOfBytes(const void* data, std::size_t size)
{
    const std::string_view bytes(static_cast<const char*>(data), size);
    return outputKindOf(
        bytes.substr(0, 4096), bytes.substr(size - std::min<std::size_t>(size, 32)));
}

WriteResult replaceInFolder(const std::string& path, const void* data, std::size_t size,
    const FileIdSet& answerFiles, Sync sync)
{
    const auto [folder, name] = splitPath(path);
    Descriptor dir(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return {Step::Create, errno};
    const OutputKind kind = kindOfBytes(data, size);
    if (entryHoldsAnswerRecord(dir.get(), name.c_str(), answerFiles, kind))
        return {Step::Create, kAnswerFileRefused};
    struct stat earlier { };
    const bool replacing = ::fstatat(dir.get(), name.c_str(), &earlier, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(earlier.st_mode);

    std::mt19937 random(std::random_device{}());
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName(name, random);
        // A new file is an ordinary one: the creation mode follows the umask.
        fd = ::openat(dir.get(), temporary.c_str(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return {Step::Create, errno};
    }
    if (fd < 0)
        return {Step::Create, EEXIST};

    Descriptor file(fd);
    if (replacing)
        keepOwnerAndMode(file.get(), earlier);
    int error = writeAndSync(file.get(), data, size, sync);
    if (const int closed = file.close(); error == 0)
        error = closed;
    if (error != 0) {
        ::unlinkat(dir.get(), temporary.c_str(), 0);
        return {Step::Write, error};
    }
    // Asked again at the last moment: an answer file may have taken the name meanwhile.
    if (entryHoldsAnswerRecord(dir.get(), name.c_str(), answerFiles, kind)) {
        ::unlinkat(dir.get(), temporary.c_str(), 0);
        return {Step::Create, kAnswerFileRefused};
    }
    if (::renameat(dir.get(), temporary.c_str(), dir.get(), name.c_str()) != 0) {
        error = errno;
        ::unlinkat(dir.get(), temporary.c_str(), 0);
        return {Step::Replace, error};
    }
    return {};
}

}  // namespace

WriteResult writeFileAtomically(const std::string& path, const void* data, std::size_t size,
    const FileIdSet& answerFiles, Sync sync)
{
    struct stat target { };
    if (::stat(path.c_str(), &target) == 0) {
        // A folder in the target's place is left to the rename, which refuses it.
        if (!S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) {
            bool wasRegular = false;
            const WriteResult written = writeInPlace(path, data, size, wasRegular);
            if (!wasRegular)
                return written;
        }
    }

    struct stat name { };
    if (::lstat(path.c_str(), &name) != 0 || !S_ISLNK(name.st_mode))
        return replaceInFolder(path, data, size, answerFiles, sync);
    // A link stays a link: the file it leads to is replaced. A link that leads nowhere is
    // not replaced either.
    int error = 0;
    const std::optional<std::string> resolved = resolvedPath(path, &error);
    if (!resolved)
        return {Step::Create, error};
    return replaceInFolder(*resolved, data, size, answerFiles, sync);
}

}  // namespace quendral
