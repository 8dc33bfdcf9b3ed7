// The course window on the offscreen platform with a real course folder: its three tables
// against the real quendral-batch on the same folder, live changes through the folder
// watch, a participant's review window, the notes with their reasons, the chosen option's
// trace, the item map, the tables' and charts' accessible names, and loads cancelled
// half-way.

#include "CourseTestSupport.h"
#include "ModalDriver.h"

#include "AbilityCourse.h"
#include "AnswerRecords.h"
#include "Application.h"
#include "BlockScore.h"
#include "BlockTable.h"
#include "CourseCharts.h"
#include "CourseListTable.h"
#include "CourseLoader.h"
#include "CourseTableModel.h"
#include "CourseWindow.h"
#include "GermanNumbers.h"
#include "ItemAnalysis.h"
#include "ItemMapView.h"
#include "OptionDetails.h"
#include "ResultsTable.h"
#include "ReviewWindow.h"
#include "Threshold.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSortFilterProxyModel>
#include <QSemaphore>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QThreadPool>
#include <QToolTip>
#include <QUrl>

#include <clocale>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using namespace quendral;
using namespace quendral::course;
using namespace quendral::kurs;
using namespace quendral::test;
using quendral::model::abilityCourse;

namespace {

// The option whose agreement falls with the participants' ability: 6.1c.
constexpr std::size_t kReversed = 381 + 2;
constexpr int kParticipants = 14;
constexpr int kPointsColumn = course::ResultsTable::kPoints;
constexpr int kFileColumn = course::ResultsTable::kFile;
constexpr int kWithinASecond = 1000;

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// Fourteen participants of the ability model on blocks 1, 2, 4 and 6, one who worked no
// block, a file too short to be a record, and a file that is no answer file.
void writeFixtureCourse(const TestCourse& course)
{
    course.writeCourse(abilityCourse(kParticipants, {1, 2, 4, 6}, {kReversed}, 11));
    course.write(QStringLiteral("leer.dat"), AnswerRecord{});
    course.write(QStringLiteral("kurz.dat"), sampleParticipant(), 200);
    QFile notes(course.file(QStringLiteral("notizen.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("Kurs vom Montag\n");
}

template <class T> T* child(const QWidget& window, const char* name)
{
    T* widget = window.findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no %s", name);
    return widget;
}

QTableView* participantsView(const CourseWindow& window)
{
    return child<QTableView>(window, "participants");
}

QString pathOfRow(const QTableView* view, int row)
{
    return view->model()->index(row, kFileColumn).data().toString();
}

int rowOfPath(const QTableView* view, const QString& path)
{
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        if (pathOfRow(view, row) == path)
            return row;
    }
    return -1;
}

QStringList unreadableLines(const CourseWindow& window)
{
    QStringList lines;
    const auto* list = child<QListWidget>(window, "unreadable");
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// The batch tool's three tables of the folder as it is now, in the window's three views.
struct BatchTables {
    QList<QStringList> participants;
    QList<QStringList> blocks;
    QList<QStringList> items;
};

// The window's results table marks by its threshold, the usual one on a first run.
const QString kThreshold = QString::number(course::kDefaultThreshold);

BatchTables batchTables(const QString& folder)
{
    const QTemporaryDir out;
    const BatchRun run = runBatch({QStringLiteral("--schwelle"), kThreshold, QStringLiteral("-o"),
        out.filePath(QStringLiteral("e.csv")), QStringLiteral("--items"),
        out.filePath(QStringLiteral("i.csv")), QStringLiteral("--blocks"),
        out.filePath(QStringLiteral("b.csv")), folder});
    auto read = [&](const char* name) {
        QFile file(out.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? csvRows(file.readAll()) : QList<QStringList>{};
    };
    return {read("e.csv"), read("b.csv"), read("i.csv")};
}

template <class List> List sortedCopy(List list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// The window shows what the batch tool makes of the folder: the same rows, in whatever
// order the user sorted them.
bool showsTables(const CourseWindow& window, const BatchTables& expected)
{
    return sortedCopy(shownRows(participantsView(window))) == sortedCopy(expected.participants)
        && shownRows(child<QTableView>(window, "blocks")) == expected.blocks
        && sortedCopy(shownRows(child<QTableView>(window, "items"))) == sortedCopy(expected.items);
}

class CourseWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tablesEqualTheBatchTools_data();
    void tablesEqualTheBatchTools();
    void captionSummaryAndUnreadableFiles();
    void liveChangeKeepsSortAndSelection_data();
    void liveChangeKeepsSortAndSelection();
    void halfWrittenFileLoadsWhenComplete();
    void reviewWindowShowsTheParticipantAndWritesNothing();
    void participantWithoutWorkedBlocks();
    void notesAreMarkedByColourAndText();
    void headersAndNotesTellWhatTheyMean_data();
    void headersAndNotesTellWhatTheyMean();
    void chosenOptionShowsItsTraceAndReasons_data();
    void chosenOptionShowsItsTraceAndReasons();
    void liveChangeRedrawsTheChosenOptionOnce();
    void everyTableAndChartHasAnAccessibleName();
    void itemMapPointShowsAndSelectsItsOption();
    void cancelledLoadLeavesTheWindowConsistent_data();
    void cancelledLoadLeavesTheWindowConsistent();
    void decimalColumnSortsByValueUnderTheGermanLocale();
    void modelsKeepQtsRules();
    void settingsAreKeptAcrossARestart();
    void questionsFitALaptopScreen();
    void manualAndAboutAreInTheHelpMenu();
    void droppedFolderIsOpened();
    void pathThatIsNoFolderIsRefused();

private:
    void openFixture();

    std::unique_ptr<TestCourse> course_;
    std::unique_ptr<CourseWindow> window_;
};

void CourseWindowTest::init()
{
    // Every test starts as a first run.
    QSettings(QStringLiteral("Quendral"), QStringLiteral("quendral-kurs")).clear();
    course_ = std::make_unique<TestCourse>();
    writeFixtureCourse(*course_);
    window_ = std::make_unique<CourseWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void CourseWindowTest::cleanup()
{
    window_.reset();
    course_.reset();
}

void CourseWindowTest::openFixture()
{
    window_->openFolder(course_->path());
    QVERIFY(waitForCourse(*window_, course_->path(), kParticipants + 1));
}

void CourseWindowTest::tablesEqualTheBatchTools_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("option");
    QTest::newRow("Teilnehmer") << "participants"
                                << "-o";
    QTest::newRow("Bloecke") << "blocks"
                             << "--blocks";
    QTest::newRow("Fragen") << "items"
                            << "--items";
}

void CourseWindowTest::tablesEqualTheBatchTools()
{
    QFETCH(QString, view);
    QFETCH(QString, option);
    openFixture();
    const QTemporaryDir out;
    const QString table = out.filePath(QStringLiteral("table.csv"));
    QStringList arguments{QStringLiteral("--schwelle"), kThreshold, option, table, course_->path()};
    if (option != QLatin1String("-o"))
        arguments.prepend(QStringLiteral("/dev/null")), arguments.prepend(QStringLiteral("-o"));
    const BatchRun run = runBatch(arguments);
    QCOMPARE(run.exitCode, 1);  // kurz.dat does not load
    QFile file(table);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QStringList> expected = csvRows(file.readAll());
    QVERIFY(expected.size() > 1);
    // The window's own order at first is the table's order.
    QCOMPARE(shownRows(window_->findChild<QTableView*>(view)), expected);
}

void CourseWindowTest::captionSummaryAndUnreadableFiles()
{
    QCOMPARE(window_->windowTitle(), QStringLiteral("Quendral Kursauswertung"));
    openFixture();
    QCOMPARE(window_->windowTitle(), QStringLiteral("Quendral Kursauswertung – kurs"));
    QCOMPARE(unreadableLines(*window_),
        QStringList{
            course_->file(QStringLiteral("kurz.dat")) + QStringLiteral(" (kürzer als 395 Bytes)")});
    QCOMPARE(child<QLabel>(*window_, "summary")->text(),
        QStringLiteral("15 Teilnehmer · 1 nicht lesbar"));
    const auto* tabs = child<QTabWidget>(*window_, "tabs");
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i).remove(QLatin1Char('&'));
    QCOMPARE(titles, (QStringList{"Teilnehmer", "Blöcke", "Fragen", "Itemkarte", "Archiv"}));
}

void CourseWindowTest::liveChangeKeepsSortAndSelection_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("participants");
    for (const char* change : {"added", "replaced-by-rename", "replaced-in-place", "removed"})
        QTest::newRow(change) << change
                              << kParticipants + 1 + (QByteArray(change) == "added")
                - (QByteArray(change) == "removed");
}

void CourseWindowTest::liveChangeKeepsSortAndSelection()
{
    QFETCH(QString, change);
    QFETCH(int, participants);
    openFixture();
    QTableView* view = participantsView(*window_);
    view->sortByColumn(kPointsColumn, Qt::DescendingOrder);
    const QString selected = course_->file(QStringLiteral("participant05.dat"));
    view->selectRow(rowOfPath(view, selected));
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);

    AnswerRecord everythingRight;
    for (int block : {1, 2, 4, 6})
        fillBlock(everythingRight, block, Fill::Key);
    setDone(everythingRight, {1, 2, 4, 6});
    const QString changed = QStringLiteral("participant03.dat");
    QElapsedTimer clock;
    clock.start();
    if (change == QLatin1String("added"))
        course_->write(QStringLiteral("participant99.dat"), everythingRight);
    else if (change == QLatin1String("replaced-by-rename"))
        course_->replace(changed, everythingRight);
    else if (change == QLatin1String("replaced-in-place"))
        course_->write(changed, everythingRight);
    else
        QVERIFY(QFile::remove(course_->file(changed)));

    const BatchTables expected = batchTables(course_->path());
    QCOMPARE(expected.participants.size(), participants + 1);
    QVERIFY2(QTest::qWaitFor([&] { return showsTables(*window_, expected); },
                 int(std::max<qint64>(kWithinASecond - clock.elapsed(), 0))),
        "the tabs are not updated within a second");
    qInfo("updated after %lld ms", static_cast<long long>(clock.elapsed()));

    QCOMPARE(view->horizontalHeader()->sortIndicatorSection(), kPointsColumn);
    QCOMPARE(view->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    for (int row = 1; row < view->model()->rowCount(); ++row)
        QVERIFY(view->model()->index(row - 1, kPointsColumn).data().toInt()
            >= view->model()->index(row, kPointsColumn).data().toInt());
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(pathOfRow(view, rows.first().row()), selected);
    QCOMPARE(pathOfRow(view, view->currentIndex().row()), selected);
}

void CourseWindowTest::halfWrittenFileLoadsWhenComplete()
{
    openFixture();
    const AnswerRecord late = sampleParticipant();
    const QString path = course_->write(QStringLiteral("spaet.dat"), late, 150);
    const QString note = path + QStringLiteral(" (kürzer als 395 Bytes)");
    QTRY_VERIFY_WITH_TIMEOUT(unreadableLines(*window_).contains(note), kWithinASecond);
    QVERIFY(waitForCourse(*window_, course_->path(), kParticipants + 1));

    // The rest is written into the same file, as the questionnaire program goes on writing.
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write(reinterpret_cast<const char*>(late.bytes.data()) + 150, 395 - 150);
    file.close();
    QTRY_VERIFY_WITH_TIMEOUT(!unreadableLines(*window_).contains(note), kWithinASecond);
    QVERIFY(waitForCourse(*window_, course_->path(), kParticipants + 2));
    const QTableView* view = participantsView(*window_);
    const int row = rowOfPath(view, path);
    QVERIFY(row >= 0);
    QCOMPARE(view->model()->index(row, kPointsColumn).data().toString(), QStringLiteral("211"));
}

// The review windows of the participants in course rows `rows` as the course window shows
// them: Enter on each participant's row, then the block from the menu of worked blocks.
// Not modal, so they stand side by side; what the menus offered goes into `entries`.
QList<ReviewWindow*> openReviewWindows(CourseWindow& window, const QStringList& paths,
    const QString& block, QList<QStringList>& entries)
{
    QTableView* view = participantsView(window);
    QList<ReviewWindow*> opened;
    for (const QString& path : paths) {
        QStringList offered;
        ModalDriver driver;
        driver.then([&](QWidget* modal) {
            for (const QAction* action : static_cast<QMenu*>(modal)->actions())
                offered << action->text();
            chooseMenuEntry(block)(modal);
        });
        view->setFocus();
        view->setCurrentIndex(view->model()->index(rowOfPath(view, path), 0));
        QTest::keyClick(view, Qt::Key_Return);
        ReviewWindow* review = nullptr;
        const bool shown = driver.waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* candidate = qobject_cast<ReviewWindow*>(widget);
                if (candidate && candidate->isVisible() && !opened.contains(candidate))
                    review = candidate;
            }
            return driver.allStepsRun() && review;
        });
        if (!shown)
            return opened;
        entries << offered;
        opened << review;
    }
    return opened;
}

