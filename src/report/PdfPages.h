#pragma once

// Paper for the printed reports, on a PDF writer or a printer alike: the report's fonts,
// and a cursor running down the page that starts a new page (with its foot line) when the
// next piece does not fit.

#include "AnswerRecord.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QString>

#include <string>

class QPagedPaintDevice;
class QPainter;
class QPageLayout;
class QPdfWriter;

namespace quendral::report {

inline constexpr int kReportResolution = 300;  // device units per inch
inline constexpr double kReportMarginMm = 15;
inline const QColor kRuleColour(128, 128, 128);

// The report's Arial at `points`.
QFont reportFont(double points, bool bold = false);
QString fromUtf8(const std::string& utf8);

// A day as the pages show it: "14.05.2024"; "unbekannt" for none.
QString germanDate(const QDate& date);
// The local day of a file's time.
QDate dayOf(const FileTime& time);

// A4 upright with the reports' margins, for a PDF writer or a printer.
QPageLayout reportPageLayout();
// A PDF writer set up for a report: its title, the creator, the resolution and the page.
void setUpReportWriter(QPdfWriter& writer, const QString& title);

class Pages {
public:
    Pages(QPagedPaintDevice& device, QPainter& painter, QString foot);

    double mm(double millimetres) const;
    double width() const;
    double bottom() const;
    bool atTop() const { return y == 0; }
    int page() const { return page_; }

    // Starts a new page unless `height` still fits on this one (or it is still empty).
    bool need(double height);
    void newPage();
    // Draws the last page's foot line.
    void finish();
    // The foot line of the pages from the next one on.
    void setFoot(QString foot) { foot_ = std::move(foot); }

    // Text at the cursor across the width (words wrap); moves the cursor below it.
    void paragraph(
        const QString& line, const QFont& font, const QColor& colour = Qt::black, double after = 0);
    // A section heading, never alone at the foot of a page.
    void heading(const QString& title);

    QPainter& painter;
    double y = 0;

private:
    void drawFoot();

    QPagedPaintDevice& device_;
    QString foot_;
    int page_ = 1;
};

}  // namespace quendral::report
