#pragma once

// Turns the command line's paths into the list of answer files: a folder stands for its
// files ending in ".dat" (hidden ones left out, as the shell's *.dat does) and those of its
// direct subfolders, one level down, in name order; anything else is taken as an answer
// file, whatever its name. The questionnaire program names every file "Quendral.dat", so
// trainers keep one folder per participant: a file of that name counts in any case
// ("QUENDRAL.DAT", as a FAT stick may show it).

#include <string>
#include <vector>

namespace quendral::course {

struct AnswerFiles {
    std::vector<std::string> files;
    // Per file: the index in `folders` of the folder that listed it as a plain file (not a
    // link), or -1 for a file named on the command line or listed as a link.
    std::vector<int> listedIn;
    // As given, ending in '/'; a subfolder as its folder's path and its name.
    std::vector<std::string> folders;
    std::vector<std::string> problems;  // German lines, one per folder that cannot be read
};

AnswerFiles collectAnswerFiles(const std::vector<std::string>& paths);

}  // namespace quendral::course
