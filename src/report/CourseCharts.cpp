#include "CourseCharts.h"

#include "AnswerKey.h"
#include "Blocks.h"
#include "ChartLook.h"
#include "GermanNumbers.h"
#include "Look.h"
#include "Threshold.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QCategoryAxis>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <utility>

namespace quendral::report {

namespace {

QScatterSeries* scatter(const QString& name, const QColor& colour, qreal size)
{
    auto* series = new QScatterSeries;
    series->setName(name);
    series->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    series->setMarkerSize(size);
    series->setColor(colour);
    series->setBorderColor(colour);
    return series;
}

// A thin dashed line across the plot, at one of the notes' thresholds.
void addGuide(QChart* chart, QPointF from, QPointF to, QAbstractAxis* x, QAbstractAxis* y)
{
    auto* line = new QLineSeries;
    QPen pen(QColor(128, 128, 128));
    pen.setStyle(Qt::DashLine);
    pen.setWidthF(1);
    line->setPen(pen);
    line->append(from);
    line->append(to);
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
    chart->legend()->markers(line).first()->setVisible(false);
}

// A block's name under its box; a block nobody worked says so beneath its name (axis
// labels are rich text).
QString categoryLabel(const BlockInfo& info, bool worked)
{
    const QString name = QString::fromUtf8(info.chartLabel);
    if (worked)
        return name;
    return QStringLiteral("<div align=\"center\">%1<br>keine Teilnehmer</div>")
        .arg(name.toHtmlEscaped());
}

// Trennschärfe from -1 to 1, labelled every `step` tenths with a decimal comma.
QCategoryAxis* discriminationAxis(int step)
{
    auto* axis = new QCategoryAxis;
    applyAxisFonts(axis);
    axis->setRange(-1, 1);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int tenths = -10; tenths <= 10; tenths += step)
        axis->append(QString::fromStdString(germanDecimal(tenths / 10.0, 1)), tenths / 10.0);
    axis->setTitleText(QStringLiteral("Trennschärfe"));
    return axis;
}

void showLegend(QChart* chart, Qt::Alignment side)
{
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(side);
    chart->legend()->setFont(chartFont());
}

}  // namespace

QString itemMapExplanation(int unplotted)
{
    QString text = QStringLiteral(
        "Jeder Punkt ist eine Antwortoption: nach rechts der Anteil der Teilnehmer, deren Kreuz "
        "mit dem Schlüssel übereinstimmt, nach oben ihre Trennschärfe (die Korrelation der "
        "Option mit dem Rest ihres Blocks). Die Farbe zeigt den Hinweis (bei mehreren den "
        "ersten): rot und mit Block, Frage und Option beschriftet „Schlüssel prüfen“, violett "
        "„schwer“, orange „trennt schwach“, grün „sehr leicht“, blau ohne Hinweis. Gestrichelt: "
        "die Grenzen der Hinweise.");
    if (unplotted > 0)
        text += QStringLiteral(" %1 Optionen ohne Trennschärfe (weniger als 3 Teilnehmer oder "
                               "keine Streuung) fehlen.")
                    .arg(unplotted);
    return text;
}

QString histogramExplanation(double threshold)
{
    return QStringLiteral(
        "Wie viele Teilnehmer welche Gesamt % erreicht haben (über die Blöcke, die sie "
        "bearbeitet haben), in Stufen zu 10 Prozentpunkten; ein Wert auf einer Grenze zählt "
        "zur höheren Stufe, 100 % zur letzten. Rot: die Schwelle von %1 %; wer links davon "
        "liegt, ist in der Ergebnistabelle unter „Unter Schwelle“ genannt.")
        .arg(QString::fromStdString(course::thresholdText(threshold)));
}

QString traceExplanation(TraceEmphasis emphasis)
{
    return QStringLiteral(
        "Die Verläufe zeigen je Option der Frage, wie viele im unteren, mittleren und oberen "
        "Drittel des Blocks (nach Punkten im Block) sie angekreuzt haben. Durchgezogen: der "
        "Schlüssel erwartet ein Kreuz, die Linie soll nach oben steigen; gestrichelt: er "
        "erwartet keines, die Linie soll fallen. Dick: %1. Steigt eine gestrichelte Linie "
        "oder fällt eine durchgezogene, ist der Schlüssel zu prüfen.")
        .arg(emphasis == TraceEmphasis::Chosen ? QStringLiteral("die gewählte Option")
                                               : QStringLiteral("die Option mit Hinweis"));
}

