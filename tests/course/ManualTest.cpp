// The manual of the course window keeps up with the tables: it explains every column of the
// results, block and item tables by its title, and every note by its name with its rule.

#include "CourseOutputs.h"
#include "CourseStatistics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <iterator>
#include <string>

using namespace quendral;

namespace {

std::string manual()
{
    std::ifstream in(QUENDRAL_MANUAL, std::ios::binary);
    EXPECT_TRUE(in) << QUENDRAL_MANUAL;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Manual, NamesEveryColumnOfTheTables)
{
    const std::string text = manual();
    const course::Course course;
    for (const course::CourseOutputInfo& output : course::kCourseOutputs) {
        if (!output.table)
            continue;
        const std::unique_ptr<course::Table> table = output.table(course, {60});
        for (const course::Column& column : table->columns())
            EXPECT_NE(text.find(std::string("<b>") + column.title + "</b>"), std::string::npos)
                << output.what << ": " << column.title;
    }
}

TEST(Manual, ExplainsEveryNoteAndTheGuideValues)
{
    const std::string text = manual();
    for (const OptionNote note : kOptionNotes)
        EXPECT_NE(text.find(std::string("<h3>") + noteName(note) + "</h3>"), std::string::npos)
            << noteName(note);
    EXPECT_NE(text.find("ab 0,7 brauchbar, ab 0,8 gut für Entscheidungen über Einzelne"),
        std::string::npos);
}

}  // namespace
