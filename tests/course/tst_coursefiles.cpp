// What the course window writes, on the offscreen platform with a real course folder: the
// course report (Ctrl+P) and the three tables, against the real quendral-batch on the same
// folder; never over an answer file, and a failed write leaves the earlier file as it was.

#include "CourseTestSupport.h"
#include "FileSizeLimit.h"
#include "ModalDriver.h"

#include "AbilityCourse.h"
#include "Application.h"
#include "CourseWindow.h"
#include "OutputJob.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPrinter>
#include <QSettings>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <memory>

using namespace quendral;
using namespace quendral::course;
using namespace quendral::kurs;
using namespace quendral::test;
using quendral::model::abilityCourse;

namespace {

constexpr int kParticipants = 12;
const QStringList kTableNames{"bloecke.csv", "ergebnis.csv", "fragen.csv"};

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

// The answer of a message box's button by its role (the file dialog's overwrite question).
ModalDriver::Step pressStandardButton(QMessageBox::StandardButton which)
{
    return [which](QWidget* modal) {
        if (QMessageBox* box = asMessageBox(modal); box && box->button(which))
            box->button(which)->click();
        else
            qWarning("no such button");
    };
}

// Every answer given, and the output written (off the window's thread) or refused.
bool noModalLeft(const ModalDriver& driver, const CourseWindow& window)
{
    return driver.allStepsRun() && !QApplication::activeModalWidget()
        && !window.outputJob()->busy();
}

class CourseFilesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pdfIsTheBatchToolsReport();
    void pdfNeverReplacesAnAnswerFile_data();
    void pdfNeverReplacesAnAnswerFile();
    void failedPdfLeavesTheEarlierFile();
    void tablesAreTheBatchToolsFiles();
    void workbookIsTheBatchToolsWorkbook();
    void printDialogPrintsTheReportIntoAFile();
    void cancelledOutputLeavesNothing_data();
    void cancelledOutputLeavesNothing();

private:
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier);
    void pressSavePdf() { press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier); }

    std::unique_ptr<TestCourse> course_;
    std::unique_ptr<QTemporaryDir> out_;
    std::unique_ptr<CourseWindow> window_;
};

void CourseFilesTest::init()
{
    QSettings(QStringLiteral("Quendral"), QStringLiteral("quendral-kurs")).clear();
    course_ = std::make_unique<TestCourse>();
    course_->writeCourse(abilityCourse(kParticipants, {2, 5, 6}, {361 + 3}, 3));
    course_->write(QStringLiteral("kurz.dat"), sampleParticipant(), 394);
    out_ = std::make_unique<QTemporaryDir>();
    window_ = std::make_unique<CourseWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    window_->openFolder(course_->path());
    QVERIFY(waitForCourse(*window_, course_->path(), kParticipants));
}

void CourseFilesTest::cleanup()
{
    window_.reset();
    out_.reset();
    course_.reset();
}

// As the user does it: the menu's shortcut, Ctrl+Shift+P, Ctrl+P or Ctrl+S, in the active
// window (the offscreen platform does not give the activation back when a dialog closes).
void CourseFilesTest::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get()))
        qWarning("the course window is not active");
    QTest::keyClick(window_.get(), key, modifiers);
}

void CourseFilesTest::pdfIsTheBatchToolsReport()
{
    const QString pdf = out_->filePath(QStringLiteral("Kursbericht.pdf"));
    ModalDriver driver;
    driver.then(acceptFile(pdf));
    pressSavePdf();
    QVERIFY(driver.waitUntil([&] { return noModalLeft(driver, *window_); }));
    QCOMPARE(driver.seen(), QStringList{"QFileDialog"});
    QVERIFY(readAll(pdf).startsWith("%PDF-"));

    const QString batchPdf = out_->filePath(QStringLiteral("batch.pdf"));
    const BatchRun run = runBatch({QStringLiteral("-o"), QStringLiteral("/dev/null"),
        QStringLiteral("--pdf"), batchPdf, course_->path()});
    QCOMPARE(run.exitCode, 1);  // kurz.dat does not load
    const QByteArray text = pdfText(pdf);
    QVERIFY(text.contains("Nicht lesbar: 1"));
    QCOMPARE(text, pdfText(batchPdf));
}

void CourseFilesTest::pdfNeverReplacesAnAnswerFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("link");
    QTest::newRow("answer-file") << "participant01.dat" << false;
    QTest::newRow("link-to-an-answer-file") << "bericht.pdf" << true;
}

