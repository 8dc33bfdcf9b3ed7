#include "Table.h"

#include "CsvWriter.h"
#include "GermanNumbers.h"

#include <algorithm>

namespace quendral::course {

Cell textCell(std::string text)
{
    return {std::move(text), std::nullopt};
}

Cell numberCell(const std::optional<double>& value, int decimals)
{
    if (!value)
        return {};
    const std::optional<double> shown = roundedDecimal(*value, decimals);
    if (!shown)
        return {};
    return {germanDecimal(*value, decimals), shown};
}

Cell countCell(std::uint64_t count)
{
    return {std::to_string(count), double(count)};
}

ReorderedTable::ReorderedTable(const Table& table, std::vector<std::size_t> order)
    : table_(table), order_(std::move(order))
{
    std::vector<bool> seen(table_.rowCount());
    const bool eachOnce = order_.size() == seen.size()
        && std::all_of(order_.begin(), order_.end(), [&](std::size_t row) {
               if (row >= seen.size() || seen[row])
                   return false;
               seen[row] = true;
               return true;
           });
    if (!eachOnce)
        order_.clear();
}

void ReorderedTable::cells(std::size_t row, std::vector<Cell>& cells) const
{
    table_.cells(order_.empty() ? row : order_[row], cells);
}

std::string csvBytes(const Table& table)
{
    std::string bytes(CsvWriter::kByteOrderMark);
    const std::span<const Column> columns = table.columns();
    bytes.reserve(table.rowCount() * 16 * columns.size());
    CsvWriter csv(bytes);
    for (const Column& column : columns)
        csv.text(column.title);
    csv.endRow();
    std::vector<Cell> cells;
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        table.cells(row, cells);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (columns[c].kind == CellKind::Number)
                csv.formatted(cells[c].text);
            else
                csv.text(cells[c].text);
        }
        csv.endRow();
    }
    return bytes;
}

}  // namespace quendral::course
