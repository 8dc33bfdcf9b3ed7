// The selected participants' feedback sheets and the course report from the course window,
// on the offscreen platform with a real course folder: printed into a file through Qt's
// print dialog, saved into a folder as quendral-batch --boegen saves them or into one PDF,
// each read back with pdftotext; cancelled or failed half-way without leaving anything; the
// report's title block with the course's name and the days of the answer files, and its
// results pages in the window's order.

#include "CourseTestSupport.h"
#include "FileSizeLimit.h"
#include "ModalDriver.h"
#include "NamedCourse.h"

#include "AbilityCourse.h"
#include "Application.h"
#include "CourseWindow.h"
#include "OutputJob.h"
#include "ResultsTable.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <memory>
#include <optional>

#include <sys/stat.h>

using namespace quendral;
using namespace quendral::kurs;
using namespace quendral::test;
using C = quendral::course::ResultsTable::ColumnIndex;

namespace {

constexpr int kParticipants = int(kNamedCourse.size());
const QString kPrintSheets = QStringLiteral("&Rückmeldebogen drucken…");
const QString kSaveSheets = QStringLiteral("Rückmeldebögen s&peichern…");
const QString kToFolder = QStringLiteral("In einen &Ordner");
const QString kToFile = QStringLiteral("In &eine PDF-Datei");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<fehlt>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Every entry under `folder`, hidden ones and those of subfolders too.
QStringList entriesUnder(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

// Whose sheets a PDF holds, in order: the name under each sheet's heading.
QStringList sheetNames(const QByteArray& text)
{
    QStringList names;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].trimmed() != QStringLiteral("Rückmeldebogen"))
            continue;
        qsizetype next = i + 1;
        while (next < lines.size() && lines[next].trimmed().isEmpty())
            ++next;
        if (next < lines.size())
            names << lines[next].trimmed();
    }
    return names;
}

// The printer's file name field of Qt's print dialog, as the user fills it in.
ModalDriver::Step printIntoFile(const QString& path, QString* title = nullptr)
{
    return [path, title](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        auto* file = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("filename")) : nullptr;
        if (!file) {
            rejectDialog()(modal);
            return;
        }
        if (title)
            *title = dialog->windowTitle();
        file->setText(path);
        dialog->accept();
    };
}

bool noModalLeft(const ModalDriver& driver, const CourseWindow& window)
{
    return driver.allStepsRun() && !QApplication::activeModalWidget()
        && !window.outputJob()->busy();
}

class CourseSheetsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void printedIntoAFileAreTheSelectedInTheirOrder();
    void folderHoldsTheBatchToolsSheetsOfTheSelected();
    void earlierSheetIsReplacedOnlyWhenAsked_data();
    void earlierSheetIsReplacedOnlyWhenAsked();
    void sheetNeverLandsOnAnAnswerFile();
    void onePdfHoldsTheSelectedInTheirOrder();
    void stoppedSheetsLeaveNothing_data();
    void stoppedSheetsLeaveNothing();
    void reportHasTheCourseTheDaysAndTheWindowsOrder();

private:
    QAction* action(const QString& text) const;
    void openCourse();
    // Selects the participants of kNamedCourse at `indexes` in the table.
    void select(std::initializer_list<std::size_t> indexes);
    void sortByOverall(Qt::SortOrder order);
    // Runs `trigger` with the modal windows answered by `driver`; the seen ones back.
    QStringList run(ModalDriver& driver, QAction* trigger);

    NamedCourseWindow w_;
    std::unique_ptr<QTemporaryDir> out_;
};

void CourseSheetsTest::init()
{
    out_ = std::make_unique<QTemporaryDir>();
    QVERIFY(w_.start());
}

void CourseSheetsTest::cleanup()
{
    w_.stop();
    out_.reset();
}

