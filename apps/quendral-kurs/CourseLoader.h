#pragma once

// Loads a course folder off the window's thread and keeps it live. The folder and its
// subfolders are watched (FolderWatch); a change is gathered for a moment, and a new scan
// then reads only the files that changed. Where the kernel gives no watch, the folder is
// looked at every few seconds instead, at a cost bounded by how long a scan takes; a folder
// that is removed or renamed is shown as gone and read again once it is back. Results
// arrive on the window's thread as whole snapshots; a scan that changed nothing gives none.
// One scan runs at a time; what is asked for meanwhile waits for it (a folder chosen while
// another loads cancels that load first).

#include "Archive.h"
#include "CourseSnapshot.h"
#include "FolderWatch.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>

namespace quendral::course {
class CourseFolder;
}

namespace quendral::kurs {

class CourseLoader : public QObject {
    Q_OBJECT
public:
    explicit CourseLoader(QObject* parent = nullptr);
    ~CourseLoader() override;

    // Loads `folder` (its path as bytes; `shown` is its name for people) afresh and follows
    // it once it has loaded.
    void open(const std::string& folder, const QString& shown);
    void open(const QString& folder);
    // Reads every file of the folder shown again, whatever its times say (F5).
    void reload();
    // Stops the scan that runs: what was shown stays.
    void cancel();
    // The archived courses each snapshot from now on is compared with (none: no comparison);
    // the snapshot shown is made again with them.
    void compareWith(std::shared_ptr<const std::vector<archive::ArchivedCourse>> others);
    // The threshold the results table of each snapshot from now on marks by; the snapshot
    // shown is not made again for it (the window marks its rows anew itself).
    void setThreshold(double threshold) { threshold_ = threshold; }

    // A scan runs, or its result is still to be taken up.
    bool busy() const { return scanning_ != nullptr; }
    // Nothing to do until the folder changes: no scan, no change gathered. Files read while
    // their times were too fresh to be trusted may still be read once more, which changes
    // nothing unless they changed.
    bool idle() const { return !busy() && !settle_.isActive() && !next_; }
    // The folder whose course was delivered last; empty before the first.
    const QString& folder() const { return shownName_; }
    // The loader's own thread: Qt's drawing shares the global pool.
    QThreadPool* threads() { return &threads_; }

    // How the folder shown is followed.
    enum class Following {
        Nothing,  // no folder shown yet
        Watching,  // the kernel tells of every change
        Looking,  // no watch to be had: looked at every pollSeconds()
        Gone  // the folder's name leads nowhere: looked for every second
    };
    Following following() const { return following_; }
    int pollSeconds() const { return pollMs_ / 1000; }

    // How long changes are gathered before the folder is scanned again.
    static constexpr int kSettleMs = 100;

signals:
    void loaded(std::shared_ptr<const quendral::kurs::CourseSnapshot> snapshot);
    void busyChanged(bool busy);
    void progress(int done, int total);
    // A scan of `folder` was cancelled; `newFolder`: the folder was not shown yet.
    void cancelled(const QString& folder, bool newFolder);
    // following() changed.
    void followingChanged();

private:
    enum class Kind {
        Open,  // a folder not shown yet
        Rescan,  // the files whose stamps changed
        Reread,  // every file
        Remake  // no file: the snapshot made again (another comparison)
    };
    struct Request {
        std::string folder;  // for Open
        QString shown;
        Kind kind;
    };
    struct Outcome;

    bool start(const Request& request);
    void finished();
    void ask(Kind kind);
    // Reads the folder again a moment from now, gathering the changes until then.
    void scheduleRescan();
    void follow();
    void setFollowing(Following following);
    void folderGone();
    void lookForFolder();

    std::string folder_;
    QString shownName_;
    std::shared_ptr<const std::vector<archive::ArchivedCourse>> others_;
    double threshold_ = course::kDefaultThreshold;
    std::shared_ptr<course::CourseFolder> shown_;  // the folder of the snapshots delivered
    std::shared_ptr<course::CourseFolder> scanning_;
    Request running_{};
    std::optional<Request> next_;
    QThreadPool threads_;
    QFutureWatcher<std::shared_ptr<Outcome>> job_;
    QElapsedTimer scanClock_;
    FolderWatch watch_;
    Following following_ = Following::Nothing;
    int pollMs_ = 0;
    QTimer settle_;  // changes gathered
    QTimer due_;  // a file the last scan could not take as final
    QTimer poll_;  // no watch: the folder looked at now and then
    QTimer lookFor_;  // the folder gone: looked for
};

}  // namespace quendral::kurs
