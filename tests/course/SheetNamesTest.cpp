// The file names of the participants' feedback sheets: a name made safe for a file name,
// equal names told apart, names that other outputs of the run take left alone; the folder
// the sheets go into, made when missing, and never a sheet over an answer file.

#include "ParticipantName.h"
#include "SheetFileNames.h"
#include "SheetFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <cerrno>
#include <unistd.h>

using namespace quendral::course;
namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- one name

struct StemCase {
    const char* tag;
    std::string name;
    std::string stem;
};

void PrintTo(const StemCase& c, std::ostream* os)
{
    *os << c.tag;
}

class SafeStem : public ::testing::TestWithParam<StemCase> { };

TEST_P(SafeStem, IsAFileNameOfItsOwn)
{
    const std::string stem = safeFileStem(GetParam().name, 200);
    EXPECT_EQ(stem, GetParam().stem);
    EXPECT_FALSE(stem.empty());
    EXPECT_EQ(stem.find('/'), std::string::npos);
    EXPECT_NE(stem.front(), '.');
}

const std::string kNul("a\0b", 3);

INSTANTIATE_TEST_SUITE_P(Names, SafeStem,
    ::testing::Values(StemCase{"Plain", "Müller Anna", "Müller Anna"},
        StemCase{"Slash", "Kurs/Anna", "Kurs_Anna"}, StemCase{"Nul", kNul, "a_b"},
        StemCase{"LineBreaksAndTab", "An\nna\r\tB", "An_na__B"},
        StemCase{"Escape", "\x1b[31mRot", "_[31mRot"}, StemCase{"Delete", "A\x7f", "A_"},
        StemCase{"SecondControlSet", "A\xC2\x85Z\xC2\x9F", "A_Z_"},
        StemCase{"NoBreakSpaceKept", "A\xC2\xA0Z", "A\xC2\xA0Z"}, StemCase{"Dot", ".", "_"},
        StemCase{"DotDot", "..", "__"}, StemCase{"OnlyDots", ".....", "_____"},
        StemCase{"HiddenName", ".Anna", "_Anna"}, StemCase{"LeadingDotsOnly", "..a.b..", "__a.b.."},
        StemCase{"DotsInside", "Dr. A. Berg", "Dr. A. Berg"}, StemCase{"Empty", "", "Teilnehmer"},
        StemCase{"NotUtf8", "M\xFCller", "M\xEF\xBF\xBDller"}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST(SafeStem, IsCutToItsRoomWithoutCuttingACharacter)
{
    const std::string umlauts = [] {
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += "ä";  // two bytes each
        return text;
    }();
    for (const std::size_t room : {std::size_t(1), std::size_t(2), std::size_t(251)}) {
        const std::string stem = safeFileStem(umlauts, room);
        EXPECT_EQ(stem.size(), room / 2 * 2) << room;
        EXPECT_EQ(stem, umlauts.substr(0, room / 2 * 2));
    }
    EXPECT_EQ(safeFileStem(std::string(300, 'x'), 251), std::string(251, 'x'));
}

// ---------------------------------------------------------------- names of a run

struct RunCase {
    const char* tag;
    std::vector<std::string> reserved;
    std::vector<std::string> names;
    std::vector<std::string> files;
};

void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.tag;
}

class RunNames : public ::testing::TestWithParam<RunCase> { };

TEST_P(RunNames, AreEachGivenOnce)
{
    SheetFileNames fileNames(".pdf");
    for (const std::string& name : GetParam().reserved)
        fileNames.reserve(name);
    std::vector<std::string> files;
    for (const std::string& name : GetParam().names)
        files.push_back(fileNames.next(name));
    EXPECT_EQ(files, GetParam().files);
}

INSTANTIATE_TEST_SUITE_P(Runs, RunNames,
    ::testing::Values(RunCase{"Distinct", {}, {"Anna", "Bert"}, {"Anna.pdf", "Bert.pdf"}},
        RunCase{"EqualNames", {}, {"Anna", "Anna", "Anna"},
            {"Anna.pdf", "Anna (2).pdf", "Anna (3).pdf"}},
        RunCase{"CaseAlone", {}, {"Müller", "MÜLLER", "müller"},
            {"Müller.pdf", "MÜLLER (2).pdf", "müller (3).pdf"}},
        RunCase{"NameLikeASecondOne", {}, {"Anna", "Anna", "Anna (2)"},
            {"Anna.pdf", "Anna (2).pdf", "Anna (2) (2).pdf"}},
        RunCase{"EqualOnceMadeSafe", {}, {"a/b", "a_b", "..", "__"},
            {"a_b.pdf", "a_b (2).pdf", "__.pdf", "__ (2).pdf"}},
        RunCase{
            "EmptyAndItsStandIn", {}, {"", "Teilnehmer"}, {"Teilnehmer.pdf", "Teilnehmer (2).pdf"}},
        RunCase{"OtherOutputsOfTheRun", {"kursbericht.pdf", "E.PDF"}, {"kursbericht", "e"},
            {"kursbericht (2).pdf", "e (2).pdf"}}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST(RunNames, StayWithinTheLongestFileName)
{
    const std::string longName(400, 'x');
    SheetFileNames fileNames(".pdf");
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i)
        files.push_back(fileNames.next(longName));
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_LE(files[i].size(), kFileNameMax) << i;
        EXPECT_TRUE(files[i].ends_with(i == 0 ? "x.pdf" : " (" + std::to_string(i + 1) + ").pdf"))
            << files[i];
    }
    EXPECT_EQ(files[0].size(), kFileNameMax);
}

// ---------------------------------------------------------------- on disk

class SheetFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "boegen-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        top_ = pattern;
    }
    void TearDown() override { fs::remove_all(top_); }

    static void write(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string top_;
};

