// What the course window saves, without the window: a course read from a real folder, then
// the folder renamed or the output's name linked elsewhere before the report is saved. The
// files the course was read from stay safe by identity, whatever their folder is called by
// then; an earlier report is replaced.

#include "AnswerRecords.h"
#include "TestFiles.h"

#include "AnswerFiles.h"
#include "Course.h"
#include "CourseFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>

#include <unistd.h>

using namespace quendral;
using namespace quendral::course;
namespace fs = std::filesystem;

namespace {

const std::string kPdf = "%PDF-1.4\n1 0 obj\n<< >>\nendobj\n%%EOF\n";

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Save {
    const char* tag;
    // Changes the folders after the course was read; gives the path saved to.
    std::function<fs::path(const fs::path& root)> prepare;
    SaveResult::Status status;
};

void PrintTo(const Save& c, std::ostream* os)
{
    *os << c.tag;
}

class SaveCourseFile : public ::testing::TestWithParam<Save> {
protected:
    void SetUp() override
    {
        fs::create_directory(root_ / "kurs");
        fs::create_directory(root_ / "aus");
        std::mt19937 rng(11);
        for (const char* name : {"p000000.dat", "p000001.dat", "lang.dat"}) {
            const AnswerRecord record = test::randomRecord(rng);
            std::string bytes(record.bytes.begin(), record.bytes.end());
            if (std::string(name) == "lang.dat")
                bytes += "noch mehr";  // a longer file loads all the same
            std::ofstream(root_ / "kurs" / name, std::ios::binary) << bytes;
        }
    }
    quendral::test::TemporaryFolder folder_;
    fs::path root_{folder_.path()};
};

TEST_P(SaveCourseFile, NeverReplacesAFileTheCourseWasReadFrom)
{
    const Save& c = GetParam();
    const std::string folder = (root_ / "kurs").string();
    const Course course = loadCourse({folder}, collectAnswerFiles({folder}));
    ASSERT_EQ(course.records.size(), 3u);
    std::map<std::string, std::string> answers;
    for (const std::string& path : course.paths)
        answers[fs::path(path).filename().string()] = readAll(path);

    const fs::path target = c.prepare(root_);
    const SaveResult saved = saveCourseFile(target.string(), kPdf, course);

    EXPECT_EQ(saved.status, c.status) << "error " << saved.osError;
    const fs::path now = fs::exists(root_ / "kurs") ? root_ / "kurs" : root_ / "kurs-alt";
    for (const auto& [name, bytes] : answers)
        EXPECT_EQ(readAll(now / name), bytes) << name;
    if (c.status == SaveResult::Status::Saved) {
        EXPECT_EQ(readAll(target), kPdf);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveCourseFile,
    ::testing::Values(Save{"answerFileOfARenamedFolder",
                          [](const fs::path& root) {
                              fs::rename(root / "kurs", root / "kurs-alt");
                              return root / "kurs-alt/p000000.dat";
                          },
                          SaveResult::Status::AnswerFile},
        // Only its identity tells: not named *.dat and longer than one record.
        Save{"secondNameOfALongAnswerFileInARenamedFolder",
            [](const fs::path& root) {
                fs::rename(root / "kurs", root / "kurs-alt");
                fs::create_hard_link(root / "kurs-alt/lang.dat", root / "aus/bericht.pdf");
                return root / "aus/bericht.pdf";
            },
            SaveResult::Status::AnswerFile},
        Save{"linkIntoTheCourseFolder",
            [](const fs::path& root) {
                fs::create_symlink("../kurs/p000001.dat", root / "aus/bericht.pdf");
                return root / "aus/bericht.pdf";
            },
            SaveResult::Status::AnswerFile},
        Save{"earlierReport",
            [](const fs::path& root) {
                std::ofstream(root / "aus/bericht.pdf") << "%PDF-1.4 der vorige\n%%EOF\n";
                return root / "aus/bericht.pdf";
            },
            SaveResult::Status::Saved},
        Save{"newReportBesideTheAnswerFiles",
            [](const fs::path& root) { return root / "kurs/kursbericht.pdf"; },
            SaveResult::Status::Saved}),
    [](const ::testing::TestParamInfo<Save>& info) { return std::string(info.param.tag); });

}  // namespace
