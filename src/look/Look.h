#pragma once

// The design's colours and fonts, shared by the windows, the charts and the printed pages:
// colours by the names the design gives them, fonts by family and character height in
// pixels, and the application title that captions the program's message boxes.

#include <QColor>
#include <QFont>
#include <QString>

namespace quendral {

inline const QString kApplicationTitle = QStringLiteral("Quendral Tarvik");

namespace colours {
inline const QColor clRed{255, 0, 0};
inline const QColor clBlack{0, 0, 0};
inline const QColor clNavy{0, 0, 128};
inline const QColor clTeal{0, 128, 128};
inline const QColor clCream{255, 251, 240};
inline const QColor clWhite{255, 255, 255};
}  // namespace colours

QFont designFont(const QString& family, int pixelHeight, bool bold = false);
QFont msSansSerif(int pixelHeight, bool bold = false);
QFont arial(int pixelHeight, bool bold = false);

}  // namespace quendral
