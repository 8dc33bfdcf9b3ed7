#include "ResultsTable.h"

#include "BlockScore.h"
#include "Blocks.h"

#include <array>

namespace quendral::course {

namespace {

constexpr std::array<Column, 3 + kBlockCount> kColumns = [] {
    std::array<Column, 3 + kBlockCount> columns{};
    columns[0] = {"Datei", CellKind::Text};
    for (std::size_t i = 0; i < kBlockCount; ++i)
        columns[1 + i] = {kBlocks[i].chartLabel, CellKind::Number};
    columns[1 + kBlockCount] = {"Punkte", CellKind::Number};
    columns[2 + kBlockCount] = {"Optionen", CellKind::Number};
    return columns;
}();

}  // namespace

ResultsTable::ResultsTable(const Course& course) : course_(course)
{
    if (!course_.courseNames.empty())
        columns_.push_back({"Kurs", CellKind::Text});
    columns_.insert(columns_.end(), kColumns.begin(), kColumns.end());
}

std::span<const Column> ResultsTable::columns() const
{
    return columns_;
}

// From the block totals of the course statistics, which are the scoring's counts.
void ResultsTable::cells(std::size_t row, std::vector<Cell>& cells) const
{
    const BlockTotals& totals = course_.statistics.totals[row];
    cells.resize(kColumns.size());
    cells[0] = textCell(course_.paths[row]);
    unsigned points = 0;
    unsigned options = 0;
    for (const BlockInfo& info : kBlocks) {
        Cell& cell = cells[static_cast<std::size_t>(info.number)];
        const std::optional<std::uint8_t>& total
            = totals[static_cast<std::size_t>(info.number - 1)];
        if (!total) {
            cell = {};
            continue;
        }
        cell = countCell(percentage(info.number, *total));
        points += *total;
        options += static_cast<unsigned>(info.options());
    }
    cells[1 + kBlockCount] = countCell(points);
    cells[2 + kBlockCount] = countCell(options);
    if (!course_.courseNames.empty())
        cells.insert(cells.begin(), textCell(course_.courseNames[row]));
}

}  // namespace quendral::course