void CourseWindowTest::reviewWindowShowsTheParticipantAndWritesNothing()
{
    openFixture();
    const QStringList paths{course_->file(QStringLiteral("participant07.dat")),
        course_->file(QStringLiteral("participant02.dat"))};
    const QStringList before = course_->snapshot();

    QList<QStringList> entries;
    const QList<ReviewWindow*> windows
        = openReviewWindows(*window_, paths, QStringLiteral("&2 Projektstart"), entries);
    QCOMPARE(windows.size(), 2);
    QCOMPARE(entries.first(),
        (QStringList{QStringLiteral("participant07.dat"), "&1 Über- und Einblick",
            "&2 Projektstart", "&4 Projektsteuerung", "&6 PM-SW-Werkzeuge"}));
    for (int i = 0; i < windows.size(); ++i) {
        ReviewWindow* review = windows[i];
        const QString name = QFileInfo(paths[i]).completeBaseName();
        QCOMPARE(review->windowTitle(),
            name + QStringLiteral(" – Wiederholungsfragen zu Kapitel 2: Projektstart"));
        QVERIFY(!review->isModal());
        QVERIFY(review->isVisible());
        auto* legend = review->findChild<QLabel*>(QStringLiteral("legend"));
        QVERIFY(legend);
        QCOMPARE(legend->text(), QStringLiteral("Rot: weicht vom Schlüssel ab"));
        // The window fits the screen, its content scrolls.
        QVERIFY(review->frameGeometry().height() <= review->screen()->availableGeometry().height());

        const std::size_t courseRow = std::size_t(
            std::find(window_->snapshot()->course.paths.begin(),
                window_->snapshot()->course.paths.end(), QFile::encodeName(paths[i]).toStdString())
            - window_->snapshot()->course.paths.begin());
        const AnswerRecord record = window_->snapshot()->course.records.at(courseRow);
        const ReviewCatalogue& catalogue = review->catalogue();
        int mismatches = 0;
        for (int n = 1; n <= catalogue.optionCount(); ++n) {
            const auto byte = std::size_t(catalogue.box(n).byte);
            const QCheckBox* box = review->optionBox(n);
            const bool agrees = agreesWithKey(record, byte);
            if (box->isChecked() != record.isTicked(byte)
                || box->palette().color(QPalette::WindowText) != (agrees ? kBlack : kRed)
                || (box->accessibleDescription() == ReviewWindow::kDisagreesDescription) == agrees)
                ++mismatches;
        }
        QCOMPARE(catalogue.optionCount(), 148);
        QCOMPARE(mismatches, 0);
    }

    // Each closes on its own; the course window stays.
    const QPointer<ReviewWindow> first = windows.first();
    QTest::keyClick(first, Qt::Key_Return);  // "S&chließen" is the default button
    QTRY_VERIFY(!first);  // closed and gone
    QVERIFY(windows.last()->isVisible());
    windows.last()->close();
    QCOMPARE(course_->snapshot(), before);
    QVERIFY(window_->isVisible());
}

