#pragma once

// The feedback sheet ("Rückmeldebogen") a trainer hands a participant: A4 pages in German,
// drawn like the course report onto a PDF writer or a printer. Its first page has the
// participant's name, the course's name, the date of the answer file and the date printed,
// the six blocks as a bar chart in the look of the participant's result window (each bar
// with its percentage, the course mean of each block as a marker, blocks not worked marked
// "nicht bearbeitet"), "Gesamt %" beside it, the same figures as a small table and a legend.
// Then "Zum Nachdenken": per worked block the questions of the participant's detail report
// that have an option disagreeing with the key, in the report's order, with every such
// option and what the key says; a question whose key the course's figures put in doubt
// carries "Schlüssel prüfen". Every page's foot names the participant.
//
// The chart's frame (axes, labels, panel) is drawn once with Qt Charts on the application's
// thread (drawSheetChart); the sheets themselves may then be drawn on any thread, several
// at once.

#include "Blocks.h"
#include "ChartPicture.h"
#include "Course.h"

#include <QDate>
#include <QRectF>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

class QPagedPaintDevice;

namespace quendral::report {

// The result chart without the participant's bars: the same for every sheet.
struct SheetChart {
    ChartPicture frame;
    std::array<QRectF, kBlockCount> fullBars;  // each block's bar at 100 %, in chart pixels
};

// On the application's thread.
SheetChart drawSheetChart();

// Whose sheet: a participant of the course, by row, with the name the sheet shows.
struct SheetParticipant {
    std::size_t row = 0;  // in the course's records
    QString name;
    QDate answered;  // when the answer file was written; invalid when unknown
};

// The participants at `rows` of the course (all of them when not given), named as every
// table names them, with the dates of their answer files as the course read them.
std::vector<SheetParticipant> sheetParticipants(const course::Course& course);
std::vector<SheetParticipant> sheetParticipants(
    const course::Course& course, std::span<const std::size_t> rows);

// What every sheet of a run shares.
struct SheetSetting {
    QString courseName;
    QDate printed;
};

// Told after each sheet how many are done, of how many; false stops.
using SheetProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Draws the participants' sheets one after the other onto `device` (a PDF writer or a
// printer set up with reportPageLayout()), each starting on a new page; without any
// participant, one page that says so. False when `progress` stopped it or the device
// cannot be painted on.
bool drawFeedbackSheets(QPagedPaintDevice& device, const course::Course& course,
    std::span<const SheetParticipant> participants, const SheetSetting& setting,
    const SheetChart& chart, const SheetProgress& progress = {});

// The sheets as one PDF, for printing in one go; empty when stopped or not drawn.
std::string feedbackSheetsPdf(const course::Course& course,
    std::span<const SheetParticipant> participants, const SheetSetting& setting,
    const SheetChart& chart, const SheetProgress& progress = {});

// Each participant's sheet as a PDF of its own, handed to `deliver` with its index in
// `participants`: one call at a time, in the order of `participants`. The sheets are drawn
// on up to `threads` threads (0: one per processor). A false from `deliver` stops the
// rest; the result is false then, or when a sheet could not be drawn.
using SheetDelivery = std::function<bool(std::size_t index, std::string pdf)>;
bool makeFeedbackSheetPdfs(const course::Course& course,
    std::span<const SheetParticipant> participants, const SheetSetting& setting,
    const SheetChart& chart, const SheetDelivery& deliver, unsigned threads = 0);

}  // namespace quendral::report
