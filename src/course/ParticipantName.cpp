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

// The name of the folder that holds `path`, looked up where the path does not say it
// ("Quendral.dat", "./Quendral.dat", "../Quendral.dat").
std::string folderName(std::string_view path)
{
    PathParts parts = splitPath(path);
    if (parts.folder == "." || parts.folder == ".." || parts.folder.ends_with("/.")
        || parts.folder.ends_with("/..")) {
        if (const std::optional<std::string> resolved = resolvedPath(parts.folder))
            parts.folder = *resolved;
    }
    while (parts.folder.size() > 1 && parts.folder.ends_with('/'))
        parts.folder.pop_back();
    return splitPath(parts.folder).name;
}

}  // namespace

bool isDefaultAnswerFileName(std::string_view name)
{
    return name.size() == 12 && endsWithNoCase(name, "quendral.dat");
}

std::string participantName(std::string_view path)
{
    std::string name = splitPath(path).name;
    if (isDefaultAnswerFileName(name)) {
        std::string folder = folderName(path);
        if (!folder.empty() && folder != "/")
            name = std::move(folder);
    } else if (endsWithNoCase(name, ".dat") && name.size() > 4) {
        name.resize(name.size() - 4);
    }
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

}  // namespace quendral::course
