#pragma once

// Files for the tests: a fresh folder removed with everything in it at the end, and whole
// files written and read. Plain C++, for every test that works with real files.

#include <string>
#include <string_view>

namespace quendral::test {

// A fresh folder below the system's temporary folder, removed with everything in it when
// the test ends (its permissions given back first, so that a test that took them away does
// not leave the folder behind).
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(std::string_view relative) const
    {
        return path_ + '/' + std::string(relative);
    }

private:
    std::string path_;
};

void writeFile(const std::string& path, std::string_view bytes);  // creates missing folders
std::string readFile(const std::string& path);
bool exists(const std::string& path);  // a link counts, whatever it leads to

}  // namespace quendral::test
