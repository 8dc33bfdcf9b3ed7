#pragma once

// The status bar's part for the work a user waits for, loading a folder or writing a
// report: a progress bar and "Abbrechen", shown only once the work takes longer than a
// moment. While a report is written its progress is shown, else the loading's.

#include <QTimer>
#include <QWidget>

#include <array>

class QProgressBar;
class QPushButton;

namespace quendral::kurs {

class ProgressPanel : public QWidget {
    Q_OBJECT
public:
    enum class Job { Loading, Report };

    explicit ProgressPanel(QWidget* parent = nullptr);

    // `format`: what the bar says of a report's progress ("Bögen %p %"); "Bericht %p %"
    // when not given.
    void start(Job job, const QString& format = {});
    void progress(Job job, int done, int total);
    void finish(Job job);
    bool running(Job job) const { return state(job).running; }

    // How long work runs before its progress is shown.
    static constexpr int kDelayMs = 500;

signals:
    // "Abbrechen" (or Esc) for the job shown.
    void cancelRequested(quendral::kurs::ProgressPanel::Job job);

public slots:
    void cancelShown();

private:
    struct State {
        bool running = false;
        int done = 0;
        int total = 0;
        QString format;
    };
    State& state(Job job) { return states_[std::size_t(job)]; }
    const State& state(Job job) const { return states_[std::size_t(job)]; }
    Job shownJob() const;
    void update();

    std::array<State, 2> states_{};
    QProgressBar* bar_;
    QPushButton* cancel_;
    QTimer delay_;
    bool visible_ = false;  // the delay has passed for the work that runs
};

}  // namespace quendral::kurs
