// "Teilnehmer" on the offscreen platform with a real course folder of named participants:
// the names in German order as quendral-batch has them, sorting by "Gesamt %", the
// threshold's marks by colour and by text, marked anew without reading the folder again and
// kept across a restart, the filter "nur unter Schwelle" and the search by name as typed.

#include "CourseTestSupport.h"
#include "ModalDriver.h"
#include "NamedCourse.h"

#include "Application.h"
#include "CourseLoader.h"
#include "CourseTableModel.h"
#include "CourseWindow.h"
#include "ParticipantsTab.h"
#include "ResultsTable.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace quendral;
using namespace quendral::kurs;
using namespace quendral::test;
using C = quendral::course::ResultsTable::ColumnIndex;

namespace {

constexpr int kParticipants = int(kNamedCourse.size());

QTableView* participantsView(const NamedCourseWindow& shown)
{
    return shown.child<QTableView>("participants");
}

// A column as the table shows it, top to bottom.
QStringList shownColumn(const QTableView* view, int column)
{
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

QStringList shownNames(const QTableView* view)
{
    return shownColumn(view, C::kName);
}

// Per row shown: the name, what lies below, and whether the row has the threshold's colour.
QStringList shownMarks(const QTableView* view)
{
    QStringList marks;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex name = view->model()->index(row, C::kName);
        const QColor background = name.data(Qt::BackgroundRole).value<QColor>();
        marks << QStringLiteral("%1: %2%3")
                     .arg(name.data().toString(),
                         view->model()->index(row, C::kBelowThreshold).data().toString(),
                         background == CourseTableModel::kBelowThresholdBackground
                             ? QStringLiteral(" (farbig)")
                             : QString());
    }
    return marks;
}

// Types `text` into `widget` key by key, letters beyond ASCII as a German keyboard sends them.
void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClicks(widget, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The marks the fixture's participants should have, in the course's order.
QStringList expectedMarks(const char* NamedParticipant::*below)
{
    QStringList marks;
    for (const NamedParticipant& participant : kNamedCourse) {
        const QString text = QString::fromUtf8(participant.*below);
        marks << QStringLiteral("%1: %2%3")
                     .arg(QString::fromUtf8(participant.name), text,
                         text.isEmpty() ? QString() : QStringLiteral(" (farbig)"));
    }
    return marks;
}

class ParticipantsTabTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void namesAreTheBatchToolsInGermanOrder();
    void sortsByOverallPercent_data();
    void sortsByOverallPercent();
    void newThresholdMarksAnewWithoutReading_data();
    void newThresholdMarksAnewWithoutReading();
    void changedFileIsMarkedByTheThresholdSet();
    void thresholdIsKeptAcrossARestart();
    void filterAndSearch_data();
    void filterAndSearch();
    void courseNameIsTheFoldersAndWhatArchivingOffers();

private:
    void openCourse();
    void setThreshold(double percent);

    NamedCourseWindow w_;
};

void ParticipantsTabTest::init()
{
    QVERIFY(w_.start());
}

void ParticipantsTabTest::cleanup()
{
    w_.stop();
}

void ParticipantsTabTest::openCourse()
{
    QVERIFY(w_.open());
}

// As the user sets it: typed into the field and confirmed with Enter.
void ParticipantsTabTest::setThreshold(double percent)
{
    auto* field = w_.child<QDoubleSpinBox>("threshold");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QLocale().toString(percent, 'f', 1));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->value(), percent);
}

void ParticipantsTabTest::namesAreTheBatchToolsInGermanOrder()
{
    openCourse();
    const QTemporaryDir out;
    const QString table = out.filePath(QStringLiteral("e.csv"));
    const BatchRun run = runBatch({QStringLiteral("--schwelle"), QStringLiteral("60"),
        QStringLiteral("-o"), table, w_.course->path()});
    QCOMPARE(run.exitCode, 0);
    QFile file(table);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(shownRows(participantsView(w_)), csvRows(file.readAll()));
    QStringList names;
    for (const NamedParticipant& participant : kNamedCourse)
        names << QString::fromUtf8(participant.name);
    QCOMPARE(shownNames(participantsView(w_)), names);
    QCOMPARE(shownColumn(participantsView(w_), C::kOverall).join(QLatin1Char('|')),
        QStringLiteral("|80,0|63,3|100,0|50,0|60,0|57,5"));
}