void CourseFilesTest::pdfNeverReplacesAnAnswerFile()
{
    QFETCH(QString, name);
    QFETCH(bool, link);
    const QString target = course_->file(name);
    if (link)
        QVERIFY(QFile::link(course_->file(QStringLiteral("participant01.dat")), target));
    const QStringList before = course_->snapshot();

    ModalDriver driver;
    driver.then(acceptFile(target))
        .then(pressStandardButton(QMessageBox::Yes))  // the dialog's "replace it?"
        .then(pressButton(QStringLiteral("OK")));
    pressSavePdf();
    QVERIFY(driver.waitUntil([&] { return noModalLeft(driver, *window_); }));
    QCOMPARE(driver.seen().size(), 3);
    QCOMPARE(driver.seen().last(),
        QStringLiteral("QMessageBox:Der Kursbericht wird nicht gespeichert: „%1“ ist eine "
                       "Antwortdatei des Kurses.")
            .arg(target));
    QCOMPARE(course_->snapshot(), before);
}

void CourseFilesTest::failedPdfLeavesTheEarlierFile()
{
    const QString pdf = out_->filePath(QStringLiteral("Kursbericht.pdf"));
    writeBytes(pdf, "der vorige Bericht");
    const QStringList before
        = QDir(out_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    ModalDriver driver;
    driver.then(acceptFile(pdf))
        .then(pressStandardButton(QMessageBox::Yes))
        .then(pressButton(QStringLiteral("OK")));
    {
        // The report is some hundred kilobytes; the limit lets it grow to 4 only.
        const FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        pressSavePdf();
        QVERIFY(driver.waitUntil([&] { return noModalLeft(driver, *window_); }));
    }
    QCOMPARE(driver.seen().last(),
        QStringLiteral("QMessageBox:Der Kursbericht lässt sich nicht speichern: %1 (Datei zu groß)")
            .arg(pdf));
    QCOMPARE(readAll(pdf), QByteArray("der vorige Bericht"));
    QCOMPARE(QDir(out_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void CourseFilesTest::tablesAreTheBatchToolsFiles()
{
    const QString folder = out_->filePath(QStringLiteral("tabellen"));
    QVERIFY(QDir().mkpath(folder));
    auto saveTables = [&](QList<ModalDriver::Step> answers) {
        ModalDriver driver;
        driver.then(pressButton(QStringLiteral("&CSV-Dateien"))).then(acceptFile(folder));
        for (ModalDriver::Step& step : answers)
            driver.then(std::move(step));
        press(Qt::Key_S);
        return driver.waitUntil([&] { return noModalLeft(driver, *window_); })
            ? driver.seen()
            : QStringList(driver.seen()) << QStringLiteral("a window left open");
    };
    const QStringList first = saveTables({});
    QCOMPARE(first,
        (QStringList{QStringLiteral("QMessageBox:Die drei Tabellen als eine Arbeitsmappe "
                                    "(Teilnehmer, Fragen, Blöcke) oder als CSV-Dateien in einen "
                                    "Ordner speichern?"),
            "QFileDialog"}));
    QCOMPARE(QDir(folder).entryList(QDir::Files), kTableNames);

    const QString batch = out_->filePath(QStringLiteral("batch"));
    QVERIFY(QDir().mkpath(batch));
    // The window has its threshold always: its results table names what lies below it.
    const BatchRun run = runBatch({QStringLiteral("-o"), batch + QStringLiteral("/e.csv"),
        QStringLiteral("--items"), batch + QStringLiteral("/i.csv"), QStringLiteral("--blocks"),
        batch + QStringLiteral("/b.csv"), QStringLiteral("--schwelle"), QStringLiteral("60"),
        course_->path()});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(readAll(folder + QStringLiteral("/ergebnis.csv")),
        readAll(batch + QStringLiteral("/e.csv")));
    QCOMPARE(
        readAll(folder + QStringLiteral("/fragen.csv")), readAll(batch + QStringLiteral("/i.csv")));
    QCOMPARE(readAll(folder + QStringLiteral("/bloecke.csv")),
        readAll(batch + QStringLiteral("/b.csv")));

    // Tables there already are replaced only when the user says so.
    const QString results = folder + QStringLiteral("/ergebnis.csv");
    writeBytes(results, "die vorige Tabelle");
    const QStringList kept = saveTables({pressButton(QStringLiteral("&Nicht ersetzen"))});
    QCOMPARE(kept.mid(1).join(QStringLiteral(" / ")),
        QStringLiteral("QFileDialog / QMessageBox:Im Ordner „%1“ gibt es schon ergebnis.csv, "
                       "fragen.csv und bloecke.csv. Ersetzen?")
            .arg(folder));
    QCOMPARE(readAll(results), QByteArray("die vorige Tabelle"));
    saveTables({pressButton(QStringLiteral("&Ersetzen"))});
    QCOMPARE(readAll(results), readAll(batch + QStringLiteral("/e.csv")));
    QCOMPARE(QDir(folder).entryList(QDir::Files), kTableNames);
}

// "Tabellen speichern…" as one workbook: the same sheets as quendral-batch --xlsx writes.
void CourseFilesTest::workbookIsTheBatchToolsWorkbook()
{
    const QString workbook = out_->filePath(QStringLiteral("kurs.xlsx"));
    ModalDriver driver;
    driver.then(pressButton(QStringLiteral("&Arbeitsmappe"))).then(acceptFile(workbook));
    press(Qt::Key_S);
    QVERIFY(driver.waitUntil([&] { return noModalLeft(driver, *window_); }));
    QVERIFY(readAll(workbook).startsWith("PK\x03\x04"));

    const QString batch = out_->filePath(QStringLiteral("batch.xlsx"));
    const BatchRun run
        = runBatch({QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("--xlsx"),
            batch, QStringLiteral("--schwelle"), QStringLiteral("60"), course_->path()});
    QCOMPARE(run.exitCode, 1);  // kurz.dat does not load
    for (const char* part :
        {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/worksheets/sheet3.xml"}) {
        QProcess windowPart;
        windowPart.start(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, part});
        QProcess batchPart;
        batchPart.start(QStringLiteral("unzip"), {QStringLiteral("-p"), batch, part});
        QVERIFY(windowPart.waitForFinished(20000) && batchPart.waitForFinished(20000));
        const QByteArray shown = windowPart.readAllStandardOutput();
        QVERIFY2(!shown.isEmpty(), part);
        QCOMPARE(shown, batchPart.readAllStandardOutput());
    }
}

// "Drucken…" (Ctrl+P) opens Qt's print dialog; printed into a file, the report is the same
// PDF as saved, and the next save dialog starts where it was printed.
void CourseFilesTest::printDialogPrintsTheReportIntoAFile()
{
    const QString printed = out_->filePath(QStringLiteral("gedruckt.pdf"));
    QString title;
    ModalDriver driver;
    driver.then([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog) {
            rejectDialog()(modal);
            return;
        }
        title = dialog->windowTitle();
        // Without a printer of the system, the dialog offers printing into a file.
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!file) {
            rejectDialog()(modal);
            return;
        }
        file->setText(printed);
        dialog->accept();
    });
    press(Qt::Key_P);
    QVERIFY(driver.waitUntil([&] { return noModalLeft(driver, *window_); }));
    QCOMPARE(driver.seen(), QStringList{"QPrintDialog"});
    QCOMPARE(title, QStringLiteral("Kursbericht drucken"));
    QVERIFY(readAll(printed).startsWith("%PDF-"));

    const QString saved = out_->filePath(QStringLiteral("gespeichert.pdf"));
    QString startedIn;
    ModalDriver save;
    save.then([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal))
            startedIn = dialog->directory().absolutePath();
        acceptFile(saved)(modal);
    });
    pressSavePdf();
    QVERIFY(save.waitUntil([&] { return noModalLeft(save, *window_); }));
    QCOMPARE(startedIn, QDir(out_->path()).absolutePath());
    QCOMPARE(pdfText(printed), pdfText(saved));
}

