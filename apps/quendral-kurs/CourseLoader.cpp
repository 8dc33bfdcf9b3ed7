#include "CourseLoader.h"

#include "CourseComparison.h"
#include "CourseFolder.h"

#include <QFile>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include <sys/stat.h>

namespace quendral::kurs {

using course::CourseFolder;

namespace {

// Without a watch the folder is looked at again after ten times as long as a scan takes,
// so that the worker is busy a tenth of the time at most, and the window's thread, which
// only takes up what changed, far less; within these bounds.
constexpr int kLeastPollMs = 2000;
constexpr int kMostPollMs = 60000;
// A folder that is gone is looked for this often.
constexpr int kLookForMs = 1000;

bool isFolder(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

struct CourseLoader::Outcome {
    CourseFolder::Scan scan = CourseFolder::Scan::Cancelled;
    std::shared_ptr<const CourseSnapshot> snapshot;  // when the scan changed something
    std::optional<CourseFolder::Clock::time_point> rescanDue;
};

CourseLoader::CourseLoader(QObject* parent) : QObject(parent)
{
    threads_.setMaxThreadCount(1);
    for (QTimer* timer : {&settle_, &due_})
        timer->setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] { ask(Kind::Rescan); });
    connect(&due_, &QTimer::timeout, this, [this] { ask(Kind::Rescan); });
    connect(&poll_, &QTimer::timeout, this, [this] { ask(Kind::Rescan); });
    lookFor_.setInterval(kLookForMs);
    connect(&lookFor_, &QTimer::timeout, this, &CourseLoader::lookForFolder);
    connect(&watch_, &FolderWatch::changed, this, &CourseLoader::scheduleRescan);
    connect(&watch_, &FolderWatch::gone, this, &CourseLoader::folderGone);
    connect(&job_, &QFutureWatcherBase::finished, this, &CourseLoader::finished);
    connect(&job_, &QFutureWatcherBase::progressValueChanged, this,
        [this](int value) { emit progress(value, job_.progressMaximum()); });
}

CourseLoader::~CourseLoader()
{
    job_.cancel();
    job_.waitForFinished();
}

void CourseLoader::open(const QString& folder)
{
    open(QFile::encodeName(folder).toStdString(), folder);
}

void CourseLoader::open(const std::string& folder, const QString& shown)
{
    const Request request{folder, shown, Kind::Open};
    if (!busy()) {
        start(request);
        return;
    }
    next_ = request;
    job_.cancel();
}

void CourseLoader::reload()
{
    ask(Kind::Reread);
}

void CourseLoader::compareWith(std::shared_ptr<const std::vector<archive::ArchivedCourse>> others)
{
    others_ = std::move(others);
    ask(Kind::Remake);
}

void CourseLoader::ask(Kind kind)
{
    if (!shown_ && !(busy() && running_.kind == Kind::Open))
        return;
    if (busy()) {
        // Taken up when the scan that runs is done; a folder waiting to be opened comes
        // first, a reading of every file covers a rescan, and either makes the snapshot.
        if (!next_ || next_->kind == Kind::Remake
            || (next_->kind == Kind::Rescan && kind == Kind::Reread))
            next_ = Request{{}, {}, kind};
        return;
    }
    start(Request{{}, {}, kind});
}

void CourseLoader::cancel()
{
    next_.reset();
    job_.cancel();
}

bool CourseLoader::start(const Request& request)
{
    const bool opening = request.kind == Kind::Open;
    if (!opening && !shown_)
        return false;
    running_ = request;
    std::shared_ptr<CourseFolder> folder
        = opening ? std::make_shared<CourseFolder>(request.folder) : shown_;
    const QString name = opening ? request.shown : shownName_;
    const Kind kind = request.kind;
    scanClock_.start();
    job_.setFuture(QtConcurrent::run(&threads_,
        [folder, name, kind, others = others_, threshold = threshold_](
            QPromise<std::shared_ptr<Outcome>>& promise) {
            auto outcome = std::make_shared<Outcome>();
            int range = -1;
            const CourseFolder::Progress progress = [&](std::size_t done, std::size_t total) {
                if (int(total) != range) {
                    range = int(total);
                    promise.setProgressRange(0, range);
                }
                promise.setProgressValue(int(done));
                return !promise.isCanceled();
            };
            outcome->scan = kind == Kind::Reread ? folder->rereadAll(progress)
                : kind == Kind::Remake           ? CourseFolder::Scan::Changed
                                                 : folder->scan(progress);
            if (outcome->scan == CourseFolder::Scan::Changed) {
                course::Course course = folder->course();
                if (others && !others->empty())
                    course.comparison = archive::compareWithArchive(course, *others);
                outcome->snapshot = makeCourseSnapshot(name, std::move(course), threshold);
            }
            outcome->rescanDue = folder->rescanDue();
            promise.addResult(std::move(outcome));
        }));
    scanning_ = std::move(folder);
    emit busyChanged(true);
    return true;
}

void CourseLoader::finished()
{
    // A cancelled job has no result: the promise takes none once it is cancelled.
    const std::shared_ptr<Outcome> outcome
        = job_.future().resultCount() > 0 ? job_.result() : nullptr;
    const Request done = running_;
    const qint64 tookMs = scanClock_.elapsed();
    std::shared_ptr<CourseFolder> scanned = std::exchange(scanning_, nullptr);
    if (!outcome || outcome->scan == CourseFolder::Scan::Cancelled) {
        emit cancelled(done.kind == Kind::Open ? done.shown : shownName_, done.kind == Kind::Open);
    } else {
        if (done.kind == Kind::Open) {
            shown_ = std::move(scanned);
            folder_ = done.folder;
            shownName_ = done.shown;
            settle_.stop();
            follow();
        }
        // A poll costs what a scan costs: its interval keeps the share of time it takes low.
        pollMs_ = std::clamp(
            int(std::ceil(double(tookMs) * 10 / 1000)) * 1000, kLeastPollMs, kMostPollMs);
        if (poll_.isActive() && poll_.interval() != pollMs_) {
            poll_.start(pollMs_);
            emit followingChanged();
        }
        if (outcome->snapshot)
            emit loaded(outcome->snapshot);
        due_.stop();
        if (outcome->rescanDue) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                *outcome->rescanDue - CourseFolder::Clock::now());
            due_.start(int(std::clamp<std::int64_t>(wait.count(), 0, kMostPollMs)));
        }
    }
    while (next_) {
        if (start(*std::exchange(next_, std::nullopt)))
            return;
    }
    emit busyChanged(false);
}

