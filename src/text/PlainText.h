#pragma once

// File names are bytes; tables and messages are UTF-8 text for people. These turn the one
// into the other without hiding that something was changed.

#include <string>
#include <string_view>
#include <vector>

namespace quendral {

// The text as valid UTF-8: every byte that is no part of a UTF-8 character becomes the
// replacement character U+FFFD, which every viewer shows as such.
std::string validUtf8(std::string_view text);

// A message for one line of a terminal or log: valid UTF-8 as above, and every control
// character written as an escape ("\n", "\t", "\x1b"), so a name cannot break the line.
std::string oneLine(std::string_view text);

// A file name for people: valid UTF-8 as it is, every byte that is no part of a UTF-8
// character written as "\xff" and every control character as an escape, so that a name
// that is not UTF-8 can still be told apart and typed again.
std::string shownName(std::string_view bytes);

// The text with its letters' case folded ("Müller" and "MÜLLER" alike), for comparing names
// as a file system that ignores case does.
std::string caseFolded(std::string_view text);

// "A und B", "A, B und C": names joined as a German sentence does.
std::string germanList(const std::vector<std::string>& names);

}  // namespace quendral