void CourseWindowTest::participantWithoutWorkedBlocks()
{
    openFixture();
    QTableView* view = participantsView(*window_);
    const QString path = course_->file(QStringLiteral("leer.dat"));
    ModalDriver driver;
    driver.then(pressButton(QStringLiteral("OK")));
    view->setFocus();
    view->setCurrentIndex(view->model()->index(rowOfPath(view, path), 0));
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(driver.waitUntil(
        [&] { return driver.allStepsRun() && !QApplication::activeModalWidget(); }));
    QCOMPARE(driver.seen(),
        QStringList{QStringLiteral("QMessageBox:„%1“ hat keinen Block bearbeitet.").arg(path)});
}

void CourseWindowTest::notesAreMarkedByColourAndText()
{
    openFixture();
    using C = course::ItemAnalysis::ColumnIndex;
    const BatchTables expected = batchTables(course_->path());
    QList<QStringList> withNotes{expected.items.first()};
    for (const QStringList& row : expected.items.mid(1)) {
        if (!row[C::kNotes].isEmpty())
            withNotes << row;
    }
    QVERIFY(withNotes.size() > 1);

    auto* only = child<QCheckBox>(*window_, "notesOnly");
    QCOMPARE(only->text(), QStringLiteral("nur &Hinweise"));
    // By keyboard: the tab, then the switch.
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(child<QTabWidget>(*window_, "tabs")->currentIndex(), 2);
    QTest::keyClick(window_.get(), Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(only->isChecked());  // a mnemonic clicks the button a moment later
    const QTableView* items = child<QTableView>(*window_, "items");
    QCOMPARE(shownRows(items), withNotes);

    // Every note stands as text in its row, and its row has a colour as well.
    bool checkKeySeen = false;
    for (int row = 0; row < items->model()->rowCount(); ++row) {
        const QModelIndex notes = items->model()->index(row, C::kNotes);
        const QColor background = notes.data(Qt::BackgroundRole).value<QColor>();
        QVERIFY(background.isValid());
        const bool checkKey = notes.data().toString().contains(QStringLiteral("Schlüssel prüfen"));
        QCOMPARE(background == QColor(255, 214, 214), checkKey);
        if (checkKey && items->model()->index(row, C::kBlock).data() == 6
            && items->model()->index(row, C::kQuestion).data() == 1
            && items->model()->index(row, C::kOption).data() == QStringLiteral("c"))
            checkKeySeen = true;
    }
    QVERIFY2(checkKeySeen, "the reversed option 6.1c has no note to check the key");

    QTest::keyClick(window_.get(), Qt::Key_H, Qt::AltModifier);
    QTRY_COMPARE(items->model()->rowCount(), 348);
}

void CourseWindowTest::headersAndNotesTellWhatTheyMean_data()
{
    QTest::addColumn<QString>("view");
    QTest::newRow("Teilnehmer") << "participants";
    QTest::newRow("Bloecke") << "blocks";
    QTest::newRow("Fragen") << "items";
    QTest::newRow("Archiv") << "archiveCourses";
}

// Every column's header says what the column means, as the CSV tables' columns describe
// it; a note's cell gives the reason of each of its notes.
void CourseWindowTest::headersAndNotesTellWhatTheyMean()
{
    QFETCH(QString, view);
    openFixture();
    const course::Course& course = window_->snapshot()->course;
    const course::ResultsTable results(course, course::kDefaultThreshold);
    const course::BlockTable blocks(course.statistics);
    const course::ItemAnalysis items(course.statistics);
    const std::vector<archive::CourseSummary> none;
    const archive::CourseListTable archived(none);
    const course::Table* table = &items;
    if (view == QLatin1String("participants"))
        table = &results;
    else if (view == QLatin1String("blocks"))
        table = &blocks;
    else if (view == QLatin1String("archiveCourses"))
        table = &archived;
    std::map<QString, QString> descriptions;
    for (const course::Column& column : table->columns())
        descriptions[QString::fromUtf8(column.title)] = QString::fromUtf8(column.description);

    auto* shown = child<QTableView>(*window_, view.toLatin1().constData());
    const QAbstractItemModel* model = shown->model();
    QTRY_VERIFY(model->columnCount() > 0);
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        const QString tip = model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
        QVERIFY2(descriptions.count(title) == 1, qPrintable(title));
        QVERIFY2(!tip.isEmpty(), qPrintable(title));
        QCOMPARE(tip, descriptions[title]);
    }
    if (view != QLatin1String("items"))
        return;

    // Each note's reason under the cell's text, in the order the cell names them.
    using C = course::ItemAnalysis::ColumnIndex;
    int withNotes = 0;
    for (std::size_t row = 0; row < kOptionCount; ++row) {
        const OptionStatistics& option = course.statistics.options[row];
        QStringList expected{window_->snapshot()->items.text(row, C::kNotes)};
        for (const OptionNote note : kOptionNotes) {
            if (option.notes & note)
                expected << QString::fromUtf8(noteName(note)) + QStringLiteral(": ")
                        + QString::fromStdString(noteReason(note, option));
        }
        const QModelIndex source
            = qobject_cast<const QSortFilterProxyModel*>(model)->sourceModel()->index(
                int(row), C::kNotes);
        QCOMPARE(source.data(Qt::ToolTipRole).toString(), expected.join(QLatin1Char('\n')));
        withNotes += option.notes != 0;
    }
    QVERIFY(withNotes > 0);
    const QString reversed = qobject_cast<const QSortFilterProxyModel*>(model)
                                 ->sourceModel()
                                 ->index(int(kReversed - kFirstOptionByte), C::kNotes)
                                 .data(Qt::ToolTipRole)
                                 .toString();
    QVERIFY2(reversed.contains(QStringLiteral("\nSchlüssel prüfen: Trennschärfe −")),
        qPrintable(reversed));
}

