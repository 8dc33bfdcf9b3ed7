// The participants' feedback sheets of the real program, read back with poppler's tools.
// For every participant of a course of the ability model, the sheet names exactly the
// questions and options of the participant's detail report that the program writes beside
// the answer file, with the texts and the key of the item analysis, and shows the figures
// of the results table and the block table of the same run. Sheets go into a folder, one
// file per participant named after them, or all into one PDF; never over an answer file.

#include "BatchFixtures.h"
#include "ItemAnalysis.h"
#include "ResultsTable.h"

#include "Blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace quendral;
using namespace quendral::batch::test;
namespace fs = std::filesystem;

namespace {

// The cells of a CSV line: ';' apart, a quoted cell's doubled quotes made single.
// Text as compared here: every run of white space one blank, and no blank after a hyphen,
// where a line may have been broken.
std::string normalised(const std::string& text)
{
    const std::string blanks = std::regex_replace(text, std::regex("\\s+"), " ");
    const std::string joined = std::regex_replace(blanks, std::regex("- "), "-");
    const std::size_t first = joined.find_first_not_of(' ');
    const std::size_t last = joined.find_last_not_of(' ');
    return first == std::string::npos ? "" : joined.substr(first, last - first + 1);
}

std::ptrdiff_t occurrences(const std::string& text, const std::string& part)
{
    std::ptrdiff_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::string germanOneDecimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string result(text);
    std::replace(result.begin(), result.end(), '.', ',');
    return result;
}

// A question of a detail report: its caption and the letters of its "Antwort" lines.
struct ReportQuestion {
    std::string caption;
    std::string letters;
};
struct ReportBlock {
    int block = 0;
    std::string heading;
    std::vector<ReportQuestion> questions;
};

// The detail report the program wrote, in UTF-8, as blocks of questions.
std::vector<ReportBlock> readDetailReport(const std::string& path, const std::string& workDir)
{
    const ProgramRun converted
        = runCommand({"iconv", "-f", "WINDOWS-1252", "-t", "UTF-8", path}, workDir);
    EXPECT_EQ(converted.exitCode, 0) << converted.err;
    std::vector<std::string> lines = crlfLines(converted.out);
    std::vector<ReportBlock> blocks;
    bool inQuestion = false;
    for (std::size_t i = 4; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
            inQuestion = false;
        } else if (inQuestion && line.starts_with("Antwort ")) {
            blocks.back().questions.back().letters += line.back();
        } else if (!inQuestion && line.starts_with("Fragen zu Kapitel ")) {
            blocks.push_back({line[18] - '0', line, {}});
        } else {
            blocks.back().questions.push_back({line, ""});
            inQuestion = true;
        }
    }
    return blocks;
}

class Sheets : public ::testing::Test {
protected:
    // Participants of the ability model: every block worked, blocks 2 and 5 only, one with
    // block 6 as the key has it, one who worked nothing; options 2.14c and 5.3d keyed the
    // wrong way round. The program writes the detail reports, the tables and the sheets.
    static void SetUpTestSuite()
    {
        dir_ = new TemporaryFolder;
        const std::initializer_list<std::size_t> reversed{81 + 4 * 13 + 2, 361 + 4 * 2 + 3};
        std::vector<AnswerRecord> records = abilityCourse(48, {1, 2, 3, 4, 5, 6}, reversed, 31);
        for (const AnswerRecord& record : abilityCourse(14, {2, 5}, reversed, 32))
            records.push_back(record);
        AnswerRecord keyed;
        fillBlock(keyed, 6, Fill::Key);
        setDone(keyed, {6});
        records.push_back(keyed);
        records.push_back(AnswerRecord{});
        for (std::size_t i = 0; i < records.size(); ++i) {
            char name[48];
            std::snprintf(name, sizeof name, "Kurs_Mai/Teilnehmer_%02zu.dat", i + 1);
            writeFile(*dir_ / name, recordBytes(records[i]));
        }
        run_ = new ProgramRun(
            runCommand({QUENDRAL_BATCH_EXE, "-o", "e.csv", "--items", "f.csv", "--blocks", "b.csv",
                           "--reports", "--boegen", "boegen", "Kurs_Mai"},
                dir_->path(), {60000}, kHeadless));
        items_ = new std::vector<std::vector<std::string>>(csvRows(readFile(*dir_ / "f.csv")));
    }
    static void TearDownTestSuite()
    {
        delete items_;
        delete run_;
        delete dir_;
    }

