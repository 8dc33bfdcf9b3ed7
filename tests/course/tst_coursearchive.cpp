// The course window with an archive, on the offscreen platform: a course stored with
// "Kurs archivieren…" (into an SQLite file, and onto a PostgreSQL server the test starts),
// the "Archiv" tab listing it, courses chosen there shown pooled in the other tabs and the
// folder shown again, the block table compared with the other courses (never with the
// folder's own earlier storing), an option followed course by course in "Fragen" with a key
// doubted in the pool too marked apart, and the archive's name remembered without password.

#include "CourseTestSupport.h"
#include "ModalDriver.h"

#include "AbilityCourse.h"
#include "Application.h"
#include "ArchiveSession.h"
#include "CourseLoader.h"
#include "CourseWindow.h"
#include "GermanNumbers.h"
#include "ItemAnalysis.h"
#include "OptionDetails.h"
#include "OutputJob.h"
#include "PostgresServer.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChartView>
#include <QDir>
#include <QFont>
#include <QLineSeries>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <memory>

using namespace quendral;
using namespace quendral::kurs;
using namespace quendral::test;
using quendral::model::abilityCourse;

namespace {

// An option keyed the wrong way round in every course (6.1c), and the course's size.
constexpr std::size_t kReversed = 381 + 2;
constexpr int kParticipants = 14;

QSettings kursSettings()
{
    return QSettings(QStringLiteral("Quendral"), QStringLiteral("quendral-kurs"));
}

// Answers a text dialog (the course's name, the archive's name) with `text`.
ModalDriver::Step enterText(const QString& text)
{
    return [text](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        if (!dialog) {
            rejectDialog()(modal);
            return;
        }
        dialog->setTextValue(text);
        dialog->accept();
    };
}

class CourseArchiveTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storedCourseIsListedShownPooledAndCompared_data();
    void storedCourseIsListedShownPooledAndCompared();
    void archiveNameWithPasswordIsRefused();
    void optionIsFollowedThroughTheArchive();
    void folderIsComparedWithOtherCoursesOnly();

private:
    QTableView* table(const char* name) const
    {
        return window_->findChild<QTableView*>(QString::fromLatin1(name));
    }
    bool archiveSettled() const
    {
        return !window_->outputJob()->busy() && !window_->archive()->busy();
    }
    void archiveAs(const QString& name);
    // A window on the archive `target` showing the test's folder of `participants`; with
    // `archiveFirst` the archive is read before the folder opens, as on a start with a folder
    // named.
    void openWindow(const QString& target, int participants, bool archiveFirst = false);
    // The same for a folder of a course whose 6.1c is reversed.
    void openReversedCourse(const QString& target);
    // The archive's names under the option's chart across courses, as plain text.
    QStringList historyCourses() const;

    std::unique_ptr<TestCourse> course_;
    std::unique_ptr<QTemporaryDir> place_;
    std::unique_ptr<CourseWindow> window_;
};

void CourseArchiveTest::init()
{
    kursSettings().clear();
    place_ = std::make_unique<QTemporaryDir>();
    course_ = std::make_unique<TestCourse>();
    course_->writeCourse(abilityCourse(12, {1, 2}, {}, 3));
}

void CourseArchiveTest::cleanup()
{
    window_.reset();
    course_.reset();
    place_.reset();
}

void CourseArchiveTest::archiveAs(const QString& name)
{
    ModalDriver driver;
    driver.then(enterText(name));
    window_->archiveCourse();
    QVERIFY(driver.waitUntil([&] { return driver.allStepsRun() && archiveSettled(); }));
    QTRY_VERIFY(archiveSettled());
}

void CourseArchiveTest::storedCourseIsListedShownPooledAndCompared_data()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("sqlite-file") << false;
    QTest::newRow("postgresql-server") << true;
}

