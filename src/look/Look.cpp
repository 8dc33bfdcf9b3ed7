#include "Look.h"

namespace quendral {

QFont designFont(const QString& family, int pixelHeight, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QFont msSansSerif(int pixelHeight, bool bold)
{
    return designFont(QStringLiteral("MS Sans Serif"), pixelHeight, bold);
}

QFont arial(int pixelHeight, bool bold)
{
    return designFont(QStringLiteral("Arial"), pixelHeight, bold);
}

}  // namespace quendral
