#pragma once

// A folder of feedback sheets, one PDF file per participant named after them
// (SheetFileNames.h). Each file replaces an earlier one of its name only once it is
// complete, and none is ever written over an answer file, under whatever name leads to it.

#include "CourseFiles.h"
#include "FileIdentity.h"
#include "SheetFileNames.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quendral::course {

class SheetFolder {
public:
    // `names`: the participants' names in the order of their sheets. `reserved`: the names
    // of files in the folder that other outputs of the same run write, which no sheet takes.
    SheetFolder(std::string folder, const std::vector<std::string>& names, FileIdSet answerFiles,
        const std::vector<std::string>& reserved = {});

    // Creates `folder` when nothing is there yet (the last part of its path only); 0 when it
    // is a folder then, else the error number (ENOTDIR for a file in its place).
    static int make(const std::string& folder);

    std::size_t size() const { return paths_.size(); }
    // Where sheet `sheet` goes: the folder and the sheet's file name.
    const std::string& path(std::size_t sheet) const { return paths_[sheet]; }
    // Writes sheet `sheet`, unless its file is one of the answer files. The sheets are made
    // anew by every run: they do not wait for the disk.
    SaveResult save(std::size_t sheet, const std::string& pdf) const;

private:
    std::vector<std::string> paths_;
    FileIdSet answerFiles_;
};

}  // namespace quendral::course
