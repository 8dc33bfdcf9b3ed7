// The archive itself against both databases: what is stored comes back byte for byte,
// storing a name again replaces that course alone, any course name is stored as it is, and
// the schema is created, brought forward or refused as its version says.

#include "ArchiveFixtures.h"

#include "ArchiveSchema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

using namespace quendral;
using namespace quendral::archive;
using namespace quendral::archive::test;

namespace {

std::string printed(const ::testing::TestParamInfo<Backend>& info)
{
    return backendName(info.param);
}

// A plain connection to the archive's database, below the archive, to prepare or inspect
// it as another program might have left it.
class RawDatabase {
public:
    explicit RawDatabase(const std::string& archive)
    {
        const Result<ArchiveTarget> target = parseArchiveTarget(archive);
        postgres_ = target->kind == ArchiveTarget::Kind::PostgreSQL;
        QSqlDatabase database = QSqlDatabase::addDatabase(
            postgres_ ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name_);
        if (postgres_) {
            database.setHostName(QString::fromStdString(target->host));
            database.setPort(target->port);
            database.setUserName(QString::fromStdString(target->user));
            database.setDatabaseName(QString::fromStdString(target->database));
        } else {
            database.setDatabaseName(QString::fromStdString(target->path));
        }
        EXPECT_TRUE(database.open()) << database.lastError().text().toStdString();
    }
    ~RawDatabase()
    {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    Dialect dialect() const { return postgres_ ? Dialect::PostgreSQL : Dialect::SQLite; }
    void exec(const QString& statement, const QVariantList& values = {})
    {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        bool done = values.isEmpty() ? query.exec(statement) : query.prepare(statement);
        if (!values.isEmpty()) {
            for (const QVariant& value : values)
                query.addBindValue(value);
            done = query.exec();
        }
        EXPECT_TRUE(done) << statement.toStdString() << ": "
                          << query.lastError().text().toStdString();
    }
    QVariant value(const QString& statement)
    {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        EXPECT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
        return query.next() ? query.value(0) : QVariant();
    }

private:
    QString name_ = QStringLiteral("raw");
    bool postgres_ = false;
};

void expectSameParticipants(
    const std::vector<StoredParticipant>& stored, const std::vector<StoredParticipant>& read)
{
    ASSERT_EQ(read.size(), stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(read[i].name, stored[i].name) << i;
        EXPECT_EQ(read[i].fileName, stored[i].fileName) << i;
        EXPECT_EQ(read[i].fileDate, stored[i].fileDate) << i;
        EXPECT_EQ(read[i].record.bytes, stored[i].record.bytes) << i;
    }
}

using StoreTest = BackendTest;

TEST_P(StoreTest, ReadsBackWhatWasStoredByteForByte)
{
    auto archive = openArchive(target);
    ASSERT_TRUE(archive);
    StoredCourse course = randomCourse("Kurs Mai", 250, 7);
    course.participants[3].fileDate.reset();  // a file whose date was not known
    course.participants[4].name = "Jörg Müller-Lüdenscheidt 🎓";
    course.participants[5].record.bytes.fill(0xFF);
    course.participants[6].record.bytes.fill(0);
    ASSERT_FALSE(archive->store(course));

    // Read by a second connection, as another program would.
    auto reader = openArchive(target);
    const Result<std::vector<ArchivedCourse>> read = reader->load({"Kurs Mai"});
    ASSERT_TRUE(read) << read.error().message;
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ((*read)[0].summary.name, "Kurs Mai");
    EXPECT_EQ((*read)[0].summary.sources, course.sources);
    expectSameParticipants(course.participants, (*read)[0].participants);

    // Pooled into a course, each participant keeps the date of the answer file, in the
    // course's own order by name; stored again, the course gives the same dates back.
    const course::Course pooled = pooledCourse(*read);
    const StoredCourse again = storedCourseOf(pooled, "Kurs Mai");
    ASSERT_EQ(pooled.modified.size(), course.participants.size());
    std::size_t unknown = 0;
    for (std::size_t row = 0; row < pooled.paths.size(); ++row) {
        const auto stored = std::find_if(course.participants.begin(), course.participants.end(),
            [&](const StoredParticipant& p) { return p.fileName == pooled.paths[row]; });
        ASSERT_NE(stored, course.participants.end());
        const std::optional<FileTime> time = course::answerFileTime(pooled, row);
        unknown += !time;
        ASSERT_EQ(time.has_value(), stored->fileDate.has_value()) << row;
        if (time) {
            EXPECT_EQ(
                std::chrono::duration_cast<std::chrono::milliseconds>(time->time_since_epoch())
                    .count(),
                stored->fileDate->toMSecsSinceEpoch())
                << row;
        }
        EXPECT_EQ(again.participants[row].fileDate, stored->fileDate) << row;
    }
    EXPECT_EQ(unknown, 1u);
}

// The list's figures, kept beside the records, are the records' own.
TEST_P(StoreTest, ListsTheCoursesWithTheFiguresOfTheirRecords)
{
    auto archive = openArchive(target);
    ASSERT_TRUE(archive);
    ASSERT_FALSE(archive->store(randomCourse("A", 40, 1)));
    ASSERT_FALSE(archive->store(randomCourse("B", 0, 2)));
    ASSERT_FALSE(archive->store(randomCourse("C", 25, 3)));
    const Result<std::vector<CourseSummary>> listed = archive->courses();
    const Result<std::vector<ArchivedCourse>> loaded = archive->load();
    ASSERT_TRUE(listed && loaded);
    ASSERT_EQ(listed->size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const CourseSummary& fromList = (*listed)[i];
        const course::Course course = pooledCourse({(*loaded)[i]});
        EXPECT_EQ(fromList.name, std::string(1, char('A' + i)));
        EXPECT_EQ(fromList.participants, course.records.size());
        for (int block = 1; block <= kBlockCount; ++block)
            EXPECT_EQ(
                fromList.blockMeans[std::size_t(block - 1)], course.statistics.block(block).mean)
                << fromList.name << " block " << block;
        EXPECT_EQ(fromList.newestFile, (*loaded)[i].summary.newestFile);
        EXPECT_EQ(fromList.overallMean.has_value(), fromList.participants > 0);
    }
}

TEST_P(StoreTest, StoringANameAgainReplacesThatCourseOnly)
{
    auto archive = openArchive(target);
    ASSERT_TRUE(archive);
    ASSERT_FALSE(archive->store(randomCourse("Montag", 30, 1)));
    ASSERT_FALSE(archive->store(randomCourse("Dienstag", 20, 2)));
    const StoredCourse again = randomCourse("Montag", 12, 3);
    ASSERT_FALSE(archive->store(again));

    EXPECT_EQ(listing(*archive),
        (std::vector<std::pair<std::string, std::uint32_t>>{{"Dienstag", 20}, {"Montag", 12}}));
    const Result<std::vector<ArchivedCourse>> read = archive->load({"Montag", "Dienstag"});
    ASSERT_TRUE(read);
    expectSameParticipants(again.participants, (*read)[0].participants);
    expectSameParticipants(randomCourse("Dienstag", 20, 2).participants, (*read)[1].participants);
}

TEST_P(StoreTest, CancelledStoreChangesNothing)
{
    auto archive = openArchive(target);
    ASSERT_TRUE(archive);
    ASSERT_FALSE(archive->store(randomCourse("Kurs", 30, 1)));
    const Failure failure = archive->store(
        randomCourse("Kurs", 500, 2), [](std::size_t done, std::size_t) { return done < 300; });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, ArchiveErrorKind::Cancelled);
    const Result<std::vector<ArchivedCourse>> read = archive->load();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    expectSameParticipants(randomCourse("Kurs", 30, 1).participants, (*read)[0].participants);
}

TEST_P(StoreTest, UnknownCourseIsAnErrorNamingIt)
{
    auto archive = openArchive(target);
    ASSERT_TRUE(archive);
    ASSERT_FALSE(archive->store(randomCourse("Da", 3, 1)));
    auto expectUnknown = [](const ArchiveError& error) {
        EXPECT_EQ(error.kind, ArchiveErrorKind::UnknownCourse);
        EXPECT_NE(error.message.find("„Fehlt“ ist nicht im Archiv"), std::string::npos)
            << error.message;
    };
    const Result<std::vector<ArchivedCourse>> loaded = archive->load({"Da", "Fehlt"});
    ASSERT_FALSE(loaded);
    expectUnknown(loaded.error());
    const Result<CourseSelection> selected = archive->select({"Fehlt"});
    ASSERT_FALSE(selected);
    expectUnknown(selected.error());
}

TEST_P(StoreTest, SelectionSplitsChosenFromOthersInTheOrderNamed)
{
    auto archive = openArchive(target);
    ASSERT_TRUE(archive);
    for (const char* name : {"A", "B", "C", "D"})
        ASSERT_FALSE(archive->store(randomCourse(name, 5, 1)));
    const Result<CourseSelection> selection = archive->select({"C", "A", "C"});
    ASSERT_TRUE(selection);
    auto names = [](const std::vector<ArchivedCourse>& courses) {
        std::vector<std::string> result;
        for (const ArchivedCourse& course : courses)
            result.push_back(course.summary.name);
        return result;
    };
    EXPECT_EQ(names(selection->chosen), (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(names(selection->others), (std::vector<std::string>{"B", "D"}));
}

INSTANTIATE_TEST_SUITE_P(
    Archive, StoreTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL), printed);

// Course names as users type them, SQL's quotes and comments among them: stored as they
// are, found again by exactly that name, and the tables are still there.
class HostileNameTest : public ::testing::TestWithParam<std::tuple<Backend, const char*>> {
protected:
    TemporaryFolder folder;
};

TEST_P(HostileNameTest, StoredAsItIs)
{
    const auto [backend, name] = GetParam();
    auto archive = openArchive(freshArchive(backend, folder));
    ASSERT_TRUE(archive);
    ASSERT_FALSE(archive->store(randomCourse("Nachbar", 4, 1)));
    const Failure failure = archive->store(randomCourse(name, 6, 2));
    ASSERT_FALSE(failure) << failure->message;
    EXPECT_EQ(listing(*archive),
        (std::vector<std::pair<std::string, std::uint32_t>>{{"Nachbar", 4}, {name, 6}}));
    const Result<std::vector<ArchivedCourse>> read = archive->load({name});
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ((*read)[0].summary.name, name);
    expectSameParticipants(randomCourse(name, 6, 2).participants, (*read)[0].participants);
}

INSTANTIATE_TEST_SUITE_P(Archive, HostileNameTest,
    ::testing::Combine(::testing::Values(Backend::SQLite, Backend::PostgreSQL),
        ::testing::Values("Kurs'; DROP TABLE x; --", "Robert'); DROP TABLE courses;--",
            "Kurs \"Süd\" – Größe 𝟙", "Übung Ä Ö Ü ß 🎓🚀", "a;b\\c%_?$1", "  Leer  ")),
    [](const auto& info) {
        return backendName(std::get<0>(info.param)) + "_" + std::to_string(info.index);
    });

// An archive's version: created at this program's, brought forward from an older one with
// its courses, refused and left as it is when newer or not an archive at all.
using SchemaTest = BackendTest;

TEST_P(SchemaTest, OlderArchiveIsBroughtForwardWithItsCourses)
{
    const StoredCourse course = randomCourse("Alt", 35, 4);
    {
        RawDatabase raw(target);
        for (const QString& step : schemaSteps(1, raw.dialect()))
            raw.exec(step);
        raw.exec(QStringLiteral("UPDATE archive_schema SET version = 1"));
        raw.exec(QStringLiteral("INSERT INTO courses (id, name, stored_at, sources)"
                                " VALUES (5, 'Alt', 1600000000000, '/alt')"));
        for (std::size_t i = 0; i < course.participants.size(); ++i) {
            const StoredParticipant& p = course.participants[i];
            raw.exec(QStringLiteral("INSERT INTO participants VALUES (5, ?, ?, ?, ?, ?)"),
                {qlonglong(i), QString::fromStdString(p.name), QString::fromStdString(p.fileName),
                    p.fileDate->toMSecsSinceEpoch(),
                    QByteArray(reinterpret_cast<const char*>(p.record.bytes.data()), 395)});
        }
    }
    auto archive = openArchive(target);
    ASSERT_TRUE(archive);
    EXPECT_EQ(RawDatabase(target).value(QStringLiteral("SELECT version FROM archive_schema")),
        QVariant(kSchemaVersion));
    const Result<std::vector<CourseSummary>> listed = archive->courses();
    const Result<std::vector<ArchivedCourse>> loaded = archive->load();
    ASSERT_TRUE(listed && loaded);
    ASSERT_EQ(listed->size(), 1u);
    expectSameParticipants(course.participants, (*loaded)[0].participants);
    const course::Course pooled = pooledCourse(*loaded);
    EXPECT_EQ((*listed)[0].participants, 35u);
    for (int block = 1; block <= kBlockCount; ++block)
        EXPECT_EQ(
            (*listed)[0].blockMeans[std::size_t(block - 1)], pooled.statistics.block(block).mean);
    // And it takes new courses as any archive does.
    EXPECT_FALSE(archive->store(randomCourse("Neu", 3, 5)));
}

TEST_P(SchemaTest, NewerArchiveIsRefusedAndLeftAsItIs)
{
    ASSERT_TRUE(openArchive(target));
    RawDatabase(target).exec(QStringLiteral("UPDATE archive_schema SET version = 99"));
    const bool sqlite = GetParam() == Backend::SQLite;
    const std::string before = sqlite ? readFile(target) : "";

    const Result<std::unique_ptr<Archive>> opened = Archive::open(*parseArchiveTarget(target));
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, ArchiveErrorKind::NewerSchema);
    EXPECT_NE(opened.error().message.find("neueren Version"), std::string::npos)
        << opened.error().message;
    if (sqlite) {
        EXPECT_EQ(readFile(target), before);
    }
    EXPECT_EQ(RawDatabase(target).value(QStringLiteral("SELECT version FROM archive_schema")),
        QVariant(99));
}

TEST_P(SchemaTest, DatabaseOfSomethingElseIsNoArchiveAndLeftAsItIs)
{
    RawDatabase(target).exec(QStringLiteral("CREATE TABLE kunden (name TEXT)"));
    const bool sqlite = GetParam() == Backend::SQLite;
    const std::string before = sqlite ? readFile(target) : "";
    const Result<std::unique_ptr<Archive>> opened = Archive::open(*parseArchiveTarget(target));
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, ArchiveErrorKind::NotAnArchive);
    if (sqlite) {
        EXPECT_EQ(readFile(target), before);
    }
    EXPECT_EQ(
        RawDatabase(target).value(QStringLiteral("SELECT COUNT(*) FROM kunden")), QVariant(0));
}

