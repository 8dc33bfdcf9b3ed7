#pragma once

// Where an archive lives, as the user names it: a path names an SQLite file, an address
// postgresql://[user@]host[:port]/database[?option=value&...] a database on a PostgreSQL
// server. The password is never part of the name: libpq finds it in ~/.pgpass or in
// PGPASSWORD, so it is never on a command line nor in a settings file.

#include "ArchiveError.h"

#include <string>
#include <utility>
#include <vector>

namespace quendral::archive {

struct ArchiveTarget {
    enum class Kind { SQLite, PostgreSQL };
    Kind kind = Kind::SQLite;
    std::string path;  // the SQLite file
    // The PostgreSQL server; an empty host or port leaves it to libpq's defaults.
    std::string host;
    int port = 0;
    std::string user;
    std::string database;
    std::vector<std::pair<std::string, std::string>> options;  // libpq's, from the query

    // The name as the user can give it again, without password: a settings file may keep it.
    std::string text() const;
};

// The archive named by `text`: a postgresql:// or postgres:// address, else a file path.
Result<ArchiveTarget> parseArchiveTarget(const std::string& text);

// $XDG_DATA_HOME/quendral/archiv.sqlite, or ~/.local/share/quendral/archiv.sqlite when the
// variable is unset or not absolute. The folder is not created here.
std::string defaultArchivePath();

}  // namespace quendral::archive
