#include "CoursePdfModule.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QString>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quendral::batch {

namespace {

using ElfHeader = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);
constexpr unsigned char kOwnClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

// The module lies at the same place relative to the program in the build folder and in
// the installed tree (QUENDRAL_PDF_MODULE is that path, relative to the program's folder).
QString modulePath()
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    const QString program = QString::fromLocal8Bit(self, length);
    return QDir::cleanPath(program.left(program.lastIndexOf(QLatin1Char('/')) + 1)
        + QStringLiteral(QUENDRAL_PDF_MODULE));
}

bool readAt(int fd, void* buffer, std::size_t size, off_t offset)
{
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t n = ::pread(fd, bytes, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= std::size_t(n);
        offset += n;
    }
    return true;
}

// The running program's own header: a module for this machine has its class, byte order
// and machine.
std::optional<ElfHeader> programHeader()
{
    const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    ElfHeader header{};
    const bool read = readAt(fd, &header, sizeof header, 0);
    ::close(fd);
    return read ? std::optional(header) : std::nullopt;
}

bool within(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize)
{
    return offset <= fileSize && size <= fileSize - offset;
}

// Why the open file cannot be a shared object for this machine that loads whole; empty
// when it can. Loading maps the segments the program headers name: one that reaches past
// the end of a cut-short file ends the process with SIGBUS when it is touched.
std::string elfProblem(int fd, off_t fileSize)
{
    ElfHeader header{};
    if (!readAt(fd, &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return "keine ladbare Programmdatei";
    const std::optional<ElfHeader> own = programHeader();
    if (header.e_ident[EI_CLASS] != kOwnClass
        || (own
            && (header.e_ident[EI_DATA] != own->e_ident[EI_DATA]
                || header.e_machine != own->e_machine))
        || header.e_type != ET_DYN)
        return "nicht für diesen Rechner";
    const auto size = static_cast<std::uint64_t>(fileSize);
    // The section headers come last in a shared object: a file cut short loses them first.
    if (header.e_phentsize != sizeof(ProgramHeader) || header.e_phnum == 0
        || !within(header.e_phoff, std::uint64_t(header.e_phnum) * sizeof(ProgramHeader), size)
        || !within(header.e_shoff, std::uint64_t(header.e_shnum) * header.e_shentsize, size))
        return "unvollständig";
    for (ElfW(Half) i = 0; i < header.e_phnum; ++i) {
        ProgramHeader segment{};
        if (!readAt(fd, &segment, sizeof segment,
                off_t(header.e_phoff + std::uint64_t(i) * sizeof(ProgramHeader)))
            || !within(segment.p_offset, segment.p_filesz, size))
            return "unvollständig";
    }
    return {};
}

}  // namespace

std::string pdfModuleProblem(const std::string& path)
{
    const std::string missing = "Baustein für PDF fehlt: " + path;
    auto damaged = [&](const std::string& why) {
        return "Baustein für PDF ist beschädigt, " + why + ": " + path;
    };
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? missing : damaged("lässt sich nicht lesen");
    // Never opened unless it is a plain file: a named pipe would wait for a writer.
    if (!S_ISREG(info.st_mode))
        return damaged("keine gewöhnliche Datei");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? missing : damaged("lässt sich nicht lesen");
    struct stat opened { };
    std::string problem;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
        problem = damaged("keine gewöhnliche Datei");
    else if (const std::string elf = elfProblem(fd, opened.st_size); !elf.empty())
        problem = damaged(elf);
    ::close(fd);
    return problem;
}

namespace {

// The module's function `name`, once the module is checked and loaded; none, with the German
// reason in `problem`, when the module is missing or damaged. The module stays loaded: Qt's
// libraries keep state until the program ends.
template <typename Entry> Entry moduleEntry(const char* name, std::string& problem)
{
    const QString path = modulePath();
    const std::string file = QFile::encodeName(path).toStdString();
    problem = pdfModuleProblem(file);
    if (!problem.empty())
        return nullptr;
    QLibrary module(path);
    if (!module.load()) {
        problem = "Baustein für PDF ist beschädigt, lässt sich nicht laden: " + file;
        return nullptr;
    }
    const auto entry = reinterpret_cast<Entry>(module.resolve(name));
    if (!entry)
        problem = "Baustein für PDF ist beschädigt, Einsprungpunkt fehlt: " + file;
    return entry;
}

}  // namespace

CoursePdfMaker coursePdfFromModule()
{
    return [](const course::Course& course, const course::OutputSettings& settings,
               std::string& bytes, std::string& problem) {
        const auto entry = moduleEntry<CoursePdfEntry>(kCoursePdfEntry, problem);
        return entry && entry(&course, &settings, &bytes, &problem);
    };
}

SheetsMaker sheetsFromModule()
{
    return [](const course::Course& course, const SheetsJob& job, std::string& problem) {
        const auto entry = moduleEntry<SheetsEntry>(kSheetsEntry, problem);
        return entry && entry(&course, &job, &problem);
    };
}

}  // namespace quendral::batch
