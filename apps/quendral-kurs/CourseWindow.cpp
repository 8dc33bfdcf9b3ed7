#include "CourseWindow.h"

#include "Archive.h"
#include "ArchiveSession.h"
#include "ArchiveTab.h"
#include "BlocksTab.h"
#include "Blocks.h"
#include "Catalogue.h"
#include "CourseFiles.h"
#include "CourseLoader.h"
#include "CourseOutputs.h"
#include "CoursePdf.h"
#include "ItemMapTab.h"
#include "ItemsTab.h"
#include "ManualWindow.h"
#include "OsErrorText.h"
#include "OutputJob.h"
#include "ParticipantsTab.h"
#include "ParticipantName.h"
#include "PdfPages.h"
#include "PlainText.h"
#include "ReviewWindow.h"
#include "SheetFolder.h"
#include "Threshold.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

#include <vector>

#include <sys/stat.h>

namespace quendral::kurs {

namespace {

std::string fileSystemName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The folder's own name, as the caption shows it.
QString folderName(const QString& folder)
{
    const QString name = QFileInfo(QDir(folder).absolutePath()).fileName();
    return name.isEmpty() ? QDir(folder).absolutePath() : name;
}

QSettings settings()
{
    return QSettings(QStringLiteral("Quendral"), QStringLiteral("quendral-kurs"));
}

QFileDialog* makeFileDialog(
    QWidget* parent, const QString& name, const QString& caption, const QString& folder)
{
    auto* dialog = new QFileDialog(parent, caption, folder);
    dialog->setObjectName(name);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    return dialog;
}

QString chosenPath(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// A file to save an output into, of the kind `filter` names ("PDF-Dateien (*.pdf)"), its
// usual name offered; empty when none was chosen.
QString chosenFile(QWidget* parent, const QString& name, const QString& caption,
    const QString& folder, const QString& filter, course::CourseOutput output)
{
    std::unique_ptr<QFileDialog> dialog(makeFileDialog(parent, name, caption, folder));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(filter);
    const QString fileName = QString::fromUtf8(course::courseOutput(output).fileName);
    dialog->setDefaultSuffix(QFileInfo(fileName).suffix());
    dialog->selectFile(fileName);
    return chosenPath(*dialog);
}

// A folder to save into, asked for with "Speichern"; empty when none was chosen.
QString chosenFolder(
    QWidget* parent, const QString& name, const QString& caption, const QString& folder)
{
    std::unique_ptr<QFileDialog> dialog(makeFileDialog(parent, name, caption, folder));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("&Speichern"));
    return chosenPath(*dialog);
}

// Asks whether the files of `question` are to be replaced; "Nicht ersetzen" is the default.
bool replaceAllowed(QWidget* parent, const QString& question)
{
    QMessageBox box(
        QMessageBox::Question, kCourseTitle, question, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ersetzen"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nicht ersetzen"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace

QString saveProblem(const course::SaveResult& saved, const QString& what, const QString& path)
{
    switch (saved.status) {
    case course::SaveResult::Status::Saved:
        return {};
    case course::SaveResult::Status::AnswerFile:
        return QStringLiteral("%1 wird nicht gespeichert: „%2“ ist eine Antwortdatei des Kurses.")
            .arg(what, path);
    case course::SaveResult::Status::Failed:
        break;
    }
    return QStringLiteral("%1 lässt sich nicht speichern: %2 (%3)")
        .arg(what, path, QString::fromStdString(osErrorText(saved.osError)));
}

namespace {

// Tells the course report's progress on, and whether it was stopped.
report::ReportProgress watching(const OutputJob::Progress& progress, bool& stopped)
{
    return [&progress, &stopped](std::size_t done, std::size_t total) {
        stopped = !progress(done, total);
        return !stopped;
    };
}

// The course report written as a PDF file through the safe writer, never onto an answer
// file; its charts are drawn before, on the window's thread.
OutputJob::Work reportPdfWork(std::shared_ptr<const CourseSnapshot> snapshot,
    std::shared_ptr<const report::ReportCharts> charts, report::ReportSettings settings,
    QString path)
{
    return [snapshot = std::move(snapshot), charts = std::move(charts), settings,
               path = std::move(path), today = QDate::currentDate()](
               const OutputJob::Progress& progress) -> std::optional<QString> {
        bool stopped = false;
        const std::string bytes = report::coursePdf(
            snapshot->course, today, *charts, settings, watching(progress, stopped));
        if (stopped)
            return std::nullopt;
        if (bytes.empty())
            return QStringLiteral("Der Kursbericht lässt sich nicht erstellen.");
        return saveProblem(course::saveCourseFile(fileSystemName(path), bytes, snapshot->course),
            QStringLiteral("Der Kursbericht"), path);
    };
}

}  // namespace

CourseWindow::CourseWindow(QWidget* parent)
    : QMainWindow(parent),
      loader_(new CourseLoader(this)),
      output_(new OutputJob(this)),
      archive_(new ArchiveSession(this)),
      tabs_(new QTabWidget),
      participants_(new ParticipantsTab),
      blocks_(new BlocksTab),
      items_(new ItemsTab),
      itemMap_(new ItemMapTab),
      archiveTab_(new ArchiveTab)
{
    setObjectName(QStringLiteral("CourseWindow"));
    setWindowTitle(kCourseTitle);
    setAcceptDrops(true);
    // Within the screen's free area, frame and caption included (a 1366 x 768 laptop).
    QSize size(1100, 720);
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() - QSize(16, 48));
    resize(size);

    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->addTab(participants_, QStringLiteral("&Teilnehmer"));
    tabs_->addTab(blocks_, QStringLiteral("&Blöcke"));
    tabs_->addTab(items_, QStringLiteral("&Fragen"));
    tabs_->addTab(itemMap_, QStringLiteral("&Itemkarte"));
    tabs_->addTab(archiveTab_, QStringLiteral("&Archiv"));
    setCentralWidget(tabs_);
    connect(
        participants_, &ParticipantsTab::reviewRequested, this, &CourseWindow::reviewParticipant);
    connect(itemMap_, &ItemMapTab::optionClicked, this, &CourseWindow::showOption);
    connect(
        participants_, &ParticipantsTab::thresholdChanged, loader_, &CourseLoader::setThreshold);
    // The distribution of Gesamt % draws the threshold in.
    connect(participants_, &ParticipantsTab::thresholdChanged, this, [this](double threshold) {
        if (snapshot_)
            blocks_->showSnapshot(snapshot_, threshold);
    });
    connect(participants_, &ParticipantsTab::selectionChanged, this, &CourseWindow::updateActions);

    createActions();
    createStatusBar();

    connect(loader_, &CourseLoader::loaded, this, &CourseWindow::folderLoaded);
    connect(archive_, &ArchiveSession::refreshed, this, &CourseWindow::archiveRefreshed);
    connect(archive_, &ArchiveSession::snapshotReady, this, [this](auto snapshot) {
        if (showingArchive_)
            showSnapshot(std::move(snapshot));
    });
    connect(archive_, &ArchiveSession::failed, this,
        [this](const QString& problem) { statusBar()->showMessage(problem, 15000); });
    connect(archiveTab_, &ArchiveTab::coursesChosen, this, &CourseWindow::showArchived);
    connect(archiveTab_, &ArchiveTab::backToFolder, this, &CourseWindow::backToFolder);
    connect(loader_, &CourseLoader::busyChanged, this, &CourseWindow::loadingChanged);
    connect(loader_, &CourseLoader::cancelled, this, &CourseWindow::loadCancelled);
    connect(loader_, &CourseLoader::followingChanged, this, &CourseWindow::updateFollowing);
    connect(loader_, &CourseLoader::progress, this, [this](int done, int total) {
        progress_->progress(ProgressPanel::Job::Loading, done, total);
    });
    connect(output_, &OutputJob::progress, this, [this](int done, int total) {
        progress_->progress(ProgressPanel::Job::Report, done, total);
    });
    connect(output_, &OutputJob::finished, this, &CourseWindow::outputFinished);
    connect(output_, &OutputJob::cancelled, this, [this] {
        progress_->finish(ProgressPanel::Job::Report);
        updateActions();
        statusBar()->showMessage(QStringLiteral("Speichern abgebrochen"), 8000);
    });
    updateSummary();
    readSettings();
    archive_->refresh();
    participants_->view()->setFocus();
}

CourseWindow::~CourseWindow() = default;

void CourseWindow::readSettings()
{
    const QSettings stored = settings();
    if (const QByteArray geometry = stored.value(QStringLiteral("fenster")).toByteArray();
        !geometry.isEmpty())
        restoreGeometry(geometry);
    lastFolder_ = stored.value(QStringLiteral("ordner")).toString();
    bool isNumber = false;
    const double threshold = stored.value(QStringLiteral("schwelle")).toDouble(&isNumber);
    if (isNumber && threshold >= 0 && threshold <= 100)
        participants_->setThreshold(threshold);
    saveFolder_ = stored.value(QStringLiteral("speicherordner")).toString();
    if (const QString target = stored.value(QStringLiteral("archiv")).toString();
        !target.isEmpty()) {
        QString problem;
        archive_->choose(target.toStdString(), problem);
    }
    participants_->header()->restore(stored);
    items_->header()->restore(stored);
}

void CourseWindow::writeSettings() const
{
    QSettings stored = settings();
    stored.setValue(QStringLiteral("fenster"), saveGeometry());
    stored.setValue(QStringLiteral("ordner"), lastFolder_);
    stored.setValue(QStringLiteral("schwelle"), threshold());
    stored.setValue(QStringLiteral("speicherordner"), saveFolder_);
    // The archive's name as it can be given again: never a password.
    stored.setValue(QStringLiteral("archiv"), QString::fromStdString(archive_->target()));
    participants_->header()->save(stored);
    items_->header()->save(stored);
}

QString CourseWindow::saveFolder() const
{
    if (!saveFolder_.isEmpty() && QFileInfo(saveFolder_).isDir())
        return saveFolder_;
    return snapshot_ ? snapshot_->folder : QDir::currentPath();
}

void CourseWindow::rememberSaveFolder(const QString& path)
{
    saveFolder_ = QFileInfo(path).isDir() ? path : QFileInfo(path).absolutePath();
}

void CourseWindow::createActions()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    openAction_
        = file->addAction(QStringLiteral("Ordner &öffnen…"), this, &CourseWindow::chooseFolder);
    openAction_->setShortcut(QKeySequence::Open);
    reloadAction_
        = file->addAction(QStringLiteral("&Neu einlesen"), loader_, &CourseLoader::reload);
    reloadAction_->setShortcut(QKeySequence::Refresh);
    cancelAction_
        = file->addAction(QStringLiteral("A&bbrechen"), this, [this] { progress_->cancelShown(); });
    cancelAction_->setShortcut(Qt::Key_Escape);
    file->addSeparator();
    printAction_ = file->addAction(QStringLiteral("&Drucken…"), this, &CourseWindow::printReport);
    printAction_->setShortcut(QKeySequence::Print);
    pdfAction_ = file->addAction(
        QStringLiteral("&Kursbericht als PDF speichern…"), this, &CourseWindow::savePdf);
    pdfAction_->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
    csvAction_
        = file->addAction(QStringLiteral("&Tabellen speichern…"), this, &CourseWindow::saveTables);
    csvAction_->setShortcut(QKeySequence::Save);
    file->addSeparator();
    printSheetsAction_ = file->addAction(
        QStringLiteral("&Rückmeldebogen drucken…"), this, &CourseWindow::printSheets);
    saveSheetsAction_ = file->addAction(
        QStringLiteral("Rückmeldebögen s&peichern…"), this, &CourseWindow::saveSheets);
    for (QAction* sheets : {printSheetsAction_, saveSheetsAction_})
        sheets->setStatusTip(QStringLiteral("Für die ausgewählten Teilnehmer"));
    file->addSeparator();
    archiveAction_
        = file->addAction(QStringLiteral("Kurs &archivieren…"), this, &CourseWindow::archiveCourse);
    chooseArchiveAction_
        = file->addAction(QStringLiteral("Archiv &wählen…"), this, &CourseWindow::chooseArchive);
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);
    // Alt+H is "nur Hinweise" of "Fragen".
    QMenu* help = menuBar()->addMenu(QStringLiteral("Hi&lfe"));
    QAction* manual = help->addAction(QStringLiteral("&Handbuch"), this, &CourseWindow::showManual);
    manual->setShortcut(QKeySequence::HelpContents);
    addAction(manual);
    help->addAction(QStringLiteral("Ü&ber Quendral Kursauswertung"), this, [this] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Über Quendral Kursauswertung"),
            QStringLiteral("<b>Quendral Kursauswertung</b> %1<br><br>Wertet die "
                           "Antwortdateien eines Kurses zum Quendral-Fragebogen des "
                           "Projektmanagements aus: wer Hilfe braucht, welcher Schlüssel "
                           "zu prüfen ist und was die Zahlen bedeuten. Antwortdateien werden "
                           "nur gelesen, nie geschrieben.")
                .arg(QStringLiteral(QUENDRAL_VERSION)),
            QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("about"));
        box.exec();
    });
    for (QAction* action :
        {openAction_, reloadAction_, cancelAction_, printAction_, pdfAction_, csvAction_})
        addAction(action);
    updateActions();
}

