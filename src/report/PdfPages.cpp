#include "PdfPages.h"

#include "Look.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace quendral::report {

namespace {

constexpr double kFooterMm = 8;

}  // namespace

QFont reportFont(double points, bool bold)
{
    QFont font = arial(12, bold);
    font.setPointSizeF(points);
    return font;
}

QString fromUtf8(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString germanDate(const QDate& date)
{
    if (!date.isValid())
        return QStringLiteral("unbekannt");
    return QLocale(QLocale::German, QLocale::Germany).toString(date, QStringLiteral("dd.MM.yyyy"));
}

QDate dayOf(const FileTime& time)
{
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count())
        .date();
}

QPageLayout reportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(kReportMarginMm, kReportMarginMm, kReportMarginMm, kReportMarginMm),
        QPageLayout::Millimeter);
}

void setUpReportWriter(QPdfWriter& writer, const QString& title)
{
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Quendral"));
    writer.setResolution(kReportResolution);
    writer.setPageLayout(reportPageLayout());
}

Pages::Pages(QPagedPaintDevice& device, QPainter& painter, QString foot)
    : painter(painter), device_(device), foot_(std::move(foot))
{
}

double Pages::mm(double millimetres) const
{
    return millimetres * device_.logicalDpiY() / 25.4;
}

double Pages::width() const
{
    return device_.width();
}

double Pages::bottom() const
{
    return device_.height() - mm(kFooterMm);
}

bool Pages::need(double height)
{
    if (y + height <= bottom() || atTop())
        return false;
    newPage();
    return true;
}

void Pages::newPage()
{
    drawFoot();
    device_.newPage();
    ++page_;
    y = 0;
}

void Pages::finish()
{
    drawFoot();
}

void Pages::paragraph(const QString& line, const QFont& font, const QColor& colour, double after)
{
    painter.setFont(font);
    const QRectF area(0, y, width(), bottom());
    const QRectF used = painter.boundingRect(area, Qt::TextWordWrap, line);
    need(used.height());
    painter.setPen(colour);
    painter.drawText(QRectF(0, y, width(), used.height()), Qt::TextWordWrap, line);
    y += used.height() + after;
}

void Pages::heading(const QString& title)
{
    const QFont font = reportFont(13, true);
    need(QFontMetricsF(font, &device_).height() + mm(30));
    if (!atTop())
        y += mm(4);
    paragraph(title, font, colours::clNavy, mm(2));
}

void Pages::drawFoot()
{
    painter.setFont(reportFont(7.5));
    painter.setPen(kRuleColour);
    painter.drawText(QRectF(0, bottom(), width(), mm(kFooterMm)),
        Qt::AlignHCenter | Qt::AlignBottom, foot_ + QStringLiteral(" · Seite %1").arg(page_));
}

}  // namespace quendral::report
