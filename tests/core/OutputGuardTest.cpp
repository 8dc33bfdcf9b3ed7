// No output lands on an answer file: both writers (the whole-file writer of the tables,
// reports and pictures, and the detail report written line by line) on real files in a
// private temporary folder, with a course folder "kurs", another folder "andere" and an
// output folder "aus". A refused output changes no byte anywhere and leaves nothing behind;
// an output's own earlier file is replaced, with its mode, owner and group.

#include "AnswerRecords.h"

#include "AtomicFile.h"
#include "OutputGuard.h"
#include "ReportTextFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quendral;

namespace {

enum class Writer { WholeFile, ReportText };

const char* writerName(Writer writer)
{
    return writer == Writer::WholeFile ? "writeFileAtomically" : "ReportTextFile";
}

// Outputs of each kind as the programs write them, padded to `size` bytes where asked
// (the padding goes where the format allows it, so that the kind still shows).
std::string output(OutputKind kind, std::size_t size = 0)
{
    std::string head;
    std::string tail;
    switch (kind) {
    case OutputKind::CsvTable:
        head = "\xEF\xBB\xBF"
               "Datei;Start;Planung\r\nkurs/p000000.dat;75;";
        tail = "\r\n";
        break;
    case OutputKind::Pdf:
        head = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n";
        tail = "\nendobj\n%%EOF\n";
        break;
    case OutputKind::Jpeg:
        head = "\xFF\xD8\xFF\xE0";
        head += std::string("\0\x10JFIF\0", 8);
        tail = "\xFF\xD9";
        break;
    case OutputKind::DetailReport:
        head = "Folgende Fragen sind bitte nochmals zu bedenken.\r\nGehen Sie bitte den Quendral "
               "anhand dieser Auflistung\r\nnochmal durch.\r\n\r\n";
        tail = "Antwort c\r\n\r\n";
        break;
    case OutputKind::Unknown:
        head = "irgendetwas";
        break;
    }
    const std::size_t filler
        = size > head.size() + tail.size() ? size - head.size() - tail.size() : 1;
    return head + std::string(filler, kind == OutputKind::DetailReport ? ' ' : '7') + tail;
}

std::string recordBytes(unsigned seed, std::size_t size = kRecordSize)
{
    std::mt19937 rng(seed);
    const AnswerRecord record = test::randomRecord(rng);
    std::string bytes(record.bytes.begin(), record.bytes.end());
    bytes.resize(size, '\x01');
    return bytes;
}

class GuardFolder {
public:
    GuardFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "quendral-guard-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            root_ = pattern;
        for (const char* folder : {"kurs", "andere", "aus"})
            fs::create_directory(root_ / folder);
        put("kurs/p000000.dat", recordBytes(1));
        put("kurs/p000001.dat", recordBytes(2));
        put("kurs/lang.dat", recordBytes(3, 400));  // a longer file loads too
        put("andere/p10.dat", recordBytes(4));
        // The course's answer files as the program knows them once it has read them.
        answerFiles_ = FileIdSet::of(
            {path("kurs/p000000.dat"), path("kurs/p000001.dat"), path("kurs/lang.dat")});
    }
    ~GuardFolder()
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    const fs::path& root() const { return root_; }
    std::string path(const std::string& relative) const { return (root_ / relative).string(); }
    const FileIdSet& answerFiles() const { return answerFiles_; }

