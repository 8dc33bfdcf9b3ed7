#include "DetailReport.h"

#include "Blocks.h"
#include "Catalogue.h"
#include "Section.h"

namespace quendral {

namespace {

// The report's sections: one per worked block, in block order. Returns the first non-zero
// result of `section`, or 0.
int forEachReportedBlock(const AnswerRecord& record, const std::function<int(int block)>& section)
{
    for (int block = 1; block <= kBlockCount; ++block) {
        if (!record.isDone(block))
            continue;
        if (const int stop = section(block))
            return stop;
    }
    return 0;
}

}  // namespace

int writeDetailReport(const AnswerRecord& record, const ReportTexts& texts,
    const std::function<int(std::string_view line)>& writeLine)
{
    if (const int error = writeReportHeader(writeLine))
        return error;
    return forEachReportedBlock(record, [&](int block) {
        const SectionHooks hooks{
            [&](int question) { return texts.questionCaption(block, question); },
            [](int) {},
            writeLine,
        };
        return writeSection(reviewCatalogue(block), texts.heading(block), record, hooks);
    });
}

std::vector<ReportedQuestion> reportedQuestions(const AnswerRecord& record)
{
    std::vector<ReportedQuestion> questions;
    forEachReportedBlock(record, [&](int block) {
        const SectionSteps steps{
            [&](int question) {
                questions.push_back({block, question, {}});
                return 0;
            },
            [](int) {},
            [&](int box) {
                questions.back().disagreeing.push_back((box - 1) % 4);
                return 0;
            },
            [] { return 0; },
        };
        return walkSection(reviewCatalogue(block), record, steps);
    });
    return questions;
}

}  // namespace quendral
