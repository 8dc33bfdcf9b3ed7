#include "SheetFileNames.h"

#include "PlainText.h"

namespace quendral::course {

namespace {

bool isControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// U+0080 to U+009F, the second set of control characters, are C2 80 to C2 9F in UTF-8.
bool isSecondControl(const std::string& text, std::size_t i)
{
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size()
        && static_cast<unsigned char>(text[i + 1]) >= 0x80
        && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

// The first `maxBytes` bytes of `text`, less a character that would be cut in two.
std::string cutAtCharacter(std::string text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::size_t keep = maxBytes;
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
        --keep;
    text.resize(keep);
    return text;
}

}  // namespace

std::string safeFileStem(std::string_view name, std::size_t maxBytes)
{
    const std::string valid = validUtf8(name);
    std::string stem;
    stem.reserve(valid.size());
    bool leading = true;  // only dots so far
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const auto c = static_cast<unsigned char>(valid[i]);
        const bool leadingDot = leading && c == '.';
        leading = leadingDot;
        if (isSecondControl(valid, i)) {
            stem += '_';
            ++i;
        } else if (c == '/' || isControl(c) || leadingDot) {
            stem += '_';
        } else {
            stem += valid[i];
        }
    }
    if (stem.empty())
        stem = "Teilnehmer";
    return cutAtCharacter(std::move(stem), maxBytes);
}

void SheetFileNames::reserve(std::string_view fileName)
{
    taken_.insert(caseFolded(fileName));
}

bool SheetFileNames::take(const std::string& fileName)
{
    return taken_.insert(caseFolded(fileName)).second;
}

std::string SheetFileNames::next(std::string_view name)
{
    const std::size_t room = kFileNameMax - extension_.size();
    std::string fileName = safeFileStem(name, room) + extension_;
    for (unsigned n = 2; !take(fileName); ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        fileName = safeFileStem(name, room - suffix.size()) + suffix + extension_;
    }
    return fileName;
}

}  // namespace quendral::course