QString optionHistoryExplanation()
{
    return QStringLiteral(
        "Die Option in jedem Kurs des Archivs, vom ältesten links bis zum neuesten rechts: "
        "blau die Übereinstimmung mit dem Schlüssel (linke Achse), orange die Trennschärfe "
        "(rechte Achse), gestrichelt dieselben Zahlen über alle Kurse zusammen („alle“), grau "
        "die Trennschärfe 0. Liegt die Trennschärfe Kurs um Kurs und über alle zusammen unter 0, "
        "ist der Schlüssel mit großer Sicherheit falsch; liegt sie nur in einem kleinen Kurs "
        "darunter, kann es Zufall sein.");
}

QColor noteColour(unsigned notes)
{
    if (notes & kNoteCheckKey)
        return colours::clRed;
    if (notes & kNoteHard)
        return QColor(128, 0, 160);
    if (notes & kNoteWeak)
        return QColor(230, 130, 0);
    if (notes & kNoteVeryEasy)
        return QColor(0, 140, 70);
    return colours::clNavy;
}

QChart* makeOverallHistogramChart(const CourseStatistics& statistics, double threshold)
{
    auto* chart = new QChart;
    applyChartLook(chart, QStringLiteral("Verteilung von Gesamt %"));
    auto* bars = new QBarSeries;
    bars->setBarWidth(0.9);
    auto* set = new QBarSet(QStringLiteral("Teilnehmer"));
    set->setColor(QColor(210, 225, 240));
    set->setBorderColor(colours::clNavy);
    auto* bins = new QBarCategoryAxis;
    applyAxisFonts(bins);
    std::uint32_t most = 0;
    for (std::size_t i = 0; i < kOverallBins; ++i) {
        bins->append(QStringLiteral("%1–%2").arg(10 * i).arg(10 * i + 10));
        *set << statistics.overallHistogram[i];
        most = std::max(most, statistics.overallHistogram[i]);
    }
    bins->setTitleText(QStringLiteral("Gesamt %"));
    bars->append(set);
    auto* counts = new QValueAxis;
    applyAxisFonts(counts);
    counts->setLabelFormat(QStringLiteral("%d"));
    counts->setRange(0, std::max<std::uint32_t>(most + most / 10 + 1, 4));
    counts->applyNiceNumbers();
    counts->setTitleText(QStringLiteral("Teilnehmer"));
    // The threshold in per cent, on an axis of its own that spans the bins exactly.
    auto* percent = new QValueAxis;
    percent->setRange(0, 100);
    percent->setVisible(false);
    auto* line = new QLineSeries;
    line->setName(QStringLiteral("Schwelle %1 %")
                      .arg(QString::fromStdString(course::thresholdText(threshold))));
    line->setPen(QPen(colours::clRed, 2.5));
    line->append(threshold, 0);
    line->append(threshold, counts->max());

    chart->addSeries(bars);
    chart->addSeries(line);
    chart->addAxis(bins, Qt::AlignBottom);
    chart->addAxis(percent, Qt::AlignBottom);
    chart->addAxis(counts, Qt::AlignLeft);
    bars->attachAxis(bins);
    bars->attachAxis(counts);
    line->attachAxis(percent);
    line->attachAxis(counts);
    showLegend(chart, Qt::AlignBottom);
    return chart;
}

