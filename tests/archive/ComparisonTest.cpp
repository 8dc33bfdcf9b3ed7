// The parts without a database: archive names, the percentile rank, the comparison of a
// course with other courses, and an option's history across courses.

#include "ArchiveFixtures.h"

#include "CourseComparison.h"
#include "OptionHistory.h"

#include <QDir>

#include <cmath>

using namespace quendral;
using namespace quendral::archive;
using namespace quendral::archive::test;

namespace {

struct TargetCase {
    const char* text;
    bool ok;
    ArchiveTarget::Kind kind;
    const char* host;
    int port;
    const char* user;
    const char* database;
    const char* canonical;  // text(); for an error: a part of the message
};

class TargetTest : public ::testing::TestWithParam<TargetCase> { };

TEST_P(TargetTest, IsReadAsTheUserMeansIt)
{
    const TargetCase& c = GetParam();
    const Result<ArchiveTarget> target = parseArchiveTarget(c.text);
    ASSERT_EQ(target.ok(), c.ok) << (target ? target->text() : target.error().message);
    if (!c.ok) {
        EXPECT_EQ(target.error().kind, ArchiveErrorKind::BadTarget);
        EXPECT_NE(target.error().message.find(c.canonical), std::string::npos)
            << target.error().message;
        return;
    }
    EXPECT_EQ(target->kind, c.kind);
    if (c.kind == ArchiveTarget::Kind::SQLite) {
        EXPECT_EQ(target->path, c.text);
    } else {
        EXPECT_EQ(target->host, c.host);
        EXPECT_EQ(target->port, c.port);
        EXPECT_EQ(target->user, c.user);
        EXPECT_EQ(target->database, c.database);
    }
    EXPECT_EQ(target->text(), c.canonical);
}

using Kind = ArchiveTarget::Kind;
INSTANTIATE_TEST_SUITE_P(Archive, TargetTest,
    ::testing::Values(
        TargetCase{"archiv.sqlite", true, Kind::SQLite, "", 0, "", "", "archiv.sqlite"},
        TargetCase{"/home/t/Kurse März.sqlite", true, Kind::SQLite, "", 0, "", "",
            "/home/t/Kurse März.sqlite"},
        TargetCase{"postgresql://db.schule.de/quendral", true, Kind::PostgreSQL, "db.schule.de", 0,
            "", "quendral", "postgresql://db.schule.de/quendral"},
        TargetCase{"postgres://anna@127.0.0.1:5433/kurse", true, Kind::PostgreSQL, "127.0.0.1",
            5433, "anna", "kurse", "postgresql://anna@127.0.0.1:5433/kurse"},
        TargetCase{"postgresql://b%C3%A4r@[::1]:6000/k%20urs", true, Kind::PostgreSQL, "::1", 6000,
            "bär", "k urs", "postgresql://b%C3%A4r@[::1]:6000/k%20urs"},
        TargetCase{"postgresql://%2Ftmp%2Fpg/kurse?sslmode=require", true, Kind::PostgreSQL,
            "/tmp/pg", 0, "", "kurse", "postgresql://%2Ftmp%2Fpg/kurse?sslmode=require"},
        TargetCase{"postgresql://anna:geheim@host/kurse", false, Kind::PostgreSQL, "", 0, "", "",
            "ein Passwort gehört nicht in die Adresse"},
        TargetCase{"postgresql://host/kurse?password=geheim", false, Kind::PostgreSQL, "", 0, "",
            "", "ein Passwort gehört nicht in die Adresse"},
        TargetCase{
            "postgresql://host:99999/kurse", false, Kind::PostgreSQL, "", 0, "", "", "der Port"},
        TargetCase{
            "postgresql://host/", false, Kind::PostgreSQL, "", 0, "", "", "die Datenbank fehlt"},
        TargetCase{"postgresql://host/k?sslmode=a b", false, Kind::PostgreSQL, "", 0, "", "",
            "ist ungültig"},
        TargetCase{"", false, Kind::SQLite, "", 0, "", "", "der Name ist leer"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(DefaultArchive, LiesInTheUsersDataFolder)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/srv/daten");
    EXPECT_EQ(defaultArchivePath(), "/srv/daten/quendral/archiv.sqlite");
    qputenv("XDG_DATA_HOME", "relativ");  // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(defaultArchivePath(),
        QDir::homePath().toStdString() + "/.local/share/quendral/archiv.sqlite");
    qputenv("XDG_DATA_HOME", saved);
}

struct RankCase {
    double value;
    std::vector<double> others;
    std::optional<double> rank;
};

class RankTest : public ::testing::TestWithParam<RankCase> { };

TEST_P(RankTest, CountsLowerCoursesAndHalfTheTies)
{
    EXPECT_EQ(percentileRank(GetParam().value, GetParam().others), GetParam().rank);
}

INSTANTIATE_TEST_SUITE_P(Archive, RankTest,
    ::testing::Values(RankCase{50, {}, std::nullopt}, RankCase{50, {40, 60}, 50.0},
        RankCase{70, {40, 60}, 100.0}, RankCase{30, {40, 60}, 0.0},
        RankCase{60, {40, 60, 60, 80}, 50.0}, RankCase{55, {55, 55, 55}, 50.0},
        RankCase{61, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 60.0}),
    [](const auto& info) { return std::to_string(info.index); });

ArchivedCourse archived(const std::string& name, const std::vector<AnswerRecord>& records)
{
    ArchivedCourse course;
    course.summary.name = name;
    for (const AnswerRecord& record : records)
        course.participants.push_back({name, name + ".dat", std::nullopt, record});
    const course::Course pooled = pooledCourse({course});
    for (int b = 1; b <= kBlockCount; ++b)
        course.summary.blockMeans[std::size_t(b - 1)] = pooled.statistics.block(b).mean;
    return course;
}

course::Course courseOf(const std::vector<AnswerRecord>& records)
{
    course::Course course;
    course.records = records;
    course.statistics = computeCourseStatistics(records);
    return course;
}

// Block 1 worked with `agreeing` of its 40 options agreeing; block 2 not worked.
AnswerRecord blockOne(int agreeing)
{
    AnswerRecord record;
    setAgreement(record, 1,
        std::string(std::size_t(agreeing), '1') + std::string(std::size_t(40 - agreeing), '0'));
    return record;
}

TEST(Comparison, MeansAndRanksAgainstTheOtherCourses)
{
    // Percentages: the course 50 and 100 (mean 75); the others 25 | 50, 50 | 100.
    const course::Course course = courseOf({blockOne(20), blockOne(40)});
    const std::vector<ArchivedCourse> others = {archived("A", {blockOne(10)}),
        archived("B", {blockOne(20), blockOne(20)}), archived("C", {blockOne(40)})};
    const std::optional<course::ArchiveComparison> comparison = compareWithArchive(course, others);
    ASSERT_TRUE(comparison);
    EXPECT_EQ(comparison->archiveMean[0], (25.0 + 50 + 50 + 100) / 4);
    EXPECT_EQ(comparison->rank[0], 100.0 * 2 / 3);  // above A and B, below C
    EXPECT_EQ(comparison->archiveMean[1], std::nullopt);
    EXPECT_EQ(comparison->rank[1], std::nullopt);
    EXPECT_FALSE(compareWithArchive(course, {}));
}

// An option keyed the wrong way round in every course: "Schlüssel prüfen" holds in the pool
// too; an option that only this small course gets wrong does not.
TEST(Comparison, CheckKeyHoldsInThePoolWhenTheArchiveAgrees)
{
    const std::size_t wrongEverywhere = 81 + 4 * 13 + 2;  // 2.14c
    const std::size_t wrongHere = 361 + 4 * 2 + 3;  // 5.3d
    const course::Course course
        = courseOf(abilityCourse(30, {1, 2, 3, 4, 5, 6}, {wrongEverywhere, wrongHere}, 1));
    ASSERT_TRUE(course.statistics.option(wrongEverywhere).notes & kNoteCheckKey);
    ASSERT_TRUE(course.statistics.option(wrongHere).notes & kNoteCheckKey);
    std::vector<ArchivedCourse> others;
    for (unsigned seed = 2; seed < 8; ++seed)
        others.push_back(archived("K" + std::to_string(seed),
            abilityCourse(40, {1, 2, 3, 4, 5, 6}, {wrongEverywhere}, seed)));
    const auto comparison = compareWithArchive(course, others);
    ASSERT_TRUE(comparison);
    EXPECT_TRUE(comparison->checkKeyInPool[wrongEverywhere - kFirstOptionByte]);
    EXPECT_FALSE(comparison->checkKeyInPool[wrongHere - kFirstOptionByte]);
}

TEST(History, FollowsAnOptionCourseByCourseInTheOrderTheyWereHeld)
{
    const std::size_t option = 81 + 4 * 13 + 2;
    std::vector<ArchivedCourse> courses;
    const int days[] = {20, 5, 12};
    for (int i = 0; i < 3; ++i) {
        courses.push_back(archived(
            "K" + std::to_string(i), abilityCourse(30 + std::size_t(i), {2}, {}, unsigned(i + 1))));
        courses.back().summary.newestFile
            = QDateTime(QDate(2024, 3, days[i]), QTime(9, 0), Qt::UTC);
    }
    const OptionSeries series = OptionHistory(courses).series(option);
    ASSERT_EQ(series.courses.size(), 3u);
    EXPECT_EQ(series.courses[0].course, "K1");
    EXPECT_EQ(series.courses[1].course, "K2");
    EXPECT_EQ(series.courses[2].course, "K0");
    EXPECT_EQ(series.courses[0].worked, 31u);
    const course::Course pooled = pooledCourse(courses);
    EXPECT_EQ(series.pooledWorked, 93u);
    EXPECT_EQ(series.pooledFacility, pooled.statistics.option(option).facility);
    EXPECT_EQ(series.pooledDiscrimination, pooled.statistics.option(option).discrimination);
    const course::Course first = pooledCourse({courses[1]});
    EXPECT_EQ(series.courses[0].facility, first.statistics.option(option).facility);
    EXPECT_EQ(series.courses[0].discrimination, first.statistics.option(option).discrimination);
}

}  // namespace
