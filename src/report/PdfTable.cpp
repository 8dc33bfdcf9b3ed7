#include "PdfTable.h"

#include "Look.h"

#include <QPainter>

#include <algorithm>

namespace quendral::report {

using course::CellKind;
using course::Column;

namespace {

const QColor kStripe(238, 240, 246);

// How many rows are drawn between two questions whether to go on.
constexpr std::size_t kRowsPerCheck = 256;

}  // namespace

TableDrawer::TableDrawer(Pages& pages, const course::Table& table, LongText longText, double points,
    std::span<const std::size_t> wrapped)
    : pages_(pages),
      table_(table),
      wrapped_(table.columns().size(), longText == LongText::Wrap),
      font_(reportFont(points)),
      headFont_(reportFont(points - 1, true)),
      metrics_(font_, pages.painter.device()),
      pad_(pages.mm(1))
{
    for (const std::size_t c : wrapped)
        wrapped_[c] = true;
    layColumns();
}

bool TableDrawer::draw(const KeepGoing& keepGoing)
{
    pages_.need(headHeight_ + 3 * rowHeight_);
    drawHead();
    std::vector<course::Cell> cells;
    std::vector<QString> texts(columns_.size());
    bool complete = true;
    for (std::size_t row = 0; row < table_.rowCount(); ++row) {
        if (keepGoing && row % kRowsPerCheck == 0 && !keepGoing()) {
            complete = false;
            break;
        }
        table_.cells(row, cells);
        double height = rowHeight_;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            texts[c] = fromUtf8(cells[c].text);
            if (isWrapped(c))
                height = std::max(height, wrappedHeight(texts[c], columns_[c].width));
        }
        if (pages_.need(height))
            drawHead();
        drawRow(row, texts, height);
    }
    QPainter& painter = pages_.painter;
    painter.setPen(QPen(kRuleColour, pages_.mm(0.2)));
    painter.drawLine(QPointF(0, pages_.y), QPointF(tableWidth_, pages_.y));
    pages_.y += pages_.mm(2);
    return complete;
}

bool TableDrawer::isWrapped(std::size_t c) const
{
    return wrapped_[c] && table_.columns()[c].kind == CellKind::Text;
}

double TableDrawer::wrappedHeight(const QString& cell, double width) const
{
    const QRectF area(0, 0, width - 2 * pad_, 1e6);
    return metrics_.boundingRect(area, Qt::TextWordWrap, cell).height() + 2 * pad_ * 0.6;
}