QChart* makeTraceChart(
    const CourseStatistics& statistics, int block, int question, unsigned emphasised)
{
    auto* chart = new QChart;
    applyChartLook(chart,
        QStringLiteral("Frage %1.%2: angekreuzt nach Punkten im Block").arg(block).arg(question));
    auto* groups = new QBarCategoryAxis;
    applyAxisFonts(groups);
    // Left to right from the weakest to the strongest, so that a good option keyed
    // "angekreuzt" rises.
    for (const ScoreGroup group : {kGroupLower, kGroupMiddle, kGroupUpper})
        groups->append(QString::fromUtf8(kScoreGroupNames[group]));
    auto* percent = new QValueAxis;
    applyPercentAxisLook(percent);
    chart->addAxis(groups, Qt::AlignBottom);
    chart->addAxis(percent, Qt::AlignLeft);

    static const QColor kOptionColours[4]
        = {QColor(0, 0, 128), QColor(200, 0, 0), QColor(0, 130, 60), QColor(200, 120, 0)};
    const std::size_t first = blockInfo(block).firstByte + 4 * std::size_t(question - 1);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t offset = first + i;
        const bool keyTicked = expectedAt(offset) == Expected::Ticked;
        auto* line = new QLineSeries;
        line->setName(QStringLiteral("%1 (%2)").arg(QChar(u'a' + char16_t(i)),
            keyTicked ? QStringLiteral("angekreuzt") : QStringLiteral("nicht angekreuzt")));
        QPen pen(kOptionColours[i], (emphasised >> i) & 1 ? 4.0 : 2.0);
        pen.setStyle(keyTicked ? Qt::SolidLine : Qt::DashLine);
        line->setPen(pen);
        line->setPointsVisible(true);
        if (const auto& trace = statistics.option(offset).tickedByGroup) {
            int x = 0;
            for (const ScoreGroup group : {kGroupLower, kGroupMiddle, kGroupUpper})
                line->append(x++, (*trace)[group]);
        }
        chart->addSeries(line);
        line->attachAxis(groups);
        line->attachAxis(percent);
    }
    showLegend(chart, Qt::AlignRight);
    return chart;
}

namespace {

constexpr QColor kFacilityColour(0, 0, 128);
constexpr QColor kDiscriminationColour(200, 90, 0);
// So many courses are named under the history's axis at the most.
constexpr std::size_t kNamedCourses = 8;

// A course's name and date under the history's axis; names are unique there, and so must
// the labels be, or the axis drops one.
QString courseLabel(const CoursePoint& point, QCategoryAxis& axis)
{
    QString name = point.course;
    if (name.size() > 18)
        name = name.left(17) + QChar(u'…');
    QString label = name.toHtmlEscaped();
    if (point.held.isValid())
        label += QStringLiteral("<br>") + point.held.toString(QStringLiteral("dd.MM.yyyy"));
    if (point.current)
        label = QStringLiteral("<b>%1</b>").arg(label);
    label = QStringLiteral("<div align=\"center\">%1</div>").arg(label);
    while (axis.categoriesLabels().contains(label))
        label += QStringLiteral("&#8203;");
    return label;
}

// One figure's points course by course, a line through the courses that have it and a gap
// where one has not: one series per unbroken run, the legend naming the first.
void addCourseLine(QChart* chart, const std::vector<CoursePoint>& courses,
    std::optional<double> CoursePoint::*figure, const QString& name, const QColor& colour,
    QAbstractAxis* x, QAbstractAxis* y)
{
    QLineSeries* run = nullptr;
    bool named = false;
    auto finish = [&] {
        if (!run)
            return;
        chart->addSeries(run);
        run->attachAxis(x);
        run->attachAxis(y);
        if (std::exchange(named, true))
            chart->legend()->markers(run).first()->setVisible(false);
        run = nullptr;
    };
    for (std::size_t i = 0; i < courses.size(); ++i) {
        const std::optional<double>& value = courses[i].*figure;
        if (!value) {
            finish();
            continue;
        }
        if (!run) {
            run = new QLineSeries;
            run->setName(name);
            run->setPen(QPen(colour, 2.0));
            run->setPointsVisible(true);
        }
        run->append(double(i), *value);
    }
    finish();
    if (!named) {  // no course has the figure: the legend still tells the colour
        run = new QLineSeries;
        run->setName(name);
        run->setPen(QPen(colour, 2.0));
        finish();
    }
}

// A pooled figure as a dashed line across every course.
void addPooledLine(QChart* chart, double value, const QString& name, const QColor& colour,
    QValueAxis* x, QAbstractAxis* y)
{
    auto* line = new QLineSeries;
    line->setName(name);
    QPen pen(colour, 1.5);
    pen.setStyle(Qt::DashLine);
    line->setPen(pen);
    line->append(x->min(), value);
    line->append(x->max(), value);
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
}

}  // namespace

