#include "FeedbackSheet.h"

#include "AnswerKey.h"
#include "BlockScore.h"
#include "Catalogue.h"
#include "ChartLook.h"
#include "CourseStatistics.h"
#include "DetailReport.h"
#include "GermanNumbers.h"
#include "Look.h"
#include "ParticipantName.h"
#include "PdfPages.h"
#include "Section.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QValueAxis>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace quendral::report {

using course::Course;

namespace {

constexpr QSizeF kChartPixels(760, 400);
constexpr double kChartWidthMm = 136;
constexpr double kBarWidth = 0.7;  // of a category, as in the result window
constexpr double kArrowLength = 20;  // of a bar's callout, in chart pixels
const QColor kCalloutFill(255, 255, 225);
const QColor kMeanColour = colours::clTeal;
const QColor kQuietColour(96, 96, 96);
const QColor kFrameColour(190, 196, 214);

constexpr std::size_t kQuestionTotal = kOptionCount / 4;

QString percentText(unsigned percent)
{
    return QString::number(percent) + QStringLiteral(" %");
}

QString percentText(const std::optional<double>& percent)
{
    return QString::fromStdString(germanPercent(percent)) + QStringLiteral(" %");
}

// What the key says of an option that disagrees with it.
QString keyWord(std::size_t offset)
{
    return expectedAt(offset) == Expected::Ticked
        ? QStringLiteral("hätte angekreuzt werden sollen")
        : QStringLiteral("hätte nicht angekreuzt werden sollen");
}

std::size_t questionIndex(int block, int question)
{
    return (blockInfo(block).firstByte - kFirstOptionByte) / 4 + std::size_t(question - 1);
}

std::size_t optionOffset(int block, int question, int option)
{
    return blockInfo(block).firstByte + std::size_t(4 * (question - 1) + option);
}

// The participant's figures as the results table has them.
struct Figures {
    std::array<std::optional<unsigned>, kBlockCount> percent;  // none: not worked
    unsigned points = 0;
    unsigned options = 0;
    std::optional<double> overall;  // "Gesamt %"
};

Figures figuresOf(const BlockTotals& totals)
{
    Figures figures;
    for (const BlockInfo& info : kBlocks) {
        const auto& total = totals[std::size_t(info.number - 1)];
        if (!total)
            continue;
        figures.percent[std::size_t(info.number - 1)] = percentage(info.number, *total);
        figures.points += *total;
        figures.options += unsigned(info.options());
    }
    figures.overall = overallPercent(totals);
    return figures;
}

// Text broken into lines at a width and shaped once: the texts of the questionnaire are laid
// out once per writer and then drawn as glyphs on every sheet, which saves shaping them
// again for each participant.
struct LaidText {
    QList<QGlyphRun> glyphs;  // positioned from the text's top left corner
    int lines = 0;
};

LaidText layText(const QString& text, const QFont& font, QPaintDevice* device, double width)
{
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const double spacing = QFontMetricsF(font, device).lineSpacing();
    LaidText laid;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, laid.lines * spacing));
        ++laid.lines;
    }
    layout.endLayout();
    laid.glyphs = layout.glyphRuns();
    return laid;
}

// Draws one participant's sheet; one writer per thread, reused for every sheet it draws.
class SheetWriter {
public:
    SheetWriter(const Course& course, const SheetSetting& setting, const SheetChart& chart)
        : course_(course), setting_(setting), chart_{ownCopy(chart.frame), chart.fullBars}
    {
    }

    // The sheet from the top of the device's current page to its last page's foot.
    void draw(QPagedPaintDevice& device, QPainter& painter, const SheetParticipant& participant);
    // The sheet as a PDF of its own; empty when it could not be drawn.
    std::string pdf(const SheetParticipant& participant);

private:
    struct Fonts {
        QFont title = reportFont(20, true);
        QFont label = reportFont(10, true);
        QFont text = reportFont(10);
        QFont small = reportFont(8);
        QFont legend = reportFont(7.5);
        QFont tableHead = reportFont(7.5, true);
        QFont table = reportFont(8);
        QFont overall = reportFont(24, true);
        QFont blockHeading = reportFont(10.5, true);
        QFont question = reportFont(9.5, true);
        QFont option = reportFont(9);
        QFont note = reportFont(8.5, true);
    };