// Number columns as wide as their widest cell or the longest word of their title. The text
// columns share what is left as a table in a web page does: each between its least width (a
// wrapped column's longest word, which it cannot break; a little for an elided one) and the
// width of its longest cell, the room above the least widths shared in proportion to what
// each could use. Digits are all equally wide, so the longest cell of a number column stands
// for its widest, and the longest text for the widest text.
void TableDrawer::layColumns()
{
    const std::span<const Column> columns = table_.columns();
    const QFontMetricsF headMetrics(headFont_, pages_.painter.device());
    std::vector<std::size_t> longest(columns.size(), 0);
    std::vector<std::string> widest(columns.size());
    std::vector<double> longestWord(columns.size(), 0);  // of the wrapped text cells
    std::vector<course::Cell> cells;
    for (std::size_t row = 0; row < table_.rowCount(); ++row) {
        table_.cells(row, cells);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const std::string& text = cells[c].text;
            if (text.size() > longest[c]) {
                longest[c] = text.size();
                widest[c] = text;
            }
            if (isWrapped(c)) {
                for (const QString& word : fromUtf8(text).split(QLatin1Char(' ')))
                    longestWord[c] = std::max(longestWord[c], metrics_.horizontalAdvance(word));
            }
        }
    }
    columns_.resize(columns.size());
    double fixed = 0;
    std::vector<double> least(columns.size(), 0);
    std::vector<double> most(columns.size(), 0);
    double leastSum = 0;
    double mostSum = 0;
    int shared = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        double titleWord = 0;  // a title wraps at its blanks only
        for (const QString& word :
            QString::fromUtf8(columns[c].title).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            titleWord = std::max(titleWord, headMetrics.horizontalAdvance(word));
        if (columns[c].kind == CellKind::Text) {
            ++shared;
            least[c]
                = std::max(isWrapped(c) ? longestWord[c] : pages_.mm(10), titleWord) + 2 * pad_;
            most[c]
                = std::max(least[c], metrics_.horizontalAdvance(fromUtf8(widest[c])) + 2 * pad_);
            leastSum += least[c];
            mostSum += most[c];
            continue;
        }
        const double width = metrics_.horizontalAdvance(fromUtf8(widest[c]) + QLatin1Char('0'));
        columns_[c].width = std::max(width, titleWord) + 2 * pad_;
        fixed += columns_[c].width;
    }
    const double rest = pages_.width() - fixed;
    double x = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].kind == CellKind::Text) {
            if (rest >= mostSum)
                columns_[c].width = most[c] + (rest - mostSum) / shared;
            else if (rest <= leastSum)
                columns_[c].width = least[c];
            else
                columns_[c].width
                    = least[c] + (rest - leastSum) * (most[c] - least[c]) / (mostSum - leastSum);
        }
        columns_[c].x = x;
        x += columns_[c].width;
    }
    tableWidth_ = x;
    rowHeight_ = metrics_.height() + 2 * pad_ * 0.6;
    headHeight_ = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const QRectF area(0, 0, columns_[c].width - 2 * pad_, 1e6);
        headHeight_ = std::max(headHeight_,
            headMetrics.boundingRect(area, Qt::TextWordWrap, QString::fromUtf8(columns[c].title))
                    .height()
                + 2 * pad_);
    }
}

void TableDrawer::drawHead()
{
    QPainter& painter = pages_.painter;
    painter.setFont(headFont_);
    painter.setPen(colours::clNavy);
    const std::span<const Column> columns = table_.columns();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Qt::Alignment align
            = columns[c].kind == CellKind::Number ? Qt::AlignRight : Qt::AlignLeft;
        painter.drawText(cellArea(c, headHeight_), align | Qt::AlignBottom | Qt::TextWordWrap,
            QString::fromUtf8(columns[c].title));
    }
    pages_.y += headHeight_;
    painter.setPen(QPen(colours::clNavy, pages_.mm(0.3)));
    painter.drawLine(QPointF(0, pages_.y), QPointF(tableWidth_, pages_.y));
}

void TableDrawer::drawRow(std::size_t row, const std::vector<QString>& texts, double height)
{
    QPainter& painter = pages_.painter;
    if (row % 2 == 1)
        painter.fillRect(QRectF(0, pages_.y, tableWidth_, height), kStripe);
    painter.setFont(font_);
    painter.setPen(Qt::black);
    const std::span<const Column> columns = table_.columns();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (texts[c].isEmpty())
            continue;
        const QRectF area = cellArea(c, height);
        // One line at its baseline costs far less than a text laid out into a rectangle,
        // which counts for the many rows of the results table.
        const double baseline = area.top() + metrics_.ascent();
        if (columns[c].kind == CellKind::Number) {
            painter.drawText(QPointF(area.right() - advance(texts[c]), baseline), texts[c]);
        } else if (isWrapped(c)) {
            painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texts[c]);
        } else {
            painter.drawText(QPointF(area.left(), baseline),
                metrics_.horizontalAdvance(texts[c]) <= area.width()
                    ? texts[c]
                    : metrics_.elidedText(texts[c], Qt::ElideLeft, area.width()));
        }
    }
    pages_.y += height;
}

// The width of a number, measured once: a column holds few different ones.
double TableDrawer::advance(const QString& number)
{
    const auto known = advances_.constFind(number);
    if (known != advances_.cend())
        return *known;
    return *advances_.insert(number, metrics_.horizontalAdvance(number));
}

QRectF TableDrawer::cellArea(std::size_t c, double height) const
{
    return QRectF(columns_[c].x + pad_, pages_.y + pad_ * 0.6, columns_[c].width - 2 * pad_,
        height - 2 * pad_ * 0.6);
}

}  // namespace quendral::report
