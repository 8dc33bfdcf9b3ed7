#pragma once

// The archive's tables, created and brought forward one version at a time. Each version's
// steps run in the one transaction that opening the archive holds.

#include <QString>
#include <QStringList>

namespace quendral::archive {

enum class Dialect { SQLite, PostgreSQL };

// The name of the table that holds the schema version, in a row of its own.
inline constexpr const char* kVersionTable = "archive_schema";

// The statements that take an archive from `version` - 1 to `version` (from nothing for 1).
// Version 2 adds course_figures, whose rows the upgrade computes from the records.
QStringList schemaSteps(int version, Dialect dialect);

}  // namespace quendral::archive
