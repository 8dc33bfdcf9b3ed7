// The course folder's scans: after every kind of change the course it makes is the course
// quendral-batch loads from the folder afresh, a scan that finds nothing new says so (the
// window then keeps its tables as they are), and a cancelled scan loses nothing. Where the
// file system's times are coarse (a real ext2 image with 1-second times, mounted by the test
// where the machine lets it) a rewrite is still seen, and a file written while it is read is
// never taken half old, half new.

#include "AnswerRecords.h"
#include "Ext2Mount.h"
#include "CourseFolder.h"

#include "AnswerFiles.h"
#include "Course.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quendral;
using quendral::course::CourseFolder;
namespace fs = std::filesystem;

namespace {

class CourseFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kurs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        std::mt19937 rng(7);
        for (int i = 1; i <= 5; ++i) {
            AnswerRecord record = test::randomRecord(rng);
            test::setDone(record, {1, 2, 6});
            write("t" + std::to_string(i) + ".dat", record);
        }
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    void write(const std::string& name, const AnswerRecord& record, std::size_t size = kRecordSize,
        std::ios::openmode mode = std::ios::trunc) const
    {
        std::ofstream(path(name), std::ios::binary | std::ios::out | mode)
            .write(reinterpret_cast<const char*>(record.bytes.data()), std::streamsize(size));
    }

    // What quendral-batch makes of the folder as it is now.
    course::Course batchCourse() const
    {
        return course::loadCourse({folder_}, course::collectAnswerFiles({folder_}));
    }

    static void expectSameCourse(const course::Course& shown, const course::Course& expected)
    {
        EXPECT_EQ(shown.sources, expected.sources);
        EXPECT_EQ(shown.paths, expected.paths);
        ASSERT_EQ(shown.records.size(), expected.records.size());
        for (std::size_t i = 0; i < shown.records.size(); ++i)
            EXPECT_EQ(shown.records[i].bytes, expected.records[i].bytes) << shown.paths[i];
        ASSERT_EQ(shown.unreadable.size(), expected.unreadable.size());
        for (std::size_t i = 0; i < shown.unreadable.size(); ++i) {
            EXPECT_EQ(shown.unreadable[i].path, expected.unreadable[i].path);
            EXPECT_EQ(shown.unreadable[i].reason, expected.unreadable[i].reason);
        }
        EXPECT_EQ(shown.folderProblems, expected.folderProblems);
        EXPECT_EQ(
            shown.statistics.block(2).participants, expected.statistics.block(2).participants);
        EXPECT_EQ(shown.statistics.block(2).mean, expected.statistics.block(2).mean);
    }

    std::string folder_;
};

TEST_F(CourseFolderTest, FirstScanGivesTheBatchToolsCourseAndASecondFindsNothingNew)
{
    CourseFolder folder(folder_);
    EXPECT_EQ(folder.scan(), CourseFolder::Scan::Changed);
    expectSameCourse(folder.course(), batchCourse());
    EXPECT_EQ(folder.files().size(), 5u);
    EXPECT_EQ(folder.scan(), CourseFolder::Scan::Unchanged);
    // Files that are no answer files do not count.
    std::ofstream(path("notizen.txt")) << "x";
    EXPECT_EQ(folder.scan(), CourseFolder::Scan::Unchanged);
}

