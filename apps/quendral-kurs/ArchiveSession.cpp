#include "ArchiveSession.h"

#include "CourseComparison.h"
#include "CourseListTable.h"
#include "CourseSnapshot.h"
#include "PlainText.h"

#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace quendral::kurs {

using archive::Archive;
using archive::ArchivedCourse;

std::vector<ArchivedCourse> ArchiveContext::othersThan(const std::string& name) const
{
    std::vector<ArchivedCourse> others;
    for (const ArchivedCourse& course : courses) {
        if (course.summary.name != name)
            others.push_back(course);
    }
    return others;
}

bool ArchiveContext::holdsOthersThan(const std::string& name) const
{
    return std::any_of(courses.begin(), courses.end(),
        [&](const ArchivedCourse& course) { return course.summary.name != name; });
}

struct ArchiveSession::Outcome {
    QString problem;  // German; empty when all went well
    // A refresh:
    std::vector<archive::CourseSummary> summaries;
    std::shared_ptr<const ArchiveContext> context;
    // A pool:
    std::shared_ptr<const CourseSnapshot> snapshot;
};

namespace {

// Reads an archive that must be there: reading never makes an empty SQLite file.
archive::Result<std::unique_ptr<Archive>> openForReading(const std::string& target)
{
    const archive::Result<archive::ArchiveTarget> parsed = archive::parseArchiveTarget(target);
    if (!parsed)
        return parsed.error();
    return Archive::open(*parsed, Archive::Missing::Refuse);
}

QString problemOf(const archive::ArchiveError& error)
{
    return QString::fromStdString(error.message);
}

}  // namespace

ArchiveSession::ArchiveSession(QObject* parent)
    : QObject(parent), target_(archive::defaultArchivePath())
{
    threads_.setMaxThreadCount(1);
    connect(&job_, &QFutureWatcherBase::finished, this, &ArchiveSession::finished);
}

ArchiveSession::~ArchiveSession()
{
    job_.waitForFinished();
}

bool ArchiveSession::choose(const std::string& text, QString& problem)
{
    const archive::Result<archive::ArchiveTarget> parsed = archive::parseArchiveTarget(text);
    if (!parsed) {
        problem = problemOf(parsed.error());
        return false;
    }
    target_ = parsed->text();
    refresh();
    return true;
}

void ArchiveSession::refresh()
{
    if (job_.isRunning()) {
        refreshAgain_ = true;
        return;
    }
    job_.setFuture(QtConcurrent::run(&threads_, [target = target_] {
        auto outcome = std::make_shared<Outcome>();
        auto empty = std::make_shared<ArchiveContext>();
        empty->target = target;
        // No archive file yet is no problem: it is made when the first course is stored.
        const auto parsed = archive::parseArchiveTarget(target);
        if (parsed && parsed->kind == archive::ArchiveTarget::Kind::SQLite
            && !QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(parsed->path)))) {
            outcome->context = std::move(empty);
            return outcome;
        }
        auto opened = openForReading(target);
        if (!opened) {
            outcome->problem = problemOf(opened.error());
            outcome->context = std::move(empty);
            return outcome;
        }
        auto summaries = (*opened)->courses();
        auto courses = (*opened)->load();
        if (!summaries || !courses) {
            outcome->problem = problemOf(summaries ? courses.error() : summaries.error());
            return outcome;
        }
        auto context = std::make_shared<ArchiveContext>();
        context->target = target;
        context->courses = std::move(*courses);
        context->history = std::make_unique<archive::OptionHistory>(context->courses);
        outcome->summaries = std::move(*summaries);
        outcome->context = std::move(context);
        return outcome;
    }));
}

void ArchiveSession::pool(const std::vector<std::string>& names, double threshold)
{
    if (job_.isRunning() || names.empty())
        return;
    job_.setFuture(QtConcurrent::run(&threads_, [target = target_, names, threshold] {
        auto outcome = std::make_shared<Outcome>();
        auto opened = openForReading(target);
        if (!opened) {
            outcome->problem = problemOf(opened.error());
            return outcome;
        }
        auto selection = (*opened)->select(names);
        if (!selection) {
            outcome->problem = problemOf(selection.error());
            return outcome;
        }
        course::Course pooled = archive::pooledCourse(selection->chosen);
        pooled.comparison = archive::compareWithArchive(pooled, selection->others);
        QStringList shown;
        for (const std::string& name : names)
            shown << QString::fromStdString(name);
        outcome->snapshot
            = makeCourseSnapshot(QStringLiteral("Archiv: ") + shown.join(QStringLiteral(", ")),
                std::move(pooled), threshold);
        return outcome;
    }));
}

void ArchiveSession::finished()
{
    const std::shared_ptr<Outcome> outcome = job_.result();
    if (!outcome->problem.isEmpty())
        emit failed(outcome->problem);
    if (outcome->snapshot)
        emit snapshotReady(outcome->snapshot);
    if (outcome->context) {
        summaries_ = std::move(outcome->summaries);
        courseList_ = TableCells::of(archive::CourseListTable(summaries_));
        context_ = outcome->context;
        emit refreshed();
    }
    if (std::exchange(refreshAgain_, false))
        refresh();
}

}  // namespace quendral::kurs