void CourseWindowTest::chosenOptionShowsItsTraceAndReasons_data()
{
    QTest::addColumn<int>("offset");
    QTest::newRow("6.1c-reversed") << int(kReversed);
    QTest::newRow("6.1a") << 381;
    QTest::newRow("1.1a") << 41;
    QTest::newRow("1.10d") << 41 + 39;
    QTest::newRow("3.1b-nobody-worked") << 229 + 1;
}

// The option chosen in "Fragen" shows its question's four traces, itself thick, with the
// table's own figures in the groups unten, Mitte and oben, and the reasons of its notes;
// nothing chosen shows a hint.
void CourseWindowTest::chosenOptionShowsItsTraceAndReasons()
{
    QFETCH(int, offset);
    openFixture();
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::AltModifier);
    auto* details = child<OptionDetails>(*window_, "optionDetails");
    auto* trace = child<QChartView>(*window_, "trace");
    QTRY_VERIFY(details->text()->text().startsWith(QStringLiteral("Eine Zeile wählen")));
    QVERIFY(!trace->isVisible());

    window_->showOption(std::size_t(offset));
    QTRY_VERIFY(trace->isVisible());
    QVERIFY(!child<QChartView>(*window_, "optionHistory")->isVisible());  // no archive
    const OptionPlace place = optionPlace(std::size_t(offset));
    QCOMPARE(trace->chart()->title(),
        QStringLiteral("Frage %1.%2: angekreuzt nach Punkten im Block")
            .arg(place.block)
            .arg(place.question));
    const QList<QAbstractSeries*> series = trace->chart()->series();
    QCOMPARE(series.size(), 4);
    using C = course::ItemAnalysis::ColumnIndex;
    const TableCells& cells = window_->snapshot()->items;
    const QLocale german(QLocale::German, QLocale::Germany);
    const std::size_t first = std::size_t(offset - place.option);
    for (int i = 0; i < 4; ++i) {
        auto* line = qobject_cast<QLineSeries*>(series[i]);
        QVERIFY(line);
        QCOMPARE(line->pen().widthF() > 2.0, i == place.option);
        // unten, Mitte, oben from left to right, as the table has them.
        const std::size_t row = first + std::size_t(i) - kFirstOptionByte;
        QStringList shown;
        for (const QPointF& point : line->points())
            shown << QString::fromStdString(germanPercent(point.y()));
        QStringList table;
        for (const std::size_t column : {C::kTickedLower, C::kTickedMiddle, C::kTickedUpper}) {
            if (!cells.text(row, column).isEmpty())
                table << cells.text(row, column);
        }
        QCOMPARE(shown, table);
    }
    const bool worked = place.block != 3;
    QCOMPARE(trace->accessibleDescription().contains(QStringLiteral("keine Gruppen")), !worked);
    QVERIFY(trace->accessibleDescription().contains(QStringLiteral("a (")));

    const QString text = details->text()->text();
    QVERIFY2(text.startsWith(QStringLiteral("<p><b>%1</b>")
                                 .arg(QString::fromStdString(optionLabel(std::size_t(offset))))),
        qPrintable(text));
    const unsigned notes = window_->snapshot()->course.statistics.option(std::size_t(offset)).notes;
    QCOMPARE(text.contains(QStringLiteral("Hinweis:")), notes != 0);
    for (const OptionNote note : kOptionNotes)
        QCOMPARE(text.contains(QString::fromUtf8(noteName(note)) + QStringLiteral(": ")),
            (notes & note) != 0);
    QCOMPARE(offset == int(kReversed), (notes & kNoteCheckKey) != 0);

    child<QTableView>(*window_, "items")->clearSelection();
    QTRY_VERIFY(!trace->isVisible());
    QVERIFY(details->text()->text().startsWith(QStringLiteral("Eine Zeile wählen")));
}

