// Benchmark of the course archive, on an SQLite file in a temporary folder and on a local
// PostgreSQL server started for it (tests/support/PostgresServer, with its safe defaults:
// every commit written through to the disk).
//
//   storing a course of 10,000 participants (one transaction)
//   the pooled statistics of 100,000 archived participants (500 courses of 200): every
//   record read and the statistics of them all computed, as the course window and
//   quendral-batch --archiv do
//   the list of 500 courses with their block means, as the "Archiv" tab shows it: the
//   archive opened, the list read and its table's cells made
//
// Every figure is the wall time of the whole step, several samples, median printed; the
// machine's load average is printed before and after.
//   archive_bench [--samples=N]

#include "SampleTable.h"

#include "AnswerRecords.h"
#include "Archive.h"
#include "CourseListTable.h"
#include "PostgresServer.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <thread>
#include <string>

namespace {

using namespace quendral;
using namespace quendral::archive;
using quendral::bench::SampleTable;
using quendral::bench::Stopwatch;

int samples = 5;

std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen + " (1, 5, 15 min), "
        + std::to_string(std::thread::hardware_concurrency()) + " cores";
}

StoredCourse randomCourse(const std::string& name, std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    StoredCourse course;
    course.name = name;
    course.sources = {"/kurse/" + name};
    course.participants.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        StoredParticipant& participant = course.participants[i];
        participant.name = "Teilnehmer " + std::to_string(i + 1);
        participant.fileName = "/kurse/" + name + "/teilnehmer-" + std::to_string(i + 1) + ".dat";
        participant.fileDate = QDateTime::currentDateTimeUtc();
        participant.record = test::randomRecord(random);
        for (int block = 1; block <= kBlockCount; ++block)
            participant.record.bytes[kDoneFlagBase + std::size_t(block)] = 1;
    }
    return course;
}

std::unique_ptr<Archive> open(const std::string& name)
{
    Result<std::unique_ptr<Archive>> archive = Archive::open(*parseArchiveTarget(name));
    if (!archive) {
        std::cerr << archive.error().message << "\n";
        std::exit(1);
    }
    return std::move(*archive);
}

void check(const Failure& failure)
{
    if (failure) {
        std::cerr << failure->message << "\n";
        std::exit(1);
    }
}

// `fresh(i)` names an empty archive for sample i.
void benchmark(const std::string& backend, const std::function<std::string(int)>& fresh)
{
    const StoredCourse big = randomCourse("Großer Kurs", 10000, 1);
    for (int i = 0; i < samples; ++i) {
        auto archive = open(fresh(i));
        const Stopwatch watch;
        check(archive->store(big));
        SampleTable::instance().add(backend + " store", watch.elapsed());
    }

    // One archive of 500 courses of 200 participants.
    const std::string pool = fresh(samples);
    {
        auto archive = open(pool);
        for (int c = 0; c < 500; ++c)
            check(archive->store(randomCourse("Kurs " + std::to_string(c + 1), 200, unsigned(c))));
    }
    for (int i = 0; i < samples; ++i) {
        const Stopwatch watch;
        auto archive = open(pool);
        const Result<CourseSelection> selection = archive->select({});
        const course::Course course = pooledCourse(selection->chosen);
        SampleTable::instance().add(backend + " pooled", watch.elapsed());
        if (course.records.size() != 100000)
            std::exit(1);
    }
    for (int i = 0; i < samples; ++i) {
        const Stopwatch watch;
        auto archive = open(pool);
        const Result<std::vector<CourseSummary>> courses = archive->courses();
        const CourseListTable table(*courses);
        std::vector<course::Cell> cells;
        for (std::size_t row = 0; row < table.rowCount(); ++row)
            table.cells(row, cells);
        SampleTable::instance().add(backend + " list", watch.elapsed());
        if (courses->size() != 500)
            std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with("--samples="))
            samples = std::max(1, std::atoi(argument.c_str() + 10));
    }
    std::cout << "Load before: " << loadAverage() << "\n";

    std::string pattern = std::filesystem::temp_directory_path() / "archive-bench-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return 1;
    const std::string folder = pattern;
    benchmark("SQLite", [&](int i) { return folder + "/archiv-" + std::to_string(i) + ".sqlite"; });
    std::filesystem::remove_all(folder);

    test::PostgresServer server(true);
    if (!server.running()) {
        std::cerr << "PostgreSQL: " << server.problem() << "\n";
        return 1;
    }
    qputenv("PGPASSWORD", QByteArray::fromStdString(server.password()));
    benchmark(
        "PostgreSQL", [&](int i) { return server.createDatabase("bench" + std::to_string(i)); });

    using bench::TableRow;
    SampleTable::instance().print(std::cout,
        {
            TableRow{"SQLite: store 10,000 participants", "SQLite store", "", 0, 2.0},
            TableRow{"PostgreSQL: store 10,000 participants", "PostgreSQL store", "", 0, 4.0},
            TableRow{"SQLite: pooled statistics, 100,000", "SQLite pooled", "", 0, 3.0},
            TableRow{"PostgreSQL: pooled statistics, 100,000", "PostgreSQL pooled", "", 0, 3.0},
            TableRow{"SQLite: list of 500 courses", "SQLite list", "", 0, 0.5},
            TableRow{"PostgreSQL: list of 500 courses", "PostgreSQL list", "", 0, 0.5},
        },
        {"floor", true, false});
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::cout << "Peak resident memory of the run: " << usage.ru_maxrss / 1024 << " MB\n";
    std::cout << "Load after: " << loadAverage() << "\n";
    return 0;
}