void CourseWindow::createStatusBar()
{
    summary_ = new QLabel;
    summary_->setObjectName(QStringLiteral("summary"));
    statusBar()->addWidget(summary_, 1);
    following_ = new QLabel;
    following_->setObjectName(QStringLiteral("following"));
    statusBar()->addWidget(following_);
    progress_ = new ProgressPanel;
    statusBar()->addPermanentWidget(progress_);
    connect(progress_, &ProgressPanel::cancelRequested, this, &CourseWindow::cancel);
}

void CourseWindow::openFolder(const QString& folder)
{
    if (!QFileInfo(folder).isDir()) {
        warn(QStringLiteral("„%1“ ist kein Ordner.").arg(folder));
        return;
    }
    loader_->open(folder);
}

void CourseWindow::openFolder(const std::string& folder)
{
    const QString shown = QString::fromStdString(shownName(folder));
    struct stat info { };
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        warn(QStringLiteral("„%1“ ist kein Ordner.").arg(shown));
        return;
    }
    loader_->open(folder, shown);
}

void CourseWindow::updateFollowing()
{
    switch (loader_->following()) {
    case CourseLoader::Following::Looking:
        following_->setText(
            QStringLiteral("Änderungen werden alle %1 s gesucht").arg(loader_->pollSeconds()));
        break;
    case CourseLoader::Following::Gone:
        following_->setText(QStringLiteral("Der Ordner „%1“ ist nicht mehr da; er wird wieder "
                                           "gelesen, sobald es ihn gibt.")
                                .arg(loader_->folder()));
        break;
    case CourseLoader::Following::Nothing:
    case CourseLoader::Following::Watching:
        following_->clear();
        break;
    }
}

