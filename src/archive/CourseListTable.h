#pragma once

// The archived courses as a table, one row each: "Kurs", "Gespeichert" (local date and
// time), "Teilnehmer", the mean percentage of each of the six blocks and the mean
// "Gesamt %". The same cells go into quendral-batch --kurse and the course window.

#include "Archive.h"
#include "Table.h"

#include <vector>

namespace quendral::archive {

class CourseListTable final : public course::Table {
public:
    explicit CourseListTable(const std::vector<CourseSummary>& courses) : courses_(courses) { }

    std::span<const course::Column> columns() const override;
    std::size_t rowCount() const override { return courses_.size(); }
    void cells(std::size_t row, std::vector<course::Cell>& cells) const override;

private:
    const std::vector<CourseSummary>& courses_;
};

}  // namespace quendral::archive
