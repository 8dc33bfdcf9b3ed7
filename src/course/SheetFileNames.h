#pragma once

// The file names of the participants' feedback sheets in one folder: "⟨Name⟩.pdf", the name
// made safe for a file name, and each file name given once, so that no sheet replaces
// another of the same run.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quendral::course {

// The longest file name the file systems take, in bytes.
inline constexpr std::size_t kFileNameMax = 255;

// `name` as the first part of a file name: valid UTF-8; '/' and control characters each
// become '_'; leading dots become '_' (no hidden file, never "." or ".."); an empty name
// becomes "Teilnehmer"; cut to `maxBytes` bytes without cutting a character in two.
std::string safeFileStem(std::string_view name, std::size_t maxBytes);

class SheetFileNames {
public:
    explicit SheetFileNames(std::string extension) : extension_(std::move(extension)) { }

    // A file name taken by another output of the same run, which no sheet may replace.
    void reserve(std::string_view fileName);
    // The file name for `name`: its safe stem and the extension; when that name is taken
    // already (letters compared without case, as a USB stick's file system does), the
    // stem with " (2)", " (3)" and so on. Never longer than kFileNameMax bytes.
    std::string next(std::string_view name);

private:
    bool take(const std::string& fileName);

    std::string extension_;
    std::unordered_set<std::string> taken_;  // case-folded
};

}  // namespace quendral::course
