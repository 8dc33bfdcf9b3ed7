#pragma once

// The archive's tests run against both databases: an SQLite file in a temporary folder and
// a database on the PostgreSQL server the test binary starts for itself (PostgresServer).

#include "Archive.h"
#include "BatchFixtures.h"
#include "PostgresServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quendral::archive::test {

using namespace quendral::batch::test;

enum class Backend { SQLite, PostgreSQL };
std::string backendName(Backend backend);

// The test binary's server, started before the first test; PGPASSWORD is set for it.
quendral::test::PostgresServer& server();
// Stops the server, when one was started.
void stopServer();

// A fresh, empty archive of `backend`, as the user names it. SQLite files lie in `folder`.
std::string freshArchive(Backend backend, const TemporaryFolder& folder);

// Opens `name`, failing the test when it cannot.
std::unique_ptr<Archive> openArchive(const std::string& name);

// `count` participants with random answer bytes, numbered names and file dates.
StoredCourse randomCourse(const std::string& name, std::size_t count, unsigned seed);

// Runs archive_helper: stores randomCourse(name, count, seed) into `archive`; it stops after
// `pauseAt` participants (0: never), prints "pausiert" and waits for a line on its input.
std::vector<std::string> helperCommand(const std::string& archive, const std::string& name,
    std::size_t count, unsigned seed, std::size_t pauseAt = 0);

// The courses' names in the archive, in listing order, with their participant counts.
std::vector<std::pair<std::string, std::uint32_t>> listing(Archive& archive);

class BackendTest : public ::testing::TestWithParam<Backend> {
protected:
    TemporaryFolder folder;
    std::string target = freshArchive(GetParam(), folder);
};

}  // namespace quendral::archive::test