void CourseArchiveTest::storedCourseIsListedShownPooledAndCompared()
{
    QFETCH(bool, server);
    std::unique_ptr<PostgresServer> postgres;
    QString target = place_->filePath(QStringLiteral("archiv.sqlite"));
    if (server) {
        postgres = std::make_unique<PostgresServer>();
        QVERIFY2(postgres->running(), postgres->problem().c_str());
        target = QString::fromStdString(postgres->createDatabase("kursarchiv"));
        QVERIFY(!target.isEmpty());
        qputenv("PGPASSWORD", QByteArray::fromStdString(postgres->password()));
    }
    openWindow(target, 12);

    // Two courses stored: this folder under two names, so that each has another to compare.
    archiveAs(QStringLiteral("Montag"));
    archiveAs(QStringLiteral("Dienstag – Kurs'; DROP TABLE x; -- 😀"));
    QTableView* list = table("archiveCourses");
    QTRY_COMPARE(list->model()->rowCount(), 2);
    QStringList names;
    for (int row = 0; row < 2; ++row)
        names << list->model()->index(row, 0).data().toString();
    names.sort();
    QCOMPARE(names,
        (QStringList{
            QStringLiteral("Dienstag – Kurs'; DROP TABLE x; -- 😀"), QStringLiteral("Montag")}));
    QCOMPARE(list->model()->index(0, 2).data().toString(), QStringLiteral("12"));

    // The folder's course against the other archived courses.
    QTableView* blocks = table("blocks");
    QTRY_VERIFY(blocks->model()->columnCount() > 0
        && blocks->model()
                ->headerData(blocks->model()->columnCount() - 1, Qt::Horizontal)
                .toString()
            == QStringLiteral("Rang im Archiv"));

    // Chosen in the list: both pooled in the other tabs, read-only; then the folder again.
    auto* tabs = window_->findChild<QTabWidget*>(QStringLiteral("tabs"));
    tabs->setCurrentIndex(4);
    list->selectAll();
    QTRY_VERIFY_WITH_TIMEOUT(window_->showingArchive() && window_->snapshot()
            && window_->snapshot()->course.records.size() == 24,
        10000);
    QVERIFY(
        window_->windowTitle().startsWith(QStringLiteral("Quendral Kursauswertung – Archiv: ")));
    QCOMPARE(table("participants")->model()->headerData(0, Qt::Horizontal).toString(),
        QStringLiteral("Kurs"));
    auto* back = window_->findChild<QPushButton*>(QStringLiteral("backToFolder"));
    QVERIFY(back && back->isVisible());
    back->click();
    QVERIFY(!window_->showingArchive());
    QCOMPARE(window_->snapshot()->course.records.size(), std::size_t(12));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Quendral Kursauswertung – kurs"));

    // The archive's name is remembered as it was given, without any password.
    window_->close();
    QCOMPARE(kursSettings().value(QStringLiteral("archiv")).toString(), target);
    if (server)
        qunsetenv("PGPASSWORD");
}

void CourseArchiveTest::archiveNameWithPasswordIsRefused()
{
    window_ = std::make_unique<CourseWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    ModalDriver driver;
    driver.then(enterText(QStringLiteral("postgresql://anna:geheim@localhost/kurse")))
        .then(pressButton(QStringLiteral("OK")));
    window_->chooseArchive();
    QVERIFY(driver.waitUntil([&] { return driver.allStepsRun(); }));
    QCOMPARE(driver.seen().size(), 2);
    QVERIFY2(driver.seen().last().contains(QStringLiteral("Passwort")),
        qPrintable(driver.seen().last()));
    window_->close();
    QVERIFY(!kursSettings()
                 .value(QStringLiteral("archiv"))
                 .toString()
                 .contains(QStringLiteral("geheim")));
}

void CourseArchiveTest::openWindow(const QString& target, int participants, bool archiveFirst)
{
    kursSettings().setValue(QStringLiteral("archiv"), target);
    window_ = std::make_unique<CourseWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    if (archiveFirst)
        QTRY_VERIFY(archiveSettled() && window_->archive()->context());
    window_->openFolder(course_->path());
    QVERIFY(waitForCourse(*window_, course_->path(), participants));
    QTRY_VERIFY(archiveSettled() && window_->loader()->idle());
}

void CourseArchiveTest::openReversedCourse(const QString& target)
{
    course_ = std::make_unique<TestCourse>();
    course_->writeCourse(abilityCourse(kParticipants, {1, 2, 4, 6}, {kReversed}, 11));
    openWindow(target, kParticipants, true);
}

QStringList CourseArchiveTest::historyCourses() const
{
    auto* history = window_->findChild<QChartView*>(QStringLiteral("optionHistory"));
    auto* axis = qobject_cast<QCategoryAxis*>(history->chart()->axes(Qt::Horizontal).value(0));
    QStringList names;
    for (const QString& label : axis ? axis->categoriesLabels() : QStringList()) {
        QTextDocument text;
        text.setHtml(label);
        names << text.toPlainText()
                     .section(QChar::ParagraphSeparator, 0, 0)
                     .section(QLatin1Char('\n'), 0, 0);
        if (label.contains(QStringLiteral("<b>")))
            names.last() += QStringLiteral(" (gezeigt)");
    }
    return names;
}

