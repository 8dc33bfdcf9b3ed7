#pragma once

// A table of the course (Table.h) across the page: numbers right-aligned, text left-aligned
// and either wrapped or, for long paths, cut at the front; the header repeats on every page.

#include "PdfPages.h"
#include "Table.h"

#include <QFontMetricsF>
#include <QHash>

#include <functional>
#include <span>
#include <vector>

namespace quendral::report {

class TableDrawer {
public:
    enum class LongText { Wrap, ElideFront };
    // Asked now and then while the rows are drawn; false stops the drawing.
    using KeepGoing = std::function<bool()>;

    // `longText` for the text columns, except those in `wrapped`, which always wrap.
    TableDrawer(Pages& pages, const course::Table& table, LongText longText, double points,
        std::span<const std::size_t> wrapped = {});

    // Draws every row; false when `keepGoing` stopped it.
    bool draw(const KeepGoing& keepGoing = {});

private:
    struct Placed {
        double x = 0;
        double width = 0;
    };

    bool isWrapped(std::size_t c) const;
    double wrappedHeight(const QString& cell, double width) const;
    void layColumns();
    void drawHead();
    void drawRow(std::size_t row, const std::vector<QString>& texts, double height);
    double advance(const QString& number);
    QRectF cellArea(std::size_t c, double height) const;

    Pages& pages_;
    const course::Table& table_;
    std::vector<bool> wrapped_;  // per column
    QFont font_;
    QFont headFont_;
    QFontMetricsF metrics_;
    double pad_;
    std::vector<Placed> columns_;
    QHash<QString, double> advances_;
    double tableWidth_ = 0;
    double rowHeight_ = 0;
    double headHeight_ = 0;
};

}  // namespace quendral::report