void CourseFilesTest::cancelledOutputLeavesNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("chosen");  // in the output folder; empty: the folder itself
    QTest::newRow("report") << int(Qt::Key_P) << "k.pdf";  // with Shift
    QTest::newRow("tables") << int(Qt::Key_S) << "";
}

// The output is written off the window's thread: while it waits (behind a task that holds
// its thread) the window goes on, shows the progress with "Abbrechen", and a cancelled
// output leaves no file and no temporary file.
void CourseFilesTest::cancelledOutputLeavesNothing()
{
    QFETCH(int, key);
    QFETCH(QString, chosen);
    HeldThreads held(window_->outputJob()->threads());
    ModalDriver driver;
    if (key == Qt::Key_S)
        driver.then(pressButton(QStringLiteral("&CSV-Dateien")));
    driver.then(acceptFile(chosen.isEmpty() ? out_->path() : out_->filePath(chosen)));
    if (key == Qt::Key_P)
        pressSavePdf();
    else
        press(Qt::Key(key));
    QVERIFY(driver.waitUntil([&] { return driver.allStepsRun(); }));
    QVERIFY(window_->outputJob()->busy());
    auto* cancel = window_->findChild<QPushButton*>(QStringLiteral("cancelLoad"));
    QVERIFY(cancel);
    QTRY_VERIFY_WITH_TIMEOUT(cancel->isVisible(), 5000);
    QTest::mouseClick(cancel, Qt::LeftButton);
    held.release();
    QTRY_VERIFY_WITH_TIMEOUT(!window_->outputJob()->busy(), kLoadTimeoutMs);
    QCOMPARE(QDir(out_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(window_->statusBar()->currentMessage(), QStringLiteral("Speichern abgebrochen"));
    QVERIFY(!cancel->isVisible());
}

}  // namespace

int main(int argc, char* argv[])
{
    keepUserFilesAside();
    QApplication application(argc, argv);
    prepareApplication(application);
    CourseFilesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_coursefiles.moc"
