#include "ArchiveFixtures.h"

#include "AnswerRecords.h"

#include <QtGlobal>

#include <atomic>
#include <random>

namespace quendral::archive::test {

std::string backendName(Backend backend)
{
    return backend == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

namespace {
std::unique_ptr<quendral::test::PostgresServer> started;
}

quendral::test::PostgresServer& server()
{
    if (!started) {
        started = std::make_unique<quendral::test::PostgresServer>();
        qputenv("PGPASSWORD", QByteArray::fromStdString(started->password()));
        qunsetenv("PGPASSFILE");
    }
    return *started;
}

void stopServer()
{
    started.reset();
}

std::string freshArchive(Backend backend, const TemporaryFolder& folder)
{
    static std::atomic<int> next{0};
    const std::string name = "archiv_" + std::to_string(::getpid()) + "_" + std::to_string(next++);
    if (backend == Backend::SQLite)
        return folder / (name + ".sqlite");
    if (!server().running()) {
        ADD_FAILURE() << "PostgreSQL server: " << server().problem();
        return "postgresql://127.0.0.1:1/none";
    }
    const std::string address = server().createDatabase(name);
    EXPECT_FALSE(address.empty()) << server().problem();
    return address;
}

std::unique_ptr<Archive> openArchive(const std::string& name)
{
    const Result<ArchiveTarget> target = parseArchiveTarget(name);
    if (!target) {
        ADD_FAILURE() << target.error().message;
        return nullptr;
    }
    Result<std::unique_ptr<Archive>> archive = Archive::open(*target);
    if (!archive) {
        ADD_FAILURE() << archive.error().message;
        return nullptr;
    }
    return std::move(*archive);
}

StoredCourse randomCourse(const std::string& name, std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    StoredCourse course;
    course.name = name;
    course.sources = {"/kurse/" + name};
    for (std::size_t i = 0; i < count; ++i) {
        StoredParticipant& participant = course.participants.emplace_back();
        participant.name = "Teilnehmer " + std::to_string(i + 1);
        participant.fileName = "/kurse/" + name + "/t" + std::to_string(i + 1) + ".dat";
        participant.fileDate = QDateTime::fromMSecsSinceEpoch(
            1700000000000 + qint64(seed) * 1000 + qint64(i), Qt::UTC);
        participant.record = quendral::test::randomRecord(random);
    }
    return course;
}

std::vector<std::string> helperCommand(const std::string& archive, const std::string& name,
    std::size_t count, unsigned seed, std::size_t pauseAt)
{
    return {QUENDRAL_ARCHIVE_HELPER, archive, name, std::to_string(count), std::to_string(seed),
        std::to_string(pauseAt)};
}

std::vector<std::pair<std::string, std::uint32_t>> listing(Archive& archive)
{
    std::vector<std::pair<std::string, std::uint32_t>> names;
    const Result<std::vector<CourseSummary>> courses = archive.courses();
    if (!courses) {
        ADD_FAILURE() << courses.error().message;
        return names;
    }
    for (const CourseSummary& course : *courses)
        names.emplace_back(course.name, course.participants);
    return names;
}

}  // namespace quendral::archive::test