TEST_F(CourseFolderTest, EveryChangeToTheFolderShowsInItsCourse)
{
    AnswerRecord other;
    test::fillBlock(other, 4, test::Fill::Key);
    test::setDone(other, {4});
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"added", [&] { write("neu.dat", other); }},
        {"rewritten in place, same size", [&] { write("t1.dat", other); }},
        {"cut short while written", [&] { write("t2.dat", other, 100); }},
        {"completed",
            [&] {
                AnswerRecord rest = other;
                std::rotate(rest.bytes.begin(), rest.bytes.begin() + 100, rest.bytes.end());
                write("t2.dat", rest, kRecordSize - 100, std::ios::app);
            }},
        {"replaced by a rename",
            [&] {
                write("stage.tmp", other);
                fs::rename(path("stage.tmp"), path("t3.dat"));
            }},
        {"unreadable: a named pipe",
            [&] {
                fs::remove(path("t4.dat"));
                ASSERT_EQ(::mkfifo(path("t4.dat").c_str(), 0600), 0);
            }},
        {"a second name of one file", [&] { fs::create_symlink("t5.dat", path("t6.dat")); }},
        {"removed", [&] { fs::remove(path("t5.dat")); }},
    };
    CourseFolder folder(folder_);
    ASSERT_EQ(folder.scan(), CourseFolder::Scan::Changed);
    for (const auto& [change, apply] : changes) {
        SCOPED_TRACE(change);
        apply();
        EXPECT_EQ(folder.scan(), CourseFolder::Scan::Changed);
        expectSameCourse(folder.course(), batchCourse());
        EXPECT_EQ(folder.scan(), CourseFolder::Scan::Unchanged);
    }
}

TEST_F(CourseFolderTest, ChangesReadByACancelledScanShowAtTheNext)
{
    // Enough files for the scan to tell its progress more than once.
    for (int i = 6; i <= 100; ++i)
        write("t" + std::to_string(i) + ".dat", AnswerRecord{});
    CourseFolder folder(folder_);
    ASSERT_EQ(folder.scan(), CourseFolder::Scan::Changed);
    const std::vector<std::string> before = folder.files();

    AnswerRecord other;
    test::setDone(other, {3});
    write("t1.dat", other);
    write("neu.dat", other);
    // Stopped when it tells its progress the second time, after t1.dat has been read again.
    int told = 0;
    EXPECT_EQ(folder.scan([&](std::size_t, std::size_t) { return told++ == 0; }),
        CourseFolder::Scan::Cancelled);
    EXPECT_EQ(folder.files(), before);

    EXPECT_EQ(folder.scan(), CourseFolder::Scan::Changed);
    expectSameCourse(folder.course(), batchCourse());
}

TEST_F(CourseFolderTest, FolderThatGoesAwayIsTold)
{
    CourseFolder folder(folder_);
    ASSERT_EQ(folder.scan(), CourseFolder::Scan::Changed);
    fs::remove_all(folder_);
    EXPECT_EQ(folder.scan(), CourseFolder::Scan::Changed);
    // As the batch tool has it: a path that is no folder names a file, which is not there.
    const course::Course course = folder.course();
    expectSameCourse(course, batchCourse());
    EXPECT_TRUE(course.records.empty());
    ASSERT_EQ(course.unreadable.size(), 1u);
    EXPECT_EQ(course.unreadable[0].reason, "nicht vorhanden");
}

TEST_F(CourseFolderTest, EmptyFolderIsShownOnce)
{
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    CourseFolder folder(folder_);
    EXPECT_EQ(folder.scan(), CourseFolder::Scan::Changed);
    EXPECT_TRUE(folder.course().records.empty());
    EXPECT_EQ(folder.scan(), CourseFolder::Scan::Unchanged);
}

}  // namespace

