// The course report's module when it is missing or damaged, and the report without a display
// whatever the desktop's theme: the module is looked at before it is loaded, the German
// message tells "fehlt" from "ist beschädigt", the run never ends by a signal or hangs, and
// the tables are written all the same.

#include "BatchFixtures.h"
#include "CoursePdfModule.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace quendral;
using namespace quendral::batch::test;
namespace fs = std::filesystem;

namespace {

const std::string kModule = QUENDRAL_PDF_MODULE_FILE;

// Damage done to a copy of the module at `path`.
struct Damage {
    const char* tag;
    std::function<void(const std::string& path)> make;
    std::string problem;  // what the run says, before the path
    bool shownByLoading = false;  // a whole shared object: only loading it shows the fault
};

void PrintTo(const Damage& c, std::ostream* os)
{
    *os << c.tag;
}

// The module's bytes, read once (it is some megabytes).
const std::string& moduleBytes()
{
    static const std::string bytes = readFile(kModule);
    return bytes;
}

std::string cutTo(std::size_t size)
{
    return moduleBytes().substr(0, size);
}

// The module cut within the parts that loading maps: mapped, they end the process with
// SIGBUS where the file stops.
std::string cutWithinItsSegments()
{
    const std::string& whole = moduleBytes();
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(whole.data());
    std::uint64_t end = 0;
    for (int i = 0; i < header->e_phnum; ++i) {
        const auto* segment = reinterpret_cast<const Elf64_Phdr*>(
            whole.data() + header->e_phoff + std::size_t(i) * sizeof(Elf64_Phdr));
        if (segment->p_type == PT_LOAD)
            end = std::max<std::uint64_t>(end, segment->p_offset + segment->p_filesz);
    }
    return whole.substr(0, end / 2);
}

std::string withMachine(std::uint16_t machine)
{
    std::string whole = moduleBytes();
    reinterpret_cast<Elf64_Ehdr*>(whole.data())->e_machine = machine;
    return whole;
}

const std::vector<Damage> kDamages{
    {"missing", [](const std::string&) {}, "Baustein für PDF fehlt: "},
    {"namedPipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
        "Baustein für PDF ist beschädigt, keine gewöhnliche Datei: "},
    {"folder", [](const std::string& p) { fs::create_directory(p); },
        "Baustein für PDF ist beschädigt, keine gewöhnliche Datei: "},
    {"empty", [](const std::string& p) { writeFile(p, ""); },
        "Baustein für PDF ist beschädigt, keine ladbare Programmdatei: "},
    {"garbage", [](const std::string& p) { writeFile(p, std::string(100000, '\x5A')); },
        "Baustein für PDF ist beschädigt, keine ladbare Programmdatei: "},
    {"cutInItsHeaders", [](const std::string& p) { writeFile(p, cutTo(100)); },
        "Baustein für PDF ist beschädigt, unvollständig: "},
    {"cutInItsSegments", [](const std::string& p) { writeFile(p, cutWithinItsSegments()); },
        "Baustein für PDF ist beschädigt, unvollständig: "},
    {"cutBeforeItsSectionTable",
        [](const std::string& p) { writeFile(p, cutTo(moduleBytes().size() - 100)); },
        "Baustein für PDF ist beschädigt, unvollständig: "},
    {"otherMachine", [](const std::string& p) { writeFile(p, withMachine(EM_S390)); },
        "Baustein für PDF ist beschädigt, nicht für diesen Rechner: "},
    {"withoutEntryPoint", [](const std::string& p) { fs::copy_file(QUENDRAL_NO_ENTRY_MODULE, p); },
        "Baustein für PDF ist beschädigt, Einsprungpunkt fehlt: ", true},
};

class DamagedModule : public ::testing::TestWithParam<Damage> { };

// Looked at only: never loaded, never opened when it is no plain file.
TEST_P(DamagedModule, IsToldApartBeforeItIsLoaded)
{
    const Damage& c = GetParam();
    const TemporaryFolder dir;
    const std::string path = dir / "quendral-batch-pdf.so";
    c.make(path);
    ::alarm(10);  // a hang is a failure, not a stuck test run
    const std::string problem = batch::pdfModuleProblem(path);
    ::alarm(0);
    EXPECT_EQ(problem, c.shownByLoading ? "" : c.problem + path);
}

// The real program, copied with a damaged module where it looks for it.
TEST_P(DamagedModule, LeavesTheRunItsTablesAndAGermanLine)
{
    const Damage& c = GetParam();
    const TemporaryFolder dir;
    const std::string program = dir / "bin/quendral-batch";
    fs::create_directories(dir / "bin");
    fs::copy_file(QUENDRAL_BATCH_EXE, program);
    const fs::path module = fs::path(dir / "bin") / QUENDRAL_PDF_MODULE;
    fs::create_directories(module.parent_path());
    c.make(module.lexically_normal().string());
    AnswerRecord record;
    fillBlock(record, 1, Fill::Key);
    setDone(record, {1});
    writeFile(dir / "kurs/a.dat", recordBytes(record));

    RunLimits limits;
    limits.timeoutMs = 20000;
    const ProgramRun run
        = runCommand({program, "-o", "e.csv", "--blocks", "b.csv", "--pdf", "k.pdf", "kurs"},
            dir.path(), limits);

    ASSERT_FALSE(run.timedOut) << "the program hung";
    EXPECT_EQ(run.signal, 0) << "ended by a signal";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
        "quendral-batch: Kursbericht lässt sich nicht erstellen (" + c.problem
            + module.lexically_normal().string() + ")\n");
    EXPECT_NE(readFile(dir / "e.csv").find("kurs/a.dat;100;"), std::string::npos);
    EXPECT_TRUE(exists(dir / "b.csv"));
    EXPECT_FALSE(exists(dir / "k.pdf"));
}

