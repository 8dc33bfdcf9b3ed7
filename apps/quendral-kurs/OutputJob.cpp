#include "OutputJob.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace quendral::kurs {

OutputJob::OutputJob(QObject* parent) : QObject(parent)
{
    threads_.setMaxThreadCount(1);
    connect(&job_, &QFutureWatcherBase::finished, this, &OutputJob::done);
    connect(&job_, &QFutureWatcherBase::progressValueChanged, this,
        [this](int value) { emit progress(value, job_.progressMaximum()); });
}

OutputJob::~OutputJob()
{
    job_.cancel();
    job_.waitForFinished();
}

bool OutputJob::start(Work work)
{
    if (busy_)
        return false;
    busy_ = true;
    // Kept beside the future rather than as its result: a job cancelled after it wrote its
    // file still tells that it did.
    outcome_ = std::make_shared<std::optional<QString>>();
    job_.setFuture(QtConcurrent::run(
        &threads_, [work = std::move(work), outcome = outcome_](QPromise<void>& promise) {
            int range = -1;
            *outcome = work([&](std::size_t done, std::size_t total) {
                if (int(total) != range) {
                    range = int(total);
                    promise.setProgressRange(0, range);
                }
                promise.setProgressValue(int(done));
                return !promise.isCanceled();
            });
        }));
    return true;
}

void OutputJob::cancel()
{
    job_.cancel();
}

void OutputJob::done()
{
    busy_ = false;
    const std::optional<QString> outcome = *std::exchange(outcome_, nullptr);
    if (!outcome) {
        emit cancelled();
        return;
    }
    emit finished(*outcome);
}

}  // namespace quendral::kurs
