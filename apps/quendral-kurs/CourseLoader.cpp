#include "CourseLoader.h"

#include "CourseFolder.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QPromise>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace quendral::kurs {

using course::CourseFolder;

namespace {

// Watches are added a slice at a time, so that a large folder does not hold up the window
// (about 16 µs a file).
constexpr qsizetype kWatchesPerSlice = 500;

}  // namespace

struct CourseLoader::Outcome {
    CourseFolder::Scan scan = CourseFolder::Scan::Cancelled;
    std::shared_ptr<const CourseSnapshot> snapshot;  // when the scan changed something
    std::vector<std::string> files;  // the answer files, after a complete scan
};

CourseLoader::CourseLoader(QObject* parent) : QObject(parent)
{
    threads_.setMaxThreadCount(1);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &CourseLoader::reload);
    watchTimer_.setInterval(0);
    connect(&watchTimer_, &QTimer::timeout, this, &CourseLoader::addPendingWatches);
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
    const Request request{folder, true};
    if (!busy()) {
        start(request);
        return;
    }
    next_ = request;
    job_.cancel();
}

void CourseLoader::reload()
{
    if (folder_.isEmpty() && !(busy() && running_.newFolder))
        return;
    if (busy()) {
        // Taken up when the scan that runs is done; a folder waiting to be opened comes first.
        if (!next_)
            next_ = Request{{}, false};
        return;
    }
    start(Request{{}, false});
}

void CourseLoader::cancel()
{
    next_.reset();
    job_.cancel();
}

bool CourseLoader::start(const Request& request)
{
    if (!request.newFolder && !shown_)
        return false;
    running_ = request;
    std::shared_ptr<CourseFolder> folder = request.newFolder
        ? std::make_shared<CourseFolder>(QFile::encodeName(request.folder).toStdString())
        : shown_;
    const QString name = request.newFolder ? request.folder : folder_;
    job_.setFuture(
        QtConcurrent::run(&threads_, [folder, name](QPromise<std::shared_ptr<Outcome>>& promise) {
            auto outcome = std::make_shared<Outcome>();
            int range = -1;
            outcome->scan = folder->scan([&](std::size_t done, std::size_t total) {
                if (int(total) != range) {
                    range = int(total);
                    promise.setProgressRange(0, range);
                }
                promise.setProgressValue(int(done));
                return !promise.isCanceled();
            });
            if (outcome->scan == CourseFolder::Scan::Changed)
                outcome->snapshot = makeCourseSnapshot(name, folder->course());
            if (outcome->scan != CourseFolder::Scan::Cancelled)
                outcome->files = folder->files();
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
    std::shared_ptr<CourseFolder> scanned = std::exchange(scanning_, nullptr);
    if (!outcome || outcome->scan == CourseFolder::Scan::Cancelled) {
        emit cancelled(done.newFolder ? done.folder : folder_, done.newFolder);
    } else {
        if (done.newFolder) {
            shown_ = std::move(scanned);
            folder_ = done.folder;
            watch(folder_);
        }
        if (outcome->snapshot)
            emit loaded(outcome->snapshot);
        watchFiles(outcome->files, done.newFolder);
    }
    while (next_) {
        if (start(*std::exchange(next_, std::nullopt)))
            return;
    }
    emit busyChanged(false);
}

void CourseLoader::watch(const QString& folder)
{
    watcher_ = std::make_unique<QFileSystemWatcher>();
    pendingWatches_.clear();
    unwatchable_.clear();
    watchTimer_.stop();
    settle_.stop();
    // The folder tells of files added, removed and renamed; each file's own watch tells of
    // a file written in place (a file still being written, one replaced in place).
    watcher_->addPath(folder);
    connect(
        watcher_.get(), &QFileSystemWatcher::directoryChanged, this, &CourseLoader::scheduleRescan);
    connect(watcher_.get(), &QFileSystemWatcher::fileChanged, this, &CourseLoader::scheduleRescan);
}

void CourseLoader::watchFiles(const std::vector<std::string>& files, bool verify)
{
    if (!watcher_)
        return;
    const QStringList watchedList = watcher_->files();
    QSet<QString> stale(watchedList.begin(), watchedList.end());
    pendingWatches_.clear();
    for (const std::string& file : files) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(file));
        if (!stale.remove(path) && !unwatchable_.contains(path))
            pendingWatches_.append(path);
    }
    if (!stale.isEmpty())
        watcher_->removePaths(QStringList(stale.begin(), stale.end()));
    if (!pendingWatches_.isEmpty() || verify)
        watchTimer_.start();
}

void CourseLoader::addPendingWatches()
{
    const QStringList slice = pendingWatches_.mid(0, kWatchesPerSlice);
    pendingWatches_.remove(0, slice.size());
    // A file that cannot be watched (no watches left) is not tried again and again.
    for (const QString& failed : watcher_->addPaths(slice))
        unwatchable_.insert(failed);
    if (!pendingWatches_.isEmpty())
        return;
    watchTimer_.stop();
    // A file written between its scan and its watch would go unseen (and so would the
    // folder, between its first scan and its watch): one more look.
    scheduleRescan();
}

void CourseLoader::scheduleRescan()
{
    // Gathered, not postponed: a folder that keeps changing is still scanned every moment.
    if (!settle_.isActive())
        settle_.start();
}

}  // namespace quendral::kurs
