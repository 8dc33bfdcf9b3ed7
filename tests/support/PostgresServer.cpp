#include "PostgresServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quendral::test {

namespace {

constexpr int kCommandTimeoutMs = 60000;

std::string serverPrograms()
{
    if (const char* given = std::getenv("QUENDRAL_PG_BINDIR"))
        return given;
    namespace fs = std::filesystem;
    const fs::path preferred = "/usr/lib/postgresql/15/bin";
    if (fs::exists(preferred / "initdb"))
        return preferred;
    std::string newest;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
        const fs::path bin = entry.path() / "bin";
        if (fs::exists(bin / "initdb") && bin.string() > newest)
            newest = bin.string();
    }
    return newest;
}

// A port nothing listens on now; the server takes it a moment later.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

QStringList qtList(const std::vector<std::string>& items)
{
    QStringList list;
    for (const std::string& item : items)
        list << QString::fromStdString(item);
    return list;
}

}  // namespace

PostgresServer::PostgresServer(bool durable)
{
    bin_ = serverPrograms();
    if (bin_.empty()) {
        problem_ = "no PostgreSQL server programs (Debian package postgresql)";
        return;
    }
    std::string pattern = std::filesystem::temp_directory_path() / "quendral-pg-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        problem_ = "mkdtemp failed";
        return;
    }
    folder_ = pattern;
    if (::geteuid() == 0) {
        const passwd* postgres = ::getpwnam("postgres");
        if (!postgres || ::chown(folder_.c_str(), postgres->pw_uid, postgres->pw_gid) != 0) {
            problem_ = "running as root, but there is no postgres user to run the server as";
            return;
        }
    }
    password_ = "pw-" + std::to_string(QRandomGenerator::global()->generate64());
    {
        QFile file(QString::fromStdString(folder_ + "/password"));
        if (!file.open(QIODevice::WriteOnly) || file.write(password_.c_str()) < 0) {
            problem_ = "cannot write the password file";
            return;
        }
    }
    if (::geteuid() == 0) {
        const passwd* postgres = ::getpwnam("postgres");
        ::chown((folder_ + "/password").c_str(), postgres->pw_uid, postgres->pw_gid);
    }
    if (!run({bin_ + "/initdb", "-D", folder_ + "/data", "-U", user_,
                 "--pwfile=" + folder_ + "/password", "-A", "scram-sha-256", "-E", "UTF8",
                 "--locale=C", "--no-sync"},
            true)) {
        problem_ += " (initdb)";
        return;
    }
    for (int attempt = 0; attempt < 3 && !started_; ++attempt)
        started_ = start(durable);
    if (!started_)
        problem_ += " (pg_ctl start)";
    else
        problem_.clear();
}

bool PostgresServer::start(bool durable)
{
    port_ = freePort();
    std::string settings = "-c listen_addresses=127.0.0.1 -c port=" + std::to_string(port_)
        + " -c unix_socket_directories=" + folder_ + " -c max_connections=40";
    if (!durable)
        settings += " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
    if (!run({bin_ + "/pg_ctl", "-D", folder_ + "/data", "-l", folder_ + "/log", "-w", "-t", "30",
                 "-o", settings, "start"},
            true))
        return false;

    // Should this process die without its destructor, the watchdog stops the server.
    const std::string stop = (::geteuid() == 0 ? "runuser -u postgres -- " : "") + bin_
        + "/pg_ctl -D " + folder_ + "/data -m immediate stop; rm -rf " + folder_;
    const std::string script
        = "while kill -0 " + std::to_string(::getpid()) + " 2>/dev/null; do sleep 1; done; " + stop;
    QProcess watchdog;
    watchdog.setProgram(QStringLiteral("setsid"));
    watchdog.setArguments(
        {QStringLiteral("sh"), QStringLiteral("-c"), QString::fromStdString(script)});
    watchdog.setStandardOutputFile(QProcess::nullDevice());
    watchdog.setStandardErrorFile(QProcess::nullDevice());
    watchdog.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    watchdog.startDetached(&pid);
    watchdog_ = pid;
    return true;
}

PostgresServer::~PostgresServer()
{
    if (started_)
        run({bin_ + "/pg_ctl", "-D", folder_ + "/data", "-m", "fast", "-w", "stop"}, true);
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

bool PostgresServer::run(const std::vector<std::string>& command, bool asServerUser)
{
    std::vector<std::string> full;
    if (asServerUser && ::geteuid() == 0)
        full = {"runuser", "-u", "postgres", "--"};
    full.insert(full.end(), command.begin(), command.end());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), QString::fromStdString(password_));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QDir::tempPath());
    process.setProgram(QString::fromStdString(full.front()));
    process.setArguments(qtList({full.begin() + 1, full.end()}));
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    const bool finished = process.waitForFinished(kCommandTimeoutMs);
    if (!finished)
        process.kill();
    process.waitForFinished(1000);
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    problem_ = command.front() + " failed: " + process.readAllStandardError().toStdString()
        + process.readAllStandardOutput().toStdString();
    return false;
}

std::string PostgresServer::address(const std::string& database) const
{
    return "postgresql://" + user_ + "@127.0.0.1:" + std::to_string(port_) + "/" + database;
}

std::string PostgresServer::createDatabase(const std::string& name)
{
    if (!run(
            {bin_ + "/createdb", "-h", "127.0.0.1", "-p", std::to_string(port_), "-U", user_, name},
            false))
        return {};
    return address(name);
}

bool PostgresServer::runSql(const std::string& database, const std::string& sql)
{
    return run({bin_ + "/psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", "127.0.0.1", "-p",
                   std::to_string(port_), "-U", user_, "-d", database, "-c", sql},
        false);
}

}  // namespace quendral::test