    static std::string text(const std::string& pdf, std::vector<std::string> options = {})
    {
        std::vector<std::string> command{"pdftotext"};
        command.insert(command.end(), options.begin(), options.end());
        command.insert(command.end(), {pdf, "-"});
        const ProgramRun run = runCommand(command, dir_->path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    }

    // The item analysis's row of an option.
    static const std::vector<std::string>& itemRow(int block, int question, char letter)
    {
        for (const std::vector<std::string>& row : *items_) {
            if (row[0] == std::to_string(block) && row[1] == std::to_string(question)
                && row[2] == std::string(1, letter))
                return row;
        }
        throw std::runtime_error("no such option");
    }

    // What "Zum Nachdenken" must say, from the first block's heading on: the report's
    // blocks with the participant's percentage, each question with a disagreeing option,
    // its "Schlüssel prüfen" note where the item analysis has one, and its options with
    // their texts and the key's word.
    static std::string expectedReconsider(
        const std::vector<ReportBlock>& blocks, const std::vector<std::string>& results)
    {
        std::string expected;
        for (const ReportBlock& block : blocks) {
            expected += block.heading + " ("
                + results[ResultsTable::kFirstBlock + std::size_t(block.block) - 1] + " %) ";
            bool listed = false;
            for (std::size_t q = 0; q < block.questions.size(); ++q) {
                const ReportQuestion& question = block.questions[q];
                if (question.letters.empty())
                    continue;
                listed = true;
                expected += question.caption + " ";
                std::string doubted;
                for (const char letter : std::string("abcd")) {
                    if (itemRow(block.block, int(q + 1), letter)[ItemAnalysis::kNotes].find(
                            "Schlüssel prüfen")
                        != std::string::npos)
                        doubted += letter;
                }
                if (doubted.size() == 1)
                    expected += "Schlüssel prüfen: Option " + doubted + " ";
                else if (!doubted.empty())
                    expected += "Schlüssel prüfen: Optionen … ";  // not met in this course
                for (const char letter : question.letters) {
                    const std::vector<std::string>& item = itemRow(block.block, int(q + 1), letter);
                    expected += std::string(1, letter) + ") " + item[4] + " – hätte "
                        + (item[5] == "angekreuzt" ? "" : "nicht ") + "angekreuzt werden sollen ";
                }
            }
            if (!listed)
                expected += "Alle Kreuze dieses Blocks stimmen mit dem Schlüssel überein. ";
        }
        return normalised(expected);
    }

    static TemporaryFolder* dir_;
    static ProgramRun* run_;
    static std::vector<std::vector<std::string>>* items_;
};

TemporaryFolder* Sheets::dir_ = nullptr;
ProgramRun* Sheets::run_ = nullptr;
std::vector<std::vector<std::string>>* Sheets::items_ = nullptr;

TEST_F(Sheets, AreWrittenWithoutADisplayOneFilePerParticipant)
{
    EXPECT_EQ(run_->exitCode, 0) << run_->err;
    EXPECT_EQ(run_->err, "");
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(*dir_ / "boegen"))
        files.insert(entry.path().filename().string());
    std::set<std::string> expected;
    for (int i = 1; i <= 64; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Teilnehmer %02d.pdf", i);
        expected.insert(name);
    }
    EXPECT_EQ(files, expected);
}

