#include "TableCells.h"

#include "GermanCollation.h"

#include <limits>
#include <string>

namespace quendral::kurs {

TableCells TableCells::of(const course::Table& table)
{
    TableCells result;
    for (const course::Column& column : table.columns()) {
        result.titles.push_back(QString::fromUtf8(column.title));
        result.descriptions.push_back(QString::fromUtf8(column.description));
        result.numeric.push_back(column.kind == course::CellKind::Number);
    }
    result.rows = table.rowCount();
    const std::size_t size = result.rows * result.columns();
    result.texts.reserve(size);
    result.values.reserve(size);
    std::vector<course::Cell> cells;
    // The text columns' cells, to be ranked in German order once all are known.
    std::vector<std::vector<std::string>> texts(result.columns());
    constexpr double kEmpty = -std::numeric_limits<double>::infinity();
    for (std::size_t row = 0; row < result.rows; ++row) {
        table.cells(row, cells);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            course::Cell& cell = cells[c];
            result.texts.push_back(
                QString::fromUtf8(cell.text.data(), qsizetype(cell.text.size())));
            result.values.push_back(cell.value.value_or(kEmpty));
            if (!result.numeric[c])
                texts[c].push_back(std::move(cell.text));
        }
    }
    for (std::size_t c = 0; c < result.columns(); ++c) {
        if (result.numeric[c])
            continue;
        const std::vector<std::size_t> order = germanOrder(texts[c]);
        for (std::size_t rank = 0; rank < order.size(); ++rank)
            result.values[order[rank] * result.columns() + c] = double(rank);
    }
    return result;
}

}  // namespace quendral::kurs
