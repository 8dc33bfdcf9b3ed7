// The course window keeps following its folder, or says plainly that it cannot: a folder
// removed and made again, renamed, a machine without inotify watches, files unreadable at
// first, names that are not UTF-8, saves within one second on a file system with whole-second
// times; and it opens a folder by the bytes of its name. On the offscreen platform with real
// folders; the window without any display is started as a program.

#include "CourseTestSupport.h"

#include "AnswerRecords.h"
#include "Application.h"
#include "CourseLoader.h"
#include "CourseWindow.h"
#include "Ext2Mount.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quendral;
using namespace quendral::kurs;
using namespace quendral::test;
namespace fs = std::filesystem;

namespace {

constexpr int kSoon = 3000;  // a change is shown within a second; some slack for a busy machine

AnswerRecord recordWith(std::uint8_t fill)
{
    AnswerRecord record;
    fillBlock(record, 1, fill == 0 ? Fill::Nothing : Fill::Everything);
    setDone(record, {1});
    return record;
}

// Writes the record as a program that saves in place does: the same file, not truncated.
void writeInPlace(const std::string& path, const AnswerRecord& record)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::pwrite(fd, record.bytes.data(), kRecordSize, 0) != ssize_t(kRecordSize))
        qFatal("cannot write %s", path.c_str());
    ::close(fd);
}

// The points of the participant whose file is `path`, as the window shows them; -1 when it
// does not show it.
int shownPoints(const CourseWindow& window, const std::string& path)
{
    const auto& snapshot = window.snapshot();
    if (!snapshot)
        return -1;
    const auto& paths = snapshot->course.paths;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i] != path)
            continue;
        int points = 0;
        for (const auto& total : snapshot->course.statistics.totals[i])
            points += total ? int(*total) : 0;
        return points;
    }
    return -1;
}

class CourseFollowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void folderRemovedAndMadeAgain();
    void folderRenamed();
    void withoutWatchesTheFolderIsLookedAt();
    void fileUnreadableAtFirstIsFollowed();
    void fileUnreadableByPermissionsIsFollowed();
    void namesThatAreNotUtf8();
    void folderNamedByItsBytes();
    void twoSavesWithinASecondOnWholeSecondTimes();
    void withoutADisplayTheProgramSaysSo();
    void columnsFitTheFirstRowsOfAnEmptyFolder();

private:
    QString followingText() const
    {
        return window_->findChild<QLabel*>(QStringLiteral("following"))->text();
    }
    void open(const QString& folder, int participants)
    {
        window_->openFolder(folder);
        QVERIFY(waitForCourse(*window_, folder, participants));
    }

    std::unique_ptr<TestCourse> course_;
    std::unique_ptr<CourseWindow> window_;
};

