// Participants' names from their answer files, and the German order they are listed in.

#include "GermanCollation.h"
#include "ParticipantName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quendral::course::participantName;

struct NameCase {
    const char* tag;
    std::string path;
    std::string name;
};

class ParticipantNames : public ::testing::TestWithParam<NameCase> { };

TEST_P(ParticipantNames, ComeFromTheFileOrItsFolder)
{
    EXPECT_EQ(participantName(GetParam().path), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Paths, ParticipantNames,
    ::testing::Values(NameCase{"Underscores", "kurs/Müller_Anna.dat", "Müller Anna"},
        NameCase{"UpperCaseEnding", "kurs/Berg.DAT", "Berg"},
        NameCase{"NoDatEnding", "kurs/anna.bin", "anna.bin"},
        NameCase{"OnlyDat", "kurs/.dat", ".dat"},
        NameCase{"DefaultNameTakesFolder", "kurs/Schäfer_Jan/Quendral.dat", "Schäfer Jan"},
        NameCase{"DefaultNameAnyCase", "kurs/Lea/QUENDRAL.DAT", "Lea"},
        NameCase{"DefaultNameTrailingSlashes", "/a/Tom//Quendral.dat", "Tom"},
        NameCase{"LongerNameIsNoDefault", "kurs/MeinQuendral.dat", "MeinQuendral"},
        NameCase{"AbsolutePath", "/tmp/x/Teilnehmer_10.dat", "Teilnehmer 10"}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST(GermanOrder, CollatesUmlautsAndNumbersAsAGermanReaderExpects)
{
    const std::vector<std::string> names{"Teilnehmer 10", "Schwarz", "Teilnehmer 2", "Schäfer",
        "Zoe", "Ärger", "Anton", "Teilnehmer 1", "anton"};
    std::vector<std::string> sorted;
    for (const std::size_t i : quendral::germanOrder(names))
        sorted.push_back(names[i]);
    EXPECT_EQ(sorted,
        (std::vector<std::string>{"anton", "Anton", "Ärger", "Schäfer", "Schwarz", "Teilnehmer 1",
            "Teilnehmer 2", "Teilnehmer 10", "Zoe"}));
}

TEST(GermanOrder, KeepsEqualNamesInTheirGivenOrder)
{
    const std::vector<std::string> names{"Lea", "Anna", "Lea", "Anna"};
    EXPECT_EQ(quendral::germanOrder(names), (std::vector<std::size_t>{1, 3, 0, 2}));
}

}  // namespace
