// The archive as programs use it: a store killed midway, two stores at the same moment,
// and quendral-batch --archiv storing, pooling and listing courses, and failing without
// losing the tables when the server is out of reach or refuses the password.

#include "ArchiveFixtures.h"

#include <QProcess>
#include <QThread>

#include <algorithm>

#include <filesystem>
#include <sys/stat.h>

using namespace quendral;
using namespace quendral::archive;
using namespace quendral::archive::test;

namespace {

constexpr int kWaitMs = 30000;

std::string printed(const ::testing::TestParamInfo<Backend>& info)
{
    return backendName(info.param);
}

// archive_helper started, with its input open for the line that lets it go on.
class Helper {
public:
    explicit Helper(const std::vector<std::string>& command)
    {
        QStringList arguments;
        for (std::size_t i = 1; i < command.size(); ++i)
            arguments << QString::fromStdString(command[i]);
        process_.start(QString::fromStdString(command[0]), arguments);
    }
    ~Helper()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kWaitMs);
        }
    }
    // True once it has paused mid-store.
    bool paused()
    {
        while (!process_.readAllStandardOutput().contains("pausiert")) {
            if (!process_.waitForReadyRead(kWaitMs))
                return false;
        }
        return true;
    }
    void goOn() { process_.write("\n"); }
    void kill()
    {
        process_.kill();  // SIGKILL
        process_.waitForFinished(kWaitMs);
    }
    // The exit code once it has ended; -1 when it did not end in time.
    int finished()
    {
        if (!process_.waitForFinished(kWaitMs) && process_.state() != QProcess::NotRunning)
            return -1;
        if (process_.exitCode() != 0)
            ADD_FAILURE() << process_.readAllStandardError().toStdString();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

private:
    QProcess process_;
};

// A store killed (SIGKILL) with half its participants written leaves the archive as it was
// before: the course absent, or its earlier version complete.
class KillTest : public ::testing::TestWithParam<std::tuple<Backend, bool>> {
protected:
    TemporaryFolder folder;
};

TEST_P(KillTest, StoreKilledMidwayLeavesTheArchiveAsBefore)
{
    const auto [backend, replacing] = GetParam();
    const std::string target = freshArchive(backend, folder);
    const StoredCourse earlier = randomCourse("Kurs", 120, 1);
    {
        auto archive = openArchive(target);
        ASSERT_TRUE(archive);
        ASSERT_FALSE(archive->store(randomCourse("Nachbar", 10, 9)));
        if (replacing) {
            ASSERT_FALSE(archive->store(earlier));
        }
    }
    {
        Helper helper(helperCommand(target, "Kurs", 1000, 2, 500));
        ASSERT_TRUE(helper.paused());
        helper.kill();
    }
    auto archive = openArchive(target);
    ASSERT_TRUE(archive);
    const Result<std::vector<ArchivedCourse>> read = archive->load();
    ASSERT_TRUE(read) << read.error().message;
    ASSERT_EQ(read->size(), replacing ? 2u : 1u);
    EXPECT_EQ((*read)[0].summary.name, "Nachbar");
    EXPECT_EQ((*read)[0].participants.size(), 10u);
    if (replacing) {
        ASSERT_EQ((*read)[1].participants.size(), earlier.participants.size());
        for (std::size_t i = 0; i < earlier.participants.size(); ++i)
            EXPECT_EQ(
                (*read)[1].participants[i].record.bytes, earlier.participants[i].record.bytes);
    }
    // The archive takes the course afterwards as if nothing had happened.
    EXPECT_FALSE(archive->store(randomCourse("Kurs", 50, 3)));
    EXPECT_EQ(listing(*archive).back(), (std::pair<std::string, std::uint32_t>{"Kurs", 50}));
}

INSTANTIATE_TEST_SUITE_P(Archive, KillTest,
    ::testing::Combine(::testing::Values(Backend::SQLite, Backend::PostgreSQL), ::testing::Bool()),
    [](const auto& info) {
        return backendName(std::get<0>(info.param))
            + (std::get<1>(info.param) ? "_ersetzen" : "_neu");
    });

