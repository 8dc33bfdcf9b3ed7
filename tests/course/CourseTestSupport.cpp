#include "CourseTestSupport.h"

#include "CourseLoader.h"
#include "CourseWindow.h"
#include "CsvRows.h"
#include "ProgramRun.h"
#include "TestRecords.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QThreadPool>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quendral::test {

namespace {
const QString kFolderName = QStringLiteral("kurs");
}  // namespace

void keepUserFilesAside()
{
    // A folder of this process's own: tests running side by side keep their settings apart.
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
}

TestCourse::TestCourse() : path_(dir_.filePath(kFolderName))
{
    if (!QDir().mkpath(path_))
        qFatal("cannot make %s", qPrintable(path_));
}

QString TestCourse::write(const QString& name, const AnswerRecord& record, qsizetype size) const
{
    return writeRecordFile(dir_, kFolderName + QLatin1Char('/') + name, record, size);
}

QString TestCourse::replace(const QString& name, const AnswerRecord& record) const
{
    const QString staged = dir_.filePath(name + QStringLiteral(".neu"));
    QFile out(staged);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(staged));
    out.write(reinterpret_cast<const char*>(record.bytes.data()), 395);
    out.close();
    if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(file(name)).constData()))
        qFatal("cannot rename %s", qPrintable(staged));
    return file(name);
}

void TestCourse::writeCourse(const std::vector<AnswerRecord>& records) const
{
    for (std::size_t i = 0; i < records.size(); ++i)
        write(QStringLiteral("participant%1.dat").arg(i + 1, 2, 10, QLatin1Char('0')), records[i]);
}

QStringList TestCourse::snapshot() const
{
    QStringList entries;
    QDirIterator it(path_, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        QFile file(entry);
        entries << entry + QLatin1Char(' ')
                + (file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex())
                                                  : QStringLiteral("<kein Inhalt>"));
    }
    entries.sort();
    return entries;
}

AnswerRecord sampleParticipant()
{
    AnswerRecord record;
    QFile file(QStringLiteral(QUENDRAL_EXAMPLE_FILE));
    if (!file.open(QIODevice::ReadOnly)
        || file.read(reinterpret_cast<char*>(record.bytes.data()), 395) != 395)
        qFatal("cannot read the sample participant");
    return record;
}

BatchRun runBatch(const QStringList& arguments)
{
    std::vector<std::string> command{QUENDRAL_BATCH_EXE};
    for (const QString& argument : arguments)
        command.push_back(QFile::encodeName(argument).toStdString());
    const ProgramRun run = runCommand(command, QDir::currentPath().toStdString(), {60000});
    return {run.exitCode, QByteArray::fromStdString(run.out), QByteArray::fromStdString(run.err)};
}

QList<QStringList> csvRows(const QByteArray& bytes)
{
    QList<QStringList> rows;
    for (const std::vector<std::string>& row : csvRows(std::string_view(bytes.data(), bytes.size()))) {
        QStringList cells;
        for (const std::string& cell : row)
            cells << QString::fromStdString(cell);
        rows << cells;
    }
    return rows;
}

QList<QStringList> shownRows(const QAbstractItemView* view)
{
    const QAbstractItemModel* model = view->model();
    QList<QStringList> rows;
    QStringList header;
    for (int c = 0; c < model->columnCount(); ++c)
        header << model->headerData(c, Qt::Horizontal).toString();
    rows << header;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c)
            row << model->index(r, c).data().toString();
        rows << row;
    }
    return rows;
}

QByteArray pdfText(const QString& path)
{
    const ProgramRun run = runCommand(
        {"pdftotext", "-layout", QFile::encodeName(path).toStdString(), "-"}, "/", {60000});
    return run.exitCode == 0 ? QByteArray::fromStdString(run.out) : "<pdftotext failed>";
}

HeldThreads::HeldThreads(QThreadPool* pool)
{
    pool->start([this] { gate_.acquire(); });
}

void HeldThreads::release()
{
    if (std::exchange(held_, false))
        gate_.release();
}

bool waitForCourse(
    const kurs::CourseWindow& window, const QString& folder, int participants, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            const auto& snapshot = window.snapshot();
            return snapshot && snapshot->folder == folder
                && int(snapshot->course.records.size()) == participants && window.loader()->idle();
        },
        timeoutMs);
}

}  // namespace quendral::test
