#include "Archive.h"

#include "ArchiveSchema.h"
#include "CourseFigures.h"
#include "ServerLogin.h"

#include "BlockScore.h"
#include "CourseStatistics.h"
#include "ParticipantName.h"
#include "PlainText.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>

namespace quendral::archive {

namespace {

// A store waits this long for another program's store into the same SQLite file.
constexpr int kBusyTimeoutMs = 20000;
constexpr int kConnectTimeoutSeconds = 5;
// A store that collides with another on a server (the same new name, a deadlock) is tried
// again from the start, this often in all.
constexpr int kStoreAttempts = 5;
// Participants per INSERT: far fewer round trips to a server than one row each.
constexpr std::size_t kRowsPerInsert = 100;
// Serialises creating and upgrading the tables on a server.
constexpr qint64 kSchemaLockKey = 0x51554e4452414c;

QString newConnectionName()
{
    static std::atomic<unsigned> next{0};
    return QStringLiteral("quendral-archive-%1").arg(next++);
}

QString qt(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string quotedName(const std::string& name)
{
    return "„" + oneLine(name) + "“";
}

}  // namespace

struct Archive::Connection {
    QString name;
    Dialect dialect = Dialect::SQLite;
    std::string label;  // the archive as messages name it

    Connection(Dialect d, std::string l)
        : name(newConnectionName()), dialect(d), label(std::move(l))
    {
    }
    ~Connection()
    {
        {
            QSqlDatabase database = QSqlDatabase::database(name, false);
            if (database.isOpen())
                database.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase database() const { return QSqlDatabase::database(name, false); }
    bool postgres() const { return dialect == Dialect::PostgreSQL; }

    // The failure of `doing` (German, "Das Speichern des Kurses"), of the kind its code tells.
    ArchiveError errorOf(const QSqlError& error, const std::string& doing) const
    {
        const std::string detail = " (" + oneLine(error.text().toStdString()) + ")";
        const QString code = error.nativeErrorCode();
        auto made = [&](ArchiveErrorKind kind, const std::string& why) {
            return ArchiveError{kind,
                doing + " im Archiv " + quotedName(label) + " misslingt"
                    + (why.empty() ? "" : ": " + why) + detail};
        };
        if (!postgres()) {
            switch (code.toInt() & 0xff) {  // extended result codes: the primary code below
            case 13:  // SQLITE_FULL
                return made(ArchiveErrorKind::Full, "kein Platz mehr auf dem Datenträger");
            case 8:  // SQLITE_READONLY
                return made(ArchiveErrorKind::ReadOnly, "das Archiv darf nicht geschrieben werden");
            case 5:  // SQLITE_BUSY
            case 6:  // SQLITE_LOCKED
                return made(ArchiveErrorKind::Failed,
                    "das Archiv ist zu lange von einem anderen Programm belegt");
            case 11:  // SQLITE_CORRUPT
                return made(ArchiveErrorKind::Damaged, "die Archivdatei ist beschädigt");
            case 26:  // SQLITE_NOTADB
                return made(ArchiveErrorKind::NotAnArchive, "die Datei ist keine Datenbank");
            case 10:  // SQLITE_IOERR
                return made(ArchiveErrorKind::Failed, "Schreib- oder Lesefehler");
            default:
                return made(ArchiveErrorKind::Failed, "");
            }
        }
        if (code == QLatin1String("53100"))
            return made(ArchiveErrorKind::Full, "kein Platz mehr auf dem Server");
        if (code == QLatin1String("25006") || code == QLatin1String("42501"))
            return made(ArchiveErrorKind::ReadOnly, "keine Berechtigung zum Schreiben");
        if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P"))
            || error.type() == QSqlError::ConnectionError)
            return made(ArchiveErrorKind::Unreachable, "die Verbindung zum Server ist abgebrochen");
        return made(ArchiveErrorKind::Failed, "");
    }

    // Runs `statement`; with `values`, as a prepared statement with them bound in order, so
    // that no value is ever part of the SQL text.
    Failure run(QSqlQuery& query, const QString& statement, const std::string& doing,
        const QVariantList& values = {}) const
    {
        bool done = false;
        if (values.isEmpty()) {
            done = query.exec(statement);
        } else {
            done = query.prepare(statement);
            for (const QVariant& value : values)
                query.addBindValue(value);
            done = done && query.exec();
        }
        if (!done)
            return errorOf(query.lastError(), doing);
        return {};
    }
};

namespace {

using Connection = Archive::Connection;

// Whether a server failure is a collision with another program's transaction, which the same
// work done again from the start gets past.
bool isCollision(const Connection& connection, const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    return connection.postgres()
        && (code == QLatin1String("23505") || code == QLatin1String("40001")
            || code == QLatin1String("40P01"));
}

// A transaction that is rolled back unless committed.
class Transaction {
public:
    explicit Transaction(const Connection& connection) : connection_(connection) { }
    ~Transaction()
    {
        if (open_) {
            QSqlQuery query(connection_.database());
            query.exec(QStringLiteral("ROLLBACK"));
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // A writing transaction takes SQLite's write lock at once, waiting for another writer
    // (with the busy timeout), instead of failing when it first writes. A reading one sees
    // one state of the archive throughout.
    Failure begin(bool write, const std::string& doing)
    {
        QSqlQuery query(connection_.database());
        QString statement;
        if (connection_.postgres())
            statement = write ? QStringLiteral("BEGIN")
                              : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        else
            statement = write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
        Failure failure = connection_.run(query, statement, doing);
        open_ = !failure;
        return failure;
    }
    Failure commit(const std::string& doing, QSqlError* error = nullptr)
    {
        QSqlQuery query(connection_.database());
        if (!query.exec(QStringLiteral("COMMIT"))) {
            if (error)
                *error = query.lastError();
            return connection_.errorOf(query.lastError(), doing);
        }
        open_ = false;
        return {};
    }

private:
    const Connection& connection_;
    bool open_ = false;
};

// The schema version of the database; 0 for an empty one. A database that holds other tables
// is not an archive.
Result<int> schemaVersion(const Connection& connection)
{
    const std::string doing = "Das Lesen der Tabellen";
    QSqlQuery query(connection.database());
    const QString tables = connection.postgres()
        ? QStringLiteral("SELECT table_name FROM information_schema.tables"
                         " WHERE table_schema = current_schema()")
        : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'");
    if (Failure failure = connection.run(query, tables, doing))
        return *failure;
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    if (names.isEmpty())
        return 0;
    if (!names.contains(QLatin1String(kVersionTable)))
        return ArchiveError{ArchiveErrorKind::NotAnArchive,
            quotedName(connection.label)
                + " ist kein Kursarchiv: die Datenbank enthält andere "
                  "Tabellen; sie bleibt unverändert"};
    if (Failure failure = connection.run(query,
            QStringLiteral("SELECT version FROM %1").arg(QLatin1String(kVersionTable)), doing))
        return *failure;
    bool number = false;
    const int version = query.next() ? query.value(0).toInt(&number) : 0;
    if (!number || version < 1 || query.next())
        return ArchiveError{ArchiveErrorKind::Damaged,
            "Das Archiv " + quotedName(connection.label) + " ist beschädigt: seine Version fehlt"};
    return version;
}

ArchiveError newerSchema(const Connection& connection, int version)
{
    return {ArchiveErrorKind::NewerSchema,
        "Das Archiv " + quotedName(connection.label)
            + " stammt von einer neueren Version von Quendral (Archivversion "
            + std::to_string(version) + ", dieses Programm kennt bis "
            + std::to_string(kSchemaVersion) + "); es bleibt unverändert"};
}

Failure figuresFromRecords(const Connection& connection, const std::string& doing);

// Creates the tables of an empty database or brings an older archive forward, in one
// transaction; an archive of this version is left as it is, a newer one untouched.
Failure prepareSchema(const Connection& connection)
{
    Result<int> version = schemaVersion(connection);
    if (!version)
        return version.error();
    if (*version > kSchemaVersion)
        return newerSchema(connection, *version);
    QSqlQuery query(connection.database());
    // Readers and one writer at a time, without blocking each other. Kept by the file once
    // set; a file that may not be written keeps the mode it has.
    if (!connection.postgres())
        query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    if (*version == kSchemaVersion)
        return {};

    const std::string doing = *version == 0 ? "Das Anlegen der Tabellen" : "Die Umstellung";
    Transaction transaction(connection);
    if (Failure failure = transaction.begin(true, doing))
        return failure;
    if (connection.postgres()) {
        if (Failure failure = connection.run(
                query, QStringLiteral("SELECT pg_advisory_xact_lock(?)"), doing, {kSchemaLockKey}))
            return failure;
    }
    version = schemaVersion(connection);  // another program may have been first
    if (!version)
        return version.error();
    if (*version > kSchemaVersion)
        return newerSchema(connection, *version);
    const Dialect dialect = connection.dialect;
    for (int next = *version + 1; next <= kSchemaVersion; ++next) {
        for (const QString& step : schemaSteps(next, dialect)) {
            if (Failure failure = connection.run(query, step, doing))
                return failure;
        }
        if (next == 2) {
            if (Failure failure = figuresFromRecords(connection, doing))
                return failure;
        }
    }
    if (Failure failure = connection.run(query,
            QStringLiteral("UPDATE %1 SET version = ?").arg(QLatin1String(kVersionTable)), doing,
            {kSchemaVersion}))
        return failure;
    query.finish();
    return transaction.commit(doing);
}

bool hasSqliteHeader(const std::string& path)
{
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3", 16);
}

Result<std::unique_ptr<Connection>> openSqlite(
    const ArchiveTarget& target, Archive::Missing missing)
{
    const std::string& path = target.path;
    const std::string name = quotedName(path);
    struct stat info { };
    if (::stat(path.c_str(), &info) == 0) {
        // Nothing that is not a database is ever opened as one, let alone written.
        if (!S_ISREG(info.st_mode))
            return ArchiveError{ArchiveErrorKind::NotAnArchive,
                name + " ist keine gewöhnliche Datei und kein Kursarchiv"};
        if (info.st_size > 0 && !hasSqliteHeader(path))
            return ArchiveError{ArchiveErrorKind::NotAnArchive,
                name
                    + " ist kein Kursarchiv (keine SQLite-Datenbank); die Datei bleibt "
                      "unverändert"};
    } else if (missing == Archive::Missing::Refuse) {
        return ArchiveError{ArchiveErrorKind::Unreachable,
            "Das Archiv " + name + " gibt es nicht (" + std::strerror(errno) + ")"};
    } else {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (path == defaultArchivePath() && !folder.empty())
            QDir().mkpath(QFile::decodeName(folder.c_str()));
        if (!folder.empty() && !std::filesystem::is_directory(folder))
            return ArchiveError{
                ArchiveErrorKind::Unreachable, "Der Ordner des Archivs " + name + " fehlt"};
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return ArchiveError{ArchiveErrorKind::DriverMissing,
            "Der SQLite-Treiber von Qt fehlt (Paket libqt6sql6-sqlite)"};
    auto connection = std::make_unique<Connection>(Dialect::SQLite, path);
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection->name);
    database.setDatabaseName(QFile::decodeName(path.c_str()));
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!database.open())
        return ArchiveError{ArchiveErrorKind::Unreachable,
            "Das Archiv " + name + " lässt sich nicht öffnen ("
                + oneLine(database.lastError().text().toStdString()) + ")"};
    return connection;
}

Result<std::unique_ptr<Connection>> openServer(const ArchiveTarget& target)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return ArchiveError{ArchiveErrorKind::DriverMissing,
            "Der PostgreSQL-Treiber von Qt fehlt (Paket libqt6sql6-psql)"};
    auto connection = std::make_unique<Connection>(Dialect::PostgreSQL, target.text());
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection->name);
    // The driver writes each parameter as key=value, quoted; the options are plain words.
    QStringList options;
    for (const auto& [key, value] : serverParameters(target, kConnectTimeoutSeconds)) {
        if (key == "host")
            database.setHostName(qt(value));
        else if (key == "port")
            database.setPort(target.port);
        else if (key == "user")
            database.setUserName(qt(value));
        else if (key == "dbname")
            database.setDatabaseName(qt(value));
        else
            options << qt(key + '=' + value);
    }
    database.setConnectOptions(options.join(QLatin1Char(';')));
    if (!database.open())
        return serverLoginError(target, database.lastError().text().toStdString());
    return connection;
}

QVariant bytesOf(const AnswerRecord& record)
{
    return QByteArray(reinterpret_cast<const char*>(record.bytes.data()), qsizetype(kRecordSize));
}

std::optional<QDateTime> dateOf(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

CourseFigures figuresOf(const std::vector<StoredParticipant>& participants)
{
    std::vector<AnswerRecord> records;
    records.reserve(participants.size());
    for (const StoredParticipant& participant : participants)
        records.push_back(participant.record);
    const CourseStatistics statistics
        = computeCourseStatistics(records, StatisticsScope::TotalsOnly);
    CourseFigures figures;
    for (const BlockTotals& totals : statistics.totals)
        figures.add(totals);
    return figures;
}

std::optional<QDateTime> newestFileOf(const std::vector<StoredParticipant>& participants)
{
    std::optional<QDateTime> newest;
    for (const StoredParticipant& participant : participants) {
        if (participant.fileDate && (!newest || *newest < *participant.fileDate))
            newest = participant.fileDate;
    }
    return newest;
}

void summarize(CourseSummary& summary, const CourseFigures& figures)
{
    summary.participants = figures.participants;
    for (std::size_t b = 0; b < kBlockCount; ++b)
        summary.blockMeans[b] = figures.blockMean(b);
    summary.overallMean = figures.overallMean();
}

const QString kFigureColumns = QStringLiteral(
    "participants, worked_1, worked_2, worked_3, worked_4, worked_5, worked_6, percent_sum_1,"
    " percent_sum_2, percent_sum_3, percent_sum_4, percent_sum_5, percent_sum_6, overall_sum,"
    " overall_count, newest_file");

// The course's row of course_figures.
Failure storeFigures(const Connection& connection, QSqlQuery& query, const QVariant& id,
    const CourseFigures& figures, const std::optional<QDateTime>& newestFile,
    const std::string& doing)
{
    QVariantList values{id, figures.participants};
    for (const std::uint32_t worked : figures.worked)
        values << worked;
    for (const std::uint64_t sum : figures.percentSum)
        values << qulonglong(sum);
    values << figures.overallSum << figures.overallCount
           << (newestFile ? QVariant(newestFile->toMSecsSinceEpoch())
                          : QVariant(QMetaType::fromType<qlonglong>()));
    QString marks = QStringLiteral("?");
    for (qsizetype i = 1; i < values.size(); ++i)
        marks += QStringLiteral(", ?");
    return connection.run(query,
        QStringLiteral("INSERT INTO course_figures (course_id, ") + kFigureColumns
            + QStringLiteral(") VALUES (") + marks + QLatin1Char(')'),
        doing, values);
}

// The figures of every course that has none yet, from its records: the upgrade to version 2.
Failure figuresFromRecords(const Connection& connection, const std::string& doing)
{
    QSqlQuery courses(connection.database());
    if (Failure failure = connection.run(courses,
            QStringLiteral("SELECT id FROM courses WHERE id NOT IN"
                           " (SELECT course_id FROM course_figures)"),
            doing))
        return failure;
    QVariantList ids;
    while (courses.next())
        ids << courses.value(0);
    courses.finish();
    QSqlQuery query(connection.database());
    for (const QVariant& id : ids) {
        if (Failure failure = connection.run(query,
                QStringLiteral("SELECT file_date, record FROM participants WHERE course_id = ?"),
                doing, {id}))
            return failure;
        std::vector<StoredParticipant> participants;
        while (query.next()) {
            StoredParticipant& participant = participants.emplace_back();
            participant.fileDate = dateOf(query.value(0));
            const QByteArray record = query.value(1).toByteArray();
            std::memcpy(participant.record.bytes.data(), record.constData(),
                std::min<std::size_t>(std::size_t(record.size()), kRecordSize));
        }
        if (Failure failure = storeFigures(
                connection, query, id, figuresOf(participants), newestFileOf(participants), doing))
            return failure;
    }
    return {};
}

std::vector<std::string> linesOf(const QString& text)
{
    std::vector<std::string> lines;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines.push_back(line.toStdString());
    return lines;
}

ArchiveError unknownCourse(const Connection& connection, const std::string& name)
{
    return {ArchiveErrorKind::UnknownCourse,
        "Der Kurs " + quotedName(name) + " ist nicht im Archiv " + quotedName(connection.label)};
}

bool isValidUtf8(const std::string& text)
{
    return validUtf8(text) == text;
}

}  // namespace

Archive::Archive(ArchiveTarget target, std::unique_ptr<Connection> connection)
    : target_(std::move(target)), connection_(std::move(connection))
{
}

Archive::~Archive() = default;

Result<std::unique_ptr<Archive>> Archive::open(const ArchiveTarget& target, Missing missing)
{
    Result<std::unique_ptr<Connection>> connection = target.kind == ArchiveTarget::Kind::SQLite
        ? openSqlite(target, missing)
        : openServer(target);
    if (!connection)
        return connection.error();
    if (Failure failure = prepareSchema(**connection))
        return *failure;
    return std::unique_ptr<Archive>(new Archive(target, std::move(*connection)));
}

Failure Archive::store(const StoredCourse& course, const ArchiveProgress& progress)
{
    const std::string doing = "Das Speichern des Kurses " + quotedName(course.name);
    if (course.name.empty() || !isValidUtf8(course.name))
        return ArchiveError{ArchiveErrorKind::Failed,
            "Der Kursname " + quotedName(course.name) + " ist leer oder kein gültiges UTF-8"};
    const Connection& connection = *connection_;
    std::string sources;
    for (const std::string& source : course.sources)
        sources += validUtf8(source) + '\n';

    // Once through; a collision with another program on a server is retried from the start.
    auto storeOnce = [&](QSqlError& collision) -> Failure {
        Transaction transaction(connection);
        if (Failure failure = transaction.begin(true, doing))
            return failure;
        QSqlQuery query(connection.database());
        auto run = [&](const QString& statement, const QVariantList& values) {
            Failure failure = connection.run(query, statement, doing, values);
            if (failure)
                collision = query.lastError();
            return failure;
        };
        // The course of that name is replaced: its participants first, then itself.
        if (Failure failure
            = run(QStringLiteral("SELECT id FROM courses WHERE name = ?"), {qt(course.name)}))
            return failure;
        if (query.next()) {
            const QVariant id = query.value(0);
            if (Failure failure
                = run(QStringLiteral("DELETE FROM course_figures WHERE course_id = ?"), {id}))
                return failure;
            if (Failure failure
                = run(QStringLiteral("DELETE FROM participants WHERE course_id = ?"), {id}))
                return failure;
            if (Failure failure = run(QStringLiteral("DELETE FROM courses WHERE id = ?"), {id}))
                return failure;
        }
        if (Failure failure = run(QStringLiteral("INSERT INTO courses (name, stored_at, sources)"
                                                 " VALUES (?, ?, ?) RETURNING id"),
                {qt(course.name), QDateTime::currentMSecsSinceEpoch(), qt(sources)}))
            return failure;
        if (!query.next())
            return connection.errorOf(query.lastError(), doing);
        const QVariant id = query.value(0);

        const std::size_t total = course.participants.size();
        QSqlQuery insert(connection.database());
        std::size_t preparedRows = 0;
        for (std::size_t first = 0; first < total; first += kRowsPerInsert) {
            const std::size_t rows = std::min(kRowsPerInsert, total - first);
            if (rows != preparedRows) {
                QString statement = QStringLiteral("INSERT INTO participants (course_id, position,"
                                                   " name, file_name, file_date, record) VALUES ");
                for (std::size_t row = 0; row < rows; ++row)
                    statement += row == 0 ? QStringLiteral("(?, ?, ?, ?, ?, ?)")
                                          : QStringLiteral(", (?, ?, ?, ?, ?, ?)");
                if (!insert.prepare(statement)) {
                    collision = insert.lastError();
                    return connection.errorOf(insert.lastError(), doing);
                }
                preparedRows = rows;
            }
            for (std::size_t i = first; i < first + rows; ++i) {
                const StoredParticipant& participant = course.participants[i];
                insert.addBindValue(id);
                insert.addBindValue(qlonglong(i));
                insert.addBindValue(qt(validUtf8(participant.name)));
                insert.addBindValue(qt(validUtf8(participant.fileName)));
                insert.addBindValue(participant.fileDate
                        ? QVariant(participant.fileDate->toMSecsSinceEpoch())
                        : QVariant(QMetaType::fromType<qlonglong>()));
                insert.addBindValue(bytesOf(participant.record));
            }
            if (!insert.exec()) {
                collision = insert.lastError();
                return connection.errorOf(insert.lastError(), doing);
            }
            if (progress && !progress(first + rows, total))
                return ArchiveError{ArchiveErrorKind::Cancelled,
                    doing + " ist abgebrochen; das Archiv bleibt, wie es war"};
        }
        if (Failure failure = storeFigures(connection, query, id, figuresOf(course.participants),
                newestFileOf(course.participants), doing)) {
            collision = query.lastError();
            return failure;
        }
        // SQLite commits only when no statement is left running.
        query.finish();
        insert.finish();
        return transaction.commit(doing, &collision);
    };

    Failure failure;
    for (int attempt = 1; attempt <= kStoreAttempts; ++attempt) {
        QSqlError collision;
        failure = storeOnce(collision);
        if (!failure || !isCollision(connection, collision))
            break;
    }
    return failure;
}

Result<std::vector<ArchivedCourse>> Archive::load(
    const std::vector<std::string>& names, const ArchiveProgress& progress)
{
    const Connection& connection = *connection_;
    const std::string doing = "Das Lesen der Kurse";
    Transaction transaction(connection);
    if (Failure failure = transaction.begin(false, doing))
        return *failure;
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);