QAction* CourseSheetsTest::action(const QString& text) const
{
    for (QAction* candidate : w_.window->findChildren<QAction*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    qFatal("no action %s", qPrintable(text));
    return nullptr;
}

void CourseSheetsTest::openCourse()
{
    QVERIFY(w_.open());
}

void CourseSheetsTest::select(std::initializer_list<std::size_t> indexes)
{
    auto* view = w_.window->findChild<QTableView*>(QStringLiteral("participants"));
    const QStringList names = namedParticipants(indexes);
    QItemSelection selection;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex name = view->model()->index(row, C::kName);
        if (names.contains(name.data().toString()))
            selection.select(name, name);
    }
    view->selectionModel()->select(
        selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CourseSheetsTest::sortByOverall(Qt::SortOrder order)
{
    w_.window->findChild<QTableView*>(QStringLiteral("participants"))
        ->sortByColumn(C::kOverall, order);
}

QStringList CourseSheetsTest::run(ModalDriver& driver, QAction* trigger)
{
    trigger->trigger();
    if (!driver.waitUntil([&] { return noModalLeft(driver, *w_.window); }))
        return QStringList(driver.seen()) << QStringLiteral("a window left open");
    return driver.seen();
}

void CourseSheetsTest::printedIntoAFileAreTheSelectedInTheirOrder()
{
    openCourse();
    QVERIFY(!action(kPrintSheets)->isEnabled());  // nobody selected
    QVERIFY(!action(kSaveSheets)->isEnabled());
    sortByOverall(Qt::DescendingOrder);
    select({6, 1, 3});
    QVERIFY(action(kPrintSheets)->isEnabled());
    w_.window->findChild<QLineEdit*>(QStringLiteral("courseName"))
        ->setText(QStringLiteral("Mai 2024"));

    const QString printed = out_->filePath(QStringLiteral("boegen.pdf"));
    QString title;
    ModalDriver driver;
    driver.then(printIntoFile(printed, &title));
    QCOMPARE(run(driver, action(kPrintSheets)), QStringList{"QPrintDialog"});
    QCOMPARE(title, QStringLiteral("3 Rückmeldebögen drucken"));
    const QByteArray text = pdfText(printed);
    QCOMPARE(sheetNames(text), namedParticipants({3, 1, 6}));  // by Gesamt %, going down
    QVERIFY(text.contains("Kurs: Mai 2024"));
    // The day the course read from Müller's answer file.
    QVERIFY(text.contains(
        "Antwortdatei vom " + namedAnswerDay(1).toString(QStringLiteral("dd.MM.yyyy")).toUtf8()));
    QCOMPARE(w_.window->statusBar()->currentMessage(),
        QStringLiteral("3 Rückmeldebögen gespeichert: %1").arg(printed));
}

void CourseSheetsTest::folderHoldsTheBatchToolsSheetsOfTheSelected()
{
    openCourse();
    select({1, 2, 5});
    const QString folder = out_->filePath(QStringLiteral("boegen"));
    QVERIFY(QDir().mkpath(folder));
    ModalDriver driver;
    driver.then(pressButton(kToFolder)).then(acceptFile(folder));
    const QStringList seen = run(driver, action(kSaveSheets));
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.first(),
        QStringLiteral("QMessageBox:3 Rückmeldebögen speichern: je Teilnehmer eine PDF-Datei in "
                       "einen Ordner, oder alle nacheinander in eine PDF-Datei zum Drucken in "
                       "einem Zug?"));
    const QStringList files{"Müller.pdf", "Teilnehmer 2.pdf", "Özdemir Ali.pdf"};
    QCOMPARE(entriesUnder(folder), files);

    // The batch tool's sheets of the whole course, of the same day and course name.
    const QString batch = out_->filePath(QStringLiteral("batch"));
    const BatchRun made = runBatch({QStringLiteral("-o"), QStringLiteral("/dev/null"),
        QStringLiteral("--boegen"), batch, w_.course->path()});
    QCOMPARE(made.exitCode, 0);
    QCOMPARE(entriesUnder(batch).size(), kParticipants);
    for (const QString& file : files) {
        const QByteArray text = pdfText(QDir(folder).filePath(file));
        QCOMPARE(sheetNames(text), QStringList{QFileInfo(file).completeBaseName()});
        QCOMPARE(text, pdfText(QDir(batch).filePath(file)));
    }
}

void CourseSheetsTest::earlierSheetIsReplacedOnlyWhenAsked_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("ersetzen") << "&Ersetzen" << true;
    QTest::newRow("nicht ersetzen") << "&Nicht ersetzen" << false;
}