    void prepare(Pages& pages);
    void drawHeader(Pages& pages, const SheetParticipant& participant);
    void drawResult(Pages& pages, const Figures& figures);
    void drawBars(QPainter& painter, const QRectF& area, const Figures& figures);
    void drawOverall(Pages& pages, const QRectF& area, const Figures& figures);
    void drawKey(Pages& pages);
    void drawFigureTable(Pages& pages, const Figures& figures);
    void drawReconsider(Pages& pages, const AnswerRecord& record, const Figures& figures);
    void drawQuestion(Pages& pages, const ReportedQuestion& question);
    double drawLaid(QPainter& painter, const LaidText& text, const QFont& font, double x, double y,
        const QColor& colour);
    const LaidText& questionText(int block, int question);
    const LaidText& optionText(std::size_t offset);
    QString checkKeyNote(int block, int question) const;

    const Course& course_;
    const SheetSetting& setting_;
    SheetChart chart_;
    Fonts fonts_;
    // Laid out for one device resolution and page width.
    int laidOutDpi_ = 0;
    double indent_ = 0;
    double questionWidth_ = 0;
    std::array<LaidText, kQuestionTotal> questionTexts_;
    std::array<LaidText, kOptionCount> optionTexts_;
    QPaintDevice* device_ = nullptr;
};

void SheetWriter::prepare(Pages& pages)
{
    device_ = pages.painter.device();
    if (laidOutDpi_ == device_->logicalDpiY() && questionWidth_ == pages.width())
        return;
    laidOutDpi_ = device_->logicalDpiY();
    indent_ = pages.mm(6);
    questionWidth_ = pages.width();
    questionTexts_.fill({});
    optionTexts_.fill({});
}

void SheetWriter::draw(
    QPagedPaintDevice& device, QPainter& painter, const SheetParticipant& participant)
{
    Pages pages(device, painter, QStringLiteral("Rückmeldebogen für ") + participant.name);
    prepare(pages);
    const Figures figures = figuresOf(course_.statistics.totals[participant.row]);
    drawHeader(pages, participant);
    drawResult(pages, figures);
    drawReconsider(pages, course_.records[participant.row], figures);
    pages.finish();
}

std::string SheetWriter::pdf(const SheetParticipant& participant)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        setUpReportWriter(writer, QStringLiteral("Rückmeldebogen – ") + participant.name);
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        draw(writer, painter, participant);
        if (!painter.end())
            return {};
    }
    return buffer.data().toStdString();
}

void SheetWriter::drawHeader(Pages& pages, const SheetParticipant& participant)
{
    pages.paragraph(QStringLiteral("Rückmeldebogen"), fonts_.label, colours::clNavy);
    pages.paragraph(participant.name, fonts_.title, colours::clNavy, pages.mm(1.5));
    pages.paragraph(QStringLiteral("Kurs: ") + setting_.courseName, fonts_.text);
    pages.paragraph(QStringLiteral("Antwortdatei vom %1 · gedruckt am %2")
                        .arg(germanDate(participant.answered), germanDate(setting_.printed)),
        fonts_.text, Qt::black, pages.mm(4));
}

void SheetWriter::drawResult(Pages& pages, const Figures& figures)
{
    const double chartWidth = pages.mm(kChartWidthMm);
    const double chartHeight = chartWidth * kChartPixels.height() / kChartPixels.width();
    pages.need(chartHeight);
    const QRectF chartArea(0, pages.y, chartWidth, chartHeight);
    drawChartPicture(pages.painter, chart_.frame, chartArea);
    drawBars(pages.painter, chartArea, figures);
    const double gap = pages.mm(5);
    drawOverall(pages,
        QRectF(chartWidth + gap, pages.y, pages.width() - chartWidth - gap, chartHeight), figures);
    pages.y += chartHeight + pages.mm(2);
    drawKey(pages);
    drawFigureTable(pages, figures);
}

