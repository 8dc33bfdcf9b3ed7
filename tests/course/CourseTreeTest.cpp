// A course folder as trainers keep it: answer files beside each other and one folder per
// participant (each holding the questionnaire's "Quendral.dat"), read one level down; the
// participants listed by name in German order, and the statistics computed in that order.

#include "AnswerRecords.h"
#include "TestFiles.h"

#include "AnswerFiles.h"
#include "Course.h"
#include "CourseFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quendral;
namespace fs = std::filesystem;

namespace {

class CourseTree : public ::testing::Test {
protected:
    // An answer file whose block 6 agrees with the key in the options marked '1'.
    void write(const std::string& relative, const std::string& agreement = "11110000") const
    {
        AnswerRecord record;
        test::fillBlock(record, 6, test::Fill::Key);
        for (std::size_t i = 0; i < agreement.size(); ++i) {
            if (agreement[i] == '0')
                record.bytes[381 + i] = record.bytes[381 + i] ? 0 : 1;
        }
        test::setDone(record, {6});
        fs::create_directories(fs::path(path(relative)).parent_path());
        std::ofstream(path(relative), std::ios::binary)
            .write(reinterpret_cast<const char*>(record.bytes.data()), kRecordSize);
    }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }
    std::vector<std::string> relative(const std::vector<std::string>& paths) const
    {
        std::vector<std::string> result;
        for (const std::string& p : paths)
            result.push_back(p.substr(root_.size() + 1));
        return result;
    }

    quendral::test::TemporaryFolder folder_;
    std::string root_{folder_.path()};
};

TEST_F(CourseTree, FolderPerParticipantIsReadOneLevelDown)
{
    write("kurs/Müller_Anna.dat");
    write("kurs/Berg/Quendral.dat");
    write("kurs/Cem/QUENDRAL.DAT");  // as a FAT stick shows the name
    write("kurs/Dora/dora.dat");
    write("kurs/Dora/notizen.txt");
    write("kurs/Emil/alt/Quendral.dat");  // two levels down
    write("kurs/.versteckt/Quendral.dat");
    write("kurs/ordner.dat/Quendral.dat");  // a folder, whatever its name
    write("kurs/Fritz.DAT");  // only the questionnaire's own name counts in any case
    fs::create_directory(path("kurs/leer"));
    fs::create_directory_symlink("Berg", path("kurs/Verweis"));

    const course::AnswerFiles files = course::collectAnswerFiles({path("kurs")});
    EXPECT_EQ(relative(files.files),
        (std::vector<std::string>{"kurs/Berg/Quendral.dat", "kurs/Cem/QUENDRAL.DAT",
            "kurs/Dora/dora.dat", "kurs/Müller_Anna.dat", "kurs/Verweis/Quendral.dat",
            "kurs/ordner.dat/Quendral.dat"}));
    EXPECT_TRUE(files.problems.empty());

    // The link leads to Berg's file, which is loaded once; names come from the folders.
    const course::Course course = course::loadCourse({path("kurs")}, files);
    EXPECT_EQ(course.names,
        (std::vector<std::string>{"Berg", "Cem", "dora", "Müller Anna", "ordner.dat"}));
    EXPECT_EQ(relative(course.paths),
        (std::vector<std::string>{"kurs/Berg/Quendral.dat", "kurs/Cem/QUENDRAL.DAT",
            "kurs/Dora/dora.dat", "kurs/Müller_Anna.dat", "kurs/ordner.dat/Quendral.dat"}));

    // The course window's folder reads the same, and sees a participant's folder arrive.
    course::CourseFolder folder(path("kurs"));
    ASSERT_EQ(folder.scan(), course::CourseFolder::Scan::Changed);
    EXPECT_EQ(folder.course().names, course.names);
    EXPECT_EQ(relative(folder.folders()),
        (std::vector<std::string>{"kurs/", "kurs/Berg/", "kurs/Cem/", "kurs/Dora/", "kurs/Emil/",
            "kurs/Verweis/", "kurs/leer/", "kurs/ordner.dat/"}));
    write("kurs/Anton/Quendral.dat");
    ASSERT_EQ(folder.scan(), course::CourseFolder::Scan::Changed);
    EXPECT_EQ(folder.course().names.front(), "Anton");
}

struct OrderCase {
    const char* name;
    std::vector<std::string> files;  // as given on the command line
    std::vector<std::string> names;  // as listed
};

void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

class GermanOrderOfParticipants : public CourseTree,
                                  public ::testing::WithParamInterface<OrderCase> { };

