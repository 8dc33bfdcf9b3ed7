#include "ReportTextFile.h"

#include "OutputGuard.h"
#include "Paths.h"
#include "WriteAll.h"

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quendral {

namespace {

// Whether the file open for writing as `fd` holds an answer record: judged by the name the
// path leads to and by its bytes, read through a second descriptor of the same file.
bool fileHoldsAnswerRecord(
    int fd, const struct stat& info, const std::string& path, const FileIdSet& answerFiles)
{
    const std::optional<std::string> resolved = resolvedPath(path);
    const std::string name = splitPath(resolved ? *resolved : path).name;
    const int readFd = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(),
        O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    const bool holds = holdsAnswerRecord(info, name, readFd, answerFiles, OutputKind::DetailReport);
    if (readFd >= 0)
        ::close(readFd);
    return holds;
}

}  // namespace

ReportTextFile::~ReportTextFile()
{
    close();
}

int ReportTextFile::create(const std::string& path, const FileIdSet& answerFiles)
{
    close();
    // Opened without truncating: what the name leads to is looked at first. A file made
    // here is new and nothing else's; a link that leads nowhere makes none (EEXIST twice).
    constexpr int kFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = -1;
    bool existed = true;
    for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
        fd = ::open(path.c_str(), kFlags);
        existed = fd >= 0;
        if (!existed && errno == ENOENT)
            fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return errno == EEXIST ? ENOENT : errno;
    struct stat info { };
    int error = ::fstat(fd, &info) == 0 ? 0 : errno;
    if (error == 0 && existed && fileHoldsAnswerRecord(fd, info, path, answerFiles))
        error = kAnswerFileRefused;
    if (error == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0)
        error = errno;
    if (error == 0)
        clearNonBlocking(fd);
    if (error != 0) {
        ::close(fd);
        return error;
    }
    fd_ = fd;
    return 0;
}

int ReportTextFile::writeLine(std::string_view bytes)
{
    if (fd_ < 0)
        return EBADF;
    line_.assign(bytes);
    line_ += "\r\n";
    return writeAll(fd_, line_.data(), line_.size());
}

int ReportTextFile::close()
{
    if (fd_ < 0)
        return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return result < 0 ? errno : 0;
}

}  // namespace quendral
