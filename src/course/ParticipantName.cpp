#include "ParticipantName.h"

#include "Paths.h"

#include <algorithm>
#include <cctype>

namespace quendral::course {

namespace {

bool endsWithNoCase(std::string_view text, std::string_view end)
{
    return text.size() >= end.size()
        && std::equal(
            end.begin(), end.end(), text.end() - std::ptrdiff_t(end.size()), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a))
                    == std::tolower(static_cast<unsigned char>(b));
            });
}

}  // namespace

std::string folderName(std::string_view folder)
{
    std::string path(folder);
    while (path.size() > 1 && path.ends_with('/'))
        path.pop_back();
    if (path == "." || path == ".." || path.ends_with("/.") || path.ends_with("/..")) {
        if (const std::optional<std::string> resolved = resolvedPath(path))
            path = *resolved;
    }
    return splitPath(path).name;
}

bool isDefaultAnswerFileName(std::string_view name)
{
    return name.size() == 12 && endsWithNoCase(name, "quendral.dat");
}

std::string participantName(std::string_view path)
{
    std::string name = splitPath(path).name;
    if (isDefaultAnswerFileName(name)) {
        std::string folder = folderName(splitPath(path).folder);
        if (!folder.empty() && folder != "/")
            name = std::move(folder);
    } else if (endsWithNoCase(name, ".dat") && name.size() > 4) {
        name.resize(name.size() - 4);
    }
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

}  // namespace quendral::course