INSTANTIATE_TEST_SUITE_P(
    Archive, SchemaTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL), printed);

// Files that are no archive, least of all an answer file, are never opened as a database:
// refused at once, without waiting, byte for byte as they were.
struct ForeignFile {
    const char* name;
    std::string bytes;  // empty: a named pipe
};

class ForeignFileTest : public ::testing::TestWithParam<ForeignFile> { };

TEST_P(ForeignFileTest, IsRefusedUntouched)
{
    TemporaryFolder folder;
    const std::string path = folder / GetParam().name;
    if (GetParam().bytes.empty())
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    else
        writeFile(path, GetParam().bytes);
    const Result<std::unique_ptr<Archive>> opened = Archive::open(*parseArchiveTarget(path));
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, ArchiveErrorKind::NotAnArchive) << opened.error().message;
    if (!GetParam().bytes.empty()) {
        EXPECT_EQ(readFile(path), GetParam().bytes);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                  std::filesystem::directory_iterator()),
        1);
}

INSTANTIATE_TEST_SUITE_P(Archive, ForeignFileTest,
    ::testing::Values(ForeignFile{"Quendral.dat", std::string(395, '\1')},
        ForeignFile{"notizen.txt", "SQLite format 2 und mehr"}, ForeignFile{"pipe", ""}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