    void put(const std::string& relative, const std::string& bytes) const
    {
        std::ofstream(root_ / relative, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string read(const std::string& relative) const
    {
        std::ifstream in(root_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Every file and link below the root with what it holds: shows any byte changed and any
    // temporary file left behind.
    std::map<std::string, std::string> snapshot() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            const std::string relative = fs::relative(entry.path(), root_).string();
            if (entry.is_symlink())
                files[relative] = "-> " + fs::read_symlink(entry.path()).string();
            else if (entry.is_regular_file())
                files[relative] = read(relative);
            else
                files[relative] = "<folder or special file>";
        }
        return files;
    }

    // Writes `bytes` to `target` as the writer does; 0 or the error number.
    int write(Writer writer, const std::string& target, const std::string& bytes) const
    {
        if (writer == Writer::WholeFile)
            return writeFileAtomically(path(target), bytes.data(), bytes.size(), answerFiles_)
                .osError;
        ReportTextFile report;
        if (const int error = report.create(path(target), answerFiles_))
            return error;
        // The detail report's lines as given, each ended by CR LF.
        std::string_view rest = bytes;
        while (!rest.empty()) {
            const std::size_t end = rest.find("\r\n");
            if (const int error = report.writeLine(rest.substr(0, end)))
                return error;
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
        }
        return report.close();
    }

private:
    fs::path root_;
    FileIdSet answerFiles_;
};

struct Target {
    const char* tag;
    std::function<void(const GuardFolder&)> prepare;
    std::string target;  // relative to the root
    OutputKind kind;  // of the new output
    bool refused;
    std::string writtenAt;  // where the bytes land when not refused; empty: at `target`
};

void PrintTo(const Target& c, std::ostream* os)
{
    *os << c.tag;
}

class OutputTarget : public ::testing::TestWithParam<Target> { };

TEST_P(OutputTarget, AnswerRecordsAreNeverReplacedAndEarlierOutputsAre)
{
    const Target& c = GetParam();
    // The detail report is written by both writers: the batch tool writes it whole, the
    // evaluation program line by line.
    std::vector<Writer> writers{Writer::WholeFile};
    if (c.kind == OutputKind::DetailReport)
        writers.push_back(Writer::ReportText);
    for (const Writer writer : writers) {
        SCOPED_TRACE(writerName(writer));
        const GuardFolder folder;
        c.prepare(folder);
        const auto before = folder.snapshot();
        const std::string bytes = output(c.kind, 2000);

        ::alarm(10);  // a hang is a failure, not a stuck test run
        const int error = folder.write(writer, c.target, bytes);
        ::alarm(0);

        if (c.refused) {
            EXPECT_EQ(error, kAnswerFileRefused);
            EXPECT_EQ(folder.snapshot(), before) << "nothing written, nothing left behind";
        } else {
            EXPECT_EQ(error, 0);
            EXPECT_EQ(folder.read(c.writtenAt.empty() ? c.target : c.writtenAt), bytes);
        }
        EXPECT_EQ(folder.read("andere/p10.dat"), recordBytes(4));
    }
}

void link(const GuardFolder& f, const std::string& to, const std::string& name)
{
    fs::create_symlink(to, f.path(name));
}

INSTANTIATE_TEST_SUITE_P(Targets, OutputTarget,
    ::testing::Values(Target{"answerFileOfTheCourse", [](const GuardFolder&) {}, "kurs/p000000.dat",
                          OutputKind::Pdf, true, ""},
        Target{"answerFileAfterItsFolderWasRenamed",
            [](const GuardFolder& f) { fs::rename(f.path("kurs"), f.path("kurs-alt")); },
            "kurs-alt/p000000.dat", OutputKind::Pdf, true, ""},
        Target{"secondNameOfALongAnswerFile",
            [](const GuardFolder& f) {
                fs::create_hard_link(f.path("kurs/lang.dat"), f.path("aus/bericht.pdf"));
            },
            "aus/bericht.pdf", OutputKind::Pdf, true, ""},
        Target{"linkToAnotherFoldersAnswerFile",
            [](const GuardFolder& f) { link(f, "../andere/p10.dat", "aus/ergebnis.csv"); },
            "aus/ergebnis.csv", OutputKind::CsvTable, true, ""},
        Target{"linkToAnAnswerFileFromAReportName",
            [](const GuardFolder& f) { link(f, "../kurs/p000001.dat", "aus/p-Detail.txt"); },
            "aus/p-Detail.txt", OutputKind::DetailReport, true, ""},
        Target{"upperCaseDatName",
            [](const GuardFolder& f) { f.put("andere/P11.DAT", recordBytes(5, 100)); },
            "andere/P11.DAT", OutputKind::CsvTable, true, ""},
        Target{"recordSizedFileOfAnotherName",
            [](const GuardFolder& f) { f.put("andere/teilnehmer.bin", recordBytes(6)); },
            "andere/teilnehmer.bin", OutputKind::CsvTable, true, ""},
        Target{"emptyDatFile", [](const GuardFolder& f) { f.put("aus/leer.dat", ""); },
            "aus/leer.dat", OutputKind::CsvTable, true, ""},
        Target{"recordSizedEarlierOutputOfAnotherKind",
            [](const GuardFolder& f) {
                f.put("aus/ergebnis.csv", output(OutputKind::Pdf, kRecordSize));
            },
            "aus/ergebnis.csv", OutputKind::CsvTable, true, ""},
        Target{"recordSizedFileThatIsNoReport",
            [](const GuardFolder& f) {
                f.put("aus/p-Detail.txt", output(OutputKind::Unknown, 395));
            },
            "aus/p-Detail.txt", OutputKind::DetailReport, true, ""},
        Target{"earlierTableNamedDat",
            [](const GuardFolder& f) { f.put("aus/tabelle.dat", output(OutputKind::CsvTable)); },
            "aus/tabelle.dat", OutputKind::CsvTable, false, ""},
        Target{"recordSizedEarlierTable",
            [](const GuardFolder& f) {
                f.put("aus/ergebnis.csv", output(OutputKind::CsvTable, kRecordSize));
            },
            "aus/ergebnis.csv", OutputKind::CsvTable, false, ""},
        Target{"recordSizedEarlierReportThroughALink",
            [](const GuardFolder& f) {
                f.put("aus/bericht.pdf", output(OutputKind::Pdf, kRecordSize));
                link(f, "bericht.pdf", "aus/bericht.dat");
            },
            "aus/bericht.dat", OutputKind::Pdf, false, "aus/bericht.pdf"},
        Target{"recordSizedEarlierPicture",
            [](const GuardFolder& f) { f.put("aus/bild.jpg", output(OutputKind::Jpeg, 395)); },
            "aus/bild.jpg", OutputKind::Jpeg, false, ""},
        Target{"earlierDetailReportNamedDat",
            [](const GuardFolder& f) {
                f.put("aus/p.dat", output(OutputKind::DetailReport, kRecordSize));
            },
            "aus/p.dat", OutputKind::DetailReport, false, ""},
        Target{"fileOneByteShortOfARecord",
            [](const GuardFolder& f) { f.put("aus/notiz.txt", recordBytes(7, 394)); },
            "aus/notiz.txt", OutputKind::CsvTable, false, ""},
        Target{"newFileNamedDat", [](const GuardFolder&) {}, "aus/neu.dat", OutputKind::CsvTable,
            false, ""}),
    [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.tag); });

// A device is never an answer file, whatever its name: the bytes go to it in place.
TEST(OutputGuard, DeviceBehindADatNameIsWritten)
{
    for (const Writer writer : {Writer::WholeFile, Writer::ReportText}) {
        SCOPED_TRACE(writerName(writer));
        const GuardFolder folder;
        link(folder, "/dev/null", "kurs/n.dat");
        EXPECT_EQ(folder.write(writer, "kurs/n.dat", output(OutputKind::DetailReport)), 0);
        EXPECT_TRUE(fs::is_symlink(folder.path("kurs/n.dat")));
        struct stat info { };
        ASSERT_EQ(::stat("/dev/null", &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode));
    }
}

// What each output looks like, and that no answer record looks like any of them.
struct Looks {
    const char* tag;
    std::string bytes;
    OutputKind kind;
};

void PrintTo(const Looks& c, std::ostream* os)
{
    *os << c.tag;
}

class OutputLooks : public ::testing::TestWithParam<Looks> { };

TEST_P(OutputLooks, IsKnownByItsFirstAndLastBytes)
{
    const Looks& c = GetParam();
    const std::string_view bytes = c.bytes;
    const std::size_t tail = std::min<std::size_t>(bytes.size(), 32);
    EXPECT_EQ(outputKindOf(bytes.substr(0, 4096), bytes.substr(bytes.size() - tail)), c.kind);
}

std::string withByteOrderMark(const std::string& rest)
{
    return "\xEF\xBB\xBF" + rest;
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutputLooks,
    ::testing::Values(Looks{"table", output(OutputKind::CsvTable), OutputKind::CsvTable},
        Looks{"pdf", output(OutputKind::Pdf), OutputKind::Pdf},
        Looks{"picture", output(OutputKind::Jpeg), OutputKind::Jpeg},
        Looks{"detailReport", output(OutputKind::DetailReport), OutputKind::DetailReport},
        Looks{"answerRecord", recordBytes(8), OutputKind::Unknown},
        Looks{"recordAfterAByteOrderMark", withByteOrderMark(recordBytes(9, 392)),
            OutputKind::Unknown},
        Looks{"tableCutBeforeItsFirstLineEnds", withByteOrderMark("Datei;Start"),
            OutputKind::Unknown},
        Looks{"pdfCutBeforeItsEnd", "%PDF-1.4\n1 0 obj\n", OutputKind::Unknown},
        Looks{"pictureCutBeforeItsEnd", "\xFF\xD8\xFF\xE0 und nichts mehr", OutputKind::Unknown},
        Looks{"textWithoutTheReportsFirstLine", "Folgende Fragen\r\n", OutputKind::Unknown}),
    [](const ::testing::TestParamInfo<Looks>& info) { return std::string(info.param.tag); });

// ---------------------------------------------------------------- mode, owner and group

struct Keep {
    mode_t mode;
    Writer writer;
};

void PrintTo(const Keep& c, std::ostream* os)
{
    *os << writerName(c.writer) << " " << std::oct << c.mode;
}

class ReplacedOutput : public ::testing::TestWithParam<Keep> { };

TEST_P(ReplacedOutput, KeepsItsModeOwnerAndGroup)
{
    const Keep& c = GetParam();
    const GuardFolder folder;
    const std::string name = "aus/Quendral-Detail.txt";
    folder.put(name, output(OutputKind::DetailReport, 100));
    ASSERT_EQ(::chmod(folder.path(name).c_str(), c.mode), 0);
    // Only the superuser may give a file away; anyone else keeps their own.
    const bool mayChown = ::geteuid() == 0;
    const uid_t owner = mayChown ? 4321 : ::geteuid();
    const gid_t group = mayChown ? 4322 : ::getegid();
    ASSERT_EQ(::chown(folder.path(name).c_str(), owner, group), 0);

    const mode_t mask = ::umask(022);
    const int error = folder.write(c.writer, name, output(OutputKind::DetailReport, 3000));
    ::umask(mask);
    ASSERT_EQ(error, 0);

    struct stat info { };
    ASSERT_EQ(::stat(folder.path(name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_EQ(info.st_size, 3000);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReplacedOutput,
    ::testing::Values(Keep{0600, Writer::WholeFile}, Keep{0640, Writer::WholeFile},
        Keep{0444, Writer::WholeFile}, Keep{0755, Writer::WholeFile},
        Keep{0600, Writer::ReportText}, Keep{0640, Writer::ReportText}));

}  // namespace
