#include "CourseOutputs.h"

#include "BlockTable.h"
#include "ItemAnalysis.h"
#include "ResultsTable.h"

namespace quendral::course {

const std::array<CourseOutputInfo, kCourseOutputCount> kCourseOutputs{{
    {CourseOutput::Results, "ergebnis.csv", "Ergebnistabelle", "die",
        [](const Course& course, const OutputSettings& settings) -> std::unique_ptr<Table> {
            return std::make_unique<ResultsTable>(course, settings.threshold);
        },
        "Teilnehmer"},
    {CourseOutput::Items, "fragen.csv", "Itemanalyse", "die",
        [](const Course& course, const OutputSettings&) -> std::unique_ptr<Table> {
            return std::make_unique<ItemAnalysis>(
                course.statistics, course.comparison ? &*course.comparison : nullptr);
        },
        "Fragen"},
    {CourseOutput::Blocks, "bloecke.csv", "Blocktabelle", "die",
        [](const Course& course, const OutputSettings&) -> std::unique_ptr<Table> {
            return std::make_unique<BlockTable>(
                course.statistics, course.comparison ? &*course.comparison : nullptr);
        },
        "Blöcke"},
    {CourseOutput::Report, "kursbericht.pdf", "Kursbericht", "der", nullptr, nullptr},
    {CourseOutput::Sheets, "rueckmeldeboegen.pdf", "Ausgabe der Rückmeldebögen", "die", nullptr,
        nullptr},
    {CourseOutput::Workbook, "kurs.xlsx", "Arbeitsmappe", "die", nullptr, nullptr},
}};

}  // namespace quendral::course