namespace {

using namespace std::chrono_literals;
using Clock = CourseFolder::Clock;

// ---------------------------------------------------------------- coarse times

enum class Times { Ext2Image, WholeSeconds };

void PrintTo(Times times, std::ostream* os)
{
    *os << (times == Times::Ext2Image ? "Ext2Image" : "WholeSeconds");
}

// A course folder on a file system whose times are coarse. Ext2Image: a real ext2 file
// system with 128-byte inodes (times in whole seconds, as on old ext2 and ext3 disks),
// mounted from an image by the test; it needs the superuser and loop devices, and is skipped
// where the machine does not allow them. WholeSeconds: the temporary folder, where the test
// sets every modification time it writes to a whole second; the kernel still keeps the
// change time to the nanosecond there, so only the image shows a change that no time
// tells.
class CoarseTimes : public ::testing::TestWithParam<Times> {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "grob-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        folder_ = root_ / "kurs";
        if (GetParam() == Times::Ext2Image) {
            mount_ = std::make_unique<test::Ext2Mount>(root_);
            if (!mount_->mounted())
                GTEST_SKIP() << mount_->reason();
            folder_ = mount_->path() / "kurs";
        }
        fs::create_directory(folder_);
    }
    void TearDown() override
    {
        mount_.reset();
        fs::remove_all(root_);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // Writes the record into the file as a program that saves in place does: the same
    // file, opened without truncating, written over. WholeSeconds then cuts its time.
    void write(const std::string& name, const AnswerRecord& record) const
    {
        const int fd = ::open(path(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, record.bytes.data(), kRecordSize, 0), ssize_t(kRecordSize));
        if (GetParam() == Times::WholeSeconds) {
            struct stat info { };
            ASSERT_EQ(::fstat(fd, &info), 0);
            const timespec times[2] = {{info.st_mtim.tv_sec, 0}, {info.st_mtim.tv_sec, 0}};
            ASSERT_EQ(::futimens(fd, times), 0);
        }
        ::close(fd);
    }

    course::Course batchCourse() const
    {
        const std::string folder = folder_.string();
        return course::loadCourse({folder}, course::collectAnswerFiles({folder}));
    }

    // Scans as the course window does once a folder has gone quiet: again whenever the
    // last scan asks for it, until it asks no more (bounded: a folder that never settles
    // fails the test).
    static void scanUntilSettled(CourseFolder& folder)
    {
        const Clock::time_point giveUp = Clock::now() + 20s;
        while (const std::optional<Clock::time_point> due = folder.rescanDue()) {
            ASSERT_LT(*due, giveUp) << "the folder never settles";
            std::this_thread::sleep_until(*due);
            folder.scan();
        }
    }

    fs::path root_;
    fs::path folder_;
    std::unique_ptr<test::Ext2Mount> mount_;
};

// Records that differ in many bytes, so that a mix of two shows.
AnswerRecord variant(unsigned seed)
{
    std::mt19937 rng(seed);
    AnswerRecord record = test::randomRecord(rng);
    test::setDone(record, {1, 2, 3, 4, 5, 6});
    return record;
}

void expectShows(const course::Course& course, const std::vector<AnswerRecord>& records)
{
    ASSERT_EQ(course.records.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(course.records[i].bytes, records[i].bytes) << course.paths[i];
}

// Saved twice within one second: the second save keeps every time the first one gave the
// file, so only reading it again shows it.
TEST_P(CoarseTimes, RewriteWithinTheSameSecondIsSeen)
{
    // Just after a second begins, so that both saves and the scan between them fall into it.
    std::this_thread::sleep_until(std::chrono::ceil<std::chrono::seconds>(Clock::now()) + 20ms);
    write("t1.dat", variant(1));
    write("t2.dat", variant(2));
    CourseFolder folder(folder_.string());
    ASSERT_EQ(folder.scan(), CourseFolder::Scan::Changed);
    expectShows(folder.course(), {variant(1), variant(2)});
    write("t1.dat", variant(3));
    ASSERT_LT(Clock::now() - std::chrono::floor<std::chrono::seconds>(Clock::now()), 900ms)
        << "too slow to stay within one second";

    ASSERT_TRUE(folder.rescanDue()) << "a file read within 2 s of its last change";
    EXPECT_EQ(folder.scan(), CourseFolder::Scan::Changed);
    expectShows(folder.course(), {variant(3), variant(2)});
    scanUntilSettled(folder);
    expectShows(folder.course(), {variant(3), variant(2)});
    EXPECT_FALSE(folder.rescanDue());
    EXPECT_EQ(folder.scan(), CourseFolder::Scan::Unchanged) << "settled files are read no more";
}

// A seminar's churn: files saved in place again and again while the folder is scanned every
// 100 ms. Once the folder is quiet, the scans it asks for show every file as it is.
TEST_P(CoarseTimes, ChurnedFilesAreRightOnceTheFolderIsQuiet)
{
    constexpr int kFiles = 50;
    for (int i = 0; i < kFiles; ++i)
        write("t" + std::to_string(i) + ".dat", variant(unsigned(i)));
    CourseFolder folder(folder_.string());
    ASSERT_EQ(folder.scan(), CourseFolder::Scan::Changed);

    std::atomic<bool> stop = false;
    std::thread writer([&] {
        std::mt19937 rng(5);
        std::uniform_int_distribution<int> file(0, kFiles - 1);
        std::uniform_int_distribution<unsigned> seed(100, 10000);
        std::uniform_int_distribution<int> pause(0, 10);
        while (!stop) {
            write("t" + std::to_string(file(rng)) + ".dat", variant(seed(rng)));
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(rng)));
        }
    });
    const Clock::time_point end = Clock::now() + 1500ms;
    while (Clock::now() < end) {
        folder.scan();
        std::this_thread::sleep_for(100ms);
    }
    stop = true;
    writer.join();

