#include "PlainText.h"

#include <QString>
#include <QUtf8StringView>

#include <algorithm>

namespace quendral {

std::string validUtf8(std::string_view text)
{
    if (QUtf8StringView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8())
        return std::string(text);
    // Qt's decoder replaces each undecodable byte with U+FFFD.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .toUtf8()
        .toStdString();
}

std::string oneLine(std::string_view text)
{
    const std::string valid = validUtf8(text);
    const auto isControl = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    };
    if (std::none_of(valid.begin(), valid.end(), isControl))
        return valid;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string result;
    result.reserve(valid.size() + 8);
    for (const char c : valid) {
        if (!isControl(c)) {
            result += c;
            continue;
        }
        switch (c) {
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        default: {
            const auto u = static_cast<unsigned char>(c);
            result += "\\x";
            result += kHex[u >> 4];
            result += kHex[u & 0xF];
        }
        }
    }
    return result;
}

std::string shownName(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string result;
    result.reserve(bytes.size());
    auto escape = [&](unsigned char u) {
        result += "\\x";
        result += kHex[u >> 4];
        result += kHex[u & 0xF];
    };
    for (std::size_t at = 0; at < bytes.size();) {
        // The length of the UTF-8 character starting here, 0 when none starts here.
        const auto u = static_cast<unsigned char>(bytes[at]);
        std::size_t length = u < 0x80 ? 1
            : (u >> 5) == 0x6         ? 2
            : (u >> 4) == 0xE         ? 3
            : (u >> 3) == 0x1E        ? 4
                                      : 0;
        if (length > 1 && at + length <= bytes.size()
            && QUtf8StringView(bytes.data() + at, qsizetype(length)).isValidUtf8()) {
            result.append(bytes, at, length);
            at += length;
            continue;
        }
        if (length == 1 && u >= 0x20 && u != 0x7F)
            result += char(u);
        else
            escape(u);
        ++at;
    }
    return result;
}

std::string caseFolded(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .toCaseFolded()
        .toUtf8()
        .toStdString();
}

std::string germanList(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " und " : ", ";
        text += names[i];
    }
    return text;
}

}  // namespace quendral
