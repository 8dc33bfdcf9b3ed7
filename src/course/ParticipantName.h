#pragma once

// A participant's name, as every table, file and page shows it: the answer file's name
// without ".dat" (any case), underscores shown as spaces ("Müller_Anna.dat" gives
// "Müller Anna"). The questionnaire program names every file "Quendral.dat", so trainers
// keep one folder per participant: a file of that name (any case) takes its folder's name.

#include <string>
#include <string_view>

namespace quendral::course {

std::string participantName(std::string_view path);

// The last part of a folder's path, looked up where the path does not say it (".", "..",
// "kurs/.."); trailing slashes do not count. A course is named after its folder so.
std::string folderName(std::string_view folder);

// True for "Quendral.dat" in any case.
bool isDefaultAnswerFileName(std::string_view name);

}  // namespace quendral::course