void CourseWindow::chooseFolder()
{
    const QString start = snapshot_ ? snapshot_->folder
        : !lastFolder_.isEmpty()    ? lastFolder_
                                    : QDir::currentPath();
    std::unique_ptr<QFileDialog> dialog(makeFileDialog(
        this, QStringLiteral("FolderDialog"), QStringLiteral("Ordner öffnen"), start));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    const QString folder = chosenPath(*dialog);
    if (!folder.isEmpty())
        openFolder(folder);
}

void CourseWindow::folderLoaded(std::shared_ptr<const CourseSnapshot> snapshot)
{
    folderSnapshot_ = snapshot;
    // Another folder than the archive was last compared for: a course compares with the
    // other courses, never with its own earlier storing.
    if (archive_->context() && folderName(snapshot->folder).toStdString() != comparedCourse_)
        compareWithArchive();
    if (!showingArchive_)
        showSnapshot(std::move(snapshot));
}

void CourseWindow::archiveRefreshed()
{
    archiveTab_->showCourses(archive_->courseList(), QString::fromStdString(archive_->target()));
    compareWithArchive();
}

// The folder's course compared with every other course of the archive, and its options
// followed through them in "Fragen".
void CourseWindow::compareWithArchive()
{
    const auto& context = archive_->context();
    comparedCourse_
        = folderSnapshot_ ? folderName(folderSnapshot_->folder).toStdString() : std::string();
    const bool others = context && context->holdsOthersThan(comparedCourse_);
    loader_->compareWith(others ? std::make_shared<const std::vector<archive::ArchivedCourse>>(
                             context->othersThan(comparedCourse_))
                                : nullptr);
    items_->setArchive(others ? context : nullptr, comparedCourse_);
}

