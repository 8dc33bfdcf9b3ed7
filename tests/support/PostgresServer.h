#pragma once

// A PostgreSQL server of a test's own: a fresh cluster made by initdb in a temporary folder,
// listening on a free port of 127.0.0.1 (and on a Unix socket in that folder), with password
// login (scram-sha-256) for one superuser. When the test runs as root, the server runs as
// the postgres system user, since PostgreSQL refuses root. The destructor stops it and
// removes the folder; should the test process die first (a crash, a timeout's kill), a
// watchdog process does the same.
//
// The server programs come from Debian's postgresql package: /usr/lib/postgresql/15/bin,
// else the newest /usr/lib/postgresql/*/bin (QUENDRAL_PG_BINDIR overrides).

#include <string>
#include <vector>

namespace quendral::test {

class PostgresServer {
public:
    // `durable` keeps PostgreSQL's safe defaults (fsync after each commit), as a real
    // server has them, for figures; tests run faster without.
    explicit PostgresServer(bool durable = false);
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Whether the server runs; else why not.
    bool running() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

    int port() const { return port_; }
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }

    // Creates an empty database; returns its address (postgresql://user@127.0.0.1:port/name),
    // or an empty string when that failed.
    std::string createDatabase(const std::string& name);
    // Runs SQL through psql in `database`; false when it fails.
    bool runSql(const std::string& database, const std::string& sql);
    // The address of `database` on this server.
    std::string address(const std::string& database) const;

private:
    bool run(const std::vector<std::string>& command, bool asServerUser);
    bool start(bool durable);

    std::string bin_;
    std::string folder_;
    std::string user_ = "quendral";
    std::string password_;
    int port_ = 0;
    std::string problem_;
    bool started_ = false;
    long long watchdog_ = 0;
};

}  // namespace quendral::test
