#pragma once

// What every window of the program shares beyond the look (Look.h): outer sizes in whole
// pixels, centring on the screen, and the program's message boxes.

#include "Look.h"

#include <QSize>
#include <QString>

class QWidget;

namespace quendral {

// Sizes a top-level window so that its frame, caption included, comes out at `outer`, and
// centres the frame on the primary screen whenever the window is shown. The frame is
// measured once the window system reports it.
void setOuterSize(QWidget* window, QSize outer);

// A plain message box: the application title as caption, no icon, one button "OK".
void showMessage(QWidget* parent, const QString& text);

}  // namespace quendral