// The participant's bars over the chart's frame, as the result window draws them: navy
// bars, each with a callout joined to its top by an arrow, here with its percentage.
void SheetWriter::drawBars(QPainter& painter, const QRectF& area, const Figures& figures)
{
    painter.save();
    painter.setTransform(chartToArea(chart_.frame, area), true);
    const QFont font = chartFont();
    const QFontMetricsF metrics(font, painter.device());
    painter.setFont(font);
    for (std::size_t i = 0; i < kBlockCount; ++i) {
        const QRectF full = chart_.fullBars[i];
        if (!figures.percent[i]) {
            painter.setPen(kQuietColour);
            painter.drawText(
                QRectF(full.left() - 12, full.top(), full.width() + 24, full.height() - 4),
                Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
                QStringLiteral("nicht bearbeitet"));
            continue;
        }
        const double top = full.bottom() - full.height() * *figures.percent[i] / 100.0;
        painter.setPen(QPen(colours::clBlack, 1));
        painter.setBrush(colours::clNavy);
        painter.drawRect(QRectF(full.left(), top, full.width(), full.bottom() - top));

        const QString text = percentText(*figures.percent[i]);
        const QSizeF box(metrics.horizontalAdvance(text) + 8, metrics.height() + 4);
        const QPointF tip(full.center().x(), top);
        const QRectF callout(tip.x() - box.width() / 2, top - kArrowLength - box.height(),
            box.width(), box.height());
        painter.drawLine(QPointF(tip.x(), callout.bottom()), tip);
        painter.setBrush(kCalloutFill);
        painter.drawRect(callout);
        painter.drawText(callout, Qt::AlignCenter, text);
    }
    // The course means over the bars, so that a bar never hides its marker.
    painter.setPen(QPen(kMeanColour, 4, Qt::SolidLine, Qt::FlatCap));
    for (const BlockInfo& info : kBlocks) {
        const std::optional<double>& mean = course_.statistics.block(info.number).mean;
        if (!mean)
            continue;
        const QRectF full = chart_.fullBars[std::size_t(info.number - 1)];
        const double y = full.bottom() - full.height() * *mean / 100.0;
        painter.drawLine(QPointF(full.left() - 6, y), QPointF(full.right() + 6, y));
    }
    painter.restore();
}

void SheetWriter::drawOverall(Pages& pages, const QRectF& area, const Figures& figures)
{
    QPainter& painter = pages.painter;
    painter.save();
    painter.setPen(QPen(kFrameColour, pages.mm(0.3)));
    painter.setBrush(colours::clCream);
    painter.drawRect(area);
    const QRectF inner = area.adjusted(pages.mm(3), pages.mm(4), -pages.mm(3), -pages.mm(3));
    double y = inner.top();
    auto write = [&](const QString& text, const QFont& font, const QColor& colour, double after) {
        painter.setFont(font);
        painter.setPen(colour);
        const QRectF used
            = painter.boundingRect(QRectF(inner.left(), y, inner.width(), inner.bottom() - y),
                Qt::AlignHCenter | Qt::TextWordWrap, text);
        painter.drawText(used, Qt::AlignHCenter | Qt::TextWordWrap, text);
        y = used.bottom() + after;
    };
    write(QStringLiteral("Gesamt"), fonts_.label, colours::clNavy, pages.mm(2));
    if (figures.overall) {
        write(percentText(figures.overall), fonts_.overall, colours::clNavy, pages.mm(3));
        write(QStringLiteral("%1 von %2 Optionen der bearbeiteten Blöcke stimmen mit dem "
                             "Schlüssel überein.")
                  .arg(figures.points)
                  .arg(figures.options),
            fonts_.small, Qt::black, 0);
    } else {
        write(QStringLiteral("–"), fonts_.overall, colours::clNavy, pages.mm(3));
        write(QStringLiteral("Kein Block bearbeitet."), fonts_.small, Qt::black, 0);
    }
    painter.restore();
}

