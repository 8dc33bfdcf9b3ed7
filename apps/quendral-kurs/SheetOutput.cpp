#include "SheetOutput.h"

#include "CourseFiles.h"
#include "CourseWindow.h"
#include "OsErrorText.h"
#include "SheetFolder.h"

#include <QFile>
#include <QPrinter>
#include <QStringList>

#include <cstddef>
#include <string>

namespace quendral::kurs {

namespace {

std::string fileSystemName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString shownName(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Tells the sheets' progress on, and whether it was stopped.
report::SheetProgress watching(const OutputJob::Progress& progress, bool& stopped)
{
    return [&progress, &stopped](std::size_t done, std::size_t total) {
        stopped = !progress(done, total);
        return !stopped;
    };
}

}  // namespace

OutputJob::Work printSheetsWork(SheetJob job, std::shared_ptr<QPrinter> printer)
{
    return [job = std::move(job), printer = std::move(printer)](
               const OutputJob::Progress& progress) -> std::optional<QString> {
        bool stopped = false;
        const report::SheetProgress told = watching(progress, stopped);
        // Dropped before the painting ends, so that no half of the sheets is printed.
        const bool printed = report::drawFeedbackSheets(*printer, job.snapshot->course,
            job.participants, job.setting, *job.chart, [&](std::size_t done, std::size_t total) {
                if (told(done, total))
                    return true;
                printer->abort();
                return false;
            });
        if (stopped)
            return std::nullopt;
        if (!printed)
            return QStringLiteral("Die Rückmeldebögen lassen sich nicht drucken.");
        return QString();
    };
}

OutputJob::Work sheetsPdfWork(SheetJob job, QString path)
{
    return [job = std::move(job), path = std::move(path)](
               const OutputJob::Progress& progress) -> std::optional<QString> {
        bool stopped = false;
        const std::string bytes = report::feedbackSheetsPdf(job.snapshot->course, job.participants,
            job.setting, *job.chart, watching(progress, stopped));
        if (stopped)
            return std::nullopt;
        if (bytes.empty())
            return QStringLiteral("Die Rückmeldebögen lassen sich nicht erstellen.");
        return saveProblem(
            course::saveCourseFile(fileSystemName(path), bytes, job.snapshot->course),
            QStringLiteral("Die PDF-Datei der Rückmeldebögen"), path);
    };
}

OutputJob::Work sheetFolderWork(SheetJob job, QString folder)
{
    return [job = std::move(job), folder = std::move(folder)](
               const OutputJob::Progress& progress) -> std::optional<QString> {
        const course::Course& course = job.snapshot->course;
        std::vector<std::string> names;
        names.reserve(job.participants.size());
        for (const report::SheetParticipant& participant : job.participants)
            names.push_back(participant.name.toStdString());
        course::StagedSheetFolder sheets(fileSystemName(folder), names, course.fileIds);
        const std::size_t total = names.size();
        if (!progress(0, total))
            return std::nullopt;
        if (const int error = sheets.open())
            return QStringLiteral("Die Rückmeldebögen lassen sich nicht speichern: %1 (%2)")
                .arg(folder, QString::fromStdString(osErrorText(error)));

        bool stopped = false;
        QString problem;
        const bool drawn = report::makeFeedbackSheetPdfs(course, job.participants, job.setting,
            *job.chart, [&](std::size_t index, std::string pdf) {
                if (const course::SaveResult kept = sheets.stage(index, pdf); !kept.ok()) {
                    problem = saveProblem(kept, QStringLiteral("Der Rückmeldebogen"),
                        shownName(sheets.target().path(index)));
                    return false;
                }
                stopped = !progress(index + 1, total);
                return !stopped;
            });
        if (stopped)
            return std::nullopt;
        if (!problem.isEmpty())
            return problem;
        if (!drawn)
            return QStringLiteral("Die Rückmeldebögen lassen sich nicht erstellen.");

        // All drawn: from here on the sheets go into the folder whatever is asked.
        const std::vector<course::SaveResult> saved = sheets.commit();
        QStringList problems;
        for (std::size_t sheet = 0; sheet < saved.size(); ++sheet) {
            const QString failed = saveProblem(saved[sheet], QStringLiteral("Der Rückmeldebogen"),
                shownName(sheets.target().path(sheet)));
            if (!failed.isEmpty())
                problems << failed;
        }
        return problems.join(QLatin1Char('\n'));
    };
}

}  // namespace quendral::kurs
