#include "BlockTable.h"

#include <iterator>

namespace quendral::course {

namespace {

constexpr Column kColumns[] = {
    {"Block", CellKind::Number},
    {"Name", CellKind::Text},
    {"Teilnehmer", CellKind::Number},
    {"Mittelwert %", CellKind::Number, 1},
    {"Median %", CellKind::Number, 1},
    {"Standardabweichung %", CellKind::Number, 1},
    {"Minimum %", CellKind::Number, 1},
    {"Maximum %", CellKind::Number, 1},
    {"Cronbachs Alpha", CellKind::Number, 2},
    {"Messfehler (Punkte)", CellKind::Number, 2},
};

constexpr Column kArchiveColumns[] = {
    {"Archiv Mittelwert %", CellKind::Number, 1},
    {"Rang im Archiv", CellKind::Number, 0},
};

}  // namespace

BlockTable::BlockTable(const CourseStatistics& statistics, const ArchiveComparison* comparison)
    : statistics_(statistics),
      comparison_(comparison),
      columns_(std::begin(kColumns), std::end(kColumns))
{
    if (comparison_)
        columns_.insert(columns_.end(), std::begin(kArchiveColumns), std::end(kArchiveColumns));
}

std::span<const Column> BlockTable::columns() const
{
    return columns_;
}

void BlockTable::cells(std::size_t row, std::vector<Cell>& cells) const
{
    const int number = static_cast<int>(row) + 1;
    const BlockStatistics& block = statistics_.block(number);
    cells = {countCell(std::uint64_t(number)), textCell(blockInfo(number).menuName),
        countCell(block.participants), numberCell(block.mean, 1), numberCell(block.median, 1),
        numberCell(block.standardDeviation, 1), numberCell(block.minimum, 1),
        numberCell(block.maximum, 1), numberCell(block.alpha, 2),
        numberCell(block.measurementError, 2)};
    if (comparison_) {
        cells.push_back(numberCell(comparison_->archiveMean[row], 1));
        cells.push_back(numberCell(comparison_->rank[row], 0));
    }
}

}  // namespace quendral::course