TEST_F(Sheets, NameTheQuestionsAndOptionsOfEachDetailReport)
{
    const std::vector<std::vector<std::string>> results = csvRows(readFile(*dir_ / "e.csv"));
    ASSERT_EQ(results.size(), 65u);
    int doubtedQuestions = 0;
    for (std::size_t row = 1; row < results.size(); ++row) {
        const std::string& path = results[row][ResultsTable::kFile];
        const std::string name = "Teilnehmer " + path.substr(path.size() - 6, 2);
        SCOPED_TRACE(name);
        const std::vector<ReportBlock> report
            = readDetailReport(path.substr(0, path.size() - 4) + "-Detail.txt", dir_->path());
        std::string sheet = text("boegen/" + name + ".pdf", {"-raw"});
        // The foot lines of the pages stand between the questions.
        sheet = std::regex_replace(
            sheet, std::regex("Rückmeldebogen für " + name + " · Seite [0-9]+"), " ");
        const std::string expected = expectedReconsider(report, results[row]);
        if (report.empty()) {
            EXPECT_NE(normalised(sheet).find("Kein Block bearbeitet"), std::string::npos);
            EXPECT_EQ(normalised(sheet).find("Fragen zu Kapitel"), std::string::npos);
            continue;
        }
        const std::size_t start = sheet.find("Fragen zu Kapitel");
        ASSERT_NE(start, std::string::npos);
        EXPECT_EQ(normalised(sheet.substr(start)), expected);
        doubtedQuestions += int(occurrences(expected, "Schlüssel prüfen"));
    }
    // The course doubts the key of an option that some sheets list.
    EXPECT_GT(doubtedQuestions, 0);
}

TEST_F(Sheets, ShowTheFiguresOfTheResultsAndBlockTables)
{
    const std::vector<std::vector<std::string>> results = csvRows(readFile(*dir_ / "e.csv"));
    const std::vector<std::vector<std::string>> blocks = csvRows(readFile(*dir_ / "b.csv"));
    ASSERT_EQ(blocks.size(), 2u + kBlockCount);  // the header, the blocks and "Gesamt"
    const auto meanColumn = std::find(blocks[0].begin(), blocks[0].end(), "Mittelwert %");
    ASSERT_NE(meanColumn, blocks[0].end());
    std::string means = "Kursmittel";
    for (std::size_t b = 1; b <= kBlockCount; ++b)
        means += " " + blocks[b][std::size_t(meanColumn - blocks[0].begin())] + " %";
    for (std::size_t row = 1; row < results.size(); ++row) {
        const std::vector<std::string>& cells = results[row];
        using C = ResultsTable::ColumnIndex;
        const std::string& path = cells[C::kFile];
        const std::string name = "Teilnehmer " + path.substr(path.size() - 6, 2);
        SCOPED_TRACE(name);
        const std::string first = normalised(text("boegen/" + name + ".pdf", {"-raw", "-l", "1"}));
        const int points = std::stoi(cells[C::kPoints]);
        const int options = std::stoi(cells[C::kOptions]);
        const std::string overall
            = options == 0 ? "–" : germanOneDecimal(100.0 * points / options) + " %";
        std::string mine = "Ihr Ergebnis";
        for (std::size_t b = 1; b <= kBlockCount; ++b)
            mine += cells[C::kFirstBlock + b - 1].empty()
                ? " nicht bearbeitet"
                : " " + cells[C::kFirstBlock + b - 1] + " %";
        mine += " " + overall;
        EXPECT_NE(first.find(mine), std::string::npos) << mine << "\n" << first;
        EXPECT_NE(first.find(means), std::string::npos) << means;
        EXPECT_NE(first.find("Rückmeldebogen " + name + " Kurs: Kurs_Mai Antwortdatei vom "),
            std::string::npos);
        if (options == 0) {
            EXPECT_NE(first.find("Gesamt – Kein Block bearbeitet."), std::string::npos);
        } else {
            EXPECT_NE(first.find("Gesamt " + overall + " " + cells[C::kPoints] + " von "
                          + cells[C::kOptions] + " Optionen"),
                std::string::npos);
        }
        // A block not worked is marked so in the chart and in the table (and twice in the
        // legend), never drawn as a bar of 0 %.
        const auto firstBlock = cells.begin() + std::ptrdiff_t(C::kFirstBlock);
        const std::ptrdiff_t notWorked
            = std::count(firstBlock, firstBlock + std::ptrdiff_t(kBlockCount), "");
        EXPECT_EQ(occurrences(first, "nicht bearbeitet"), 2 * notWorked + 2);
    }
}

TEST_F(Sheets, HaveTheNameInTheFootOfEveryPage)
{
    for (const char* name : {"Teilnehmer 01", "Teilnehmer 64"}) {
        const std::string pdf = std::string("boegen/") + name + ".pdf";
        const int count = pdfPageCount(pdf, dir_->path());
        EXPECT_GE(count, std::string(name) == "Teilnehmer 01" ? 2 : 1);
        for (int page = 1; page <= count; ++page) {
            const std::string number = std::to_string(page);
            EXPECT_NE(text(pdf, {"-f", number, "-l", number})
                          .find(std::string("Rückmeldebogen für ") + name + " · Seite " + number),
                std::string::npos)
                << name << " page " << page;
        }
    }
}