    std::vector<ArchivedCourse> courses;
    std::vector<qlonglong> ids;
    auto takeCourse = [&] {
        ids.push_back(query.value(0).toLongLong());
        ArchivedCourse& course = courses.emplace_back();
        course.summary.name = query.value(1).toString().toStdString();
        course.summary.storedAt = *dateOf(query.value(2));
        course.summary.sources = linesOf(query.value(3).toString());
    };
    const QString columns = QStringLiteral("SELECT id, name, stored_at, sources FROM courses");
    if (names.empty()) {
        if (Failure failure
            = connection.run(query, columns + QStringLiteral(" ORDER BY stored_at, id"), doing))
            return *failure;
        while (query.next())
            takeCourse();
    } else {
        std::set<std::string> asked;
        for (const std::string& name : names) {
            if (!asked.insert(name).second)
                continue;
            if (Failure failure = connection.run(
                    query, columns + QStringLiteral(" WHERE name = ?"), doing, {qt(name)}))
                return *failure;
            if (!query.next())
                return unknownCourse(connection, name);
            takeCourse();
        }
    }

    std::map<qlonglong, std::size_t> counts;
    std::size_t total = 0;
    if (progress) {
        if (Failure failure = connection.run(query,
                QStringLiteral("SELECT course_id, COUNT(*) FROM participants GROUP BY course_id"),
                doing))
            return *failure;
        while (query.next())
            counts[query.value(0).toLongLong()] = std::size_t(query.value(1).toLongLong());
        for (const qlonglong id : ids)
            total += counts[id];
    }
    std::size_t done = 0;
    for (std::size_t c = 0; c < courses.size(); ++c) {
        if (Failure failure = connection.run(query,
                QStringLiteral("SELECT name, file_name, file_date, record FROM participants"
                               " WHERE course_id = ? ORDER BY position"),
                doing, {ids[c]}))
            return *failure;
        std::vector<StoredParticipant>& participants = courses[c].participants;
        while (query.next()) {
            const QByteArray record = query.value(3).toByteArray();
            if (record.size() != qsizetype(kRecordSize))
                return ArchiveError{ArchiveErrorKind::Damaged,
                    "Das Archiv " + quotedName(connection.label) + " ist beschädigt: ein "
                        + "Antwortdatensatz im Kurs " + quotedName(courses[c].summary.name)
                        + " hat nicht 395 Bytes"};
            StoredParticipant& participant = participants.emplace_back();
            participant.name = query.value(0).toString().toStdString();
            participant.fileName = query.value(1).toString().toStdString();
            participant.fileDate = dateOf(query.value(2));
            std::memcpy(participant.record.bytes.data(), record.constData(), kRecordSize);
            if (progress && ++done % 1024 == 0 && !progress(done, total))
                return ArchiveError{ArchiveErrorKind::Cancelled, doing + " ist abgebrochen"};
        }
        summarize(courses[c].summary, figuresOf(participants));
        courses[c].summary.newestFile = newestFileOf(participants);
    }
    query.finish();
    if (Failure failure = transaction.commit(doing))
        return *failure;
    if (progress)
        progress(total, total);
    return courses;
}

Result<std::vector<CourseSummary>> Archive::courses()
{
    const Connection& connection = *connection_;
    const std::string doing = "Das Lesen der Kursliste";
    Transaction transaction(connection);
    if (Failure failure = transaction.begin(false, doing))
        return *failure;
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    if (Failure failure = connection.run(query,
            QStringLiteral("SELECT c.name, c.stored_at, c.sources, ") + kFigureColumns
                + QStringLiteral(" FROM courses c JOIN course_figures f ON f.course_id = c.id"
                                 " ORDER BY c.stored_at, c.id"),
            doing))
        return *failure;
    std::vector<CourseSummary> summaries;
    while (query.next()) {
        CourseSummary& summary = summaries.emplace_back();
        summary.name = query.value(0).toString().toStdString();
        summary.storedAt = *dateOf(query.value(1));
        summary.sources = linesOf(query.value(2).toString());
        CourseFigures figures;
        figures.participants = query.value(3).toUInt();
        for (std::size_t b = 0; b < kBlockCount; ++b) {
            figures.worked[b] = query.value(4 + int(b)).toUInt();
            figures.percentSum[b] = query.value(4 + kBlockCount + int(b)).toULongLong();
        }
        figures.overallSum = query.value(4 + 2 * kBlockCount).toDouble();
        figures.overallCount = query.value(5 + 2 * kBlockCount).toUInt();
        summarize(summary, figures);
        summary.newestFile = dateOf(query.value(6 + 2 * kBlockCount));
    }
    query.finish();
    if (Failure failure = transaction.commit(doing))
        return *failure;
    return summaries;
}

Result<CourseSelection> Archive::select(
    const std::vector<std::string>& names, const ArchiveProgress& progress)
{
    Result<std::vector<ArchivedCourse>> all = load({}, progress);
    if (!all)
        return all.error();
    CourseSelection selection;
    if (names.empty()) {
        selection.chosen = std::move(*all);
        return selection;
    }
    std::vector<std::size_t> chosen;  // indices into `all`, each once
    for (const std::string& name : names) {
        const auto found = std::find_if(all->begin(), all->end(),
            [&](const ArchivedCourse& course) { return course.summary.name == name; });
        if (found == all->end())
            return unknownCourse(*connection_, name);
        const auto index = std::size_t(found - all->begin());
        if (std::find(chosen.begin(), chosen.end(), index) == chosen.end())
            chosen.push_back(index);
    }
    std::vector<bool> taken(all->size(), false);
    for (const std::size_t index : chosen) {
        selection.chosen.push_back(std::move((*all)[index]));
        taken[index] = true;
    }
    for (std::size_t i = 0; i < all->size(); ++i) {
        if (!taken[i])
            selection.others.push_back(std::move((*all)[i]));
    }
    return selection;
}

StoredCourse storedCourseOf(const course::Course& course, std::string name)
{
    StoredCourse stored;
    stored.name = std::move(name);
    for (const std::string& source : course.sources) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(source, error);
        stored.sources.push_back(error ? source : absolute.lexically_normal().string());
    }
    stored.participants.reserve(course.records.size());
    for (std::size_t i = 0; i < course.records.size(); ++i) {
        StoredParticipant& participant = stored.participants.emplace_back();
        const std::string& path = course.paths[i];
        participant.name = course::participantName(path);
        participant.fileName = validUtf8(path);
        // The time of the record as it was read, which the course's tables show.
        if (const std::optional<FileTime> written = course::answerFileTime(course, i))
            participant.fileDate = QDateTime::fromMSecsSinceEpoch(
                std::chrono::duration_cast<std::chrono::milliseconds>(written->time_since_epoch())
                    .count(),
                Qt::UTC);
        participant.record = course.records[i];
    }
    return stored;
}

course::Course pooledCourse(const std::vector<ArchivedCourse>& courses, StatisticsScope scope)
{
    course::Course pooled;
    std::size_t count = 0;
    for (const ArchivedCourse& archived : courses)
        count += archived.participants.size();
    pooled.paths.reserve(count);
    pooled.records.reserve(count);
    pooled.courseNames.reserve(count);
    pooled.names.reserve(count);
    pooled.modified.reserve(count);
    for (const ArchivedCourse& archived : courses) {
        pooled.sources.push_back(archived.summary.name);
        for (const StoredParticipant& participant : archived.participants) {
            pooled.paths.push_back(participant.fileName);
            pooled.names.push_back(participant.name);
            pooled.records.push_back(participant.record);
            pooled.modified.push_back(
                participant.fileDate ? std::optional(
                    FileTime(std::chrono::milliseconds(participant.fileDate->toMSecsSinceEpoch())))
                                     : std::nullopt);
            pooled.courseNames.push_back(archived.summary.name);
        }
    }
    // As the files of the courses would be evaluated together.
    course::orderByName(pooled);
    pooled.statistics = computeCourseStatistics(pooled.records, scope);
    return pooled;
}

std::string germanDateTime(const QDateTime& when)
{
    return when.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")).toStdString();
}

}  // namespace quendral::archive
