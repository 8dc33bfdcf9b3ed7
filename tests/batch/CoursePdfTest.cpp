// The printed course report of the real program, read back with poppler's tools: it opens
// and renders page by page (pdftoppm), has its pages in order, and pdftotext finds on it the
// block table's rows with "Gesamt", every participant's row with what lies below the
// threshold, every option whose key is to be checked with its reason, and the meaning of
// the columns, with the numbers of the CSV files of the same run. It is made without any
// display, and it is written like every other output: never over an answer file, never half.

#include "BatchFixtures.h"

#include "Blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace quendral;
using namespace quendral::batch::test;
namespace fs = std::filesystem;

namespace {

// The cells of one line of a table.
std::vector<std::string> cellsOf(const std::string& line)
{
    return csvRows(line + "\r\n").front();
}

// True when one line of `text` holds the non-empty `cells` in this order, apart by blanks;
// with `more`, the line may go on after them (with a cell that wraps onto further lines). A
// cell "*end" stands for any word ending in "end", as a path cut at its front.
bool hasRow(const std::string& text, const std::vector<std::string>& cells, bool more = false)
{
    std::string pattern = "(^|\\n)[ \\t]*";
    bool first = true;
    for (const std::string& cell : cells) {
        if (cell.empty())
            continue;
        if (!first)
            pattern += "[ \\t]+";
        first = false;
        const bool tail = cell.starts_with('*');
        if (tail)
            pattern += "\\S*";
        pattern += std::regex_replace(
            cell.substr(tail ? 1 : 0), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    }
    return std::regex_search(text, std::regex(pattern + (more ? "" : "[ \\t]*(\\n|$)")));
}

class Report : public ::testing::Test {
protected:
    // 130 participants of the ability model on blocks 2, 5 and 6 (three pages of results),
    // with two options keyed the wrong way round, and one file too short to load.
    static void SetUpTestSuite()
    {
        dir_ = new TemporaryFolder;
        const std::vector<AnswerRecord> records
            = abilityCourse(130, {2, 5, 6}, {81 + 4 * 13 + 2, 361 + 4 * 2 + 3}, 77);
        for (std::size_t i = 0; i < records.size(); ++i) {
            char name[48];
            std::snprintf(name, sizeof name, "kurs/t%03zu.dat", i);
            writeFile(*dir_ / name, recordBytes(records[i]));
        }
        writeFile(*dir_ / "kurs/zu-kurz.dat", std::string(100, '\1'));
        run_ = new ProgramRun(
            runCommand({QUENDRAL_BATCH_EXE, "-o", "e.csv", "--items", "f.csv", "--blocks", "b.csv",
                           "--pdf", "k.pdf", "--schwelle", "55", "kurs"},
                dir_->path(), {}, kHeadless));
    }
    static void TearDownTestSuite()
    {
        delete run_;
        delete dir_;
    }

    static std::vector<std::string> csvLines(const std::string& name)
    {
        return crlfLines(readFile(*dir_ / name).substr(3));
    }
    static int pageCount() { return pdfPageCount("k.pdf", dir_->path()); }
    // The first page whose text holds `part`; 0 for none.
    static int pageWith(const std::string& part)
    {
        for (int page = 1; page <= pageCount(); ++page) {
            if (pageText(page).find(part) != std::string::npos)
                return page;
        }
        return 0;
    }
    static std::string pageText(int page)
    {
        const std::string number = std::to_string(page);
        return runCommand(
            {"pdftotext", "-layout", "-f", number, "-l", number, "k.pdf", "-"}, dir_->path())
            .out;
    }

    static TemporaryFolder* dir_;
    static ProgramRun* run_;
};

TemporaryFolder* Report::dir_ = nullptr;
ProgramRun* Report::run_ = nullptr;

TEST_F(Report, IsWrittenWithoutADisplayAndSaysOnlyWhatFailed)
{
    EXPECT_EQ(run_->exitCode, 1);
    EXPECT_EQ(run_->err,
        "quendral-batch: Datei lässt sich nicht lesen: kurs/zu-kurz.dat (kürzer als 395 "
        "Bytes)\n");
    EXPECT_TRUE(readFile(*dir_ / "k.pdf").starts_with("%PDF-"));
}

TEST_F(Report, RendersEveryPage)
{
    const int pages = pageCount();
    ASSERT_GE(pages, 6);
    fs::create_directory(*dir_ / "bilder");
    const ProgramRun rendered
        = runCommand({"pdftoppm", "-r", "20", "-png", "k.pdf", "bilder/seite"}, dir_->path());
    EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
    EXPECT_EQ(rendered.err, "");
    EXPECT_EQ(
        std::distance(fs::directory_iterator(*dir_ / "bilder"), fs::directory_iterator()), pages);
}

TEST_F(Report, HasItsPagesInOrder)
{
    const int pages = pageCount();
    ASSERT_GE(pages, 8);
    const std::string first = pageText(1);
    for (const char* part :
        {"Quendral-Kursbericht", "Ausgewertet: kurs", "Datum: ", "Ausgewertete Antwortdateien: 130",
            "Nicht lesbar: 1", "kurs/zu-kurz.dat (kürzer als 395 Bytes)", "Blöcke",
            "Verteilung der Blockprozente", "QUARTILE.INKL", "1,5-fachen Quartilsabstands", "Tukey",
            "Verteilung von Gesamt %", "Schwelle 55 %", "die Schwelle von 55 %"})
        EXPECT_NE(first.find(part), std::string::npos) << part;

    // The results from page 2 on, the header on each of their pages; then the item map, the
    // options with a note and what the columns mean.
    const int itemMap = pageWith("Itemkarte");
    const int notes = pageWith("Optionen mit Hinweis");
    const int columns = pageWith("Was die Spalten bedeuten");
    EXPECT_NE(pageText(2).find("Ergebnisse der Teilnehmer"), std::string::npos);
    EXPECT_GE(itemMap, 4);  // 130 rows take more than one page
    EXPECT_EQ(notes, itemMap + 1);
    EXPECT_GT(columns, notes);
    EXPECT_GE(columns, pages - 1);  // the last pages
    for (int page = 2; page < itemMap; ++page) {
        const std::string text = pageText(page);
        // The third title wraps ("Über- / und / Einblick"); its last line stands in the row.
        EXPECT_TRUE(hasRow(text,
            {"Teilnehmer", "Datei", "Einblick", "Start", "Planung", "Steuerung", "Abschluss",
                "PM-SW-Werkzeuge", "Punkte", "Optionen", "%", "Unter Schwelle"}))
            << "page " << page;
        EXPECT_NE(text.find("Seite " + std::to_string(page)), std::string::npos);
    }
}

TEST_F(Report, ShowsTheNumbersOfTheTables)
{
    const std::string first = pageText(1);
    const std::vector<std::string> blocks = csvLines("b.csv");
    ASSERT_EQ(blocks.size(), 2u + kBlockCount);
    EXPECT_TRUE(blocks.back().starts_with("Gesamt;alle Blöcke;0;")) << blocks.back();
    for (std::size_t row = 1; row < blocks.size(); ++row)
        EXPECT_TRUE(hasRow(first, cellsOf(blocks[row]))) << blocks[row];

    std::string results;
    for (int page = 2; page < pageWith("Itemkarte"); ++page)
        results += pageText(page);
    const std::vector<std::string> participants = csvLines("e.csv");
    ASSERT_EQ(participants.size(), 131u);
    int below = 0;
    for (std::size_t row = 1; row < participants.size(); ++row) {
        // The path loses its front in its narrow column (the name before it tells the row),
        // and what lies below the threshold wraps: its first word stands in the row's line.
        std::vector<std::string> cells = cellsOf(participants[row]);
        cells[1] = "*.dat";
        std::string& what = cells.back();
        what = what.substr(0, what.find(' '));
        below += what.empty() ? 0 : 1;
        EXPECT_TRUE(hasRow(results, cells, true)) << participants[row];
    }
    EXPECT_GT(below, 10);
}

TEST_F(Report, LabelsEveryOptionWhoseKeyIsToBeChecked)
{
    std::vector<std::string> flagged;
    for (const std::string& line : csvLines("f.csv")) {
        const std::vector<std::string> cells = cellsOf(line);
        if (cells.back().find("Schlüssel prüfen") != std::string::npos)
            flagged.push_back(cells[0] + "." + cells[1] + cells[2]);
    }
    EXPECT_EQ(flagged, (std::vector<std::string>{"2.14c", "5.3d"}));
    const int itemMap = pageWith("Itemkarte");
    const std::string map = pageText(itemMap);
    std::string notes;
    for (int page = itemMap + 1; page <= pageCount(); ++page)
        notes += pageText(page);
    // Each kind of note in its own colour, named in the legend.
    for (const char* kind :
        {"ohne Hinweis", "Schlüssel prüfen", "schwer", "trennt schwach", "sehr leicht"})
        EXPECT_NE(map.find(kind), std::string::npos) << kind;
    for (const std::string& label : flagged) {
        EXPECT_NE(map.find(label), std::string::npos) << label;
        EXPECT_NE(notes.find(label + ": Schlüssel prüfen"), std::string::npos) << label;
        // The question's trace is drawn beside it.
        EXPECT_NE(notes.find("Frage " + label.substr(0, label.size() - 1)
                      + ": angekreuzt nach Punkten im Block"),
            std::string::npos)
            << label;
    }
    // Every note's reason, as the window shows it on hover.
    for (const char* reason : {"Trennschärfe −0,",
             ": wer insgesamt gut abschneidet, stimmt hier seltener mit dem Schlüssel überein"})
        EXPECT_NE(notes.find(reason), std::string::npos) << reason;
}

TEST_F(Report, ExplainsEveryColumn)
{
    std::string text;
    for (int page = pageWith("Was die Spalten bedeuten"); page > 0 && page <= pageCount(); ++page)
        text += pageText(page);
    // Paragraphs wrap: one blank between any two words.
    text = std::regex_replace(text, std::regex("[ \\t\\n]+"), " ");
    for (const char* part : {"Was die Spalten bedeuten", "Cronbachs Alpha",
             "ab 0,7 brauchbar, ab 0,8 gut für Entscheidungen über Einzelne", "Alpha 95 % von",
             "Angekreuzt oben %", "Alpha ohne Option"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

// ---------------------------------------------------------------- as an output

class ReportOutput : public OneParticipant {
protected:
    ReportOutput() : OneParticipant(kHeadless) { }
};

TEST_F(ReportOutput, GoesToStandardOutputForADash)
{
    const ProgramRun result = run({"-o", "e.csv", "--pdf", "-", "kurs"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with("%PDF-"));
    EXPECT_NE(result.out.find("%%EOF"), std::string::npos);
    EXPECT_TRUE(exists(dir_ / "e.csv"));
}

TEST_F(ReportOutput, OfACourseWithoutParticipantsSaysSo)
{
    fs::create_directory(dir_ / "leer");
    const ProgramRun result = run({"--pdf", "k.pdf", "leer"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string text = runCommand({"pdftotext", "k.pdf", "-"}, dir_.path()).out;
    for (const char* part : {"Ausgewertete Antwortdateien: 0", "Keine Antwortdatei ließ sich",
             "Keine Option hat einen Hinweis"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST_F(ReportOutput, ThatCannotBeWrittenIsNamed)
{
    const ProgramRun result = run({"--pdf", "fehlt/k.pdf", "kurs"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
        "quendral-batch: Kursbericht lässt sich nicht schreiben: fehlt/k.pdf (nicht "
        "vorhanden)\n");
}

TEST_F(ReportOutput, NeverTakesAnAnswerFilesPlace)
{
    const ProgramRun result = run({"--pdf", "kurs/a.dat", "kurs"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("der Kursbericht „kurs/a.dat“ wäre eine der Antwortdateien"),
        std::string::npos)
        << result.err;
    EXPECT_EQ(readFile(dir_ / "kurs/a.dat"), answer_);
}

TEST_F(ReportOutput, CutShortLeavesTheEarlierReportAndNoTemporaryFile)
{
    writeFile(dir_ / "k.pdf", "frühere Fassung");
    const std::vector<std::string> before = listing();
    const ProgramRun result = run({"-o", "/dev/null", "--pdf", "k.pdf", "kurs"}, {20000, 4096});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
        "quendral-batch: Kursbericht lässt sich nicht schreiben: k.pdf (Datei zu groß)\n");
    EXPECT_EQ(readFile(dir_ / "k.pdf"), "frühere Fassung");
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(readFile(dir_ / "kurs/a.dat"), answer_);
}

TEST_F(ReportOutput, WithoutItsModuleIsToldAndTheTablesAreStillWritten)
{
    // The program alone in a folder of its own, where the module beside it is missing.
    fs::create_directories(dir_ / "ohne/bin");
    fs::copy_file(QUENDRAL_BATCH_EXE, dir_ / "ohne/bin/quendral-batch");
    const ProgramRun result = runCommand({dir_ / "ohne/bin/quendral-batch", "-o", "e.csv",
                                             "--blocks", "b.csv", "--pdf", "k.pdf", "kurs"},
        dir_.path(), {}, kHeadless);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
        "quendral-batch: Kursbericht lässt sich nicht erstellen (Baustein für PDF fehlt: "
            + dir_ / "ohne/lib/quendral/plugins/quendral-batch-pdf.so)\n");
    EXPECT_TRUE(exists(dir_ / "e.csv"));
    EXPECT_TRUE(exists(dir_ / "b.csv"));
    EXPECT_FALSE(exists(dir_ / "k.pdf"));
}

}  // namespace
