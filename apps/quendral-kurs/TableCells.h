#pragma once

// One of the course's tables as the window holds it: every cell's German text, as the CSV
// files have it, and its value to sort by, computed once off the window's thread: a
// number's value (-infinity for an empty cell, so that empty cells come first), a text's
// rank in German collation (numbers inside names in numeric order).

#include "Table.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace quendral::kurs {

// Beside an option's OptionNote bits in TableCells::notes: its "Schlüssel prüfen" holds in the
// pool of the course and the other archived courses too ("auch im Archiv").
inline constexpr unsigned kMarkCheckKeyInArchive = 1u << 16;

struct TableCells {
    std::vector<QString> titles;
    std::vector<QString> descriptions;  // per column: what it means, for its header's tool tip
    std::vector<bool> numeric;  // per column: right-aligned, sorted by value
    std::size_t rows = 0;
    std::vector<QString> texts;  // row by row
    std::vector<double> values;  // alongside `texts`: what the cell sorts by
    // Per row, where the table marks rows: an option's notes (OptionNote bits and
    // kMarkCheckKeyInArchive).
    std::vector<unsigned> notes;
    // The column naming the notes, and alongside `notes` why each note was given, one line
    // per note, for that column's tool tip.
    std::size_t notesColumn = std::size_t(-1);
    std::vector<QString> noteReasons;
    // Per row, where the table marks rows that need attention (a participant below the
    // threshold); the row's own text says why.
    std::vector<bool> marked;
    // Per row, what identifies it across loads (a participant's file); none: the row number.
    std::vector<QString> rowKeys;

    std::size_t columns() const { return titles.size(); }
    const QString& text(std::size_t row, std::size_t column) const
    {
        return texts[row * columns() + column];
    }
    double value(std::size_t row, std::size_t column) const
    {
        return values[row * columns() + column];
    }

    QString rowKey(std::size_t row) const
    {
        return row < rowKeys.size() ? rowKeys[row] : QString::number(row);
    }

    static TableCells of(const course::Table& table);
};

}  // namespace quendral::kurs