// A live change draws the chosen option's details once per course loaded, not once for the
// table's reset and again for its restored selection; a hidden tab draws nothing until shown.
void CourseWindowTest::liveChangeRedrawsTheChosenOptionOnce()
{
    openFixture();
    auto* tabs = child<QTabWidget>(*window_, "tabs");
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::AltModifier);
    auto* details = child<OptionDetails>(*window_, "optionDetails");
    auto* trace = child<QChartView>(*window_, "trace");
    window_->showOption(kReversed);
    QTRY_VERIFY(trace->isVisible());
    QTest::qWait(50);
    int loads = 0;
    connect(window_->loader(), &CourseLoader::loaded, this, [&] { ++loads; });
    const int before = details->drawings();
    const QChart* chart = trace->chart();

    course_->write(QStringLiteral("participant98.dat"), sampleParticipant());
    QVERIFY(waitForCourse(*window_, course_->path(), kParticipants + 2));
    QTRY_VERIFY(details->drawings() > before);
    QTest::qWait(50);
    QVERIFY2(details->drawings() - before <= loads,
        qPrintable(QStringLiteral("%1 drawings for %2 loads")
                       .arg(details->drawings() - before)
                       .arg(loads)));
    QVERIFY(trace->isVisible());
    QVERIFY(trace->chart() != chart);  // the new course's figures
    QVERIFY(trace->chart()->title().startsWith(QStringLiteral("Frage 6.1:")));

    tabs->setCurrentIndex(0);
    const int hidden = details->drawings();
    course_->write(QStringLiteral("participant99.dat"), sampleParticipant());
    QVERIFY(waitForCourse(*window_, course_->path(), kParticipants + 3));
    QTest::qWait(50);
    QCOMPARE(details->drawings(), hidden);
    tabs->setCurrentIndex(2);
    QTRY_COMPARE(details->drawings(), hidden + 1);
    QTest::qWait(50);
    QCOMPARE(details->drawings(), hidden + 1);
}