void ParticipantsTabTest::sortsByOverallPercent_data()
{
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("names");
    // A participant who worked no block has no "Gesamt %": first going up, last going down.
    QTest::newRow("absteigend") << true << namedParticipants({3, 1, 2, 5, 6, 4, 0});
    QTest::newRow("aufsteigend") << false << namedParticipants({0, 4, 6, 5, 2, 1, 3});
}

void ParticipantsTabTest::sortsByOverallPercent()
{
    QFETCH(bool, descending);
    QFETCH(QStringList, names);
    openCourse();
    QTableView* view = participantsView(w_);
    // By the header, as the user does it: the first click sorts up, the second down.
    const QHeaderView* header = view->horizontalHeader();
    view->scrollTo(view->model()->index(0, C::kOverall));
    const QPoint overall(header->sectionViewportPosition(C::kOverall) + 5, 5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, overall);
    if (descending)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, overall);
    QCOMPARE(header->sortIndicatorSection(), int(C::kOverall));
    QCOMPARE(shownNames(view), names);
}

void ParticipantsTabTest::newThresholdMarksAnewWithoutReading_data()
{
    QTest::addColumn<double>("threshold");
    QTest::addColumn<QStringList>("marks");
    QTest::newRow("85") << 85.0 << expectedMarks(&NamedParticipant::belowEightyFive);
    QTest::newRow("60") << 60.0 << expectedMarks(&NamedParticipant::belowSixty);
    QStringList none;
    for (const NamedParticipant& participant : kNamedCourse)
        none << QString::fromUtf8(participant.name) + QStringLiteral(": ");
    QTest::newRow("0") << 0.0 << none;
}

void ParticipantsTabTest::newThresholdMarksAnewWithoutReading()
{
    QFETCH(double, threshold);
    QFETCH(QStringList, marks);
    openCourse();
    const QTableView* view = participantsView(w_);
    QCOMPARE(w_.window->threshold(), course::kDefaultThreshold);
    QCOMPARE(shownMarks(view), expectedMarks(&NamedParticipant::belowSixty));
    const auto shown = w_.window->snapshot();
    const auto* tab = w_.child<ParticipantsTab>("participantsTab");
    // From another threshold first, so that every row shows the change.
    setThreshold(threshold == 60 ? 85 : 60);
    QTRY_VERIFY_WITH_TIMEOUT(!tab->remarking(), kLoadTimeoutMs);
    setThreshold(threshold);
    QTRY_COMPARE_WITH_TIMEOUT(shownMarks(view), marks, kLoadTimeoutMs);
    QCOMPARE(w_.window->threshold(), threshold);
    // The course shown was marked, not read again.
    QCOMPARE(w_.window->snapshot(), shown);
    QVERIFY(w_.window->loader()->idle());
    // The distribution of Gesamt % in "Blöcke" draws the same threshold in.
    w_.child<QTabWidget>("tabs")->setCurrentIndex(1);
    const QString drawnIn = QStringLiteral("Schwelle von %1 %").arg(threshold);
    QTRY_VERIFY2(w_.child<QChartView>("histogram")->toolTip().contains(drawnIn),
        qPrintable(w_.child<QChartView>("histogram")->toolTip()));
}

// A snapshot made after the threshold was set carries its marks from the start.
void ParticipantsTabTest::changedFileIsMarkedByTheThresholdSet()
{
    openCourse();
    setThreshold(85);
    const QTableView* view = participantsView(w_);
    QTRY_COMPARE_WITH_TIMEOUT(
        shownMarks(view), expectedMarks(&NamedParticipant::belowEightyFive), kLoadTimeoutMs);
    w_.course->write(QStringLiteral("Zander.dat"), sampleParticipant());
    QVERIFY(waitForCourse(*w_.window, w_.course->path(), kParticipants + 1));
    QCOMPARE(w_.window->snapshot()->threshold, 85.0);
    QCOMPARE(shownMarks(view),
        QStringList(expectedMarks(&NamedParticipant::belowEightyFive))
            << QStringLiteral("Zander: Gesamt, Über- und Einblick, Start, Steuerung (farbig)"));
}

