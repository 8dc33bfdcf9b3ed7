#pragma once

// Reading back the tables the programs write: lines ended by CR LF, and a CSV file's rows of
// cells (byte-order mark, ';', quotes and the apostrophe that keeps a spreadsheet from taking
// a text for a formula, all undone). One reader for every test.

#include <string>
#include <string_view>
#include <vector>

namespace quendral::test {

// Splits at CR LF; a text not ending in CR LF keeps its rest as a last element.
std::vector<std::string> crlfLines(std::string_view text);

// The rows of a CSV table as its cells' texts.
std::vector<std::vector<std::string>> csvRows(std::string_view bytes);

}  // namespace quendral::test