QChart* makeOptionHistoryChart(std::size_t offset, const std::vector<CoursePoint>& courses,
    std::optional<double> pooledFacility, std::optional<double> pooledDiscrimination)
{
    auto* chart = new QChart;
    applyChartLook(chart,
        QStringLiteral("Option %1 in den Kursen des Archivs")
            .arg(QString::fromStdString(optionLabel(offset))));
    const double last = std::max<double>(double(courses.size()) - 1, 0);
    // The courses at 0, 1, 2, ..., some of them named under the axis.
    auto* across = new QCategoryAxis;
    applyAxisFonts(across);
    across->setRange(-0.5, last + 0.5);
    across->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    across->setGridLineVisible(false);
    const std::size_t step
        = std::max<std::size_t>(1, (courses.size() + kNamedCourses - 1) / kNamedCourses);
    for (std::size_t i = 0; i < courses.size(); ++i) {
        // The newest course is always named, the course shown too.
        if ((courses.size() - 1 - i) % step == 0 || courses[i].current)
            across->append(courseLabel(courses[i], *across), double(i));
    }
    // A small chart: both axes labelled at five steps.
    auto* percent = new QValueAxis;
    applyPercentAxisLook(percent);
    percent->setTickCount(5);
    percent->setTitleText(QStringLiteral("Übereinstimmung"));
    QCategoryAxis* discrimination = discriminationAxis(5);
    chart->addAxis(across, Qt::AlignBottom);
    chart->addAxis(percent, Qt::AlignLeft);
    chart->addAxis(discrimination, Qt::AlignRight);

    addCourseLine(chart, courses, &CoursePoint::facility, QStringLiteral("Übereinstimmung"),
        kFacilityColour, across, percent);
    addCourseLine(chart, courses, &CoursePoint::discrimination, QStringLiteral("Trennschärfe"),
        kDiscriminationColour, across, discrimination);
    if (pooledFacility)
        addPooledLine(chart, *pooledFacility,
            QStringLiteral("alle: %1 %").arg(QString::fromStdString(germanPercent(pooledFacility))),
            kFacilityColour, across, percent);
    if (pooledDiscrimination)
        addPooledLine(chart, *pooledDiscrimination,
            QStringLiteral("alle: %1")
                .arg(QString::fromStdString(germanCoefficient(pooledDiscrimination))),
            kDiscriminationColour, across, discrimination);
    addGuide(chart, {across->min(), 0}, {across->max(), 0}, across, discrimination);
    showLegend(chart, Qt::AlignBottom);
    return chart;
}

QChart* makeBoxPlotChart(const CourseStatistics& statistics)
{
    auto* chart = new QChart;
    applyChartLook(chart, QStringLiteral("Verteilung der Blockprozente"));
    auto* boxes = new QBoxPlotSeries;
    boxes->setBoxWidth(0.5);
    boxes->setPen(QPen(colours::clNavy, 1.5));
    boxes->setBrush(QColor(210, 225, 240));
    auto* outliers = scatter(QStringLiteral("außerhalb der Antennen"), colours::clNavy, 6);
    auto* categories = new QBarCategoryAxis;
    auto* percent = new QValueAxis;
    applyPercentAxisLook(percent);
    applyAxisFonts(categories);

    for (const BlockInfo& info : kBlocks) {
        const BlockStatistics& block = statistics.block(info.number);
        categories->append(categoryLabel(info, block.boxPlot.has_value()));
        auto* set = new QBoxSet(QString::fromUtf8(info.chartLabel));
        if (const auto& box = block.boxPlot) {
            set->setValue(QBoxSet::LowerExtreme, box->lowerWhisker);
            set->setValue(QBoxSet::LowerQuartile, box->lowerQuartile);
            set->setValue(QBoxSet::Median, box->median);
            set->setValue(QBoxSet::UpperQuartile, box->upperQuartile);
            set->setValue(QBoxSet::UpperExtreme, box->upperWhisker);
            for (const unsigned p : box->outliers)
                outliers->append(info.number - 1, p);
        } else {
            // Nobody worked the block: its place stays, empty. A new set's values are not
            // initialised (Qt 6.4), and a stray NaN would end up in the PDF's drawing. A set
            // without a pen or brush of its own is drawn with the series' (a flat box at
            // 0 %): a transparent one draws nothing.
            for (int which = QBoxSet::LowerExtreme; which <= QBoxSet::UpperExtreme; ++which)
                set->setValue(which, 0);
            set->setPen(QPen(Qt::transparent));
            set->setBrush(QBrush(Qt::transparent));
        }
        boxes->append(set);
    }
    chart->addSeries(boxes);
    chart->addSeries(outliers);
    chart->addAxis(percent, Qt::AlignLeft);
    chart->addAxis(categories, Qt::AlignBottom);
    for (QAbstractSeries* series :
        {static_cast<QAbstractSeries*>(boxes), static_cast<QAbstractSeries*>(outliers)}) {
        series->attachAxis(percent);
        series->attachAxis(categories);
    }
    return chart;
}

