#pragma once

// The course's charts, in the result chart's look: the distribution of each block's
// percentages as a box plot on the result chart's 0 to 100 % axis, the histogram of the
// participants' Gesamt % with the threshold drawn in, the item map (one point per option:
// facility across, Trennschärfe up, each kind of note in its own colour, "Schlüssel prüfen"
// options labelled with block, question and letter), a question's option traces (the
// share who ticked each option in the lower, middle and upper score group) and an option's
// figures course by course across an archive. The course report draws them onto paper; a
// window can show them in a QChartView.

#include "CourseStatistics.h"

#include <QChart>
#include <QColor>
#include <QDate>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

class QGraphicsSimpleTextItem;
class QScatterSeries;

namespace quendral::report {

// What the item map shows and how to read it, one paragraph for the page and the window.
QString itemMapExplanation(int unplotted);
// How to read the histogram of Gesamt % and an option trace, likewise.
QString histogramExplanation(double threshold);
// Which options a trace draws thick: those with a note (the report), or the one chosen (a
// window).
enum class TraceEmphasis { Notes, Chosen };
QString traceExplanation(TraceEmphasis emphasis = TraceEmphasis::Notes);
// How to read an option's chart across the courses of an archive.
QString optionHistoryExplanation();

QChart* makeBoxPlotChart(const CourseStatistics& statistics);

// Gesamt % in ten bins of 10 %, the threshold as a red line across.
QChart* makeOverallHistogramChart(const CourseStatistics& statistics, double threshold);

// The four options of one question: the share who ticked each in the groups "unten",
// "Mitte" and "oben" (left to right), a solid line where the key expects a tick and a dashed
// one where it does not; the options whose bit is set in `emphasised` (1 << 0 for a, ...
// 1 << 3 for d) drawn thicker. Without score groups (fewer than three participants) the
// lines are empty.
QChart* makeTraceChart(
    const CourseStatistics& statistics, int block, int question, unsigned emphasised = 0);

// One course on an option's chart across courses.
struct CoursePoint {
    QString course;  // its name
    QDate held;  // when it was held; not shown when invalid
    std::optional<double> facility;  // "Übereinstimmung %"
    std::optional<double> discrimination;  // "Trennschärfe"
    bool current = false;  // the course shown beside the chart: its label in bold
};

// The option at record offset `offset` course by course, the oldest left: its
// Übereinstimmung on the left axis (0 to 100 %) and its Trennschärfe on the right one (−1 to
// 1), each with its value over all courses pooled as a dashed line across, and the
// Trennschärfe 0 below which "Schlüssel prüfen" holds. A course without a figure leaves a
// gap in that figure's line; with many courses only some are named under the axis.
QChart* makeOptionHistoryChart(std::size_t offset, const std::vector<CoursePoint>& courses,
    std::optional<double> pooledFacility, std::optional<double> pooledDiscrimination);

// The item map's point colour of an option with these notes: by the first of its notes in
// the order of kOptionNotes, which is also the order of their weight.
QColor noteColour(unsigned notes);

class ItemMapChart : public QChart {
public:
    explicit ItemMapChart(const CourseStatistics& statistics);

    // One series per kind: the options without a note first, then one per note in the
    // order of kOptionNotes, each option in the series of its weightiest note.
    static constexpr std::size_t kKinds = 1 + std::size(kOptionNotes);
    const std::array<QScatterSeries*, kKinds>& allSeries() const { return series_; }
    QScatterSeries* options() const { return series_[0]; }  // without a note
    QScatterSeries* checkKey() const { return series_[1]; }  // "Schlüssel prüfen"
    // The record offset of point `index` of one of the series.
    std::size_t optionAt(const QScatterSeries* series, int index) const;
    // The options left out for want of a Trennschärfe.
    int unplotted() const { return unplotted_; }

private:
    void placeLabels();

    std::array<QScatterSeries*, kKinds> series_{};
    std::array<std::vector<std::size_t>, kKinds> offsets_;
    std::vector<QGraphicsSimpleTextItem*> labels_;  // one per point of checkKey()
    int unplotted_ = 0;
};

}  // namespace quendral::report
