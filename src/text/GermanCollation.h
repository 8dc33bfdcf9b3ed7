#pragma once

// Names in the order a German reader expects: German collation ("Schäfer" before
// "Schwarz"), numbers inside names in numeric order ("Teilnehmer 2" before "Teilnehmer 10").

#include <cstddef>
#include <string>
#include <vector>

namespace quendral {

// True when `a` comes before `b`; both UTF-8.
bool germanLess(const std::string& a, const std::string& b);

// The positions of `names` in German order; equal names keep their given order.
std::vector<std::size_t> germanOrder(const std::vector<std::string>& names);

}  // namespace quendral