void ParticipantsTabTest::thresholdIsKeptAcrossARestart()
{
    openCourse();
    setThreshold(85);
    w_.window->close();

    w_.window = std::make_unique<CourseWindow>();
    w_.window->show();
    QVERIFY(QTest::qWaitForWindowActive(w_.window.get()));
    QCOMPARE(w_.child<QDoubleSpinBox>("threshold")->value(), 85.0);
    QCOMPARE(w_.window->threshold(), 85.0);
    openCourse();
    QCOMPARE(w_.window->snapshot()->threshold, 85.0);
    QCOMPARE(shownMarks(participantsView(w_)),
        expectedMarks(&NamedParticipant::belowEightyFive));
}

void ParticipantsTabTest::filterAndSearch_data()
{
    QTest::addColumn<bool>("onlyBelow");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("alle") << false << "" << namedParticipants({0, 1, 2, 3, 4, 5, 6});
    QTest::newRow("nur unter Schwelle") << true << "" << namedParticipants({2, 4, 6});
    QTest::newRow("Anfang") << false << "sch" << namedParticipants({3, 4});
    QTest::newRow("Grossbuchstaben") << false << "SCHW" << namedParticipants({4});
    QTest::newRow("Umlaut") << false << "ü" << namedParticipants({1});
    QTest::newRow("Mitte des Namens") << false << "nna" << namedParticipants({3});
    QTest::newRow("Zahl") << false << "teilnehmer 1" << namedParticipants({6});
    QTest::newRow("Leerzeichen davor") << false << " ali" << namedParticipants({2});
    QTest::newRow("beides") << true << "teil" << namedParticipants({6});
    QTest::newRow("kein Name") << false << "xyz" << QStringList();
    // The name only: a folder's name in the path does not count.
    QTest::newRow("Pfad") << false << "Quendral" << QStringList();
}

void ParticipantsTabTest::filterAndSearch()
{
    QFETCH(bool, onlyBelow);
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    openCourse();
    QTableView* view = participantsView(w_);
    auto* search = w_.child<QLineEdit>("search");
    // Ctrl+F goes to the search field.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(search->hasFocus());
    // Filtered as typed: after each key the rows are those whose name holds what is typed.
    for (qsizetype i = 0; i < typed.size(); ++i) {
        type(search, typed.mid(i, 1));
        const QString part = typed.left(i + 1).trimmed();
        for (const QString& name : shownNames(view))
            QVERIFY2(name.contains(part, Qt::CaseInsensitive), qPrintable(name));
    }
    if (onlyBelow)
        QTest::keyClick(w_.window.get(), Qt::Key_U, Qt::AltModifier);
    QTRY_COMPARE(shownNames(view), names);
    QCOMPARE(w_.child<QCheckBox>("onlyBelow")->isChecked(), onlyBelow);

    // Taken back, every participant is there again.
    search->clear();
    w_.child<QCheckBox>("onlyBelow")->setChecked(false);
    QCOMPARE(view->model()->rowCount(), kParticipants);
}

void ParticipantsTabTest::courseNameIsTheFoldersAndWhatArchivingOffers()
{
    openCourse();
    auto* name = w_.child<QLineEdit>("courseName");
    QCOMPARE(name->text(), QStringLiteral("kurs"));
    QCOMPARE(w_.window->courseName(), QStringLiteral("kurs"));
    name->setText(QStringLiteral("  Mai 2024 "));
    QCOMPARE(w_.window->courseName(), QStringLiteral("Mai 2024"));
    // Kept while the folder changes.
    w_.course->write(QStringLiteral("Zander.dat"), sampleParticipant());
    QVERIFY(waitForCourse(*w_.window, w_.course->path(), kParticipants + 1));
    QCOMPARE(w_.window->courseName(), QStringLiteral("Mai 2024"));

    QString offered;
    ModalDriver driver;
    driver.then([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QInputDialog*>(modal))
            offered = dialog->textValue();
        rejectDialog()(modal);
    });
    w_.window->archiveCourse();
    QVERIFY(driver.waitUntil([&] { return driver.allStepsRun(); }));
    QCOMPARE(offered, QStringLiteral("Mai 2024"));
}

}  // namespace

int main(int argc, char* argv[])
{
    keepUserFilesAside();
    QApplication application(argc, argv);
    prepareApplication(application);
    ParticipantsTabTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_participantstab.moc"
