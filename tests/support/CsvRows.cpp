#include "CsvRows.h"

namespace quendral::test {

std::vector<std::string> crlfLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string_view::npos;
         end = text.find("\r\n", start)) {
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::vector<std::string>> csvRows(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    bool wasQuoted = false;
    auto endCell = [&] {
        // The apostrophe that keeps a spreadsheet from running a text as a formula.
        static constexpr std::string_view kFormulaStarts = "=+-@\t\r";
        if (cell.size() > 1 && cell[0] == '\'' && kFormulaStarts.find(cell[1]) != std::string::npos)
            cell.erase(0, 1);
        row.push_back(std::move(cell));
        cell.clear();
        wasQuoted = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                cell += text[++i];
            else if (c == '"')
                quoted = false;
            else
                cell += c;
        } else if (c == '"') {
            quoted = wasQuoted = true;
        } else if (c == ';') {
            endCell();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            endCell();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            cell += c;
        }
    }
    if (!cell.empty() || !row.empty() || wasQuoted) {
        endCell();
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace quendral::test
