#pragma once

// A table of the course as rows of cells: the same cells go into its CSV file, its window
// and its pages of the printed course report, so all show the same numbers. A number cell
// carries its value beside its German text ("66,7" and 66.7), so that sorting and
// spreadsheets use the value and files and pages the text; an empty cell has neither.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quendral::course {

enum class CellKind : std::uint8_t {
    Text,  // written through the CSV writer's guards, left-aligned on paper
    Number  // written as it stands, right-aligned on paper
};

struct Column {
    const char* title;
    CellKind kind;
    int decimals = 0;  // of a number column, as its text shows them
    // German, for the header's tool tip and the report's explanations: what the column
    // means, how it is computed in one sentence, and the usual guide values.
    const char* description = "";
};

struct Cell {
    std::string text;
    std::optional<double> value;  // a number cell's value, rounded as its text shows it
};

// A text cell, and number cells made from the same figure as their text.
Cell textCell(std::string text);
Cell numberCell(const std::optional<double>& value, int decimals);
Cell countCell(std::uint64_t count);

class Table {
public:
    virtual ~Table() = default;
    virtual std::span<const Column> columns() const = 0;
    virtual std::size_t rowCount() const = 0;
    // The cells of row `row` (from 0), one per column.
    virtual void cells(std::size_t row, std::vector<Cell>& cells) const = 0;
};

// The rows of `table` in another order: row i is row order[i] of `table` (the order a window
// sorted them in). An order that is not each row of `table` once keeps the table's own.
class ReorderedTable final : public Table {
public:
    ReorderedTable(const Table& table, std::vector<std::size_t> order);

    std::span<const Column> columns() const override { return table_.columns(); }
    std::size_t rowCount() const override { return table_.rowCount(); }
    void cells(std::size_t row, std::vector<Cell>& cells) const override;

private:
    const Table& table_;
    std::vector<std::size_t> order_;  // empty: the table's own
};

// The table as a CSV file: byte-order mark, the header row, then every row.
std::string csvBytes(const Table& table);

}  // namespace quendral::course