ItemMapChart::ItemMapChart(const CourseStatistics& statistics)
{
    series_[0] = scatter(QStringLiteral("ohne Hinweis"), noteColour(0), 7);
    for (std::size_t i = 0; i < std::size(kOptionNotes); ++i)
        series_[1 + i] = scatter(QString::fromUtf8(noteName(kOptionNotes[i])),
            noteColour(kOptionNotes[i]), kOptionNotes[i] == kNoteCheckKey ? 9 : 8);

    applyChartLook(this, QStringLiteral("Übereinstimmung und Trennschärfe je Option"));
    auto* facility = new QValueAxis;
    applyPercentAxisLook(facility);
    facility->setTitleText(QStringLiteral("Übereinstimmung mit dem Schlüssel"));
    QCategoryAxis* discrimination = discriminationAxis(2);

    for (std::size_t offset = kFirstOptionByte; offset < kFirstOptionByte + kOptionCount;
         ++offset) {
        const OptionStatistics& option = statistics.option(offset);
        if (!option.discrimination || !option.facility) {
            ++unplotted_;
            continue;
        }
        std::size_t kind = 0;
        for (std::size_t i = 0; i < std::size(kOptionNotes) && kind == 0; ++i) {
            if (option.notes & kOptionNotes[i])
                kind = 1 + i;
        }
        series_[kind]->append(QPointF(*option.facility, *option.discrimination));
        offsets_[kind].push_back(offset);
        if (kind == 1) {
            auto* label
                = new QGraphicsSimpleTextItem(QString::fromStdString(optionLabel(offset)), this);
            label->setFont(chartFont());
            label->setBrush(colours::clRed);
            label->setZValue(10);
            labels_.push_back(label);
        }
    }

    for (QScatterSeries* series : series_)
        addSeries(series);
    addAxis(facility, Qt::AlignBottom);
    addAxis(discrimination, Qt::AlignLeft);
    for (QScatterSeries* series : series_) {
        series->attachAxis(facility);
        series->attachAxis(discrimination);
    }
    // The notes' thresholds: Trennschärfe 0 and 0.2, facility 30 % and 95 %.
    addGuide(this, {0, 0}, {100, 0}, facility, discrimination);
    addGuide(this, {0, 0.2}, {100, 0.2}, facility, discrimination);
    addGuide(this, {30, -1}, {30, 1}, facility, discrimination);
    addGuide(this, {95, -1}, {95, 1}, facility, discrimination);

    showLegend(this, Qt::AlignBottom);
    connect(this, &QChart::plotAreaChanged, this, [this] { placeLabels(); });
}

std::size_t ItemMapChart::optionAt(const QScatterSeries* series, int index) const
{
    const auto kind = std::find(series_.begin(), series_.end(), series);
    if (kind == series_.end() || index < 0)
        return 0;
    const std::vector<std::size_t>& offsets
        = offsets_[static_cast<std::size_t>(kind - series_.begin())];
    if (static_cast<std::size_t>(index) >= offsets.size())
        return 0;
    return offsets[static_cast<std::size_t>(index)];
}

// Each label beside its point, on the first side where it covers no label placed before it
// and stays in the plot; to the right when every side is taken.
void ItemMapChart::placeLabels()
{
    std::vector<QRectF> placed;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const QPointF at = mapToPosition(checkKey()->at(static_cast<int>(i)), checkKey());
        const QSizeF size = labels_[i]->boundingRect().size();
        const double w = size.width();
        const double h = size.height();
        const QPointF sides[] = {{6, -h / 2}, {-w - 6, -h / 2}, {-w / 2, -h - 4}, {-w / 2, 4},
            {6, -h - 2}, {6, 2}, {-w - 6, -h - 2}, {-w - 6, 2}};
        QRectF chosen(at + sides[0], size);
        for (const QPointF& side : sides) {
            const QRectF area(at + side, size);
            const bool free = std::none_of(placed.begin(), placed.end(),
                [&](const QRectF& other) { return other.intersects(area); });
            if (free && plotArea().contains(area)) {
                chosen = area;
                break;
            }
        }
        placed.push_back(chosen);
        labels_[i]->setPos(chosen.topLeft());
    }
}

}  // namespace quendral::report
