#pragma once

// Paths as the file system takes them: bytes, split into folder and name, and resolved to
// the place they lead to.

#include <optional>
#include <string>
#include <string_view>

namespace quendral {

struct PathParts {
    std::string folder;  // "." for a bare name, "/" for a name in the root
    std::string name;  // the last part, as given
};
PathParts splitPath(std::string_view path);

// The absolute path with every link and "." or ".." resolved (realpath); none when the path
// leads nowhere, with the reason in `error` when asked.
std::optional<std::string> resolvedPath(const std::string& path, int* error = nullptr);

// The name as its folder holds it: the folder resolved, the last part as given (a link stays
// a link). Empty when the folder leads nowhere.
std::string entryPath(const std::string& path);

}  // namespace quendral
