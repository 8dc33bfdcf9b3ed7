#pragma once

// The trainer's window: one course folder, live. Four tabs show the same course:
// "Teilnehmer" (ParticipantsTab), "Blöcke" (BlocksTab), "Fragen" (ItemsTab) and
// "Itemkarte" (ItemMapTab). A participant's row opens the review window of any block they
// worked, for viewing only. The course report, the tables and the participants' feedback
// sheets are saved (or printed) as quendral-batch writes them, off the window's thread.

#include "CourseOutputs.h"
#include "CoursePdf.h"
#include "CourseSnapshot.h"
#include "ProgressPanel.h"
#include "SheetOutput.h"

#include <QMainWindow>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QTabWidget;

namespace quendral::course {
struct SaveResult;
}

namespace quendral::kurs {

class ArchiveSession;
class ArchiveTab;
class BlocksTab;
class CourseLoader;
class ItemMapTab;
class ItemsTab;
class ManualWindow;
class OutputJob;
class ParticipantsTab;

inline const QString kCourseTitle = QStringLiteral("Quendral Kursauswertung");

class CourseWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit CourseWindow(QWidget* parent = nullptr);
    ~CourseWindow() override;

    // Loads `folder` and shows it once loaded; a path that is no folder is refused with a
    // message.
    void openFolder(const QString& folder);
    // The same for a folder named by its bytes (the command line), which need not be UTF-8.
    void openFolder(const std::string& folder);
    // Asks for a folder ("Ordner öffnen") and opens it.
    void chooseFolder();

    // The course on screen; none before the first folder has loaded.
    const std::shared_ptr<const CourseSnapshot>& snapshot() const { return snapshot_; }
    CourseLoader* loader() const { return loader_; }
    ArchiveSession* archive() const { return archive_; }
    // Archived courses are shown pooled instead of the folder.
    bool showingArchive() const { return showingArchive_; }
    OutputJob* outputJob() const { return output_; }

    // Offers the worked blocks of the participant in row `row` of the course and opens the
    // chosen block's review window.
    void reviewParticipant(int row);
    // Selects the option at record offset `offset` in "Fragen" and shows that tab.
    void showOption(std::size_t offset);

    void printReport();
    // The selected participants' feedback sheets through the print dialog, and saved into
    // a folder (one PDF each) or one PDF file.
    void printSheets();
    void saveSheets();
    // "Schwelle" as the participants' tab sets it: what it marks, the report's threshold.
    double threshold() const;
    // The course's name as the user set it, else the folder's.
    QString courseName() const;
    // The manual (F1), beside the window.
    void showManual();
    // Stores the course shown in the archive under a name the user confirms.
    void archiveCourse();
    // Asks for another archive: an SQLite file or a PostgreSQL server's address.
    void chooseArchive();
    void savePdf();
    // Asks whether the tables go into CSV files or one workbook, then saves them.
    void saveTables();
    void saveCsvTables();
    void saveWorkbook();

    // How long a load runs before its progress is shown.
    static constexpr int kProgressDelayMs = ProgressPanel::kDelayMs;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void readSettings();
    void writeSettings() const;
    // The folder the save dialogs start in: where the user saved last, else the course's.
    QString saveFolder() const;
    void rememberSaveFolder(const QString& path);
    void createActions();
    void createStatusBar();
    void folderLoaded(std::shared_ptr<const CourseSnapshot> snapshot);
    void showSnapshot(std::shared_ptr<const CourseSnapshot> snapshot);
    void archiveRefreshed();
    void compareWithArchive();
    void showArchived(const std::vector<std::string>& names);
    void backToFolder();
    void loadingChanged(bool busy);
    void loadCancelled(const QString& folder, bool newFolder);
    void outputStarted(const QString& doneMessage, const QString& progressFormat = {});
    // What the report is asked to be: the threshold, the course's name, the window's order.
    report::ReportSettings reportSettings() const;
    course::OutputSettings outputSettings() const;
    // The sheets of the participants in course rows `rows`, their chart drawn now.
    SheetJob sheetJob(const std::vector<std::size_t>& rows) const;
    void saveSheetsPdf(const std::vector<std::size_t>& rows);
    void saveSheetFolder(const std::vector<std::size_t>& rows);
    void outputFinished(const QString& problem);
    void cancel(ProgressPanel::Job job);
    void updateSummary();
    void updateFollowing();
    void updateActions();
    void warn(const QString& text);

    CourseLoader* loader_;
    OutputJob* output_;
    ArchiveSession* archive_;
    std::shared_ptr<const CourseSnapshot> snapshot_;  // shown
    std::shared_ptr<const CourseSnapshot> folderSnapshot_;  // of the folder, shown or not
    bool showingArchive_ = false;
    std::string comparedCourse_;  // the folder's course's name when last compared
    bool archiveChanged_ = false;  // the output that runs stores into the archive
    QString outputDoneMessage_;
    QString lastFolder_;  // opened last, in this run or an earlier one
    QString saveFolder_;  // saved into last

    QTabWidget* tabs_;
    ParticipantsTab* participants_;
    BlocksTab* blocks_;
    ItemsTab* items_;
    ItemMapTab* itemMap_;
    ArchiveTab* archiveTab_;
    ManualWindow* manual_ = nullptr;

    QLabel* summary_;
    QLabel* following_;
    ProgressPanel* progress_;

    QAction* openAction_;
    QAction* reloadAction_;
    QAction* printAction_;
    QAction* pdfAction_;
    QAction* csvAction_;
    QAction* printSheetsAction_;
    QAction* saveSheetsAction_;
    QAction* archiveAction_;
    QAction* chooseArchiveAction_;
    QAction* cancelAction_;
};

// Why an output was not saved, in German ("Der Kursbericht lässt sich nicht speichern: …");
// empty when it was.
QString saveProblem(const course::SaveResult& saved, const QString& what, const QString& path);

}  // namespace quendral::kurs
