#pragma once

// The participants' feedback sheets as the course window writes them, as work for its
// OutputJob: printed, saved as one PDF (printing in one go), or saved into a folder as one
// PDF per participant, named as quendral-batch --boegen names them. The sheet chart's frame
// is drawn on the window's thread before (report::drawSheetChart); the sheets then off it.
// Every file goes through the safe writer, never onto an answer file; a save cancelled or
// failed half-way leaves no new file, and in a folder replaces no earlier sheet.

#include "CourseSnapshot.h"
#include "FeedbackSheet.h"
#include "OutputJob.h"

#include <QString>

#include <memory>
#include <vector>

class QPrinter;

namespace quendral::kurs {

// Whose sheets, of which course, with what every sheet shares.
struct SheetJob {
    std::shared_ptr<const CourseSnapshot> snapshot;
    std::shared_ptr<const report::SheetChart> chart;
    std::vector<report::SheetParticipant> participants;
    report::SheetSetting setting;
};

// Onto a printer set up with report::reportPageLayout(); a cancelled job is dropped.
OutputJob::Work printSheetsWork(SheetJob job, std::shared_ptr<QPrinter> printer);
// All sheets one after the other into the PDF file `path`.
OutputJob::Work sheetsPdfWork(SheetJob job, QString path);
// One PDF per participant into `folder`.
OutputJob::Work sheetFolderWork(SheetJob job, QString folder);

}  // namespace quendral::kurs
