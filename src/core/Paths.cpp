#include "Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace quendral {

PathParts splitPath(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {".", std::string(path)};
    return {std::string(path.substr(0, std::max<std::size_t>(slash, 1))),
        std::string(path.substr(slash + 1))};
}

std::optional<std::string> resolvedPath(const std::string& path, int* error)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
        if (error)
            *error = errno;
        return std::nullopt;
    }
    std::string result(resolved);
    std::free(resolved);
    return result;
}

std::string entryPath(const std::string& path)
{
    const PathParts parts = splitPath(path);
    std::optional<std::string> entry = resolvedPath(parts.folder);
    if (!entry)
        return {};
    if (!entry->ends_with('/'))
        *entry += '/';
    return *entry + parts.name;
}

}  // namespace quendral