void CourseWindow::showArchived(const std::vector<std::string>& names)
{
    if (names.empty()) {
        backToFolder();
        return;
    }
    showingArchive_ = true;
    archiveTab_->setShowingArchive(true, folderSnapshot_ != nullptr);
    archive_->pool(names, threshold());
}

void CourseWindow::backToFolder()
{
    showingArchive_ = false;
    archiveTab_->setShowingArchive(false, folderSnapshot_ != nullptr);
    if (folderSnapshot_)
        showSnapshot(folderSnapshot_);
}

void CourseWindow::showSnapshot(std::shared_ptr<const CourseSnapshot> snapshot)
{
    const bool newFolder = !snapshot_ || snapshot_->folder != snapshot->folder;
    snapshot_ = std::move(snapshot);
    if (!showingArchive_)
        lastFolder_ = snapshot_->folder;
    if (newFolder)
        participants_->setCourseName(
            showingArchive_ ? snapshot_->folder : folderName(snapshot_->folder));
    participants_->showSnapshot(snapshot_, newFolder);
    blocks_->showSnapshot(snapshot_, threshold());
    items_->showSnapshot(snapshot_, newFolder);
    itemMap_->showSnapshot(snapshot_);
    setWindowTitle(kCourseTitle + QStringLiteral(" – ")
        + (showingArchive_ ? snapshot_->folder : folderName(snapshot_->folder)));
    updateSummary();
    updateActions();
}

void CourseWindow::updateSummary()
{
    if (!snapshot_) {
        summary_->setText(
            loader_->busy() ? QStringLiteral("Lade …") : QStringLiteral("Kein Ordner geöffnet"));
        return;
    }
    const course::Course& course = snapshot_->course;
    QString text = QStringLiteral("%1 Teilnehmer").arg(course.records.size());
    const std::size_t unreadable = course.unreadable.size() + course.folderProblems.size();
    if (unreadable > 0)
        text += QStringLiteral(" · %1 nicht lesbar").arg(unreadable);
    if (loader_->busy())
        text += QStringLiteral(" · lade …");
    summary_->setText(text);
}

