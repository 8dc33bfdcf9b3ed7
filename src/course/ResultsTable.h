#pragma once

// The results table: one row per participant with the name, the path of the answer file,
// the percentage of each worked block (an empty cell for a block not worked), the agreeing
// options over the worked blocks, the number of options in them and "Gesamt %", the one
// figure that ranks participants who worked different blocks fairly. Given a threshold, a
// last column "Unter Schwelle" names what lies below it. Participants from an archive
// (Course::courseNames) come with their course in a first column "Kurs".

#include "Course.h"
#include "Table.h"

#include <optional>
#include <string>
#include <vector>

namespace quendral::course {

class ResultsTable final : public Table {
public:
    // The columns of a course of answer files; with archived courses each is one further.
    enum ColumnIndex : std::size_t {
        kName,
        kFile,
        kFirstBlock,  // block N in column kFirstBlock + N - 1
        kPoints = kFirstBlock + kBlockCount,
        kOptions,
        kOverall,
        kBelowThreshold,  // only with a threshold
        kColumnCount
    };

    explicit ResultsTable(const Course& course, std::optional<double> threshold = std::nullopt);

    // Where column `column` stands in this table: one further with the "Kurs" column.
    std::size_t position(ColumnIndex column) const { return column + (withCourse_ ? 1 : 0); }

    std::span<const Column> columns() const override;
    std::size_t rowCount() const override { return course_.records.size(); }
    void cells(std::size_t row, std::vector<Cell>& cells) const override;

private:
    const Course& course_;
    std::optional<double> threshold_;
    bool withCourse_ = false;
    std::vector<Column> columns_;
};

}  // namespace quendral::course
