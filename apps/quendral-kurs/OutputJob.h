#pragma once

// Writing an output the user waits for (the course report, the tables) off the window's
// thread, one at a time, cancelled through its future. The work is told how far it is and
// asked whether to go on; it writes nothing once cancelled, so that a cancelled output
// leaves no file behind.

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace quendral::kurs {

class OutputJob : public QObject {
    Q_OBJECT
public:
    // Told how far the work is; returns false once it is to stop.
    using Progress = std::function<bool(std::size_t done, std::size_t total)>;
    // Returns nothing when it stopped before writing anything, else a German message of
    // what went wrong, empty once all is written.
    using Work = std::function<std::optional<QString>(const Progress& progress)>;

    explicit OutputJob(QObject* parent = nullptr);
    ~OutputJob() override;

    bool busy() const { return busy_; }
    // Starts `work` unless a job runs already; false then.
    bool start(Work work);
    void cancel();
    QThreadPool* threads() { return &threads_; }

signals:
    void progress(int done, int total);
    // The work is done: `problem` empty when it all went well.
    void finished(const QString& problem);
    // The work stopped when asked to, before it wrote anything.
    void cancelled();

private:
    void done();

    QThreadPool threads_;
    QFutureWatcher<void> job_;
    std::shared_ptr<std::optional<QString>> outcome_;  // of the job that runs
    bool busy_ = false;
};

}  // namespace quendral::kurs