// What the bar and the marker mean, drawn as they look in the chart.
void SheetWriter::drawKey(Pages& pages)
{
    QPainter& painter = pages.painter;
    const QFontMetricsF metrics(fonts_.small, painter.device());
    const double swatch = pages.mm(4);
    const double middle = pages.y + metrics.height() / 2;
    painter.save();
    painter.setFont(fonts_.small);
    painter.setPen(QPen(colours::clBlack, pages.mm(0.1)));
    painter.setBrush(colours::clNavy);
    painter.drawRect(QRectF(0, middle - pages.mm(1.5), swatch, pages.mm(3)));
    double x = swatch + pages.mm(1.5);
    const QString bars = QStringLiteral("Ihr Ergebnis je Block");
    painter.drawText(QPointF(x, pages.y + metrics.ascent()), bars);
    x += metrics.horizontalAdvance(bars) + pages.mm(8);
    painter.setPen(QPen(kMeanColour, pages.mm(0.8), Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(x, middle), QPointF(x + swatch, middle));
    x += swatch + pages.mm(1.5);
    painter.setPen(colours::clBlack);
    painter.drawText(QPointF(x, pages.y + metrics.ascent()), QStringLiteral("Kursmittel"));
    painter.restore();
    pages.y += metrics.height() + pages.mm(1);
    pages.paragraph(
        QStringLiteral("Legende: Ein Balken zeigt, wie viel Prozent der Antwortoptionen des Blocks "
                       "Sie so angekreuzt oder frei gelassen haben, wie der Lösungsschlüssel es "
                       "vorsieht. Der Strich „Kursmittel“ ist der Mittelwert aller Teilnehmer "
                       "des Kurses, die den Block bearbeitet haben. „nicht bearbeitet“: Sie "
                       "haben den Block nicht bearbeitet, er zählt nicht mit. „Gesamt“: der "
                       "Anteil über alle Blöcke, die Sie bearbeitet haben."),
        fonts_.legend, Qt::black, pages.mm(3));
}

// The chart's figures as numbers: the participant's percentages as in the results table,
// the course means as in the block table.
void SheetWriter::drawFigureTable(Pages& pages, const Figures& figures)
{
    QPainter& painter = pages.painter;
    const double labelWidth = pages.mm(24);
    const double cellWidth = (pages.width() - labelWidth) / (kBlockCount + 1);
    const double pad = pages.mm(0.8);
    QStringList heads;
    for (const BlockInfo& info : kBlocks)
        heads << QString::fromUtf8(info.chartLabel);
    heads << QStringLiteral("Gesamt");
    QStringList mine;
    QStringList means;
    for (std::size_t i = 0; i < kBlockCount; ++i) {
        mine << (figures.percent[i] ? percentText(*figures.percent[i])
                                    : QStringLiteral("nicht bearbeitet"));
        const std::optional<double>& mean = course_.statistics.blocks[i].mean;
        means << (mean ? percentText(mean) : QStringLiteral("–"));
    }
    mine << (figures.overall ? percentText(figures.overall) : QStringLiteral("–"));
    means << QString();

    const QFontMetricsF headMetrics(fonts_.tableHead, painter.device());
    double headHeight = 0;
    for (const QString& head : heads)
        headHeight = std::max(headHeight,
            headMetrics
                .boundingRect(QRectF(0, 0, cellWidth - 2 * pad, 1e6),
                    Qt::AlignHCenter | Qt::TextWordWrap, head)
                .height());
    const double rowHeight = QFontMetricsF(fonts_.table, painter.device()).height() * 2 + pad;
    pages.need(headHeight + 2 * rowHeight + 2 * pad);

    auto drawRow = [&](const QString& label, const QStringList& cells, const QFont& font,
                       const QColor& colour, double height) {
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRectF(0, pages.y, labelWidth, height),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, label);
        for (int c = 0; c < cells.size(); ++c)
            painter.drawText(
                QRectF(labelWidth + c * cellWidth + pad, pages.y, cellWidth - 2 * pad, height),
                Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, cells[c]);
        pages.y += height;
    };
    drawRow(QString(), heads, fonts_.tableHead, colours::clNavy, headHeight + pad);
    painter.setPen(QPen(colours::clNavy, pages.mm(0.3)));
    painter.drawLine(QPointF(0, pages.y), QPointF(pages.width(), pages.y));
    drawRow(QStringLiteral("Ihr Ergebnis"), mine, fonts_.table, Qt::black, rowHeight);
    drawRow(QStringLiteral("Kursmittel"), means, fonts_.table, Qt::black, rowHeight);
    painter.setPen(QPen(kRuleColour, pages.mm(0.2)));
    painter.drawLine(QPointF(0, pages.y), QPointF(pages.width(), pages.y));
    pages.y += pages.mm(2);
}