// Two programs store at the same moment: the first holds its transaction open midway while
// the second stores. Different courses both land; under one name the later store wins
// whole, never a mixture.
class ConcurrentTest : public ::testing::TestWithParam<std::tuple<Backend, bool>> {
protected:
    TemporaryFolder folder;
};

TEST_P(ConcurrentTest, BothStoresLand)
{
    const auto [backend, sameName] = GetParam();
    const std::string target = freshArchive(backend, folder);
    ASSERT_TRUE(openArchive(target));  // the tables exist before the race
    const std::string second = sameName ? "Kurs A" : "Kurs B";
    Helper first(helperCommand(target, "Kurs A", 2000, 1, 1000));
    ASSERT_TRUE(first.paused());
    Helper other(helperCommand(target, second, 1500, 2));
    // SQLite lets the second writer wait for the first (busy timeout); a server lets it
    // write a different course at once, or wait on the same name.
    QThread::msleep(500);
    first.goOn();
    EXPECT_EQ(first.finished(), 0);
    EXPECT_EQ(other.finished(), 0);

    auto archive = openArchive(target);
    ASSERT_TRUE(archive);
    if (sameName) {
        EXPECT_EQ(listing(*archive),
            (std::vector<std::pair<std::string, std::uint32_t>>{{"Kurs A", 1500}}));
        const Result<std::vector<ArchivedCourse>> read = archive->load();
        ASSERT_TRUE(read);
        const StoredCourse expected = randomCourse("Kurs A", 1500, 2);
        for (std::size_t i = 0; i < 1500; ++i)
            ASSERT_EQ(
                (*read)[0].participants[i].record.bytes, expected.participants[i].record.bytes);
    } else {
        auto names = listing(*archive);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names,
            (std::vector<std::pair<std::string, std::uint32_t>>{
                {"Kurs A", 2000}, {"Kurs B", 1500}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Archive, ConcurrentTest,
    ::testing::Combine(::testing::Values(Backend::SQLite, Backend::PostgreSQL), ::testing::Bool()),
    [](const auto& info) {
        return backendName(std::get<0>(info.param))
            + (std::get<1>(info.param) ? "_gleicherName" : "_zweiKurse");
    });

// quendral-batch with the archive: two folders stored as two courses, evaluated together
// give the same tables as the two folders evaluated at once.
using ProgramTest = BackendTest;

void writeCourse(const std::string& folder, std::size_t participants,
    std::initializer_list<std::size_t> reversed, unsigned seed)
{
    const std::vector<AnswerRecord> records
        = abilityCourse(participants, {1, 2, 3, 4, 5, 6}, reversed, seed);
    for (std::size_t i = 0; i < records.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/t%03zu.dat", i + 1);
        writeFile(folder + name, recordBytes(records[i]));
    }
}

// The table's lines without each line's first cell.
std::vector<std::string> withoutFirstColumn(const std::string& table)
{
    std::vector<std::string> lines = crlfLines(table.substr(3));  // the byte-order mark
    for (std::string& line : lines)
        line.erase(0, line.find(';') + 1);
    return lines;
}

TEST_P(ProgramTest, CoursesEvaluatedTogetherGiveTheTablesOfTheirFolders)
{
    writeCourse(folder / "kurs-a", 40, {}, 11);
    writeCourse(folder / "kurs-b", 25, {81 + 4 * 13 + 2}, 12);
    for (const char* name : {"kurs-a", "kurs-b"}) {
        const ProgramRun stored
            = runProgram({"--archiv", target, "-o", "/dev/null", folder / name}, folder.path());
        ASSERT_EQ(stored.exitCode, 0) << stored.err;
    }
    const ProgramRun together = runProgram({"-o", "files.csv", "--items", "files-items.csv",
                                               "--blocks", "files-blocks.csv", "kurs-a", "kurs-b"},
        folder.path());
    ASSERT_EQ(together.exitCode, 0) << together.err;
    const ProgramRun pooled = runProgram({"--archiv", target, "-o", "pool.csv", "--items",
                                             "pool-items.csv", "--blocks", "pool-blocks.csv"},
        folder.path());
    ASSERT_EQ(pooled.exitCode, 0) << pooled.err;

    EXPECT_EQ(readFile(folder / "pool-items.csv"), readFile(folder / "files-items.csv"));
    EXPECT_EQ(readFile(folder / "pool-blocks.csv"), readFile(folder / "files-blocks.csv"));
    // The results table: "Kurs" first, then the row as for the files (participants by name,
    // as the files of both folders together), the path as stored: absolute.
    const std::vector<std::string> poolRows = crlfLines(readFile(folder / "pool.csv").substr(3));
    const std::vector<std::string> fileRows = crlfLines(readFile(folder / "files.csv").substr(3));
    ASSERT_EQ(poolRows.size(), 66u);
    EXPECT_EQ(poolRows[0], "Kurs;" + fileRows[0]);
    std::vector<std::string> rows = withoutFirstColumn(readFile(folder / "pool.csv"));
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::size_t name = fileRows[i].find(';') + 1;
        EXPECT_EQ(
            rows[i], fileRows[i].substr(0, name) + folder.path() + "/" + fileRows[i].substr(name))
            << i;
        // Each participant's course is the folder its file came from.
        EXPECT_EQ(poolRows[i].substr(0, 7), fileRows[i].substr(name, 6) + ";") << i;
    }

    // One course against the other: the block table's two columns, the list of courses.
    const ProgramRun one
        = runProgram({"--archiv", target, "--kurs", "kurs-b", "--blocks", "-", "-o", "/dev/null"},
            folder.path());
    ASSERT_EQ(one.exitCode, 0) << one.err;
    EXPECT_NE(one.out.find("Messfehler (Punkte);Archiv Mittelwert %;Rang im Archiv\r\n"),
        std::string::npos)
        << one.out;
    // The printed report has them too, with what they mean.
    const ProgramRun report = runProgram(
        {"--archiv", target, "--kurs", "kurs-b", "--pdf", "bericht.pdf", "-o", "/dev/null"},
        folder.path());
    ASSERT_EQ(report.exitCode, 0) << report.err;
    const ProgramRun text = runCommand({"pdftotext", "bericht.pdf", "-"}, folder.path());
    for (const char* words : {"Archiv Mittelwert", "Rang im Archiv", "gleiche Mittelwerte zur"})
        EXPECT_NE(text.out.find(words), std::string::npos) << words;
    const ProgramRun list = runProgram({"--archiv", target, "--kurse"}, folder.path());
    ASSERT_EQ(list.exitCode, 0) << list.err;
    const std::vector<std::string> listed = crlfLines(list.out.substr(3));
    ASSERT_EQ(listed.size(), 3u) << list.out;
    EXPECT_EQ(listed[0],
        "Kurs;Gespeichert;Teilnehmer;Über- und Einblick;Start;Planung;Steuerung;Abschluss;"
        "PM-SW-Werkzeuge;Gesamt %");
    EXPECT_EQ(listed[1].substr(0, 7), "kurs-a;");
    EXPECT_NE(listed[1].find(";40;"), std::string::npos) << listed[1];
    EXPECT_NE(listed[2].find(";25;"), std::string::npos) << listed[2];

    const ProgramRun unknown
        = runProgram({"--archiv", target, "--kurs", "kurs-c", "-o", "nichts.csv"}, folder.path());
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("Der Kurs „kurs-c“ ist nicht im Archiv"), std::string::npos)
        << unknown.err;
    EXPECT_FALSE(exists(folder / "nichts.csv"));
}

INSTANTIATE_TEST_SUITE_P(
    Archive, ProgramTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL), printed);

