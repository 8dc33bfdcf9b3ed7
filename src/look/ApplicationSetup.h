#pragma once

// Program-wide set-up of the application object, shared by every program that draws:
// German platform texts, the design's fonts and the application title.

class QApplication;

namespace quendral {

// Loads the German Qt translation, maps the design's font families onto fonts with the
// same metrics where the originals are missing, and names the application. Returns false
// when no translation was found.
bool prepareApplication(QApplication& application);

}  // namespace quendral
