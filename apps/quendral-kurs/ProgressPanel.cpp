#include "ProgressPanel.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

namespace quendral::kurs {

ProgressPanel::ProgressPanel(QWidget* parent)
    : QWidget(parent), bar_(new QProgressBar), cancel_(new QPushButton(QStringLiteral("Abbrechen")))
{
    bar_->setObjectName(QStringLiteral("progress"));
    bar_->setMaximumWidth(240);
    cancel_->setObjectName(QStringLiteral("cancelLoad"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar_);
    layout->addWidget(cancel_);
    bar_->hide();
    cancel_->hide();
    connect(cancel_, &QPushButton::clicked, this, &ProgressPanel::cancelShown);
    delay_.setSingleShot(true);
    delay_.setInterval(kDelayMs);
    connect(&delay_, &QTimer::timeout, this, [this] {
        visible_ = true;
        update();
    });
}

void ProgressPanel::start(Job job, const QString& format)
{
    state(job) = {true, 0, 0, format};
    if (!visible_ && !delay_.isActive())
        delay_.start();
    update();
}

void ProgressPanel::progress(Job job, int done, int total)
{
    State& s = state(job);
    if (!s.running)
        return;
    s.done = done;
    s.total = total;
    update();
}

void ProgressPanel::finish(Job job)
{
    state(job) = {};
    if (!running(Job::Loading) && !running(Job::Report)) {
        delay_.stop();
        visible_ = false;
    }
    update();
}

void ProgressPanel::cancelShown()
{
    if (running(Job::Loading) || running(Job::Report))
        emit cancelRequested(shownJob());
}

ProgressPanel::Job ProgressPanel::shownJob() const
{
    return running(Job::Report) ? Job::Report : Job::Loading;
}

void ProgressPanel::update()
{
    const bool show = visible_ && (running(Job::Loading) || running(Job::Report));
    bar_->setVisible(show);
    cancel_->setVisible(show);
    if (!show) {
        bar_->reset();
        return;
    }
    const State& s = state(shownJob());
    bar_->setRange(0, s.total);
    bar_->setValue(s.done);
    if (shownJob() == Job::Loading)
        bar_->setFormat(QStringLiteral("%p %"));
    else
        bar_->setFormat(s.format.isEmpty() ? QStringLiteral("Bericht %p %") : s.format);
}

}  // namespace quendral::kurs