// The server out of reach or refusing the user: one German line, exit 1, and the course's
// tables written all the same.
struct ServerTrouble {
    const char* name;
    bool closedPort;
    std::vector<std::string> environment;  // changes for the program
    bool pgpass;  // a ~/.pgpass with the right password in a fresh home
    int exitCode;
    const char* message;  // a part of the line on stderr; empty: none
};

class ServerTroubleTest : public ::testing::TestWithParam<ServerTrouble> { };

TEST_P(ServerTroubleTest, TablesAreWrittenAndTheTroubleIsTold)
{
    const ServerTrouble& trouble = GetParam();
    TemporaryFolder folder;
    std::string target = freshArchive(Backend::PostgreSQL, folder);
    if (trouble.closedPort)
        target = "postgresql://quendral@127.0.0.1:1/nirgends";
    writeCourse(folder / "kurs", 12, {}, 5);
    std::vector<std::string> environment = trouble.environment;
    environment.push_back("HOME=" + folder.path());
    if (trouble.pgpass) {
        const std::string pgpass = folder / ".pgpass";
        writeFile(pgpass,
            "127.0.0.1:" + std::to_string(server().port()) + ":*:quendral:" + server().password()
                + "\n");
        ::chmod(pgpass.c_str(), 0600);
    }
    const ProgramRun run = runCommand({QUENDRAL_BATCH_EXE, "--archiv", target, "-o", "ergebnis.csv",
                                          "--blocks", "bloecke.csv", "kurs"},
        folder.path(), {}, environment);
    EXPECT_EQ(run.exitCode, trouble.exitCode) << run.err;
    if (*trouble.message) {
        EXPECT_NE(run.err.find(trouble.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    } else {
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(crlfLines(readFile(folder / "ergebnis.csv")).size(), 13u);
    EXPECT_EQ(crlfLines(readFile(folder / "bloecke.csv")).size(), 8u);  // blocks and "Gesamt"
}

INSTANTIATE_TEST_SUITE_P(Archive, ServerTroubleTest,
    ::testing::Values(ServerTrouble{"nicht_erreichbar", true, {}, false, 1, "ist nicht erreichbar"},
        ServerTrouble{"Passwort_falsch", false, {"PGPASSWORD=falsch"}, false, 1,
            "lehnt die Anmeldung als „quendral“ ab: Passwort falsch"},
        ServerTrouble{"kein_Passwort", false, {"PGPASSWORD"}, false, 1,
            "verlangt ein Passwort für „quendral“, aber weder ~/.pgpass noch PGPASSWORD"},
        ServerTrouble{"Passwort_aus_pgpass", false, {"PGPASSWORD"}, true, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Wrong uses of the archive's options are refused before anything is read or written.
struct WrongCall {
    std::vector<std::string> arguments;
    const char* message;
};

class WrongCallTest : public ::testing::TestWithParam<WrongCall> { };

TEST_P(WrongCallTest, IsRefused)
{
    TemporaryFolder folder;
    writeCourse(folder / "kurs", 3, {}, 5);
    const ProgramRun run = runProgram(GetParam().arguments, folder.path());
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_FALSE(exists(folder / "a.sqlite"));
}

INSTANTIATE_TEST_SUITE_P(Archive, WrongCallTest,
    ::testing::Values(WrongCall{{"--kurse", "kurs"}, "gehen nur mit --archiv"},
        WrongCall{{"--kursname", "X", "kurs"}, "gehen nur mit --archiv"},
        WrongCall{{"--archiv", "a.sqlite", "--kurse", "kurs"}, "--kurse listet nur"},
        WrongCall{{"--archiv", "a.sqlite", "--kurse", "--items", "f.csv"}, "--kurse listet nur"},
        WrongCall{{"--archiv", "a.sqlite", "--kurs", "A", "kurs"}, "nicht zusammen mit PFAD"},
        WrongCall{{"--archiv", "a.sqlite", "--kursname", "A"}, "PFAD fehlt"},
        WrongCall{{"--archiv", "a.sqlite", "--reports"}, "--reports braucht Antwortdateien"},
        WrongCall{{"--archiv", "a.sqlite", "--archiv", "b.sqlite", "kurs"}, "mehrfach"},
        WrongCall{{"--archiv=", "kurs"}, "zu „--archiv“ fehlt der Name"},
        WrongCall{{"--archiv", "a.sqlite", "--kurs"}, "zu „--kurs“ fehlt der Name"}),
    [](const auto& info) { return std::to_string(info.index); });

// An output named like the archive would replace every course with a table.
TEST(ArchiveFile, IsNeverReplacedByAnOutput)
{
    TemporaryFolder folder;
    writeCourse(folder / "kurs", 3, {}, 5);
    ASSERT_EQ(
        runProgram({"--archiv", "a.sqlite", "-o", "/dev/null", "kurs"}, folder.path()).exitCode, 0);
    const std::string before = readFile(folder / "a.sqlite");
    for (const std::vector<std::string>& call :
        {std::vector<std::string>{"--archiv", "a.sqlite", "-o", "a.sqlite", "kurs"},
            {"--archiv", "a.sqlite", "--blocks", "./a.sqlite"},
            {"--archiv", "a.sqlite", "--kurse", "-o", "a.sqlite"}}) {
        const ProgramRun run = runProgram(call, folder.path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("wäre das Kursarchiv"), std::string::npos) << run.err;
        EXPECT_EQ(readFile(folder / "a.sqlite"), before);
    }
}

// A store that the disk cannot take (here: the file size limit) is told, and the archive
// keeps what it had; the tables are written all the same.
TEST(ArchiveFile, StoreTheDiskCannotTakeLeavesTheArchiveAsItWas)
{
    TemporaryFolder folder;
    writeCourse(folder / "klein", 3, {}, 5);
    writeCourse(folder / "gross", 400, {}, 6);
    ASSERT_EQ(
        runProgram({"--archiv", "a.sqlite", "-o", "/dev/null", "klein"}, folder.path()).exitCode,
        0);
    RunLimits limits;
    limits.fileSizeLimit = 64 * 1024;
    const ProgramRun run = runProgram(
        {"--archiv", "a.sqlite", "-o", "ergebnis.csv", "gross"}, folder.path(), limits);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Das Speichern des Kurses „gross“ im Archiv „a.sqlite“ misslingt"),
        std::string::npos)
        << run.err;
    EXPECT_EQ(crlfLines(readFile(folder / "ergebnis.csv")).size(), 401u);
    auto archive = openArchive(folder / "a.sqlite");
    ASSERT_TRUE(archive);
    EXPECT_EQ(
        listing(*archive), (std::vector<std::pair<std::string, std::uint32_t>>{{"klein", 3}}));
}

// Reading an archive that is not there is an error, and leaves no empty archive behind.
TEST(ArchiveFile, MissingArchiveIsNotMadeByReadingIt)
{
    TemporaryFolder folder;
    for (const std::vector<std::string>& call :
        {std::vector<std::string>{"--archiv", "fehlt.sqlite", "--kurse"},
            {"--archiv", "fehlt.sqlite", "-o", "ergebnis.csv"}}) {
        const ProgramRun run = runProgram(call, folder.path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("Das Archiv „fehlt.sqlite“ gibt es nicht"), std::string::npos)
            << run.err;
        EXPECT_FALSE(exists(folder / "fehlt.sqlite"));
        EXPECT_FALSE(exists(folder / "ergebnis.csv"));
    }
}

// The course's name in the archive: given, or the last folder's.
TEST(ArchiveFile, CourseIsNamedAfterItsLastFolder)
{
    TemporaryFolder folder;
    writeCourse(folder / "Frühjahr 2024", 3, {}, 5);
    writeCourse(folder / "zweiter", 2, {}, 6);
    ASSERT_EQ(
        runProgram({"--archiv", "a.sqlite", "-o", "/dev/null", "Frühjahr 2024/"}, folder.path())
            .exitCode,
        0);
    ASSERT_EQ(
        runProgram({"--archiv", "a.sqlite", "-o", "/dev/null", "Frühjahr 2024", "zweiter/t001.dat"},
            folder.path())
            .exitCode,
        0);
    ASSERT_EQ(
        runProgram({"--archiv", "a.sqlite", "--kursname", "Herbst", "-o", "/dev/null", "zweiter"},
            folder.path())
            .exitCode,
        0);
    auto archive = openArchive(folder / "a.sqlite");
    ASSERT_TRUE(archive);
    EXPECT_EQ(listing(*archive),
        (std::vector<std::pair<std::string, std::uint32_t>>{
            {"Frühjahr 2024", 3}, {"zweiter", 4}, {"Herbst", 2}}));
}

}  // namespace
