// The course report and the feedback sheets as a module of its own, which quendral-batch
// loads only when one of them is asked for: a run without them then starts with Qt Core
// alone, without the dozens of libraries behind Qt Widgets and Qt Charts.

#include "CoursePdf.h"
#include "CoursePdfModule.h"
#include "FeedbackSheet.h"
#include "HeadlessApplication.h"
#include "PdfPages.h"

#include <QDate>

namespace {

// False, with the reason, when the process has an application object that cannot draw.
bool canDraw(const quendral::report::HeadlessApplication& application, std::string* problem)
{
    if (!application.ready())
        *problem = "kein Zeichnen ohne grafische Anwendung möglich";
    return application.ready();
}

}  // namespace

extern "C" Q_DECL_EXPORT bool quendralCoursePdf(const quendral::course::Course* course,
    const quendral::course::OutputSettings* settings, std::string* bytes, std::string* problem)
{
    using namespace quendral::batch;
    using namespace quendral::report;
    static_assert(std::is_same_v<decltype(&quendralCoursePdf), CoursePdfEntry>);
    const HeadlessApplication application;
    if (!canDraw(application, problem))
        return false;
    // The report always shows a threshold: the one asked for, else the usual one.
    ReportSettings report;
    report.threshold = settings->threshold.value_or(report.threshold);
    report.courseName = fromUtf8(settings->courseName);
    *bytes = coursePdf(*course, QDate::currentDate(), report);
    if (bytes->empty()) {
        *problem = "die PDF-Datei lässt sich nicht zeichnen";
        return false;
    }
    return true;
}

extern "C" Q_DECL_EXPORT bool quendralFeedbackSheets(const quendral::course::Course* course,
    const quendral::batch::SheetsJob* job, std::string* problem)
{
    using namespace quendral::batch;
    using namespace quendral::report;
    static_assert(std::is_same_v<decltype(&quendralFeedbackSheets), SheetsEntry>);
    const HeadlessApplication application;
    if (!canDraw(application, problem))
        return false;
    const SheetChart chart = drawSheetChart();
    const std::vector<SheetParticipant> participants = sheetParticipants(*course);
    const SheetSetting setting{fromUtf8(job->courseName), QDate::currentDate()};
    bool stopped = false;
    if (job->onePdf) {
        std::string pdf = feedbackSheetsPdf(*course, participants, setting, chart);
        if (pdf.empty()) {
            *problem = "die PDF-Datei lässt sich nicht zeichnen";
            return false;
        }
        stopped = !job->deliver(0, std::move(pdf));
    } else {
        bool delivered = true;
        const bool complete = makeFeedbackSheetPdfs(
            *course, participants, setting, chart, [&](std::size_t index, std::string pdf) {
                delivered = job->deliver(index, std::move(pdf));
                return delivered;
            });
        if (!complete && delivered) {
            *problem = "ein Rückmeldebogen lässt sich nicht zeichnen";
            return false;
        }
        stopped = !complete;
    }
    if (stopped)
        *problem = "abgebrochen";
    return !stopped;
}