void CourseWindow::updateActions()
{
    const bool shown = snapshot_ != nullptr;
    reloadAction_->setEnabled(shown);
    printAction_->setEnabled(shown && !output_->busy());
    pdfAction_->setEnabled(shown && !output_->busy());
    csvAction_->setEnabled(shown && !output_->busy());
    const bool chosen = shown && participants_->view()->selectionModel()->hasSelection();
    printSheetsAction_->setEnabled(chosen && !output_->busy());
    saveSheetsAction_->setEnabled(chosen && !output_->busy());
    archiveAction_->setEnabled(shown && !showingArchive_ && !output_->busy());
    cancelAction_->setEnabled(loader_->busy() || output_->busy());
}

void CourseWindow::loadingChanged(bool busy)
{
    if (busy)
        progress_->start(ProgressPanel::Job::Loading);
    else
        progress_->finish(ProgressPanel::Job::Loading);
    updateActions();
    updateSummary();
}

void CourseWindow::loadCancelled(const QString& folder, bool newFolder)
{
    statusBar()->showMessage(newFolder ? QStringLiteral("Laden von „%1“ abgebrochen").arg(folder)
                                       : QStringLiteral("Neu einlesen abgebrochen"),
        8000);
}

void CourseWindow::cancel(ProgressPanel::Job job)
{
    if (job == ProgressPanel::Job::Report)
        output_->cancel();
    else
        loader_->cancel();
}

void CourseWindow::outputStarted(const QString& doneMessage, const QString& progressFormat)
{
    outputDoneMessage_ = doneMessage;
    progress_->start(ProgressPanel::Job::Report, progressFormat);
    updateActions();
}

void CourseWindow::outputFinished(const QString& problem)
{
    progress_->finish(ProgressPanel::Job::Report);
    updateActions();
    // A course stored: the archive's list and comparison read anew.
    if (std::exchange(archiveChanged_, false))
        archive_->refresh();
    if (!problem.isEmpty()) {
        warn(problem);
        return;
    }
    statusBar()->showMessage(outputDoneMessage_, 8000);
}

void CourseWindow::reviewParticipant(int row)
{
    if (!snapshot_ || row < 0 || std::size_t(row) >= snapshot_->course.records.size())
        return;
    // Copied: the course may change while the choice is open.
    const AnswerRecord record = snapshot_->course.records[std::size_t(row)];
    const QString path = QString::fromStdString(snapshot_->course.paths[std::size_t(row)]);

    QMenu menu(this);
    menu.setObjectName(QStringLiteral("blockChoice"));
    menu.addSection(QFileInfo(path).fileName());
    for (const BlockInfo& info : kBlocks) {
        if (!record.isDone(info.number))
            continue;
        QAction* action = menu.addAction(
            QStringLiteral("&%1 %2").arg(info.number).arg(QString::fromUtf8(info.menuName)));
        action->setData(info.number);
    }
    const QList<QAction*> blocks = menu.actions().mid(1);
    if (blocks.isEmpty()) {
        QMessageBox box(QMessageBox::Information, kCourseTitle,
            QStringLiteral("„%1“ hat keinen Block bearbeitet.").arg(path), QMessageBox::Ok, this);
        box.exec();
        return;
    }
    menu.setActiveAction(blocks.first());
    const QAction* chosen = menu.exec(participants_->placeOf(row), blocks.first());
    if (!chosen)
        return;
    // Not modal: several participants' windows side by side, each closing on its own.
    auto* window = new ReviewWindow(reviewCatalogue(chosen->data().toInt()),
        ViewingOnly{record,
            QString::fromStdString(
                course::participantName(snapshot_->course.paths[std::size_t(row)]))},
        this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::NonModal);
    window->show();
}

void CourseWindow::showOption(std::size_t offset)
{
    QToolTip::hideText();  // the map's, which would linger over the table
    tabs_->setCurrentWidget(items_);
    items_->showOption(offset);
}

