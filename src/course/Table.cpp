#include "Table.h"

#include "CsvWriter.h"
#include "GermanNumbers.h"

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