void CourseFollowTest::init()
{
    QSettings(QStringLiteral("Quendral"), QStringLiteral("quendral-kurs")).clear();
    course_ = std::make_unique<TestCourse>();
    course_->write(QStringLiteral("a.dat"), recordWith(0));
    window_ = std::make_unique<CourseWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void CourseFollowTest::cleanup()
{
    window_.reset();
    course_.reset();
}

void CourseFollowTest::folderRemovedAndMadeAgain()
{
    open(course_->path(), 1);
    QCOMPARE(followingText(), QString());
    QVERIFY(QDir(course_->path()).removeRecursively());
    QTRY_VERIFY_WITH_TIMEOUT(followingText().contains(QStringLiteral("nicht mehr da")), kSoon);
    // Nothing of it is shown as if it were still there.
    QVERIFY(waitForCourse(*window_, course_->path(), 0, kSoon));

    QVERIFY(QDir().mkpath(course_->path()));
    course_->write(QStringLiteral("b.dat"), recordWith(1));
    QVERIFY(waitForCourse(*window_, course_->path(), 1, kSoon));
    QCOMPARE(followingText(), QString());
    // Followed again: a file added afterwards appears.
    course_->write(QStringLiteral("c.dat"), recordWith(0));
    QVERIFY(waitForCourse(*window_, course_->path(), 2, kSoon));
}

void CourseFollowTest::folderRenamed()
{
    open(course_->path(), 1);
    const QString renamed = course_->path() + QStringLiteral("-alt");
    QVERIFY(QDir().rename(course_->path(), renamed));
    QTRY_VERIFY_WITH_TIMEOUT(followingText().contains(QStringLiteral("nicht mehr da")), kSoon);
    QVERIFY(waitForCourse(*window_, course_->path(), 0, kSoon));
    QVERIFY(QDir().rename(renamed, course_->path()));
    QVERIFY(waitForCourse(*window_, course_->path(), 1, kSoon));
    QCOMPARE(followingText(), QString());
}

// Every inotify instance of the user taken (as by many other programs): the window looks at
// the folder every few seconds, and says so.
void CourseFollowTest::withoutWatchesTheFolderIsLookedAt()
{
    std::vector<int> taken;
    for (int fd; (fd = ::inotify_init1(IN_CLOEXEC)) >= 0 && taken.size() < 100000;)
        taken.push_back(fd);
    const auto release = qScopeGuard([&] {
        for (const int fd : taken)
            ::close(fd);
    });
    open(course_->path(), 1);
    QVERIFY2(followingText().startsWith(QStringLiteral("Änderungen werden alle ")),
        qPrintable(followingText()));
    QVERIFY(followingText().endsWith(QStringLiteral(" s gesucht")));
    const std::string a = QFile::encodeName(course_->file(QStringLiteral("a.dat"))).toStdString();
    QCOMPARE(shownPoints(*window_, a), 10);  // block 1 nothing ticked: 10 agree
    writeInPlace(a, recordWith(1));
    QTRY_COMPARE_WITH_TIMEOUT(shownPoints(*window_, a), 30, 2 * 60000 / 20);
}

// A file that does not load at first (a link to a file not there yet) is read once it
// does, and its later saves are shown: the folder's watch sees every file, whatever state.
void CourseFollowTest::fileUnreadableAtFirstIsFollowed()
{
    QVERIFY(QFile::link(QStringLiteral("ziel.bin"), course_->file(QStringLiteral("l.dat"))));
    open(course_->path(), 1);
    const std::string link
        = QFile::encodeName(course_->file(QStringLiteral("l.dat"))).toStdString();
    QCOMPARE(shownPoints(*window_, link), -1);
    const std::string target
        = QFile::encodeName(course_->file(QStringLiteral("ziel.bin"))).toStdString();
    writeInPlace(target, recordWith(0));
    QTRY_COMPARE_WITH_TIMEOUT(shownPoints(*window_, link), 10, kSoon);
    writeInPlace(target, recordWith(1));
    QTRY_COMPARE_WITH_TIMEOUT(shownPoints(*window_, link), 30, kSoon);
}

void CourseFollowTest::fileUnreadableByPermissionsIsFollowed()
{
    if (::geteuid() == 0)
        QSKIP("the superuser reads every file; fileUnreadableAtFirstIsFollowed covers the way");
    const std::string a = QFile::encodeName(course_->file(QStringLiteral("a.dat"))).toStdString();
    QVERIFY(::chmod(a.c_str(), 0) == 0);
    open(course_->path(), 1);
    QCOMPARE(shownPoints(*window_, a), -1);
    QVERIFY(::chmod(a.c_str(), 0644) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(shownPoints(*window_, a), 10, kSoon);
    writeInPlace(a, recordWith(1));
    QTRY_COMPARE_WITH_TIMEOUT(shownPoints(*window_, a), 30, kSoon);
}

void CourseFollowTest::namesThatAreNotUtf8()
{
    open(course_->path(), 1);
    const std::string odd = QFile::encodeName(course_->path()).toStdString() + "/b\xff\xfe.dat";
    writeInPlace(odd, recordWith(0));
    QTRY_COMPARE_WITH_TIMEOUT(shownPoints(*window_, odd), 10, kSoon);
    writeInPlace(odd, recordWith(1));
    QTRY_COMPARE_WITH_TIMEOUT(shownPoints(*window_, odd), 30, kSoon);
}

// quendral-kurs $'bad\xffdir' reads the folder by its bytes and shows its name escaped.
void CourseFollowTest::folderNamedByItsBytes()
{
    const std::string folder = QFile::encodeName(course_->path()).toStdString()
        + "/bad\xff"
          "dir";
    QVERIFY(::mkdir(folder.c_str(), 0755) == 0);
    writeInPlace(folder + "/x.dat", recordWith(1));
    window_->openFolder(folder);
    const QString shown = course_->path() + QStringLiteral("/bad\\xffdir");
    QVERIFY(waitForCourse(*window_, shown, 1));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Quendral Kursauswertung – bad\\xffdir"));
    QCOMPARE(shownPoints(*window_, folder + "/x.dat"), 30);
}

// Saved twice within one second where times are whole seconds: the second save has the
// same times as the first, and is shown all the same.
void CourseFollowTest::twoSavesWithinASecondOnWholeSecondTimes()
{
    const fs::path root = QFile::encodeName(course_->path()).toStdString();
    Ext2Mount mount(root.parent_path());
    if (!mount.mounted())
        QSKIP(mount.reason().c_str());
    const std::string folder = (mount.path() / "kurs").string();
    fs::create_directory(folder);
    writeInPlace(folder + "/t.dat", recordWith(0));
    const QString shown = QFile::decodeName(QByteArray::fromStdString(folder));
    open(shown, 1);
    for (int round = 0; round < 3; ++round) {
        writeInPlace(folder + "/t.dat", recordWith(0));
        writeInPlace(folder + "/t.dat", recordWith(1));
        QTRY_COMPARE_WITH_TIMEOUT(shownPoints(*window_, folder + "/t.dat"), 30, 3 * kSoon);
    }
    window_.reset();  // before the file system goes
}

void CourseFollowTest::withoutADisplayTheProgramSaysSo()
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUENDRAL_KURS_EXE), {course_->path()});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString said = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(said.startsWith(QStringLiteral("quendral-kurs: braucht eine grafische Oberfläche")),
        qPrintable(said));
}

// The usual start of a seminar: the folder opened while still empty. When the first files
// arrive, the columns fit them, not only their titles.
void CourseFollowTest::columnsFitTheFirstRowsOfAnEmptyFolder()
{
    QVERIFY(QFile::remove(course_->file(QStringLiteral("a.dat"))));
    open(course_->path(), 0);
    course_->write(QStringLiteral("ein_recht_langer_Teilnehmername.dat"), recordWith(1));
    QVERIFY(waitForCourse(*window_, course_->path(), 1, kSoon));
    auto* view = window_->findChild<QTableView*>(QStringLiteral("participants"));
    QVERIFY(view);
    for (const int column : {0, 1}) {
        const int wanted
            = std::min(260, static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column));
        QVERIFY2(view->columnWidth(column) >= wanted,
            qPrintable(QStringLiteral("column %1: %2 of %3")
                           .arg(column)
                           .arg(view->columnWidth(column))
                           .arg(wanted)));
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    keepUserFilesAside();
    QApplication application(argc, argv);
    prepareApplication(application);
    CourseFollowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_coursefollow.moc"