    folder.scan();  // what the change of the last file sets off
    scanUntilSettled(folder);
    const course::Course shown = folder.course();
    const course::Course expected = batchCourse();
    ASSERT_EQ(shown.paths, expected.paths);
    int wrong = 0;
    for (std::size_t i = 0; i < shown.records.size(); ++i)
        wrong += shown.records[i].bytes != expected.records[i].bytes ? 1 : 0;
    EXPECT_EQ(wrong, 0) << "of " << kFiles << " files shown as an earlier save";
}

INSTANTIATE_TEST_SUITE_P(FileSystems, CoarseTimes,
    ::testing::Values(Times::Ext2Image, Times::WholeSeconds),
    [](const ::testing::TestParamInfo<Times>& info) {
        return std::string(info.param == Times::Ext2Image ? "Ext2Image" : "WholeSeconds");
    });

// ---------------------------------------------------------------- reading while written

// The file is written while it is read: the reader below lets a writer in between the look
// at the file and the end of its reading, as a program saving in place or replacing the file
// does at the worst moment.
struct WrittenWhileRead {
    const char* tag;
    std::string name;  // the file written
    bool isNew;  // not there before
    // Done while the file is read: before its bytes are taken, and after.
    std::function<void(const std::string& path)> before;
    std::function<void(const std::string& path)> after;
};

void PrintTo(const WrittenWhileRead& c, std::ostream* os)
{
    *os << c.tag;
}

void writeAt(const std::string& path, const AnswerRecord& record, std::size_t from, std::size_t to)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, record.bytes.data() + from, to - from, off_t(from)), ssize_t(to - from));
    ::close(fd);
}

class ReadWhileWritten : public CourseFolderTest,
                         public ::testing::WithParamInterface<WrittenWhileRead> {
protected:
    // The stamps of a file the test wrote a moment ago may fall into the same tick of the
    // kernel's clock as the writes to come: an older time makes each write show.
    void age(const std::string& name) const
    {
        const timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path(name).c_str(), old, 0), 0);
    }
};