void SheetWriter::drawReconsider(Pages& pages, const AnswerRecord& record, const Figures& figures)
{
    pages.heading(QStringLiteral("Zum Nachdenken"));
    const std::vector<ReportedQuestion> questions = reportedQuestions(record);
    if (questions.empty()) {
        pages.paragraph(
            QStringLiteral("Kein Block bearbeitet: In dieser Antwortdatei ist kein Block "
                           "als bearbeitet vermerkt, daher gibt es keine Fragen zum "
                           "Nachdenken."),
            fonts_.text);
        return;
    }
    pages.paragraph(
        QStringLiteral("Die Fragen Ihrer Detailauswertung, bei denen Ihre Kreuze vom "
                       "Lösungsschlüssel abweichen, Block für Block. Unter jeder Frage steht jede "
                       "abweichende Antwort und was der Schlüssel sagt. „Schlüssel prüfen“ steht "
                       "bei einer Frage, bei der die Auswertung des ganzen Kurses Zweifel am "
                       "Schlüssel einer Option weckt: Darüber lohnt sich das Gespräch."),
        fonts_.small, Qt::black, pages.mm(1));

    const QFontMetricsF headingMetrics(fonts_.blockHeading, device_);
    const double questionSpacing = QFontMetricsF(fonts_.question, device_).lineSpacing();
    for (auto begin = questions.begin(); begin != questions.end();) {
        const int block = begin->block;
        const auto end = std::find_if(
            begin, questions.end(), [&](const ReportedQuestion& q) { return q.block != block; });
        const auto first = std::find_if(
            begin, end, [](const ReportedQuestion& q) { return !q.disagreeing.empty(); });
        // The block's heading stays with its first question.
        const double firstHeight
            = first == end ? 0 : questionText(block, first->question).lines * questionSpacing;
        pages.need(headingMetrics.height() + pages.mm(4) + firstHeight);
        pages.y += pages.mm(3);
        pages.paragraph(
            QStringLiteral("%1 (%2)").arg(QString::fromUtf8(reviewCatalogue(block).heading),
                percentText(*figures.percent[std::size_t(block - 1)])),
            fonts_.blockHeading, colours::clNavy, pages.mm(1.5));
        if (first == end)
            pages.paragraph(
                QStringLiteral("Alle Kreuze dieses Blocks stimmen mit dem Schlüssel überein."),
                fonts_.option);
        for (auto question = first; question != end; ++question) {
            if (!question->disagreeing.empty())
                drawQuestion(pages, *question);
        }
        begin = end;
    }
}

// A question with its note and its disagreeing options, kept together on one page.
void SheetWriter::drawQuestion(Pages& pages, const ReportedQuestion& question)
{
    QPainter& painter = pages.painter;
    const LaidText& caption = questionText(question.block, question.question);
    const QString note = checkKeyNote(question.block, question.question);
    const double questionSpacing = QFontMetricsF(fonts_.question, device_).lineSpacing();
    const double optionSpacing = QFontMetricsF(fonts_.option, device_).lineSpacing();
    const QFontMetricsF noteMetrics(fonts_.note, device_);
    double height
        = caption.lines * questionSpacing + (note.isEmpty() ? 0 : noteMetrics.lineSpacing());
    for (const int option : question.disagreeing)
        height += optionText(optionOffset(question.block, question.question, option)).lines
            * optionSpacing;
    pages.need(height);

    double y = drawLaid(painter, caption, fonts_.question, 0, pages.y, Qt::black);
    if (!note.isEmpty()) {
        painter.setFont(fonts_.note);
        painter.setPen(colours::clRed);
        painter.drawText(QPointF(indent_, y + noteMetrics.ascent()), note);
        y += noteMetrics.lineSpacing();
    }
    for (const int option : question.disagreeing)
        y = drawLaid(painter, optionText(optionOffset(question.block, question.question, option)),
            fonts_.option, indent_, y, Qt::black);
    pages.y = y + pages.mm(2);
}