void CourseWindow::archiveCourse()
{
    if (!snapshot_ || showingArchive_ || output_->busy())
        return;
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ArchiveNameDialog"));
    dialog.setWindowTitle(QStringLiteral("Kurs archivieren"));
    dialog.setLabelText(QStringLiteral("Kurs unter diesem Namen im Archiv „%1“ speichern "
                                       "(ein Kurs gleichen Namens wird ersetzt):")
                            .arg(QString::fromStdString(archive_->target())));
    dialog.setTextValue(courseName());
    dialog.setOkButtonText(QStringLiteral("&Archivieren"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (dialog.exec() != QDialog::Accepted || dialog.textValue().trimmed().isEmpty())
        return;
    const std::string name = dialog.textValue().trimmed().toStdString();
    outputStarted(QStringLiteral("Kurs „%1“ archiviert").arg(dialog.textValue().trimmed()));
    archiveChanged_ = true;
    output_->start([snapshot = snapshot_, name, target = archive_->target()](
                       const OutputJob::Progress& progress) -> std::optional<QString> {
        const auto parsed = archive::parseArchiveTarget(target);
        if (!parsed)
            return QString::fromStdString(parsed.error().message);
        auto opened = archive::Archive::open(*parsed, archive::Archive::Missing::Create);
        if (!opened)
            return QString::fromStdString(opened.error().message);
        const archive::Failure failure
            = (*opened)->store(archive::storedCourseOf(snapshot->course, name), progress);
        if (failure && failure->kind == archive::ArchiveErrorKind::Cancelled)
            return std::nullopt;
        return failure ? QString::fromStdString(failure->message) : QString();
    });
}

void CourseWindow::chooseArchive()
{
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ArchiveDialog"));
    dialog.setWindowTitle(QStringLiteral("Archiv wählen"));
    dialog.setLabelText(QStringLiteral(
        "Eine SQLite-Datei (Pfad) oder ein PostgreSQL-Server "
        "(postgresql://[benutzer@]rechner[:port]/datenbank; das Passwort kommt aus ~/.pgpass "
        "oder PGPASSWORD):"));
    dialog.setTextValue(QString::fromStdString(archive_->target()));
    dialog.setOkButtonText(QStringLiteral("&Wählen"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString problem;
    if (!archive_->choose(dialog.textValue().trimmed().toStdString(), problem))
        warn(problem);
}

void CourseWindow::printReport()
{
    if (!snapshot_ || output_->busy())
        return;
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("Quendral-Kursbericht"));
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(report::kReportMarginMm, report::kReportMarginMm,
                                report::kReportMarginMm, report::kReportMarginMm),
        QPageLayout::Millimeter);
    QPrintDialog dialog(printer.get(), this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setWindowTitle(QStringLiteral("Kursbericht drucken"));
    if (dialog.exec() != QDialog::Accepted)
        return;

    const report::ReportSettings settings = reportSettings();
    auto charts = std::make_shared<const report::ReportCharts>(
        report::drawReportCharts(snapshot_->course.statistics, settings));
    // Printed into a file, the report is a PDF like any other output: written as a whole
    // through the safe writer, never onto an answer file.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        const QString path = printer->outputFileName();
        rememberSaveFolder(path);
        outputStarted(QStringLiteral("Kursbericht gespeichert: %1").arg(path));
        output_->start(reportPdfWork(snapshot_, charts, settings, path));
        return;
    }
    outputStarted(QStringLiteral("Kursbericht gedruckt"));
    output_->start([snapshot = snapshot_, charts, settings, printer, today = QDate::currentDate()](
                       const OutputJob::Progress& progress) -> std::optional<QString> {
        bool stopped = false;
        const bool printed = report::drawCourseReport(*printer, snapshot->course, today, *charts,
            settings, watching(progress, stopped), [&] { printer->abort(); });
        if (stopped)
            return std::nullopt;
        if (!printed)
            return QStringLiteral("Der Kursbericht lässt sich nicht drucken.");
        return QString();
    });
}

void CourseWindow::savePdf()
{
    if (!snapshot_ || output_->busy())
        return;
    const QString path = chosenFile(this, QStringLiteral("PdfDialog"),
        QStringLiteral("Kursbericht als PDF speichern"), saveFolder(),
        QStringLiteral("PDF-Dateien (*.pdf)"), course::CourseOutput::Report);
    if (path.isEmpty())
        return;
    rememberSaveFolder(path);

    // Qt Charts draws on the window's thread only: the charts first, as pictures; the pages
    // and the file then on the worker.
    const report::ReportSettings settings = reportSettings();
    auto charts = std::make_shared<const report::ReportCharts>(
        report::drawReportCharts(snapshot_->course.statistics, settings));
    outputStarted(QStringLiteral("Kursbericht gespeichert: %1").arg(path));
    output_->start(reportPdfWork(snapshot_, charts, settings, path));
}

double CourseWindow::threshold() const
{
    return participants_->threshold();
}

QString CourseWindow::courseName() const
{
    const QString name = participants_->courseName();
    if (!name.isEmpty() || !snapshot_)
        return name;
    return showingArchive_ ? snapshot_->folder : folderName(snapshot_->folder);
}

// The tables as the window shows them: the results table with what lies below the threshold.
course::OutputSettings CourseWindow::outputSettings() const
{
    return {threshold(), courseName().toStdString()};
}

report::ReportSettings CourseWindow::reportSettings() const
{
    return {threshold(), courseName(), participants_->sortedRows()};
}

SheetJob CourseWindow::sheetJob(const std::vector<std::size_t>& rows) const
{
    // Qt Charts draws on the window's thread only: the chart's frame now, the sheets later.
    return {snapshot_, std::make_shared<const report::SheetChart>(report::drawSheetChart()),
        report::sheetParticipants(snapshot_->course, rows), {courseName(), QDate::currentDate()}};
}

namespace {

QString sheetsCount(std::size_t count)
{
    return count == 1 ? QStringLiteral("1 Rückmeldebogen")
                      : QStringLiteral("%1 Rückmeldebögen").arg(count);
}

}  // namespace

void CourseWindow::printSheets()
{
    if (!snapshot_ || output_->busy())
        return;
    const std::vector<std::size_t> rows = participants_->selectedRows();
    if (rows.empty())
        return;
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("Quendral-Rückmeldebögen"));
    printer->setPageLayout(report::reportPageLayout());
    QPrintDialog dialog(printer.get(), this);
    dialog.setObjectName(QStringLiteral("SheetPrintDialog"));
    dialog.setWindowTitle(sheetsCount(rows.size()) + QStringLiteral(" drucken"));
    if (dialog.exec() != QDialog::Accepted)
        return;

    SheetJob job = sheetJob(rows);
    const QString progressFormat = QStringLiteral("Bögen %p %");
    // Printed into a file, the sheets are a PDF like any other output.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        const QString path = printer->outputFileName();
        rememberSaveFolder(path);
        outputStarted(sheetsCount(rows.size()) + QStringLiteral(" gespeichert: %1").arg(path),
            progressFormat);
        output_->start(sheetsPdfWork(std::move(job), path));
        return;
    }
    outputStarted(sheetsCount(rows.size()) + QStringLiteral(" gedruckt"), progressFormat);
    output_->start(printSheetsWork(std::move(job), std::move(printer)));
}

