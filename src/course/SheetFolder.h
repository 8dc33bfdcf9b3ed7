#pragma once

// A folder of feedback sheets, one PDF file per participant named after them
// (SheetFileNames.h). Each file replaces an earlier one of its name only once it is
// complete, and none is ever written over an answer file, under whatever name leads to it.

#include "CourseFiles.h"
#include "FileIdentity.h"
#include "SheetFileNames.h"

#include <cstddef>
#include <optional>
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

// The sheets of one save into a folder, written first into a hidden folder of their own
// inside it and moved in only once all of them are there: a save stopped half-way (or a
// sheet that could not be drawn) leaves no new sheet in the folder and replaces none. Moving
// in goes through SheetFolder::save, so the rules of the safe writer hold for every file of
// the folder. Whatever is left of the hidden folder goes with this object.
class StagedSheetFolder {
public:
    StagedSheetFolder(
        std::string folder, const std::vector<std::string>& names, const FileIdSet& answerFiles);
    ~StagedSheetFolder();
    StagedSheetFolder(const StagedSheetFolder&) = delete;
    StagedSheetFolder& operator=(const StagedSheetFolder&) = delete;

    // Makes the hidden folder; 0, or the error number.
    int open();
    // Where the sheets go in the end.
    const SheetFolder& target() const { return target_; }
    // Keeps sheet `sheet` in the hidden folder.
    SaveResult stage(std::size_t sheet, const std::string& pdf);
    // Moves every sheet kept into the folder, one after the other; per sheet what came of
    // it (Failed with the error number of reading it back when it was never kept).
    std::vector<SaveResult> commit();

private:
    void removeStaging();

    std::string folder_;
    std::vector<std::string> names_;
    SheetFolder target_;
    std::string stagingPath_;  // empty until opened
    // The hidden folder, its sheets named as in `target_` (equal names, equal suffixes).
    std::optional<SheetFolder> staging_;
    std::vector<bool> staged_;
};

}  // namespace quendral::course
