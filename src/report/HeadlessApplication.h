#pragma once

// A Qt application object for drawing the course report without any screen. Qt Charts draws
// through the widgets' graphics scene, which needs a QApplication; a tool that has none
// gets one on the offscreen platform (whatever display and desktop theme there may be: the
// report must not depend on them), with the design's fonts. While it lives, Qt's own diagnostics
// (an unset XDG_RUNTIME_DIR and the like) stay off the tool's German standard error.

#include <QtGlobal>

#include <memory>

class QApplication;

namespace quendral::report {

class HeadlessApplication {
public:
    HeadlessApplication();
    ~HeadlessApplication();
    HeadlessApplication(const HeadlessApplication&) = delete;
    HeadlessApplication& operator=(const HeadlessApplication&) = delete;

    // False when the process already has an application object that cannot draw widgets.
    bool ready() const { return ready_; }

private:
    // The application keeps references to its command line, which it may shorten. The
    // offscreen platform's own theme stands in for the desktop's (QT_QPA_PLATFORMTHEME):
    // a desktop theme such as gtk3 ends the process when it finds no display.
    int argc_ = 5;
    char name_[16] = "quendral-batch";
    char platformOption_[10] = "-platform";
    char platform_[10] = "offscreen";
    char themeOption_[15] = "-platformtheme";
    char theme_[10] = "offscreen";
    char* argv_[6] = {name_, platformOption_, platform_, themeOption_, theme_, nullptr};
    std::unique_ptr<QApplication> application_;
    QtMessageHandler previousHandler_ = nullptr;
    bool ready_ = false;
};

}  // namespace quendral::report
