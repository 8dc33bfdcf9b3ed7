#pragma once

// The course window's archive: which one it is (an SQLite file or a PostgreSQL server,
// remembered without password), the list of its courses, and everything of it the window
// compares with, read off the window's thread. Every piece of work opens its own connection
// on the thread it runs on, as Qt's database connections want it; what was read is kept as
// plain data (ArchiveContext) that any thread may read.

#include "Archive.h"
#include "OptionHistory.h"
#include "TableCells.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quendral::kurs {

struct CourseSnapshot;

// What the window compares a course with: every archived course with its records, and each
// option's history across them.
struct ArchiveContext {
    std::string target;  // as remembered
    std::vector<archive::ArchivedCourse> courses;  // the oldest stored first
    std::unique_ptr<archive::OptionHistory> history;

    // The archived courses other than the one named `name` (a course compares with the
    // others, not with its own earlier storing).
    std::vector<archive::ArchivedCourse> othersThan(const std::string& name) const;
    bool holdsOthersThan(const std::string& name) const;
};

class ArchiveSession : public QObject {
    Q_OBJECT
public:
    explicit ArchiveSession(QObject* parent = nullptr);
    ~ArchiveSession() override;

    // The archive, as its name can be given again (no password); the default SQLite file
    // until another is chosen.
    const std::string& target() const { return target_; }
    // Uses the archive named `text` from now on; false with a German reason when the name
    // cannot be one. Reads it at once.
    bool choose(const std::string& text, QString& problem);
    // Reads the list of courses and the records again (after storing, say).
    void refresh();

    const TableCells& courseList() const { return courseList_; }
    const std::vector<archive::CourseSummary>& summaries() const { return summaries_; }
    const std::shared_ptr<const ArchiveContext>& context() const { return context_; }
    bool busy() const { return job_.isRunning(); }
    QThreadPool* threads() { return &threads_; }

    // Reads the courses named, pooled as one course and compared with the rest of the
    // archive, into a snapshot whose results table marks by `threshold`; `snapshotReady`
    // brings it.
    void pool(const std::vector<std::string>& names, double threshold);

signals:
    // The list of courses and the context were read anew.
    void refreshed();
    void snapshotReady(std::shared_ptr<const quendral::kurs::CourseSnapshot> snapshot);
    // An archive could not be read; German.
    void failed(const QString& problem);

private:
    struct Outcome;
    void finished();

    std::string target_;
    std::vector<archive::CourseSummary> summaries_;
    TableCells courseList_;
    std::shared_ptr<const ArchiveContext> context_;
    QThreadPool threads_;
    QFutureWatcher<std::shared_ptr<Outcome>> job_;
    bool refreshAgain_ = false;
};

}  // namespace quendral::kurs