// A screen reader names every table and chart of the window, each by a name of its own.
void CourseWindowTest::everyTableAndChartHasAnAccessibleName()
{
    openFixture();
    auto* tabs = child<QTabWidget>(*window_, "tabs");
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
    }
    window_->showOption(kReversed);
    QTRY_VERIFY(child<QChartView>(*window_, "trace")->isVisible());
    QList<QWidget*> views;
    for (QAbstractItemView* view : window_->findChildren<QAbstractItemView*>()) {
        // A table's header is part of it; a combo box's or completer's list is a popup.
        if (!qobject_cast<QHeaderView*>(view) && view->window() == window_.get())
            views << view;
    }
    for (QChartView* view : window_->findChildren<QChartView*>())
        views << view;
    QVERIFY(views.size() >= 8);
    QStringList names;
    for (const QWidget* view : views) {
        QVERIFY2(!view->accessibleName().isEmpty(),
            qPrintable(QStringLiteral("%1 \"%2\" has no accessible name")
                           .arg(QString::fromLatin1(view->metaObject()->className()),
                               view->objectName())));
        names << view->accessibleName();
    }
    names.sort();
    QCOMPARE(names.removeDuplicates(), 0);
}

void CourseWindowTest::itemMapPointShowsAndSelectsItsOption()
{
    openFixture();
    auto* tabs = child<QTabWidget>(*window_, "tabs");
    QTest::keyClick(window_.get(), Qt::Key_I, Qt::AltModifier);
    QCOMPARE(tabs->currentIndex(), 3);
    auto* map = child<ItemMapView>(*window_, "itemMap");
    QVERIFY(map->itemMap());
    QTRY_VERIFY(!map->itemMap()->plotArea().isEmpty());
    const QScatterSeries* checkKey = map->itemMap()->checkKey();
    QVERIFY(checkKey->count() > 0);
    int index = -1;
    for (int i = 0; i < checkKey->count(); ++i) {
        if (map->itemMap()->optionAt(checkKey, i) == kReversed)
            index = i;
    }
    QVERIFY2(index >= 0, "6.1c is not among the options marked to check the key");
    const QPointF scene = map->itemMap()->mapToScene(
        map->itemMap()->mapToPosition(checkKey->at(index), const_cast<QScatterSeries*>(checkKey)));
    const QPoint at = map->mapFromScene(scene);

    // What the mouse over the point shows (the offscreen platform sends no hover).
    const QString tip = map->describe(map->optionsAt(checkKey, checkKey->at(index)));
    QVERIFY2(tip.startsWith(QStringLiteral("6.1c: 1. Beschreiben Sie einen modernen "
                                           "DV-Arbeitsplatz einer Projektleitung – ")),
        qPrintable(tip));
    // With its note and the reason for it.
    QVERIFY2(tip.contains(QStringLiteral("\nSchlüssel prüfen: Trennschärfe −")), qPrintable(tip));

    QTest::mouseClick(map->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(tabs->currentIndex(), 2);
    const QTableView* items = child<QTableView>(*window_, "items");
    const QModelIndex current = items->currentIndex();
    QCOMPARE(items->model()->index(current.row(), 0).data().toInt(), 6);
    QCOMPARE(items->model()->index(current.row(), 1).data().toInt(), 1);
    QCOMPARE(items->model()->index(current.row(), 2).data().toString(), QStringLiteral("c"));
    QCOMPARE(items->selectionModel()->selectedRows().size(), 1);
}

void CourseWindowTest::cancelledLoadLeavesTheWindowConsistent_data()
{
    QTest::addColumn<bool>("courseShown");
    QTest::newRow("another-course-shown") << true;
    QTest::newRow("first-folder") << false;
}

void CourseWindowTest::cancelledLoadLeavesTheWindowConsistent()
{
    QFETCH(bool, courseShown);
    if (courseShown)
        openFixture();
    const QString captionBefore = window_->windowTitle();
    const QList<QStringList> rowsBefore = shownRows(participantsView(*window_));
    const TestCourse other;
    other.writeCourse(abilityCourse(3, {1}, {}, 5));

    // The load waits behind a task that holds the loader's thread, as behind a slow disk.
    HeldThreads pool(window_->loader()->threads());
    QElapsedTimer clock;
    clock.start();
    window_->openFolder(other.path());

    auto* progress = child<QProgressBar>(*window_, "progress");
    auto* cancel = child<QPushButton>(*window_, "cancelLoad");
    QVERIFY(!progress->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(cancel->isVisible(), 5000);
    QVERIFY(clock.elapsed() >= CourseWindow::kProgressDelayMs);
    QVERIFY(progress->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    pool.release();
    QTRY_VERIFY_WITH_TIMEOUT(!window_->loader()->busy(), kLoadTimeoutMs);

    QCOMPARE(window_->windowTitle(), captionBefore);
    QCOMPARE(shownRows(participantsView(*window_)), rowsBefore);
    QVERIFY(!progress->isVisible());
    QVERIFY(!cancel->isVisible());
    QCOMPARE(window_->statusBar()->currentMessage(),
        QStringLiteral("Laden von „%1“ abgebrochen").arg(other.path()));
    if (!courseShown) {
        QVERIFY(!window_->snapshot());
        QCOMPARE(
            child<QLabel>(*window_, "summary")->text(), QStringLiteral("Kein Ordner geöffnet"));
        return;
    }
    QCOMPARE(window_->snapshot()->folder, course_->path());
    QCOMPARE(child<QLabel>(*window_, "summary")->text(),
        QStringLiteral("15 Teilnehmer · 1 nicht lesbar"));
    // The course shown is still live.
    course_->write(QStringLiteral("neu.dat"), sampleParticipant());
    QVERIFY(waitForCourse(*window_, course_->path(), kParticipants + 2));
}

// What a German desktop sets (LC_ALL=de_DE.UTF-8): a conversion of the cells' texts that
// follows the locale would read "-0,25" as 0 and "66,7" as 66.
void CourseWindowTest::decimalColumnSortsByValueUnderTheGermanLocale()
{
    const QByteArray previous = std::setlocale(LC_ALL, nullptr);
    QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8"), "the German locale is not installed");
    const auto restore = qScopeGuard([&] { std::setlocale(LC_ALL, previous.constData()); });
    openFixture();

    using C = course::ItemAnalysis::ColumnIndex;
    QTableView* items = child<QTableView>(*window_, "items");
    const QLocale german(QLocale::German, QLocale::Germany);
    for (const int column : {int(C::kDiscrimination), int(C::kFacility)}) {
        items->sortByColumn(column, Qt::AscendingOrder);
        const QAbstractItemModel* model = items->model();
        double previousValue = -1e9;
        int negatives = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->index(row, column).data().toString();
            if (text.isEmpty()) {
                QCOMPARE(previousValue, -1e9);  // empty cells come first
                continue;
            }
            bool ok = false;
            const double value = german.toDouble(text, &ok);
            QVERIFY2(ok, qPrintable(text));
            QVERIFY2(value >= previousValue,
                qPrintable(QStringLiteral("%1 after %2").arg(text).arg(previousValue)));
            previousValue = value;
            if (column == C::kDiscrimination && value < 0) {
                ++negatives;
                QVERIFY(model->index(row, C::kNotes)
                            .data()
                            .toString()
                            .contains(QStringLiteral("Schlüssel prüfen")));
            }
        }
        if (column == C::kDiscrimination)
            QVERIFY2(negatives > 0, "the reversed option should discriminate negatively");
    }
}

// Qt's own checks of an item model, on every model of the window and its proxies, through
// a load and a live change.
void CourseWindowTest::modelsKeepQtsRules()
{
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    for (const char* name : {"participants", "blocks", "items"}) {
        QAbstractItemModel* shown = child<QTableView>(*window_, name)->model();
        testers.push_back(std::make_unique<QAbstractItemModelTester>(
            shown, QAbstractItemModelTester::FailureReportingMode::QtTest));
        if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(shown))
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                proxy->sourceModel(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    }
    openFixture();
    child<QTableView>(*window_, "participants")->sortByColumn(kPointsColumn, Qt::DescendingOrder);
    course_->write(QStringLiteral("participant99.dat"), sampleParticipant());
    QVERIFY(waitForCourse(*window_, course_->path(), kParticipants + 2));
    child<QCheckBox>(*window_, "notesOnly")->setChecked(true);
}

// The window remembers (QSettings, in the test's own place): its size, the participants'
// column widths and sort order, the last folder as the start of "Ordner öffnen".
void CourseWindowTest::settingsAreKeptAcrossARestart()
{
    openFixture();
    window_->resize(900, 600);
    QTableView* view = participantsView(*window_);
    view->sortByColumn(kPointsColumn, Qt::DescendingOrder);
    view->horizontalHeader()->resizeSection(0, 123);
    window_->close();

    window_ = std::make_unique<CourseWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(window_->size(), QSize(900, 600));
    QString startedIn;
    ModalDriver driver;
    driver.then([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal))
            startedIn = dialog->directory().absolutePath();
        rejectDialog()(modal);
    });
    window_->chooseFolder();
    QVERIFY(driver.waitUntil([&] { return driver.allStepsRun(); }));
    QCOMPARE(startedIn, QDir(course_->path()).absolutePath());

    openFixture();
    view = participantsView(*window_);
    QCOMPARE(view->horizontalHeader()->sortIndicatorSection(), kPointsColumn);
    QCOMPARE(view->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(view->horizontalHeader()->sectionSize(0), 123);
}

// On a 1366 x 768 screen "Fragen" shows what identifies an option, its note and its two main
// figures without scrolling sideways; scrolled sideways, block, question and option stay.
void CourseWindowTest::questionsFitALaptopScreen()
{
    openFixture();
    window_->resize(QSize(1366, 768) - QSize(16, 48));
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::AltModifier);
    QTableView* items = child<QTableView>(*window_, "items");
    QTRY_VERIFY(items->isVisible());
    using C = course::ItemAnalysis::ColumnIndex;
    for (const int column : {int(C::kBlock), int(C::kQuestion), int(C::kOption), int(C::kNotes),
             int(C::kFacility), int(C::kDiscrimination)}) {
        const int left = items->columnViewportPosition(column);
        QVERIFY2(left >= 0 && left + items->columnWidth(column) <= items->viewport()->width(),
            qPrintable(items->model()->headerData(column, Qt::Horizontal).toString()));
    }
    items->horizontalScrollBar()->setValue(items->horizontalScrollBar()->maximum());
    QVERIFY(items->horizontalScrollBar()->maximum() > 0);
    auto* frozen = items->findChild<QTableView*>(QStringLiteral("frozenColumns"));
    QVERIFY(frozen && frozen->isVisible());
    for (int column = 0; column < items->model()->columnCount(); ++column) {
        const bool identifies
            = column == C::kBlock || column == C::kQuestion || column == C::kOption;
        QCOMPARE(!frozen->isColumnHidden(column), identifies);
    }
    // The frozen part sorts the table as its own header does.
    QTest::mouseClick(frozen->horizontalHeader()->viewport(), Qt::LeftButton, {},
        QPoint(frozen->horizontalHeader()->sectionViewportPosition(C::kQuestion) + 5, 5));
    QCOMPARE(items->horizontalHeader()->sortIndicatorSection(), int(C::kQuestion));
}