// ---------------------------------------------------------------- names and places

class SheetOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        AnswerRecord record;
        fillBlock(record, 5, Fill::Key);
        setDone(record, {5});
        answer_ = recordBytes(record);
    }
    void addAnswer(const std::string& relative) const { writeFile(dir_ / relative, answer_); }
    ProgramRun run(const std::vector<std::string>& arguments, RunLimits limits = {}) const
    {
        std::vector<std::string> command{QUENDRAL_BATCH_EXE};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return runCommand(command, dir_.path(), limits, kHeadless);
    }
    std::vector<std::string> listing(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_ / folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TemporaryFolder dir_;
    std::string answer_;
};

struct NameCase {
    const char* tag;
    std::vector<std::string> answerFiles;  // in the order given on the command line
    std::vector<std::string> sheets;  // the folder's files afterwards, sorted
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.tag;
}

class SheetNames : public SheetOutput, public ::testing::WithParamInterface<NameCase> { };

TEST_P(SheetNames, AreSafeAndDistinct)
{
    std::vector<std::string> arguments{"-o", "e.csv", "--boegen", "boegen"};
    for (const std::string& file : GetParam().answerFiles) {
        addAnswer(file);
        arguments.push_back(file);
    }
    const ProgramRun result = run(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(listing("boegen"), GetParam().sheets);
    for (const std::string& sheet : GetParam().sheets)
        EXPECT_TRUE(readFile(dir_ / ("boegen/" + sheet)).starts_with("%PDF-")) << sheet;
}

INSTANTIATE_TEST_SUITE_P(Names, SheetNames,
    ::testing::Values(NameCase{"Plain", {"kurs/Müller_Anna.dat"}, {"Müller Anna.pdf"}},
        // In German order "anna" comes first and keeps the plain name.
        NameCase{"EqualNames", {"a/Anna.dat", "b/Anna.dat", "c/anna.dat"},
            {"Anna (2).pdf", "Anna (3).pdf", "anna.pdf"}},
        NameCase{"FolderOfTheDefaultName", {"kurs/Lea_Berg/Quendral.dat", "kurs/Lea_Berg.dat"},
            {"Lea Berg (2).pdf", "Lea Berg.pdf"}},
        NameCase{"ControlCharacters", {"kurs/Tab\tName.dat", "kurs/Esc\x1b[1m.dat"},
            {"Esc_[1m.pdf", "Tab_Name.pdf"}},
        NameCase{"NotUtf8", {"kurs/M\xFCller.dat"}, {"M\xEF\xBF\xBDller.pdf"}},
        NameCase{"OnlyDots", {"kurs/....dat", "kurs/.../Quendral.dat"}, {"___ (2).pdf", "___.pdf"}},
        NameCase{"HiddenName", {"kurs/.Anna.dat"}, {"_Anna.pdf"}},
        NameCase{"LongName", {"kurs/" + std::string(240, 'x') + ".dat"},
            {std::string(240, 'x') + ".pdf"}}),
    [](const auto& info) { return std::string(info.param.tag); });

struct CourseNameCase {
    const char* tag;
    std::vector<std::string> answerFiles;  // written
    std::vector<std::string> paths;  // given on the command line
    const char* course;  // what the sheets and the report call the course
};

void PrintTo(const CourseNameCase& c, std::ostream* os)
{
    *os << c.tag;
}

class CourseName : public SheetOutput, public ::testing::WithParamInterface<CourseNameCase> { };

// The course is the folder given, never a participant's folder read with it.
TEST_P(CourseName, IsTheFolderGiven)
{
    for (const std::string& file : GetParam().answerFiles)
        addAnswer(file);
    std::vector<std::string> arguments{"-o", "e.csv", "--boegen", "alle.pdf", "--pdf", "k.pdf"};
    arguments.insert(arguments.end(), GetParam().paths.begin(), GetParam().paths.end());
    const ProgramRun result = run(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string course = std::string("Kurs: ") + GetParam().course + " ";
    const std::string sheets
        = normalised(runCommand({"pdftotext", "-raw", "alle.pdf", "-"}, dir_.path()).out);
    EXPECT_EQ(occurrences(sheets, course), std::ptrdiff_t(GetParam().answerFiles.size())) << sheets;
    const std::string report
        = normalised(runCommand({"pdftotext", "-raw", "-l", "1", "k.pdf", "-"}, dir_.path()).out);
    EXPECT_NE(report.find(course + "Ausgewertet: "), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(Folders, CourseName,
    ::testing::Values(
        CourseNameCase{"FolderPerParticipant",
            {"Kurs_Mai/Anna/Quendral.dat", "Kurs_Mai/Zoe/Quendral.dat"}, {"Kurs_Mai"}, "Kurs_Mai"},
        CourseNameCase{"LastFolderGiven", {"mai/Anna.dat", "juni/Bert/Quendral.dat"},
            {"mai", "juni/"}, "juni"},
        CourseNameCase{"FilesOnly", {"mai/Anna.dat", "juni/Bert.dat"},
            {"mai/Anna.dat", "juni/Bert.dat"}, "juni"},
        CourseNameCase{"FolderBeforeAFile", {"mai/Anna/Quendral.dat", "juni/Bert.dat"},
            {"mai", "juni/Bert.dat"}, "mai"}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST_F(SheetOutput, IntoOnePdfStartEachParticipantOnANewPage)
{
    for (const char* name : {"kurs/Anna.dat", "kurs/Bert.dat", "kurs/Carl.dat"})
        addAnswer(name);
    writeFile(dir_ / "kurs/Dora.dat", recordBytes(AnswerRecord{}));
    const ProgramRun result = run({"-o", "e.csv", "--boegen", "alle.PDF", "kurs"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string info = runCommand({"pdfinfo", "alle.PDF"}, dir_.path()).out;
    EXPECT_NE(info.find("Rückmeldebögen – kurs"), std::string::npos) << info;
    ASSERT_EQ(pdfPageCount("alle.PDF", dir_.path()), 4);
    int page = 0;
    for (const char* name : {"Anna", "Bert", "Carl", "Dora"}) {
        const std::string number = std::to_string(++page);
        const std::string text = normalised(runCommand(
            {"pdftotext", "-raw", "-f", number, "-l", number, "alle.PDF", "-"}, dir_.path())
                                                .out);
        EXPECT_TRUE(text.starts_with(std::string("Rückmeldebogen ") + name + " Kurs: kurs"))
            << text;
        EXPECT_TRUE(text.ends_with(std::string("Rückmeldebogen für ") + name + " · Seite 1"))
            << text;
    }
}

TEST_F(SheetOutput, OfACourseWithoutParticipantsSaySo)
{
    fs::create_directory(dir_ / "leer");
    EXPECT_EQ(run({"--boegen", "alle.pdf", "leer"}).exitCode, 0);
    EXPECT_NE(
        runCommand({"pdftotext", "alle.pdf", "-"}, dir_.path()).out.find("kein Rückmeldebogen"),
        std::string::npos);
    EXPECT_EQ(run({"--boegen", "boegen", "leer"}).exitCode, 0);
    EXPECT_TRUE(listing("boegen").empty());
}

TEST_F(SheetOutput, GoToStandardOutputForADash)
{
    addAnswer("kurs/Anna.dat");
    const ProgramRun result = run({"-o", "e.csv", "--boegen", "-", "kurs"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with("%PDF-"));
    EXPECT_NE(result.out.find("%%EOF"), std::string::npos);
}

TEST_F(SheetOutput, NeverTakeAnAnswerFilesPlace)
{
    addAnswer("kurs/Anna.dat");
    addAnswer("kurs/Bert.dat");
    // One PDF named like an answer file is refused before anything is read.
    ProgramRun result = run({"--boegen", "kurs/Anna.dat", "kurs"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("„kurs/Anna.dat“ wäre eine der Antwortdateien"), std::string::npos)
        << result.err;
    // In a folder, names that lead to an answer file are left as they are; the others are
    // written.
    fs::create_directory(dir_ / "boegen");
    fs::create_symlink("../kurs/Anna.dat", dir_ / "boegen/Anna.pdf");
    fs::create_hard_link(dir_ / "kurs/Bert.dat", dir_ / "boegen/Bert.pdf");
    addAnswer("kurs/Carl.dat");
    result = run({"-o", "e.csv", "--boegen", "boegen", "kurs"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
        "quendral-batch: Rückmeldebogen wird nicht geschrieben, er wäre eine der "
        "Antwortdateien: boegen/Anna.pdf\n"
        "quendral-batch: Rückmeldebogen wird nicht geschrieben, er wäre eine der "
        "Antwortdateien: boegen/Bert.pdf\n");
    for (const char* name : {"kurs/Anna.dat", "kurs/Bert.dat", "kurs/Carl.dat"})
        EXPECT_EQ(readFile(dir_ / name), answer_) << name;
    EXPECT_TRUE(fs::is_symlink(dir_ / "boegen/Anna.pdf"));
    EXPECT_TRUE(readFile(dir_ / "boegen/Carl.pdf").starts_with("%PDF-"));
    // The course folder itself takes the sheets beside the answer files.
    result = run({"-o", "e.csv", "--boegen", "kurs", "kurs"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(listing("kurs"),
        (std::vector<std::string>{
            "Anna.dat", "Anna.pdf", "Bert.dat", "Bert.pdf", "Carl.dat", "Carl.pdf"}));
    EXPECT_EQ(readFile(dir_ / "kurs/Anna.dat"), answer_);
}

TEST_F(SheetOutput, LeaveNoOtherOutputOfTheRunReplaced)
{
    addAnswer("kurs/ergebnis.dat");
    addAnswer("kurs/kursbericht.dat");
    fs::create_directory(dir_ / "boegen");
    const ProgramRun result = run({"-o", "boegen/ergebnis.pdf", "--pdf", "boegen/kursbericht.pdf",
        "--boegen", "boegen/", "kurs"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(listing("boegen"),
        (std::vector<std::string>{
            "ergebnis (2).pdf", "ergebnis.pdf", "kursbericht (2).pdf", "kursbericht.pdf"}));
    EXPECT_TRUE(readFile(dir_ / "boegen/ergebnis.pdf")
                    .starts_with("\xEF\xBB\xBF"
                                 "Teilnehmer;Datei;"));
    EXPECT_NE(runCommand({"pdftotext", "boegen/kursbericht.pdf", "-"}, dir_.path())
                  .out.find("Quendral-Kursbericht"),
        std::string::npos);
}

TEST_F(SheetOutput, ThatCannotBeWrittenAreNamedAndLeaveNothingBehind)
{
    addAnswer("kurs/Anna.dat");
    addAnswer("kurs/Bert.dat");
    ProgramRun result = run({"-o", "e.csv", "--boegen", "fehlt/boegen", "kurs"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
        "quendral-batch: Ordner für die Rückmeldebögen lässt sich nicht anlegen: fehlt/boegen "
        "(nicht vorhanden)\n");
    EXPECT_FALSE(exists(dir_ / "fehlt"));

    fs::create_directory(dir_ / "boegen");
    writeFile(dir_ / "boegen/Anna.pdf", "frühere Fassung");
    result = run({"-o", "/dev/null", "--boegen", "boegen", "kurs"}, {20000, 4096});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
        "quendral-batch: Rückmeldebogen lässt sich nicht schreiben: boegen/Anna.pdf (Datei zu "
        "groß)\n"
        "quendral-batch: Rückmeldebogen lässt sich nicht schreiben: boegen/Bert.pdf (Datei zu "
        "groß)\n");
    EXPECT_EQ(listing("boegen"), std::vector<std::string>{"Anna.pdf"});
    EXPECT_EQ(readFile(dir_ / "boegen/Anna.pdf"), "frühere Fassung");

    writeFile(dir_ / "alle.pdf", "frühere Fassung");
    result = run({"-o", "/dev/null", "--boegen", "alle.pdf", "kurs"}, {20000, 4096});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
        "quendral-batch: Ausgabe der Rückmeldebögen lässt sich nicht schreiben: alle.pdf (Datei "
        "zu groß)\n");
    EXPECT_EQ(readFile(dir_ / "alle.pdf"), "frühere Fassung");
    EXPECT_EQ(listing("."), (std::vector<std::string>{"alle.pdf", "boegen", "e.csv", "kurs"}));
}

}  // namespace