void CourseSheetsTest::earlierSheetIsReplacedOnlyWhenAsked()
{
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    openCourse();
    select({1, 3});
    const QString earlier = out_->filePath(QStringLiteral("Müller.pdf"));
    writeBytes(earlier, "der vorige Bogen");
    QVERIFY(QFile::setPermissions(earlier, QFile::ReadOwner | QFile::WriteOwner));
    ModalDriver driver;
    driver.then(pressButton(kToFolder)).then(acceptFile(out_->path())).then(pressButton(answer));
    const QStringList seen = run(driver, action(kSaveSheets));
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen.last(),
        QStringLiteral("QMessageBox:Im Ordner „%1“ gibt es schon 1 Rückmeldebogen dieser "
                       "Teilnehmer. Ersetzen?")
            .arg(out_->path()));
    if (!replaced) {
        QCOMPARE(readAll(earlier), QByteArray("der vorige Bogen"));
        QCOMPARE(entriesUnder(out_->path()), QStringList{"Müller.pdf"});
        return;
    }
    QCOMPARE(sheetNames(pdfText(earlier)), namedParticipants({1}));
    // A replaced sheet keeps the earlier file's permissions.
    struct stat info { };
    QCOMPARE(::stat(QFile::encodeName(earlier).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0600u);
    QCOMPARE(entriesUnder(out_->path()), (QStringList{"Müller.pdf", "Schäfer Anna.pdf"}));
}

// A link in the folder under a sheet's name that leads to an answer file of the course: that
// sheet is refused and said so, the answer file stays as it was, the other sheets are saved.
void CourseSheetsTest::sheetNeverLandsOnAnAnswerFile()
{
    openCourse();
    select({1, 3});
    const QString answerFile = w_.course->file(QString::fromUtf8(kNamedCourse[3].file));
    const QByteArray answer = readAll(answerFile);
    const QString link = out_->filePath(QStringLiteral("Schäfer Anna.pdf"));
    QVERIFY(QFile::link(answerFile, link));
    ModalDriver driver;
    driver.then(pressButton(kToFolder))
        .then(acceptFile(out_->path()))
        .then(pressButton(QStringLiteral("&Ersetzen")))
        .then(pressButton(QStringLiteral("OK")));
    const QStringList seen = run(driver, action(kSaveSheets));
    QCOMPARE(seen.last(),
        QStringLiteral("QMessageBox:Der Rückmeldebogen wird nicht gespeichert: „%1“ ist eine "
                       "Antwortdatei des Kurses.")
            .arg(link));
    QCOMPARE(readAll(answerFile), answer);
    QCOMPARE(QFileInfo(link).symLinkTarget(), answerFile);
    QCOMPARE(entriesUnder(out_->path()), (QStringList{"Müller.pdf", "Schäfer Anna.pdf"}));
    QCOMPARE(
        sheetNames(pdfText(out_->filePath(QStringLiteral("Müller.pdf")))), namedParticipants({1}));
}

void CourseSheetsTest::onePdfHoldsTheSelectedInTheirOrder()
{
    openCourse();
    sortByOverall(Qt::AscendingOrder);
    select({0, 4, 3, 2});
    const QString pdf = out_->filePath(QStringLiteral("alle.pdf"));
    ModalDriver driver;
    driver.then(pressButton(kToFile)).then(acceptFile(pdf));
    QCOMPARE(run(driver, action(kSaveSheets)).size(), 2);
    // The one who worked no block has a sheet that says so.
    const QByteArray text = pdfText(pdf);
    QCOMPARE(sheetNames(text), namedParticipants({0, 4, 2, 3}));
    QVERIFY(text.contains("Kein Block bearbeitet"));
    QCOMPARE(entriesUnder(out_->path()), QStringList{"alle.pdf"});
}

void CourseSheetsTest::stoppedSheetsLeaveNothing_data()
{
    QTest::addColumn<QString>("way");  // the choice's button, or the print dialog
    QTest::addColumn<bool>("tooBig");  // else cancelled half-way
    QTest::newRow("Ordner abgebrochen") << kToFolder << false;
    QTest::newRow("PDF-Datei abgebrochen") << kToFile << false;
    QTest::newRow("gedruckt abgebrochen") << "QPrintDialog" << false;
    QTest::newRow("Ordner, Platte voll") << kToFolder << true;
    QTest::newRow("PDF-Datei, Platte voll") << kToFile << true;
}