INSTANTIATE_TEST_SUITE_P(Module, DamagedModule, ::testing::ValuesIn(kDamages),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.tag); });

TEST(PdfModule, WholeModuleHasNoProblem)
{
    EXPECT_EQ(batch::pdfModuleProblem(kModule), "");
}

// The report needs neither a display nor the desktop's theme: a theme that wants a display
// (gtk3 ends the process without one) is not loaded.
class DesktopAround : public ::testing::TestWithParam<std::vector<std::string>> { };

TEST_P(DesktopAround, ReportIsWrittenWithoutADisplay)
{
    const TemporaryFolder dir;
    AnswerRecord record;
    fillBlock(record, 2, Fill::Key);
    setDone(record, {2});
    writeFile(dir / "kurs/a.dat", recordBytes(record));
    std::vector<std::string> environment{"DISPLAY", "WAYLAND_DISPLAY"};
    environment.insert(environment.end(), GetParam().begin(), GetParam().end());

    const ProgramRun run = runCommand(
        {QUENDRAL_BATCH_EXE, "-o", "e.csv", "--pdf", "k.pdf", "kurs"}, dir.path(), {}, environment);

    EXPECT_EQ(run.signal, 0) << "ended by a signal";
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_TRUE(exists(dir / "k.pdf"));
    EXPECT_TRUE(readFile(dir / "k.pdf").starts_with("%PDF-"));
}

INSTANTIATE_TEST_SUITE_P(Themes, DesktopAround,
    ::testing::Values(std::vector<std::string>{},
        std::vector<std::string>{"QT_QPA_PLATFORMTHEME=gtk3"},
        std::vector<std::string>{"QT_QPA_PLATFORMTHEME=gtk3", "DISPLAY=:97"},
        std::vector<std::string>{"QT_QPA_PLATFORMTHEME=xdgdesktopportal"},
        std::vector<std::string>{"QT_QPA_PLATFORM=xcb", "QT_QPA_PLATFORMTHEME=gtk3"}));

}  // namespace