void CourseWindow::saveSheets()
{
    if (!snapshot_ || output_->busy())
        return;
    const std::vector<std::size_t> rows = participants_->selectedRows();
    if (rows.empty())
        return;
    QMessageBox choice(QMessageBox::Question, kCourseTitle,
        QStringLiteral("%1 speichern: je Teilnehmer eine PDF-Datei in einen Ordner, oder alle "
                       "nacheinander in eine PDF-Datei zum Drucken in einem Zug?")
            .arg(sheetsCount(rows.size())),
        QMessageBox::NoButton, this);
    choice.setObjectName(QStringLiteral("SheetsChoice"));
    QPushButton* toFolder
        = choice.addButton(QStringLiteral("In einen &Ordner"), QMessageBox::AcceptRole);
    QPushButton* toFile
        = choice.addButton(QStringLiteral("In &eine PDF-Datei"), QMessageBox::AcceptRole);
    choice.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    choice.setDefaultButton(toFolder);
    choice.exec();
    if (choice.clickedButton() == toFolder)
        saveSheetFolder(rows);
    else if (choice.clickedButton() == toFile)
        saveSheetsPdf(rows);
}

void CourseWindow::saveSheetsPdf(const std::vector<std::size_t>& rows)
{
    const QString path = chosenFile(this, QStringLiteral("SheetsPdfDialog"),
        QStringLiteral("Rückmeldebögen als eine PDF-Datei speichern"), saveFolder(),
        QStringLiteral("PDF-Dateien (*.pdf)"), course::CourseOutput::Sheets);
    if (path.isEmpty())
        return;
    rememberSaveFolder(path);
    SheetJob job = sheetJob(rows);
    outputStarted(sheetsCount(rows.size()) + QStringLiteral(" gespeichert: %1").arg(path),
        QStringLiteral("Bögen %p %"));
    output_->start(sheetsPdfWork(std::move(job), path));
}

void CourseWindow::saveSheetFolder(const std::vector<std::size_t>& rows)
{
    const QString folder = chosenFolder(this, QStringLiteral("SheetFolderDialog"),
        QStringLiteral("Rückmeldebögen in einen Ordner speichern"), saveFolder());
    if (folder.isEmpty())
        return;
    rememberSaveFolder(folder);

    SheetJob job = sheetJob(rows);
    std::vector<std::string> names;
    for (const report::SheetParticipant& participant : job.participants)
        names.push_back(participant.name.toStdString());
    const course::SheetFolder target(fileSystemName(folder), names, {});
    std::size_t existing = 0;
    for (std::size_t sheet = 0; sheet < target.size(); ++sheet)
        existing
            += QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(target.path(sheet))));
    if (existing > 0
        && !replaceAllowed(this,
            QStringLiteral("Im Ordner „%1“ gibt es schon %2 dieser Teilnehmer. Ersetzen?")
                .arg(folder, sheetsCount(existing))))
        return;
    outputStarted(sheetsCount(rows.size()) + QStringLiteral(" gespeichert in %1").arg(folder),
        QStringLiteral("Bögen %p %"));
    output_->start(sheetFolderWork(std::move(job), folder));
}

