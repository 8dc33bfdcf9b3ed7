#pragma once

// Tables of the course as one spreadsheet workbook (.xlsx, made with libxlsxwriter): one
// sheet per table with the same columns and cells as its CSV file, numbers stored as
// numbers with a format showing the column's decimals, the header row frozen and filtered,
// every column as wide as its longest cell (within bounds). A German spreadsheet opens it
// without any import dialog.

#include "Table.h"

#include <span>
#include <string>

namespace quendral::course {

struct WorkbookSheet {
    const char* name;  // at most 31 characters
    const Table* table;
};

struct WorkbookBytes {
    std::string bytes;  // the whole .xlsx file; empty on failure
    std::string problem;  // German, on failure
    bool ok() const { return problem.empty(); }
};

// The workbook is made in a private temporary folder, read into memory and the folder
// removed again, whatever happens: the caller writes the bytes where they belong.
WorkbookBytes workbookBytes(std::span<const WorkbookSheet> sheets);

}  // namespace quendral::course
