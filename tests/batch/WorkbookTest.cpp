// The workbook of the real program, read back: unzipped (unzip, as any reader of the format
// begins), its sheets' XML parsed, and every cell compared with the cell of the CSV file of
// the same run: numbers stored as numbers with the column's decimals, texts as texts (a
// name a spreadsheet would run as a formula stays text), the header frozen and filtered.
// Under a German locale too, after the course report has set up Qt: a decimal comma in the
// XML would make the workbook unreadable. Written like every other output: never over an
// answer file, never half, no scratch file left behind.

#include "BatchFixtures.h"

#include "CourseOutputs.h"

#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace quendral;
using namespace quendral::batch::test;
namespace fs = std::filesystem;

namespace {

// Neither a display nor a platform choice reaches the program.
const std::vector<std::string> kHeadless = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

struct XlsxCell {
    bool number = false;
    std::string text;  // the number as stored, or the string
    int style = 0;
};

struct Sheet {
    std::map<std::pair<int, int>, XlsxCell> cells;  // by row and column, from 0
    std::string frozen;  // the pane's state
    int frozenRows = 0;
    std::string filter;  // the autofilter's range
    std::vector<double> widths;
};

// "B12" as row 11, column 1.
std::pair<int, int> cellPlace(const QString& reference)
{
    int column = 0;
    int i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i)
        column = column * 26 + (reference[i].unicode() - 'A' + 1);
    return {reference.mid(i).toInt() - 1, column - 1};
}

// The inline strings of libxlsxwriter escape control characters as Excel does: "_x0001_".
std::string unescaped(const QString& text)
{
    QString result = text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-F]{4})_"));
    QRegularExpressionMatch match;
    while ((match = escape.match(result)).hasMatch())
        result.replace(match.capturedStart(), match.capturedLength(),
            QChar(match.captured(1).toUShort(nullptr, 16)));
    return result.toStdString();
}

Sheet parseSheet(const std::string& xml)
{
    Sheet sheet;
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    std::pair<int, int> place;
    XlsxCell cell;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const auto attributes = reader.attributes();
        const QStringView name = reader.name();
        if (name == u"c") {
            place = cellPlace(attributes.value(QLatin1String("r")).toString());
            cell = {};
            cell.number = attributes.value(QLatin1String("t")).isEmpty();
            cell.style = attributes.value(QLatin1String("s")).toInt();
        } else if (name == u"v") {
            cell.text = reader.readElementText().toStdString();
            sheet.cells[place] = cell;
        } else if (name == u"t") {
            cell.text = unescaped(reader.readElementText());
            sheet.cells[place] = cell;
        } else if (name == u"pane") {
            sheet.frozen = attributes.value(QLatin1String("state")).toString().toStdString();
            sheet.frozenRows = attributes.value(QLatin1String("ySplit")).toInt();
        } else if (name == u"autoFilter") {
            sheet.filter = attributes.value(QLatin1String("ref")).toString().toStdString();
        } else if (name == u"col") {
            sheet.widths.push_back(attributes.value(QLatin1String("width")).toDouble());
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return sheet;
}

// The number format of each style of the workbook, "General" for none.
std::vector<std::string> styleFormats(const std::string& xml)
{
    std::map<int, std::string> codes;
    std::vector<std::string> formats;
    bool inCellStyles = false;
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == u"cellXfs")
            inCellStyles = false;
        if (!reader.isStartElement())
            continue;
        const auto attributes = reader.attributes();
        if (reader.name() == u"numFmt")
            codes[attributes.value(QLatin1String("numFmtId")).toInt()]
                = attributes.value(QLatin1String("formatCode")).toString().toStdString();
        else if (reader.name() == u"cellXfs")
            inCellStyles = true;
        else if (inCellStyles && reader.name() == u"xf") {
            const auto found = codes.find(attributes.value(QLatin1String("numFmtId")).toInt());
            formats.push_back(found == codes.end() ? "General" : found->second);
        }
    }
    return formats;
}