double SheetWriter::drawLaid(QPainter& painter, const LaidText& text, const QFont& font, double x,
    double y, const QColor& colour)
{
    painter.setPen(colour);
    for (const QGlyphRun& run : text.glyphs)
        painter.drawGlyphRun(QPointF(x, y), run);
    return y + text.lines * QFontMetricsF(font, painter.device()).lineSpacing();
}

const LaidText& SheetWriter::questionText(int block, int question)
{
    LaidText& laid = questionTexts_[questionIndex(block, question)];
    if (laid.lines == 0)
        laid = layText(QString::fromStdString(
                           CollapseDoubleSpaces(reviewCatalogue(block).label(question).caption)),
            fonts_.question, device_, questionWidth_);
    return laid;
}

const LaidText& SheetWriter::optionText(std::size_t offset)
{
    LaidText& laid = optionTexts_[offset - kFirstOptionByte];
    if (laid.lines == 0) {
        const OptionPlace place = optionPlace(offset);
        const CatalogueRow& box = reviewCatalogue(place.block).box(place.box());
        laid = layText(QStringLiteral("%1) %2 – %3")
                           .arg(QString(QLatin1Char(place.letter())),
                               QString::fromUtf8(box.caption), keyWord(offset)),
            fonts_.option, device_, questionWidth_ - indent_);
    }
    return laid;
}

// "Schlüssel prüfen: Option c" where the course's figures doubt the key of an option of
// the question, whether or not the participant's tick disagrees with it.
QString SheetWriter::checkKeyNote(int block, int question) const
{
    QStringList letters;
    for (int option = 0; option < 4; ++option) {
        if (course_.statistics.option(optionOffset(block, question, option)).notes & kNoteCheckKey)
            letters << QString(QLatin1Char(char('a' + option)));
    }
    if (letters.isEmpty())
        return {};
    if (letters.size() == 1)
        return QStringLiteral("Schlüssel prüfen: Option ") + letters.front();
    const QString last = letters.takeLast();
    return QStringLiteral("Schlüssel prüfen: Optionen ") + letters.join(QStringLiteral(", "))
        + QStringLiteral(" und ") + last;
}

// The local day the participant's answer file was written, as the course read it.
QDate answerDate(const Course& course, std::size_t row)
{
    const std::optional<FileTime> written = course::answerFileTime(course, row);
    return written ? dayOf(*written) : QDate();
}

}  // namespace

SheetChart drawSheetChart()
{
    auto* chart = new QChart;
    applyChartLook(chart, QStringLiteral("Übereinstimmung mit dem Schlüssel je Block"));
    auto* series = new QBarSeries;
    series->setBarWidth(kBarWidth);
    // Bars of no height and no colour: the frame sets the axes as a bar chart does.
    auto* bars = new QBarSet(QString());
    bars->setPen(Qt::NoPen);
    bars->setBrush(Qt::NoBrush);
    auto* categories = new QBarCategoryAxis;
    auto* percent = new QValueAxis;
    applyPercentAxisLook(percent);
    applyAxisFonts(categories);
    categories->setTruncateLabels(false);
    for (const BlockInfo& info : kBlocks) {
        bars->append(0);
        categories->append(QString::fromUtf8(info.chartLabel));
    }
    series->append(bars);
    chart->addSeries(series);
    chart->addAxis(percent, Qt::AlignLeft);
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(percent);
    series->attachAxis(categories);
    // Room above the plot for the callout of a bar at 100 %.
    QMargins margins = chart->margins();
    margins.setTop(margins.top() + int(kArrowLength) + 10);
    chart->setMargins(margins);

    SheetChart result;
    result.frame = pictureOf(chart, kChartPixels, [&](QChart& laidOut) {
        for (std::size_t i = 0; i < kBlockCount; ++i) {
            const double middle = double(i);
            result.fullBars[i]
                = QRectF(laidOut.mapToPosition(QPointF(middle - kBarWidth / 2, 100), series),
                    laidOut.mapToPosition(QPointF(middle + kBarWidth / 2, 0), series));
        }
    });
    return result;
}