void CourseWindow::showManual()
{
    if (!manual_)
        manual_ = new ManualWindow(this);
    manual_->show();
    manual_->raise();
    manual_->activateWindow();
}

void CourseWindow::saveTables()
{
    if (!snapshot_ || output_->busy())
        return;
    QMessageBox box(QMessageBox::Question, kCourseTitle,
        QStringLiteral("Die drei Tabellen als eine Arbeitsmappe (Teilnehmer, Fragen, Blöcke) "
                       "oder als CSV-Dateien in einen Ordner speichern?"),
        QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("tablesChoice"));
    QPushButton* workbook = box.addButton(QStringLiteral("&Arbeitsmappe"), QMessageBox::AcceptRole);
    QPushButton* csv = box.addButton(QStringLiteral("&CSV-Dateien"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(workbook);
    box.exec();
    if (box.clickedButton() == workbook)
        saveWorkbook();
    else if (box.clickedButton() == csv)
        saveCsvTables();
}

void CourseWindow::saveWorkbook()
{
    if (!snapshot_ || output_->busy())
        return;
    const QString path = chosenFile(this, QStringLiteral("WorkbookDialog"),
        QStringLiteral("Tabellen als Arbeitsmappe speichern"), saveFolder(),
        QStringLiteral("Arbeitsmappen (*.xlsx)"), course::CourseOutput::Workbook);
    if (path.isEmpty())
        return;
    rememberSaveFolder(path);
    outputStarted(QStringLiteral("Arbeitsmappe gespeichert: %1").arg(path));
    output_->start([snapshot = snapshot_, path, settings = outputSettings()](
                       const OutputJob::Progress& progress) -> std::optional<QString> {
        const course::WorkbookBytes made = course::courseWorkbook(snapshot->course, settings);
        if (!progress(1, 1))
            return std::nullopt;
        if (!made.ok())
            return QStringLiteral("Die Arbeitsmappe lässt sich nicht erstellen (%1).")
                .arg(QString::fromStdString(made.problem));
        return saveProblem(
            course::saveCourseFile(fileSystemName(path), made.bytes, snapshot->course),
            QStringLiteral("Die Arbeitsmappe"), path);
    });
}

void CourseWindow::saveCsvTables()
{
    if (!snapshot_ || output_->busy())
        return;
    const QString folder = chosenFolder(this, QStringLiteral("TablesDialog"),
        QStringLiteral("Tabellen als CSV speichern"), saveFolder());
    if (folder.isEmpty())
        return;
    rememberSaveFolder(folder);

    std::vector<std::string> existing;
    for (const course::CourseOutputInfo& output : course::kCourseOutputs) {
        if (output.table && QFileInfo::exists(QDir(folder).filePath(output.fileName)))
            existing.push_back(output.fileName);
    }
    if (!existing.empty()
        && !replaceAllowed(this,
            QStringLiteral("Im Ordner „%1“ gibt es schon %2. Ersetzen?")
                .arg(folder, QString::fromStdString(germanList(existing)))))
        return;
    outputStarted(QStringLiteral("Tabellen gespeichert in %1").arg(folder));
    output_->start([snapshot = snapshot_, folder, settings = outputSettings()](
                       const OutputJob::Progress& progress) -> std::optional<QString> {
        const auto tables = course::courseTables(snapshot->course, settings);
        if (!progress(0, tables.size()))
            return std::nullopt;
        QStringList problems;
        for (const course::TableFile& table : tables) {
            const QString path = QDir(folder).filePath(QString::fromStdString(table.name));
            const QString problem = saveProblem(
                course::saveCourseFile(fileSystemName(path), table.bytes, snapshot->course),
                QStringLiteral("Die ") + QString::fromStdString(table.what), path);
            if (!problem.isEmpty())
                problems << problem;
        }
        return problems.join(QLatin1Char('\n'));
    });
}

void CourseWindow::warn(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, kCourseTitle, text, QMessageBox::Ok, this);
    box.exec();
}

void CourseWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.first().isLocalFile()
        && QFileInfo(urls.first().toLocalFile()).isDir())
        event->acceptProposedAction();
}

void CourseWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over: a message box must not come up inside it.
    const QString folder = urls.first().toLocalFile();
    QTimer::singleShot(0, this, [this, folder] { openFolder(folder); });
}

void CourseWindow::closeEvent(QCloseEvent* event)
{
    writeSettings();
    loader_->cancel();
    output_->cancel();
    QMainWindow::closeEvent(event);
}

}  // namespace quendral::kurs
