#pragma once

// The six chapters ("blocks") of the questionnaire and where their bytes lie.

#include <array>
#include <cstddef>
#include <string>

namespace quendral {

inline constexpr int kBlockCount = 6;

struct BlockInfo {
    int number;
    std::size_t firstByte;  // offset of option a of question 1
    int questions;
    const char* menuName;  // caption of the block's menu button
    const char* chartLabel;  // label of the block's bar

    constexpr int options() const { return 4 * questions; }
};

inline constexpr std::array<BlockInfo, kBlockCount> kBlocks{{
    {1, 41, 10, "Über- und Einblick", "Über- und Einblick"},
    {2, 81, 37, "Projektstart", "Start"},
    {3, 229, 13, "Projektplanung", "Planung"},
    {4, 281, 20, "Projektsteuerung", "Steuerung"},
    {5, 361, 5, "Projektabschluss", "Abschluss"},
    {6, 381, 2, "PM-SW-Werkzeuge", "PM-SW-Werkzeuge"},
}};

constexpr const BlockInfo& blockInfo(int block)
{
    return kBlocks[static_cast<std::size_t>(block - 1)];
}

static_assert(kBlocks[5].firstByte + 8 == 389, "the option bytes end where the done flags begin");

// Where an option byte of the answer record lies in the questionnaire.
struct OptionPlace {
    int block = 0;  // 1..6; 0 for an offset that is no option byte
    int question = 0;  // from 1
    int option = 0;  // 0 = a .. 3 = d
    constexpr int box() const { return 4 * (question - 1) + option + 1; }  // 1-based, record order
    constexpr char letter() const { return static_cast<char>('a' + option); }
};

constexpr OptionPlace optionPlace(std::size_t offset)
{
    for (const BlockInfo& info : kBlocks) {
        if (offset < info.firstByte)
            break;
        const std::size_t n = offset - info.firstByte;
        if (n < static_cast<std::size_t>(info.options()))
            return {info.number, static_cast<int>(n / 4) + 1, static_cast<int>(n % 4)};
    }
    return {};
}

static_assert(optionPlace(81 + 4 * 13 + 2).block == 2 && optionPlace(81 + 4 * 13 + 2).question == 14
    && optionPlace(81 + 4 * 13 + 2).letter() == 'c');

// "2.14c": block, question and option letter of the option at a record offset.
inline std::string optionLabel(std::size_t offset)
{
    const OptionPlace place = optionPlace(offset);
    return std::to_string(place.block) + '.' + std::to_string(place.question) + place.letter();
}

}  // namespace quendral
