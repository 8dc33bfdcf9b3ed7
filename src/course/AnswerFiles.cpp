#include "AnswerFiles.h"

#include "OsErrorText.h"
#include "ParticipantName.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <string_view>
#include <utility>
#include <sys/stat.h>

namespace quendral::course {

namespace {

bool isFolder(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isAnswerFileName(std::string_view name)
{
    return name.size() > 4 && name.front() != '.'
        && (name.ends_with(".dat") || isDefaultAnswerFileName(name));
}

struct Entry {
    std::string path;
    int folder;  // index in AnswerFiles::folders; -1: listed as a link
};

// Lists one folder: its answer files into `files`, its subfolders (hidden ones left out, a
// link to a folder too) into `subfolders` when asked for. Returns 0 or the error number.
int listFolder(const std::string& prefix, int folderIndex, std::vector<Entry>& files,
    std::vector<std::string>* subfolders)
{
    DIR* dir = ::opendir(prefix.c_str());
    if (!dir)
        return errno;
    int error = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            error = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name.empty() || name.front() == '.')
            continue;
        std::string path = prefix + entry->d_name;
        // Links and file systems without entry types need a look at the entry itself.
        const bool known = entry->d_type == DT_REG || entry->d_type == DT_DIR;
        const bool folder = known ? entry->d_type == DT_DIR : isFolder(path);
        if (folder) {
            if (subfolders)
                subfolders->push_back(std::move(path) + '/');
        } else if (isAnswerFileName(name)) {
            files.push_back({std::move(path), entry->d_type == DT_REG ? folderIndex : -1});
        }
    }
    ::closedir(dir);
    return error;
}

// The folder's answer files and those of its direct subfolders, in name order.
void listCourseFolder(const std::string& folder, AnswerFiles& result)
{
    const std::string prefix = folder.ends_with('/') ? folder : folder + '/';
    std::vector<Entry> files;
    std::vector<std::string> subfolders;
    auto tellProblem = [&](const std::string& path, int error) {
        result.problems.push_back(
            "Ordner lässt sich nicht lesen: " + path + " (" + osErrorText(error) + ")");
    };
    result.folders.push_back(prefix);
    if (const int error = listFolder(prefix, int(result.folders.size()) - 1, files, &subfolders))
        tellProblem(folder, error);
    std::sort(subfolders.begin(), subfolders.end());
    for (std::string& subfolder : subfolders) {
        result.folders.push_back(std::move(subfolder));
        const std::string& path = result.folders.back();
        if (const int error = listFolder(path, int(result.folders.size()) - 1, files, nullptr))
            tellProblem(path, error);
    }
    // All entries share the prefix, so the paths sort as the names below it do.
    std::sort(
        files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    for (Entry& file : files) {
        result.files.push_back(std::move(file.path));
        result.listedIn.push_back(file.folder);
    }
}

}  // namespace

AnswerFiles collectAnswerFiles(const std::vector<std::string>& paths)
{
    AnswerFiles result;
    for (const std::string& path : paths) {
        if (!isFolder(path)) {
            result.files.push_back(path);  // a missing file shows when it is loaded
            result.listedIn.push_back(-1);
            continue;
        }
        listCourseFolder(path, result);
    }
    return result;
}

}  // namespace quendral::course
