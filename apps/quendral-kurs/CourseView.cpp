#include "CourseView.h"

#include "BlockTable.h"
#include "ItemAnalysis.h"
#include "ResultsTable.h"

#include <limits>
#include <string>

namespace quendral::kurs {

TableCells TableCells::of(const course::Table& table)
{
    TableCells result;
    for (const course::Column& column : table.columns()) {
        result.titles.push_back(QString::fromUtf8(column.title));
        result.numeric.push_back(column.kind == course::CellKind::Number);
    }
    result.rows = table.rowCount();
    const std::size_t size = result.rows * result.columns();
    result.texts.reserve(size);
    result.keys.reserve(size);
    std::vector<course::Cell> cells;
    constexpr double kEmpty = -std::numeric_limits<double>::infinity();
    for (std::size_t row = 0; row < result.rows; ++row) {
        table.cells(row, cells);
        for (const course::Cell& cell : cells) {
            result.texts.push_back(
                QString::fromUtf8(cell.text.data(), qsizetype(cell.text.size())));
            result.keys.push_back(cell.value.value_or(kEmpty));
        }
    }
    return result;
}

std::shared_ptr<const CourseView> makeCourseView(const QString& folder, course::Course course)
{
    auto view = std::make_shared<CourseView>();
    view->folder = folder;
    view->course = std::move(course);
    view->participants = TableCells::of(course::ResultsTable(view->course));
    view->blocks = TableCells::of(course::BlockTable(view->course.statistics));
    view->items = TableCells::of(course::ItemAnalysis(view->course.statistics));
    view->items.marks.reserve(view->items.rows);
    for (const OptionStatistics& option : view->course.statistics.options)
        view->items.marks.push_back(option.notes);
    return view;
}

}  // namespace quendral::kurs
