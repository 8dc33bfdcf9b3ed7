#include "OutputGuard.h"

#include "AnswerRecord.h"
#include "Section.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace quendral {

namespace {

constexpr std::size_t kHeadSize = 4096;
constexpr std::size_t kTailSize = 32;

bool isCsvTable(std::string_view head)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (!head.starts_with(kByteOrderMark) || head.find('\0') != std::string_view::npos)
        return false;
    const std::size_t end = head.find("\r\n");
    if (end == std::string_view::npos)
        return false;
    const std::string_view line = head.substr(kByteOrderMark.size(), end - kByteOrderMark.size());
    const bool plain = std::none_of(line.begin(), line.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
    return plain && line.find(';') != std::string_view::npos;
}

bool isPdf(std::string_view head, std::string_view tail)
{
    return head.starts_with("%PDF-") && tail.find("%%EOF") != std::string_view::npos;
}

bool isJpeg(std::string_view head, std::string_view tail)
{
    return head.starts_with("\xFF\xD8\xFF") && tail.ends_with("\xFF\xD9");
}

bool isDetailReport(std::string_view head)
{
    const std::string_view first = kReportHeader[0];
    return head.starts_with(first) && head.substr(first.size()).starts_with("\r\n");
}

bool endsWithDat(std::string_view name)
{
    constexpr std::string_view kDat = ".dat";
    return name.size() >= kDat.size()
        && std::equal(kDat.begin(), kDat.end(), name.end() - kDat.size(),
            [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Reads up to `size` bytes at `offset`; what could be read.
std::string readAt(int fd, off_t offset, std::size_t size)
{
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size - done, offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    bytes.resize(done);
    return bytes;
}

OutputKind kindOfFile(int fd, off_t size)
{
    if (fd < 0)
        return OutputKind::Unknown;
    const std::string head = readAt(fd, 0, kHeadSize);
    const off_t tailAt = std::max<off_t>(0, size - off_t(kTailSize));
    const std::string tail = readAt(fd, tailAt, kTailSize);
    return outputKindOf(head, tail);
}

}  // namespace

OutputKind outputKindOf(std::string_view head, std::string_view tail)
{
    if (isPdf(head, tail))
        return OutputKind::Pdf;
    if (isJpeg(head, tail))
        return OutputKind::Jpeg;
    if (isDetailReport(head))
        return OutputKind::DetailReport;
    if (isCsvTable(head))
        return OutputKind::CsvTable;
    return OutputKind::Unknown;
}

bool holdsAnswerRecord(const struct stat& info, std::string_view name, int readFd,
    const FileIdSet& answerFiles, OutputKind kind)
{
    if (!S_ISREG(info.st_mode))
        return false;
    if (answerFiles.contains(FileId{info.st_dev, info.st_ino}))
        return true;
    if (!endsWithDat(name) && info.st_size != off_t(kRecordSize))
        return false;
    return kind == OutputKind::Unknown || kindOfFile(readFd, info.st_size) != kind;
}

bool entryHoldsAnswerRecord(
    int dir, const char* name, const FileIdSet& answerFiles, OutputKind kind)
{
    struct stat info { };
    if (::fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Opened only once it is known to be a plain file: opening a device may do something.
    const int fd = ::openat(dir, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    struct stat opened { };
    // The file opened must be the one looked at, or it says nothing about it.
    const bool same = fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == info.st_dev
        && opened.st_ino == info.st_ino;
    const bool holds
        = holdsAnswerRecord(same ? opened : info, name, same ? fd : -1, answerFiles, kind);
    if (fd >= 0)
        ::close(fd);
    return holds;
}

}  // namespace quendral