TEST_F(SheetFolderTest, IsMadeWhenMissingAndRefusedWhereAFileStands)
{
    EXPECT_EQ(SheetFolder::make(top_ + "/neu"), 0);
    EXPECT_TRUE(fs::is_directory(top_ + "/neu"));
    EXPECT_EQ(SheetFolder::make(top_ + "/neu"), 0);  // there already
    write(top_ + "/datei", "x");
    EXPECT_EQ(SheetFolder::make(top_ + "/datei"), ENOTDIR);
    EXPECT_EQ(read(top_ + "/datei"), "x");
    EXPECT_EQ(SheetFolder::make(top_ + "/fehlt/neu"), ENOENT);  // one level only
    EXPECT_FALSE(fs::exists(top_ + "/fehlt"));
}

TEST_F(SheetFolderTest, WritesEachSheetUnderItsNameAndNeverOverAnAnswerFile)
{
    const std::string answer = top_ + "/Anna.dat";
    write(answer, std::string(395, '\1'));
    fs::create_directory(top_ + "/boegen");
    // Names that lead to the answer file: a link and a second name.
    fs::create_symlink(answer, top_ + "/boegen/Anna.pdf");
    fs::create_hard_link(answer, top_ + "/boegen/Bert.pdf");
    const SheetFolder folder(
        top_ + "/boegen", {"Anna", "Bert", "Carl", "Carl"}, quendral::FileIdSet::of({answer}));
    ASSERT_EQ(folder.size(), 4u);
    EXPECT_EQ(folder.path(3), top_ + "/boegen/Carl (2).pdf");
    for (std::size_t i = 0; i < folder.size(); ++i) {
        const SaveResult saved = folder.save(i, "%PDF-" + std::to_string(i));
        EXPECT_EQ(saved.status, i < 2 ? SaveResult::Status::AnswerFile : SaveResult::Status::Saved)
            << i;
    }
    EXPECT_EQ(read(answer), std::string(395, '\1'));
    EXPECT_TRUE(fs::is_symlink(top_ + "/boegen/Anna.pdf"));
    EXPECT_EQ(read(top_ + "/boegen/Carl.pdf"), "%PDF-2");
    EXPECT_EQ(read(top_ + "/boegen/Carl (2).pdf"), "%PDF-3");
    EXPECT_EQ(std::distance(fs::directory_iterator(top_ + "/boegen"), fs::directory_iterator()),
        4);  // no temporary file left
}

// ---------------------------------------------------------------- the course's name

TEST_F(SheetFolderTest, CourseIsNamedAfterItsFolderWhereverThePathLeads)
{
    fs::create_directories(top_ + "/Kurs März/sub");
    EXPECT_EQ(folderName(top_ + "/Kurs März"), "Kurs März");
    EXPECT_EQ(folderName(top_ + "/Kurs März//"), "Kurs März");
    EXPECT_EQ(folderName(top_ + "/Kurs März/sub/.."), "Kurs März");
    EXPECT_EQ(folderName(top_ + "/Kurs März/sub/../"), "Kurs März");
    EXPECT_EQ(folderName(top_ + "/Kurs März/."), "Kurs März");
    const fs::path before = fs::current_path();
    fs::current_path(top_ + "/Kurs März/sub");
    EXPECT_EQ(folderName("."), "sub");
    EXPECT_EQ(folderName("./"), "sub");
    EXPECT_EQ(folderName(".."), "Kurs März");
    fs::current_path(before);
}

}  // namespace