TEST_P(ReadWhileWritten, IsTakenOnlyOnceReadWhole)
{
    const WrittenWhileRead& c = GetParam();
    for (int i = 1; i <= 5; ++i)
        age("t" + std::to_string(i) + ".dat");
    if (!c.isNew) {
        ASSERT_EQ(fs::file_size(path(c.name)), kRecordSize);
    }
    bool interfere = false;
    CourseFolder folder(folder_, [&](const std::string& file, AnswerRecord& record) {
        const bool now = interfere && file == path(c.name);
        if (now)
            c.before(file);
        const LoadResult result = loadAnswerRecord(file, record);
        if (now)
            c.after(file);
        return result;
    });
    if (c.isNew)
        fs::remove(path(c.name));
    ASSERT_EQ(folder.scan(), CourseFolder::Scan::Changed);
    const course::Course earlier = folder.course();
    if (c.isNew)
        writeAt(path(c.name), variant(7), 0, 100);  // the first bytes are there

    interfere = true;
    const Clock::time_point scanned = Clock::now();
    folder.scan();
    interfere = false;
    // Shown as before the change: the old record of a file that was there, nothing of a new.
    expectSameCourse(folder.course(), earlier);
    const std::optional<Clock::time_point> due = folder.rescanDue();
    ASSERT_TRUE(due) << "the file must be read again";
    EXPECT_LE(*due, Clock::now() + CourseFolder::kUnsettledRetry);
    EXPECT_GE(*due, scanned);

    std::this_thread::sleep_until(*due);
    EXPECT_EQ(folder.scan(), CourseFolder::Scan::Changed);
    expectSameCourse(folder.course(), batchCourse());
}

INSTANTIATE_TEST_SUITE_P(Writers, ReadWhileWritten,
    ::testing::Values(WrittenWhileRead{"rewrittenInPlace", "t2.dat", false,
                          [](const std::string& p) { writeAt(p, variant(8), 0, 200); },
                          [](const std::string& p) { writeAt(p, variant(8), 200, kRecordSize); }},
        WrittenWhileRead{"completedWhileRead", "neu.dat", true,
            [](const std::string& p) { writeAt(p, variant(7), 100, 300); },
            [](const std::string& p) { writeAt(p, variant(7), 300, kRecordSize); }},
        WrittenWhileRead{"replacedByARename", "t3.dat", false,
            [](const std::string& p) {
                writeAt(p + ".neu", variant(9), 0, kRecordSize);
                fs::rename(p + ".neu", p);
            },
            [](const std::string&) {}},
        WrittenWhileRead{"cutShortAfterItsBytesWereRead", "t4.dat", false,
            [](const std::string&) {}, [](const std::string& p) { fs::resize_file(p, 10); }}),
    [](const ::testing::TestParamInfo<WrittenWhileRead>& info) {
        return std::string(info.param.tag);
    });

// F5: every file is read again, whatever its stamp says; a plain scan reads only the new.
TEST_F(CourseFolderTest, RereadAllReadsEveryFile)
{
    std::vector<std::string> read;
    CourseFolder folder(folder_, [&](const std::string& file, AnswerRecord& record) {
        read.push_back(fs::path(file).filename().string());
        return loadAnswerRecord(file, record);
    });
    ASSERT_EQ(folder.scan(), CourseFolder::Scan::Changed);
    write("neu.dat", AnswerRecord{});
    // Aged: the plain scan has no reason to read the others again.
    for (const char* name : {"t1.dat", "t2.dat", "t3.dat", "t4.dat", "t5.dat", "neu.dat"}) {
        const timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path(name).c_str(), old, 0), 0);
    }
    std::this_thread::sleep_for(CourseFolder::kRacyWindow + 100ms);

    read.clear();
    EXPECT_EQ(folder.scan(), CourseFolder::Scan::Changed);
    EXPECT_EQ(read.size(), 6u) << "every file's change time is new";
    read.clear();
    EXPECT_EQ(folder.scan(), CourseFolder::Scan::Unchanged);
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(folder.rescanDue());

    EXPECT_EQ(folder.rereadAll(), CourseFolder::Scan::Unchanged);
    EXPECT_EQ(read,
        (std::vector<std::string>{"neu.dat", "t1.dat", "t2.dat", "t3.dat", "t4.dat", "t5.dat"}));
    expectSameCourse(folder.course(), batchCourse());
}

}  // namespace
