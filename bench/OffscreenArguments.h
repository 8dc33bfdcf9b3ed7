#pragma once

// The command line a bare-Qt peer gives its application: the offscreen platform, whatever
// display there may be, as the program it is compared with draws its PDF files.

#include <string>

namespace quendral::bench {

class OffscreenArguments {
public:
    explicit OffscreenArguments(const char* program) : name_(program) { }
    OffscreenArguments(const OffscreenArguments&) = delete;
    OffscreenArguments& operator=(const OffscreenArguments&) = delete;

    // The application keeps references to both, which it may shorten.
    int& argc() { return argc_; }
    char** argv() { return argv_; }

private:
    std::string name_;
    std::string option_ = "-platform";
    std::string platform_ = "offscreen";
    int argc_ = 3;
    char* argv_[4] = {name_.data(), option_.data(), platform_.data(), nullptr};
};

}  // namespace quendral::bench
