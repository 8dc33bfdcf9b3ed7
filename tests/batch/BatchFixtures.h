#pragma once

// Answer files in temporary folders and runs of the real quendral-batch program.

#include "AbilityCourse.h"
#include "AnswerRecord.h"
#include "AnswerRecords.h"
#include "CsvRows.h"
#include "ProgramRun.h"
#include "TestFiles.h"
#include "Course.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quendral::batch::test {

// The course model, whose parts these tests check beside the program.
using namespace quendral::course;

using model::abilityCourse;
using model::setAgreement;
using quendral::test::Fill;
using quendral::test::fillBlock;
using quendral::test::setDone;

// The record's bytes, cut or padded with zeros to `size`.
std::string recordBytes(const AnswerRecord& record, std::size_t size = kRecordSize);

using quendral::test::crlfLines;
using quendral::test::csvRows;
using quendral::test::exists;
using quendral::test::ProgramRun;
using quendral::test::readFile;
using quendral::test::RunLimits;
using quendral::test::runCommand;
using quendral::test::TemporaryFolder;
using quendral::test::writeFile;

// The same for quendral-batch with `arguments`.
ProgramRun runProgram(
    const std::vector<std::string>& arguments, const std::string& workDir, RunLimits limits = {});

// One participant, kurs/a.dat (block 6 as the key expects), for the tests of one output of
// the program: run it with the given environment changes, and check that the answer file
// and the folder hold nothing the run should not have left.
class OneParticipant : public ::testing::Test {
protected:
    explicit OneParticipant(std::vector<std::string> environment = {})
        : environment_(std::move(environment))
    {
    }
    void SetUp() override;
    ProgramRun run(const std::vector<std::string>& arguments, RunLimits limits = {}) const;
    // Every name below the folder, sorted.
    std::vector<std::string> listing() const;

    TemporaryFolder dir_;
    std::string answer_;  // the bytes of kurs/a.dat
    std::vector<std::string> environment_;
};

// The first six cells of the item analysis's row for option box `n` (1-based, record
// order) of `block`, as the CSV file holds them: block, question, letter, question text with
// blanks collapsed, option text (quoted where it holds a quote) and the key's state.
std::string itemRowStart(int block, int n);
// Whether the key expects option box `n` of `block` ticked.
bool expectedTicked(int block, int n);

// The environment's display and platform choice, removed for a program that must draw its
// PDF outputs without either.
extern const std::vector<std::string> kHeadless;

// The number of pages of the PDF file `pdf` as pdfinfo tells it; 0 when it cannot.
int pdfPageCount(const std::string& pdf, const std::string& workDir);

}  // namespace quendral::batch::test
