// A table's rows in an order given from outside (the window's sort order for the report):
// taken when it names every row once, else the table keeps its own order.

#include "Table.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace quendral::course;

namespace {

// Row i holds the text "row i".
class Rows final : public Table {
public:
    std::span<const Column> columns() const override { return columns_; }
    std::size_t rowCount() const override { return 3; }
    void cells(std::size_t row, std::vector<Cell>& cells) const override
    {
        cells = {textCell("row " + std::to_string(row))};
    }

private:
    std::vector<Column> columns_{{"Zeile", CellKind::Text}};
};

struct OrderCase {
    const char* name;
    std::vector<std::size_t> order;
    std::vector<std::string> shown;
};

void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReorderedRows : public ::testing::TestWithParam<OrderCase> { };

TEST_P(ReorderedRows, FollowAnOrderOfEveryRowOnce)
{
    const Rows rows;
    const ReorderedTable reordered(rows, GetParam().order);
    ASSERT_EQ(reordered.rowCount(), 3u);
    std::vector<std::string> shown;
    std::vector<Cell> cells;
    for (std::size_t row = 0; row < reordered.rowCount(); ++row) {
        reordered.cells(row, cells);
        shown.push_back(cells.at(0).text);
    }
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_EQ(reordered.columns().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Orders, ReorderedRows,
    ::testing::Values(OrderCase{"Given", {2, 0, 1}, {"row 2", "row 0", "row 1"}},
        OrderCase{"None", {}, {"row 0", "row 1", "row 2"}},
        OrderCase{"RowTwice", {0, 0, 1}, {"row 0", "row 1", "row 2"}},
        OrderCase{"RowMissing", {1, 0}, {"row 0", "row 1", "row 2"}},
        OrderCase{"RowBeyond", {2, 1, 3}, {"row 0", "row 1", "row 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