// A number as the XML stores it: with a decimal point, as every reader expects.
double storedNumber(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

// A number as the CSV file shows it: with a decimal comma.
double shownNumber(std::string text)
{
    for (char& c : text)
        c = c == ',' ? '.' : c;
    return storedNumber(text);
}

// Where the CSV writer put an apostrophe before a cell a spreadsheet would run, the
// workbook needs none: its strings are never formulas.
std::string withoutGuard(const std::string& csv)
{
    return csv.size() > 1 && csv[0] == '\''
            && std::string_view("=+-@\t\r").find(csv[1]) != std::string_view::npos
        ? csv.substr(1)
        : csv;
}

struct LocaleCase {
    const char* name;
    std::string locale;
};

void PrintTo(const LocaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class Workbook : public ::testing::TestWithParam<LocaleCase> { };

TEST_P(Workbook, HoldsTheCsvTablesWithNumbersAsNumbers)
{
    // 40 participants of the ability model, most in a folder of their own, some with names
    // that XML or a spreadsheet would take for something else.
    const TemporaryFolder dir;
    const std::vector<AnswerRecord> records = abilityCourse(40, {1, 2, 5, 6}, {81 + 5}, 7);
    const std::vector<std::string> odd
        = {"M&S <1>/Quendral.dat", "=SUMME(A1)/Quendral.dat", "Zeile\x01neu.dat"};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string file = i < odd.size() ? odd[i]
            : i % 2 ? "Teilnehmer " + std::to_string(i) + "/Quendral.dat"
                    : "Teilnehmer_" + std::to_string(i) + ".dat";
        writeFile(dir / ("kurs/" + file), recordBytes(records[i]));
    }
    fs::create_directory(dir / "tmp");
    std::vector<std::string> environment = kHeadless;
    environment.push_back("LC_ALL=" + GetParam().locale);
    environment.push_back("TMPDIR=" + dir / "tmp");
    const ProgramRun run
        = runCommand({QUENDRAL_BATCH_EXE, "-o", "e.csv", "--items", "f.csv", "--blocks", "b.csv",
                         "--pdf", "k.pdf", "--xlsx", "k.xlsx", "--schwelle", "60", "kurs"},
            dir.path(), {}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Qt keeps a runtime folder there when the report sets it up; the workbook's scratch
    // folder is gone.
    for (const auto& entry : fs::directory_iterator(dir / "tmp"))
        EXPECT_FALSE(entry.path().filename().string().starts_with("quendral-xlsx-"))
            << entry.path();

    auto unzipped = [&](const std::string& member) {
        const ProgramRun unzip = runCommand({"unzip", "-p", "k.xlsx", member}, dir.path());
        EXPECT_EQ(unzip.exitCode, 0) << member << ": " << unzip.err;
        return unzip.out;
    };
    const std::string book = unzipped("xl/workbook.xml");
    for (const char* sheet : {"name=\"Teilnehmer\"", "name=\"Fragen\"", "name=\"Blöcke\""})
        EXPECT_NE(book.find(sheet), std::string::npos) << sheet;
    const std::vector<std::string> formats = styleFormats(unzipped("xl/styles.xml"));

    const char* const csvFiles[] = {"e.csv", "f.csv", "b.csv"};
    const course::Course noCourse;
    for (std::size_t t = 0; t < course::kCourseTableCount; ++t) {
        SCOPED_TRACE(csvFiles[t]);
        const std::vector<std::vector<std::string>> csv = csvRows(readFile(dir / csvFiles[t]));
        const Sheet sheet
            = parseSheet(unzipped("xl/worksheets/sheet" + std::to_string(t + 1) + ".xml"));
        const auto table = course::kCourseOutputs[t].table(noCourse, {60});
        const std::span<const course::Column> columns = table->columns();
        ASSERT_EQ(csv[0].size(), columns.size());

        EXPECT_EQ(sheet.frozen, "frozen");
        EXPECT_EQ(sheet.frozenRows, 1);
        EXPECT_EQ(sheet.filter,
            "A1:" + std::string(1, char('A' + columns.size() - 1)) + std::to_string(csv.size()));
        ASSERT_EQ(sheet.widths.size(), columns.size());
        for (const double width : sheet.widths) {
            EXPECT_GE(width, 6);
            EXPECT_LE(width, 62);
        }

        std::size_t compared = 0;
        for (std::size_t r = 0; r < csv.size(); ++r) {
            ASSERT_EQ(csv[r].size(), columns.size()) << "row " << r;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const std::string& want = csv[r][c];
                const auto found = sheet.cells.find({int(r), int(c)});
                if (want.empty()) {
                    EXPECT_EQ(found, sheet.cells.end()) << "row " << r << " column " << c;
                    continue;
                }
                ASSERT_NE(found, sheet.cells.end()) << "row " << r << " column " << c;
                const XlsxCell& cell = found->second;
                const bool number
                    = r > 0 && columns[c].kind == course::CellKind::Number && want != "Gesamt";
                ASSERT_EQ(cell.number, number) << want;
                if (!number) {
                    EXPECT_EQ(cell.text, withoutGuard(want));
                    continue;
                }
                EXPECT_EQ(storedNumber(cell.text), shownNumber(want))
                    << want << " stored as " << cell.text;
                ASSERT_LT(std::size_t(cell.style), formats.size());
                const int decimals = columns[c].decimals;
                EXPECT_EQ(formats[std::size_t(cell.style)],
                    decimals == 0 ? "0" : "0." + std::string(std::size_t(decimals), '0'))
                    << columns[c].title;
                ++compared;
            }
        }
        EXPECT_GT(compared, t == 2 ? 40u : 100u);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, Workbook,
    ::testing::Values(LocaleCase{"Plain", "C.UTF-8"}, LocaleCase{"German", "de_DE.UTF-8"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- as an output

// With a scratch folder of its own, to see that the workbook's is gone afterwards.
class WorkbookOutput : public OneParticipant {
protected:
    WorkbookOutput() { environment_ = {"TMPDIR=" + dir_ / "tmp"}; }
    void SetUp() override
    {
        OneParticipant::SetUp();
        fs::create_directory(dir_ / "tmp");
    }
    void expectNothingLeft() const
    {
        EXPECT_EQ(readFile(dir_ / "kurs/a.dat"), answer_);
        EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
    }
};

TEST_F(WorkbookOutput, GoesToStandardOutputForADash)
{
    const ProgramRun result = run({"-o", "e.csv", "--xlsx", "-", "kurs"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with("PK\x03\x04"));
    expectNothingLeft();
}

TEST_F(WorkbookOutput, NeverTakesAnAnswerFilesPlace)
{
    const ProgramRun result = run({"--xlsx", "kurs/a.dat", "kurs"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("die Arbeitsmappe „kurs/a.dat“ wäre eine der Antwortdateien"),
        std::string::npos)
        << result.err;
    expectNothingLeft();
}

TEST_F(WorkbookOutput, ThatCannotBeWrittenIsNamed)
{
    fs::create_symlink("/dev/full", dir_ / "voll");
    const ProgramRun result = run({"-o", "e.csv", "--xlsx", "voll", "kurs"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
        "quendral-batch: Arbeitsmappe lässt sich nicht schreiben: voll (kein Platz mehr auf dem "
        "Datenträger)\n");
    EXPECT_TRUE(exists(dir_ / "e.csv"));
    expectNothingLeft();
}

TEST_F(WorkbookOutput, CutShortLeavesTheEarlierOneAndNoScratchFile)
{
    // The file size limit stops the scratch workbook already: nothing is replaced.
    writeFile(dir_ / "k.xlsx", "frühere Fassung");
    const ProgramRun result = run({"-o", "/dev/null", "--xlsx", "k.xlsx", "kurs"}, {20000, 4096});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.signal, 0);
    // libxlsxwriter tells its own lines before.
    EXPECT_TRUE(result.err.ends_with("quendral-batch: Arbeitsmappe lässt sich nicht erstellen "
                                     "(Schreibfehler im temporären Ordner: Datei zu groß)\n"))
        << result.err;
    EXPECT_EQ(readFile(dir_ / "k.xlsx"), "frühere Fassung");
    EXPECT_FALSE(exists(dir_ / "e.csv"));
    expectNothingLeft();
}

}  // namespace
