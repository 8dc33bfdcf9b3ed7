#pragma once

// The printed course report: A4 pages in German, drawn with Qt's own PDF writer (or onto a
// printer) and the charts of CourseCharts.h. Its pages, in order: the title block (the
// course's name, what was evaluated, the date, how many answer files were evaluated and when
// the oldest and the newest was written, which did not load and why), the block table with
// its "Gesamt" row, the box plots of the block percentages and the histogram of Gesamt %
// with the threshold; the results table of every participant, in the order asked for, with
// what lies below the threshold (its header repeated on each page); the item map; every
// option with a note, with its question and option text, the reasons of its notes and the
// trace of its question's options; and what every column of the tables means. Every number
// on it is the text of the same cell of the CSV tables (Table.h), so the paper and the
// files cannot disagree.
//
// Qt Charts draws through the widgets' graphics scene, which belongs to the application's
// thread: the charts are drawn there first, as pictures; the pages, the long part, may
// then be drawn on any thread.

#include "ChartPicture.h"
#include "Course.h"
#include "Threshold.h"

#include <QDate>
#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QPagedPaintDevice;

namespace quendral::report {

// What the user chose for the report.
struct ReportSettings {
    double threshold = course::kDefaultThreshold;  // of "Unter Schwelle", in per cent
    // The course's name, at the head of the title block and in every page's foot; none
    // without one.
    QString courseName{};
    // The course's rows in the order the results pages list them (a window's sort order);
    // empty: the course's own order.
    std::vector<std::size_t> order{};
};

struct ReportCharts {
    ChartPicture boxPlot;
    ChartPicture histogram;
    ChartPicture itemMap;
    int unplotted = 0;  // options left off the item map
    struct Trace {
        std::size_t question;  // record offset of the question's option a
        ChartPicture chart;
    };
    std::vector<Trace> traces;  // of every question with a note on an option, in order
};

// On the application's thread.
ReportCharts drawReportCharts(const CourseStatistics& statistics, const ReportSettings& settings);

// Told how far the pages are (rows of the results table drawn, of how many); false stops.
using ReportProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Draws the report onto `device`; false when `progress` stopped it or the device cannot be
// painted on. `abandon` is called when it is stopped, before the painting ends (a printer
// then drops the job: QPrinter::abort).
bool drawCourseReport(QPagedPaintDevice& device, const course::Course& course, const QDate& date,
    const ReportCharts& charts, const ReportSettings& settings, const ReportProgress& progress = {},
    const std::function<void()>& abandon = {});

// The report's bytes as a PDF; empty when no PDF could be drawn or `progress` stopped it.
std::string coursePdf(const course::Course& course, const QDate& date, const ReportCharts& charts,
    const ReportSettings& settings, const ReportProgress& progress = {});
// The same with its charts drawn first, all on the application's thread. Needs a
// QApplication: a program without one makes it with HeadlessApplication.
std::string coursePdf(
    const course::Course& course, const QDate& date, const ReportSettings& settings = {});

}  // namespace quendral::report
