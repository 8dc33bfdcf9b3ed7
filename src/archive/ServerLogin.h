#pragma once

// Why a PostgreSQL server did not let the archive in. Qt's driver only passes libpq's text
// on, in whatever language client and server speak; libpq itself tells apart a server that
// does not answer, one that wants a password nobody gave, and one that refused the password.

#include "ArchiveError.h"
#include "ArchiveTarget.h"

#include <string>

namespace quendral::archive {

// The error for a failed connection to `target`; `driverText` is the driver's own message,
// added as the detail.
ArchiveError serverLoginError(const ArchiveTarget& target, const std::string& driverText);

// The connection parameters as libpq takes them (keyword, value), for Qt's driver and for
// libpq alike; a connection gives up after `timeoutSeconds`.
std::vector<std::pair<std::string, std::string>> serverParameters(
    const ArchiveTarget& target, int timeoutSeconds);

}  // namespace quendral::archive