void CourseLoader::scheduleRescan()
{
    // Gathered, not postponed: a folder that keeps changing is still scanned every moment.
    if (!settle_.isActive())
        settle_.start();
}

// Watched by the kernel where it can; else looked at now and then. A change between the
// scan and the watch would go unseen: one more look once the watch is there.
void CourseLoader::follow()
{
    lookFor_.stop();
    poll_.stop();
    int error = 0;
    if (watch_.watch(folder_, error)) {
        setFollowing(Following::Watching);
    } else if (!isFolder(folder_)) {
        folderGone();
        return;
    } else {
        poll_.start(std::max(pollMs_, kLeastPollMs));
        setFollowing(Following::Looking);
    }
    scheduleRescan();
}

void CourseLoader::setFollowing(Following following)
{
    if (following_ == following)
        return;
    following_ = following;
    emit followingChanged();
}

// Removed or renamed: the scan shows the folder as unreadable and no participants, and the
// folder is read again once its name leads to a folder again.
void CourseLoader::folderGone()
{
    watch_.stop();
    poll_.stop();
    setFollowing(Following::Gone);
    lookFor_.start();
    scheduleRescan();
}

void CourseLoader::lookForFolder()
{
    if (isFolder(folder_))
        follow();
}

}  // namespace quendral::kurs
