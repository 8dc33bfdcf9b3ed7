#pragma once

// The block table: one row per block with its name as on its menu button, the number of
// participants who worked it, mean, median, standard deviation (n - 1), minimum and maximum
// of their percentages, Cronbach's alpha (KR-20) with Feldt's 95 % interval and the
// standard error of measurement in points; then a last row "Gesamt" ("alle Blöcke") with
// the same figures over the participants who worked all six blocks, of their Gesamt % and
// all 348 options. With a comparison with an archive, two columns more: "Archiv
// Mittelwert %" and "Rang im Archiv" (empty in the row "Gesamt").

#include "ArchiveComparison.h"
#include "CourseStatistics.h"
#include "Table.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quendral::course {

class BlockTable final : public Table {
public:
    enum ColumnIndex : std::size_t {
        kBlock,
        kName,
        kParticipants,
        kMean,
        kMedian,
        kStandardDeviation,
        kMinimum,
        kMaximum,
        kAlpha,
        kAlphaLower,
        kAlphaUpper,
        kMeasurementError,
        kColumnCount
    };
    static constexpr std::size_t kOverallRow = kBlockCount;

    // `comparison` may be null: the table without the archive's columns.
    explicit BlockTable(
        const CourseStatistics& statistics, const ArchiveComparison* comparison = nullptr);

    std::span<const Column> columns() const override;
    std::size_t rowCount() const override { return kBlockCount + 1; }
    // Row i is block i + 1; the last row is "Gesamt".
    void cells(std::size_t row, std::vector<Cell>& cells) const override;

private:
    const CourseStatistics& statistics_;
    const ArchiveComparison* comparison_;
    std::vector<Column> columns_;
};

}  // namespace quendral::course