TEST_P(GermanOrderOfParticipants, ListsThemByName)
{
    std::vector<std::string> paths;
    for (const std::string& file : GetParam().files) {
        write(file);
        paths.push_back(path(file));
    }
    const course::Course course = course::loadCourse(paths, course::collectAnswerFiles(paths));
    EXPECT_EQ(course.names, GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(Names, GermanOrderOfParticipants,
    ::testing::Values(OrderCase{"NumbersByTheirSize",
                          {"Teilnehmer_10.dat", "Teilnehmer_2.dat", "Teilnehmer_1.dat"},
                          {"Teilnehmer 1", "Teilnehmer 2", "Teilnehmer 10"}},
        OrderCase{"UmlautAsItsVowel", {"Schwarz.dat", "Schäfer.dat", "Schulz.dat"},
            {"Schäfer", "Schulz", "Schwarz"}},
        OrderCase{
            "SharpS", {"Strauss.dat", "Strauß.dat", "Straub.dat"}, {"Straub", "Strauss", "Strauß"}},
        OrderCase{"CaseAfterLetters", {"zoe.dat", "Anton.dat", "anton.dat", "Ärger.dat"},
            {"anton", "Anton", "Ärger", "zoe"}},
        OrderCase{"FolderNamesAmongFileNames", {"Lea/Quendral.dat", "Karl.dat", "Mia/Quendral.dat"},
            {"Karl", "Lea", "Mia"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CourseTree, StatisticsFollowTheOrderByName)
{
    // Equal totals of 4: the 27 % groups (one participant each) are the first and the last
    // in the order of the results table, that is by name, whatever order the files were
    // named in. Only "a" agrees with option 1a: it is in the upper group, "d" in the lower.
    write("d.dat", "00011110");
    write("c.dat", "00111100");
    write("b.dat", "01111000");
    write("a.dat", "11110000");
    const std::vector<std::string> paths{
        path("d.dat"), path("c.dat"), path("b.dat"), path("a.dat")};
    const course::Course course = course::loadCourse(paths, course::collectAnswerFiles(paths));
    ASSERT_EQ(course.names, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(course.records[0].bytes[381], 1);  // a's record came along with its name
    ASSERT_TRUE(course.statistics.option(381).upperLowerIndex);
    EXPECT_DOUBLE_EQ(*course.statistics.option(381).upperLowerIndex, 1);
}

}  // namespace

// Each participant's answer file time is the one of the record read, kept alongside the
// name through the ordering; the window's folder, which reads files again only when they
// change, gives the same, and a file touched later shows its new time.
TEST_F(CourseTree, FileTimesComeAlongWithTheirParticipants)
{
    const std::vector<std::pair<std::string, std::time_t>> files{{"kurs/Zora.dat", 1714644000},
        {"kurs/Berg/Quendral.dat", 1715162400}, {"kurs/Anna.dat", 1714903200}};
    for (const auto& [file, seconds] : files) {
        write(file);
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path(file).c_str(), times, 0), 0);
    }
    auto seconds = [](const std::optional<FileTime>& time) {
        return time
            ? std::chrono::duration_cast<std::chrono::seconds>(time->time_since_epoch()).count()
            : -1;
    };
    const std::vector<long> expected{1714903200, 1715162400, 1714644000};  // Anna, Berg, Zora
    const course::Course course
        = course::loadCourse({path("kurs")}, course::collectAnswerFiles({path("kurs")}));
    course::CourseFolder folder(path("kurs"));
    ASSERT_EQ(folder.scan(), course::CourseFolder::Scan::Changed);
    for (const course::Course& read : {course, folder.course()}) {
        ASSERT_EQ(read.names, (std::vector<std::string>{"Anna", "Berg", "Zora"}));
        std::vector<long> times;
        for (std::size_t row = 0; row < read.names.size(); ++row)
            times.push_back(seconds(course::answerFileTime(read, row)));
        EXPECT_EQ(times, expected);
        const std::optional<course::FileTimeSpan> span = course::answerFileTimes(read);
        ASSERT_TRUE(span);
        EXPECT_EQ(seconds(span->oldest), 1714644000);
        EXPECT_EQ(seconds(span->newest), 1715162400);
    }
    EXPECT_FALSE(course::answerFileTime(course, 3));
    EXPECT_FALSE(course::answerFileTimes(course::Course{}));

    const timespec later[2] = {{1716000000, 0}, {1716000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path("kurs/Anna.dat").c_str(), later, 0), 0);
    ASSERT_EQ(folder.scan(), course::CourseFolder::Scan::Changed);
    EXPECT_EQ(seconds(course::answerFileTime(folder.course(), 0)), 1716000000);
}
