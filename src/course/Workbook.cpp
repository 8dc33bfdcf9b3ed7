#include "Workbook.h"

#include "OsErrorText.h"
#include "PlainText.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <locale.h>

namespace quendral::course {

namespace {

// Column widths in characters: room for the longest cell, within reason (question texts
// would otherwise make columns wider than a screen).
constexpr double kNarrowest = 6;
constexpr double kWidest = 60;

std::size_t characters(std::string_view utf8)
{
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(),
        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The widest word of a header that wraps at its blanks.
std::size_t longestWord(std::string_view text)
{
    std::size_t longest = 0;
    while (!text.empty()) {
        const std::size_t blank = std::min(text.find(' '), text.size());
        longest = std::max(longest, characters(text.substr(0, blank)));
        text.remove_prefix(std::min(blank + 1, text.size()));
    }
    return longest;
}

// A folder of its own for the workbook and libxlsxwriter's scratch files, removed with
// everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quendral-xlsx-XXXXXX";
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
        else
            error_ = errno;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    int error() const { return error_; }

private:
    std::string path_;
    int error_ = 0;
};

class SheetWriter {
public:
    SheetWriter(lxw_workbook* book, lxw_format* header) : book_(book), header_(header)
    {
        for (std::size_t decimals = 0; decimals < numbers_.size(); ++decimals) {
            numbers_[decimals] = workbook_add_format(book);
            static const char* const kFormats[] = {"0", "0.0", "0.00"};
            format_set_num_format(numbers_[decimals], kFormats[decimals]);
        }
    }

    // Writes the sheet; LXW_NO_ERROR or the first error.
    lxw_error write(const WorkbookSheet& sheet)
    {
        lxw_worksheet* worksheet = workbook_add_worksheet(book_, sheet.name);
        if (!worksheet)
            return LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
        const Table& table = *sheet.table;
        const std::span<const Column> columns = table.columns();
        const auto lastColumn = static_cast<lxw_col_t>(columns.size() - 1);
        setWidths(worksheet, table);

        lxw_error error = LXW_NO_ERROR;
        auto keep = [&](lxw_error result) {
            if (error == LXW_NO_ERROR)
                error = result;
        };
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            keep(worksheet_write_string(worksheet, 0, col, columns[c].title, header_));
            if (*columns[c].description)
                keep(worksheet_write_comment(worksheet, 0, col, columns[c].description));
        }
        std::vector<Cell> cells;
        for (std::size_t row = 0; row < table.rowCount() && error == LXW_NO_ERROR; ++row) {
            table.cells(row, cells);
            const auto at = static_cast<lxw_row_t>(row + 1);
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const Cell& cell = cells[c];
                const auto col = static_cast<lxw_col_t>(c);
                if (cell.value && columns[c].kind == CellKind::Number)
                    keep(worksheet_write_number(
                        worksheet, at, col, *cell.value, number(columns[c])));
                else if (!cell.text.empty())
                    keep(worksheet_write_string(
                        worksheet, at, col, validUtf8(cell.text).c_str(), nullptr));
            }
        }
        worksheet_freeze_panes(worksheet, 1, 0);
        keep(worksheet_autofilter(
            worksheet, 0, 0, static_cast<lxw_row_t>(table.rowCount()), lastColumn));
        return error;
    }

private:
    lxw_format* number(const Column& column) const
    {
        return numbers_[static_cast<std::size_t>(std::clamp(column.decimals, 0, 2))];
    }

    void setWidths(lxw_worksheet* worksheet, const Table& table) const
    {
        const std::span<const Column> columns = table.columns();
        std::vector<std::size_t> widest(columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c)
            widest[c] = longestWord(columns[c].title) + 3;  // the filter's button
        std::vector<Cell> cells;
        for (std::size_t row = 0; row < table.rowCount(); ++row) {
            table.cells(row, cells);
            for (std::size_t c = 0; c < columns.size(); ++c)
                widest[c] = std::max(widest[c], characters(cells[c].text));
        }
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const double width = std::clamp(double(widest[c]) + 1, kNarrowest, kWidest);
            worksheet_set_column(
                worksheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width, nullptr);
        }
    }

    lxw_workbook* book_;
    lxw_format* header_;
    std::array<lxw_format*, 3> numbers_{};
};

std::string problemText(lxw_error error, int osError)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return "zu wenig Speicher";
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return "mehr Zeilen, als ein Tabellenblatt fasst";
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return "eine Zelle ist länger als 32767 Zeichen";
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return "Schreibfehler im temporären Ordner"
            + (osError != 0 ? ": " + osErrorText(osError) : std::string());
    default:
        return std::string("libxlsxwriter: ") + lxw_strerror(error);
    }
}

// libxlsxwriter writes numbers with printf, which follows the locale's decimal point: under
// a German locale (which Qt sets in any program with a QApplication) "53,4" would make the
// workbook unreadable. For as long as it lives, this thread writes numbers with a point.
class NumbersWithAPoint {
public:
    NumbersWithAPoint()
    {
        if (const locale_t current = ::duplocale(LC_GLOBAL_LOCALE))
            c_ = ::newlocale(LC_NUMERIC_MASK, "C", current);
        if (c_)
            previous_ = ::uselocale(c_);
    }
    ~NumbersWithAPoint()
    {
        if (!c_)
            return;
        ::uselocale(previous_);
        ::freelocale(c_);
    }
    NumbersWithAPoint(const NumbersWithAPoint&) = delete;
    NumbersWithAPoint& operator=(const NumbersWithAPoint&) = delete;
    bool ok() const { return c_ != nullptr; }

private:
    locale_t c_ = nullptr;
    locale_t previous_ = nullptr;
};

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

WorkbookBytes workbookBytes(std::span<const WorkbookSheet> sheets)
{
    WorkbookBytes result;
    const NumbersWithAPoint numbers;
    if (!numbers.ok()) {
        result.problem = "Zahlenformat nicht einstellbar";
        return result;
    }
    const ScratchFolder scratch;
    if (scratch.path().empty()) {
        result.problem = "kein temporärer Ordner: " + osErrorText(scratch.error());
        return result;
    }
    const std::string file = scratch.path() + "/mappe.xlsx";
    // Row by row, with the rows on disk instead of in memory: a course of 100,000
    // participants would otherwise hold a million cells.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(scratch.path().c_str());
    lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
    if (!book) {
        result.problem = "libxlsxwriter lässt sich nicht starten";
        return result;
    }
    lxw_format* header = workbook_add_format(book);
    format_set_bold(header);
    format_set_text_wrap(header);
    format_set_align(header, LXW_ALIGN_VERTICAL_TOP);

    lxw_error error = LXW_NO_ERROR;
    SheetWriter writer(book, header);
    for (const WorkbookSheet& sheet : sheets) {
        error = writer.write(sheet);
        if (error != LXW_NO_ERROR)
            break;
    }
    errno = 0;
    // Closing writes the file; it also frees the workbook after a failed sheet.
    const lxw_error closed = workbook_close(book);
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR) {
        result.problem = problemText(error, errno);
        return result;
    }
    result.bytes = readAll(file);
    if (result.bytes.empty())
        result.problem = "die Arbeitsmappe ist leer";
    return result;
}

}  // namespace quendral::course