// Cancelled while the sheets are drawn (some already made), or failed for want of room:
// the folder is as before, an earlier sheet unchanged, nothing hidden left behind.
void CourseSheetsTest::stoppedSheetsLeaveNothing()
{
    QFETCH(QString, way);
    QFETCH(bool, tooBig);
    // Enough participants that the sheets take a while.
    w_.course->writeCourse(model::abilityCourse(tooBig ? 3 : 150, {1, 2, 4, 6}, {}, 17));
    QVERIFY(w_.open(tooBig ? 3 : 150));
    w_.window->findChild<QTableView*>(QStringLiteral("participants"))->selectAll();
    const QString earlier = out_->filePath(QStringLiteral("Müller.pdf"));
    writeBytes(earlier, "der vorige Bogen");
    const QStringList before = entriesUnder(out_->path());

    const QString file = out_->filePath(QStringLiteral("alle.pdf"));
    ModalDriver driver;
    if (way == QLatin1String("QPrintDialog")) {
        driver.then(printIntoFile(file));
    } else {
        driver.then(pressButton(way)).then(acceptFile(way == kToFolder ? out_->path() : file));
        if (way == kToFolder)
            driver.then(pressButton(QStringLiteral("&Ersetzen")));
    }
    if (tooBig)
        driver.then(pressButton(QStringLiteral("OK")));
    {
        // A sheet is some ten kilobytes: none fits.
        std::optional<FileSizeLimit> limit;
        if (tooBig)
            limit.emplace(4096);
        action(way == QLatin1String("QPrintDialog") ? kPrintSheets : kSaveSheets)->trigger();
        QVERIFY(driver.waitUntil([&] { return driver.allStepsRun() || !tooBig; }));
        if (!tooBig) {
            // Cancelled once the progress shows that sheets are made.
            auto* bar = w_.window->findChild<QProgressBar*>(QStringLiteral("progress"));
            QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && bar->value() > 0, kLoadTimeoutMs);
            QVERIFY(w_.window->outputJob()->busy());
            QTest::mouseClick(
                w_.window->findChild<QPushButton*>(QStringLiteral("cancelLoad")), Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!w_.window->outputJob()->busy(), 60000);
        QVERIFY(driver.waitUntil([&] { return noModalLeft(driver, *w_.window); }));
    }
    QCOMPARE(entriesUnder(out_->path()), before);
    QCOMPARE(readAll(earlier), QByteArray("der vorige Bogen"));
    if (!tooBig)
        QCOMPARE(w_.window->statusBar()->currentMessage(), QStringLiteral("Speichern abgebrochen"));
    else
        QVERIFY2(driver.seen().last().contains(QStringLiteral("(Datei zu groß)")),
            qPrintable(driver.seen().last()));
}

void CourseSheetsTest::reportHasTheCourseTheDaysAndTheWindowsOrder()
{
    openCourse();
    sortByOverall(Qt::DescendingOrder);
    w_.window->findChild<QLineEdit*>(QStringLiteral("courseName"))
        ->setText(QStringLiteral("Mai 2024"));
    const QString pdf = out_->filePath(QStringLiteral("kursbericht.pdf"));
    ModalDriver driver;
    driver.then(acceptFile(pdf));
    w_.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w_.window.get()));
    QTest::keyClick(w_.window.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(driver.waitUntil([&] { return noModalLeft(driver, *w_.window); }));

    const QString text = QString::fromUtf8(pdfText(pdf));
    QVERIFY(text.contains(QStringLiteral("Kurs: Mai 2024")));
    QVERIFY2(text.contains(QStringLiteral("Antwortdateien vom 02.05.2024 bis 08.05.2024")),
        qPrintable(text.left(1000)));
    QVERIFY(text.contains(QStringLiteral("Quendral-Kursbericht · Mai 2024 · ")));
    // The results pages list the participants as the window shows them: their files in
    // that order (names wrap in their narrow column, paths lose their front, the ends of
    // the files' names stay).
    const qsizetype results = text.indexOf(QStringLiteral("Ergebnisse der Teilnehmer"));
    const qsizetype end = text.indexOf(QStringLiteral("Itemkarte"), results);
    QVERIFY(results > 0 && end > results);
    qsizetype at = results;
    for (const std::size_t index : {3, 1, 2, 5, 6, 4, 0}) {
        const QString file = QString::fromUtf8(kNamedCourse[index].file).right(9);
        const qsizetype found = text.indexOf(file, at);
        QVERIFY2(found > at && found < end, qPrintable(file));
        at = found;
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    keepUserFilesAside();
    QApplication application(argc, argv);
    prepareApplication(application);
    CourseSheetsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_coursesheets.moc"