std::vector<SheetParticipant> sheetParticipants(const Course& course)
{
    std::vector<std::size_t> rows(course.records.size());
    for (std::size_t row = 0; row < rows.size(); ++row)
        rows[row] = row;
    return sheetParticipants(course, rows);
}

std::vector<SheetParticipant> sheetParticipants(
    const Course& course, std::span<const std::size_t> rows)
{
    std::vector<SheetParticipant> participants;
    participants.reserve(rows.size());
    for (const std::size_t row : rows) {
        const std::string name = row < course.names.size()
            ? course.names[row]
            : course::participantName(course.paths[row]);
        participants.push_back({row, fromUtf8(name), answerDate(course, row)});
    }
    return participants;
}

bool drawFeedbackSheets(QPagedPaintDevice& device, const Course& course,
    std::span<const SheetParticipant> participants, const SheetSetting& setting,
    const SheetChart& chart, const SheetProgress& progress)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    if (participants.empty()) {
        Pages pages(device, painter, QStringLiteral("Rückmeldebögen"));
        pages.paragraph(
            QStringLiteral("Keine Antwortdatei ließ sich auswerten: kein Rückmeldebogen."),
            reportFont(10));
        pages.finish();
        return painter.end();
    }
    SheetWriter writer(course, setting, chart);
    for (std::size_t i = 0; i < participants.size(); ++i) {
        if (i > 0)
            device.newPage();
        writer.draw(device, painter, participants[i]);
        if (progress && !progress(i + 1, participants.size())) {
            painter.end();
            return false;
        }
    }
    return painter.end();
}

std::string feedbackSheetsPdf(const Course& course, std::span<const SheetParticipant> participants,
    const SheetSetting& setting, const SheetChart& chart, const SheetProgress& progress)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        setUpReportWriter(writer, QStringLiteral("Rückmeldebögen – ") + setting.courseName);
        if (!drawFeedbackSheets(writer, course, participants, setting, chart, progress))
            return {};
    }
    return buffer.data().toStdString();
}

bool makeFeedbackSheetPdfs(const Course& course, std::span<const SheetParticipant> participants,
    const SheetSetting& setting, const SheetChart& chart, const SheetDelivery& deliver,
    unsigned threads)
{
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    threads
        = unsigned(std::min<std::size_t>(threads, std::max<std::size_t>(participants.size(), 1)));
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    std::mutex handing;  // guards what follows
    std::map<std::size_t, std::string> drawn;  // waiting for the sheets before them
    std::size_t due = 0;  // the next sheet to hand over
    auto work = [&] {
        SheetWriter writer(course, setting, chart);
        for (std::size_t i = next++; i < participants.size() && !stopped; i = next++) {
            std::string pdf = writer.pdf(participants[i]);
            const std::lock_guard lock(handing);
            if (pdf.empty())
                stopped = true;
            if (stopped)
                return;
            drawn.emplace(i, std::move(pdf));
            for (auto ready = drawn.begin(); ready != drawn.end() && ready->first == due;
                 ready = drawn.erase(ready), ++due) {
                if (!deliver(due, std::move(ready->second))) {
                    stopped = true;
                    return;
                }
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; t < threads; ++t)
            helpers.emplace_back(work);
        work();
    }
    return !stopped;
}

}  // namespace quendral::report