// F1 shows the manual beside the window (the window stays usable); "Über" names the program.
void CourseWindowTest::manualAndAboutAreInTheHelpMenu()
{
    openFixture();
    QTest::keyClick(window_.get(), Qt::Key_F1);
    auto* manual = window_->findChild<QWidget*>(QStringLiteral("manual"));
    QVERIFY(manual);
    QTRY_VERIFY(manual->isVisible());
    QVERIFY(!manual->isModal());
    auto* text = manual->findChild<QTextBrowser*>(QStringLiteral("manualText"));
    QVERIFY(text);
    const QString shown = text->toPlainText();
    for (const char* part : {"Schlüssel prüfen", "ab 0,7 brauchbar", "Gesamt %", "Strg+P"})
        QVERIFY2(shown.contains(QString::fromUtf8(part)), part);

    QStringList entries;
    for (QAction* menu : window_->menuBar()->actions())
        entries << menu->text();
    QCOMPARE(entries, (QStringList{"&Datei", "Hi&lfe"}));
    ModalDriver driver;
    driver.then(pressButton(QStringLiteral("OK")));
    window_->menuBar()->actions().last()->menu()->actions().last()->trigger();
    QVERIFY(driver.waitUntil([&] { return driver.allStepsRun(); }));
    QVERIFY(driver.seen().first().startsWith(
        QStringLiteral("QMessageBox:<b>Quendral Kursauswertung</b>")));

    // "Blöcke" shows the distribution of Gesamt % beside the box plots.
    child<QTabWidget>(*window_, "tabs")->setCurrentIndex(1);
    auto* histogram = window_->findChild<QChartView*>(QStringLiteral("histogram"));
    QVERIFY(histogram);
    QTRY_VERIFY(
        histogram->isVisible() && histogram->chart() && !histogram->chart()->series().isEmpty());
}

void CourseWindowTest::droppedFolderIsOpened()
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(course_->file(QStringLiteral("participant01.dat")))});
    QDragEnterEvent fileEnter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(window_.get(), &fileEnter);
    QVERIFY(!fileEnter.isAccepted());

    data.setUrls({QUrl::fromLocalFile(course_->path())});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(window_.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(window_.get(), &drop);
    QVERIFY(waitForCourse(*window_, course_->path(), kParticipants + 1));
}

void CourseWindowTest::pathThatIsNoFolderIsRefused()
{
    const QString file = course_->file(QStringLiteral("participant01.dat"));
    ModalDriver driver;
    driver.then(pressButton(QStringLiteral("OK")));
    window_->openFolder(file);
    QCOMPARE(
        driver.seen(), QStringList{QStringLiteral("QMessageBox:„%1“ ist kein Ordner.").arg(file)});
    QVERIFY(!window_->loader()->busy());
    QVERIFY(!window_->snapshot());
}

}  // namespace

int main(int argc, char* argv[])
{
    keepUserFilesAside();
    QApplication application(argc, argv);
    prepareApplication(application);
    CourseWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_coursewindow.moc"