// With other courses in the archive, the chosen option's Übereinstimmung and Trennschärfe
// course by course, the folder's course marked; a "Schlüssel prüfen" that holds in the pool
// too has a colour and bold text of its own besides its words.
void CourseArchiveTest::optionIsFollowedThroughTheArchive()
{
    openReversedCourse(place_->filePath(QStringLiteral("archiv.sqlite")));
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::AltModifier);
    auto* history = window_->findChild<QChartView*>(QStringLiteral("optionHistory"));
    window_->showOption(kReversed);
    QTRY_VERIFY(window_->findChild<QChartView*>(QStringLiteral("trace"))->isVisible());
    QVERIFY(!history->isVisible());  // nothing archived yet

    archiveAs(QStringLiteral("Montag"));
    QTRY_VERIFY(window_->snapshot()->course.comparison && window_->loader()->idle());
    QTRY_VERIFY(history->isVisible());
    QTRY_COMPARE(historyCourses(), (QStringList{"Montag", "dieser Kurs (gezeigt)"}));
    // This course's point is its row's figure.
    using C = course::ItemAnalysis::ColumnIndex;
    const TableCells& cells = window_->snapshot()->items;
    const std::size_t row = kReversed - kFirstOptionByte;
    QStringList facility;
    for (QAbstractSeries* series : history->chart()->series()) {
        auto* line = qobject_cast<QLineSeries*>(series);
        if (line && line->name() == QStringLiteral("Übereinstimmung")) {
            for (const QPointF& point : line->points())
                facility << QString::fromStdString(germanPercent(point.y()));
        }
    }
    QCOMPARE(facility, QStringList(2, cells.text(row, C::kFacility)));
    QVERIFY(history->accessibleDescription().contains(QStringLiteral("alle Kurse zusammen")));
    auto* details = window_->findChild<OptionDetails*>(QStringLiteral("optionDetails"));
    QVERIFY(details->text()->text().contains(QStringLiteral("in jedem Kurs des Archivs")));

    // The key doubted in the pool of both: words, colour and bold text.
    QCOMPARE(cells.text(row, C::kNotes), QStringLiteral("Schlüssel prüfen (auch im Archiv)"));
    auto* items = table("items");
    const QAbstractItemModel* model
        = qobject_cast<const QSortFilterProxyModel*>(items->model())->sourceModel();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex notes = model->index(r, C::kNotes);
        const QString text = notes.data().toString();
        if (!text.startsWith(QStringLiteral("Schlüssel prüfen")))
            continue;
        const bool inArchive = text.contains(QStringLiteral("(auch im Archiv)"));
        QCOMPARE(notes.data(Qt::BackgroundRole).value<QColor>(),
            inArchive ? QColor(240, 150, 150) : QColor(255, 214, 214));
        QCOMPARE(notes.data(Qt::FontRole).value<QFont>().bold(), inArchive);
        QCOMPARE(
            notes.data(Qt::ToolTipRole).toString().contains(QStringLiteral("\nauch im Archiv: ")),
            inArchive);
    }
    QCOMPARE(model->index(int(row), C::kOption).data(Qt::FontRole).value<QFont>().bold(), true);

    // Stored under the folder's own name as well: that course is the one marked.
    archiveAs(QStringLiteral("kurs"));
    QTRY_COMPARE(historyCourses(), (QStringList{"Montag", "kurs (gezeigt)"}));
}

// A course compares with the other courses of the archive, never with its own earlier
// storing, also when the archive was read before the folder.
void CourseArchiveTest::folderIsComparedWithOtherCoursesOnly()
{
    const QString target = place_->filePath(QStringLiteral("archiv.sqlite"));
    openWindow(target, 12);
    archiveAs(QStringLiteral("kurs"));  // the folder's own name
    window_->close();

    openReversedCourse(target);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->snapshot()->course.comparison, 5000);
    QTest::qWait(100);
    QVERIFY(window_->loader()->idle());
    QVERIFY(!window_->snapshot()->course.comparison);
    const QAbstractItemModel* blocks = table("blocks")->model();
    QCOMPARE(blocks->headerData(blocks->columnCount() - 1, Qt::Horizontal).toString(),
        QStringLiteral("Messfehler (Punkte)"));
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::AltModifier);
    window_->showOption(kReversed);
    QTRY_VERIFY(window_->findChild<QChartView*>(QStringLiteral("trace"))->isVisible());
    QVERIFY(!window_->findChild<QChartView*>(QStringLiteral("optionHistory"))->isVisible());
}

}  // namespace

int main(int argc, char* argv[])
{
    keepUserFilesAside();
    QApplication application(argc, argv);
    prepareApplication(application);
    CourseArchiveTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_coursearchive.moc"
