#include "ServerLogin.h"

#include "PlainText.h"

#include <QLibrary>

#include <libpq-fe.h>

namespace quendral::archive {

namespace {

// libpq is loaded by Qt's PostgreSQL driver anyway; it is looked up at run time, so that a
// program using an SQLite archive starts without it.
struct LibPq {
    decltype(&PQpingParams) ping = nullptr;
    decltype(&PQconnectdbParams) connect = nullptr;
    decltype(&PQstatus) status = nullptr;
    decltype(&PQconnectionNeedsPassword) needsPassword = nullptr;
    decltype(&PQconnectionUsedPassword) usedPassword = nullptr;
    decltype(&PQfinish) finish = nullptr;

    bool resolve()
    {
        QLibrary library(QStringLiteral("pq"), 5);
        ping = reinterpret_cast<decltype(ping)>(library.resolve("PQpingParams"));
        connect = reinterpret_cast<decltype(connect)>(library.resolve("PQconnectdbParams"));
        status = reinterpret_cast<decltype(status)>(library.resolve("PQstatus"));
        needsPassword = reinterpret_cast<decltype(needsPassword)>(
            library.resolve("PQconnectionNeedsPassword"));
        usedPassword
            = reinterpret_cast<decltype(usedPassword)>(library.resolve("PQconnectionUsedPassword"));
        finish = reinterpret_cast<decltype(finish)>(library.resolve("PQfinish"));
        // The library stays loaded: QLibrary unloads only when asked to.
        return ping && connect && status && needsPassword && usedPassword && finish;
    }
};

enum class Refusal { NoAnswer, NotReady, NoPassword, WrongPassword, Other };

Refusal diagnose(const ArchiveTarget& target)
{
    LibPq pq;
    if (!pq.resolve())
        return Refusal::Other;
    const auto parameters = serverParameters(target, 5);
    std::vector<const char*> keys;
    std::vector<const char*> values;
    for (const auto& [key, value] : parameters) {
        keys.push_back(key.c_str());
        values.push_back(value.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    switch (pq.ping(keys.data(), values.data(), 0)) {
    case PQPING_NO_RESPONSE:
        return Refusal::NoAnswer;
    case PQPING_REJECT:
        return Refusal::NotReady;
    case PQPING_NO_ATTEMPT:
        return Refusal::Other;
    case PQPING_OK:
        break;
    }
    PGconn* connection = pq.connect(keys.data(), values.data(), 0);
    if (!connection)
        return Refusal::Other;
    Refusal refusal = Refusal::Other;
    if (pq.status(connection) != CONNECTION_OK) {
        if (pq.needsPassword(connection))
            refusal = Refusal::NoPassword;
        else if (pq.usedPassword(connection))
            refusal = Refusal::WrongPassword;
    }
    pq.finish(connection);
    return refusal;
}

std::string where(const ArchiveTarget& target)
{
    return (target.host.empty() ? std::string("localhost") : target.host)
        + (target.port ? ":" + std::to_string(target.port) : std::string());
}

}  // namespace

std::vector<std::pair<std::string, std::string>> serverParameters(
    const ArchiveTarget& target, int timeoutSeconds)
{
    std::vector<std::pair<std::string, std::string>> parameters;
    if (!target.host.empty())
        parameters.emplace_back("host", target.host);
    if (target.port != 0)
        parameters.emplace_back("port", std::to_string(target.port));
    if (!target.user.empty())
        parameters.emplace_back("user", target.user);
    parameters.emplace_back("dbname", target.database);
    parameters.emplace_back("connect_timeout", std::to_string(timeoutSeconds));
    parameters.emplace_back("application_name", "quendral");
    parameters.insert(parameters.end(), target.options.begin(), target.options.end());
    return parameters;
}

ArchiveError serverLoginError(const ArchiveTarget& target, const std::string& driverText)
{
    const std::string detail = " (" + oneLine(driverText) + ")";
    const std::string user
        = target.user.empty() ? std::string("dem eigenen Namen") : "„" + target.user + "“";
    switch (diagnose(target)) {
    case Refusal::NoAnswer:
        return {ArchiveErrorKind::Unreachable,
            "Der Archiv-Server " + where(target) + " ist nicht erreichbar" + detail};
    case Refusal::NotReady:
        return {ArchiveErrorKind::Unreachable,
            "Der Archiv-Server " + where(target) + " nimmt gerade keine Verbindungen an" + detail};
    case Refusal::NoPassword:
        return {ArchiveErrorKind::Authentication,
            "Der Archiv-Server " + where(target) + " verlangt ein Passwort für " + user
                + ", aber weder ~/.pgpass noch PGPASSWORD nennt eines" + detail};
    case Refusal::WrongPassword:
        return {ArchiveErrorKind::Authentication,
            "Der Archiv-Server " + where(target) + " lehnt die Anmeldung als " + user
                + " ab: Passwort falsch oder kein Zugang zur Datenbank „" + target.database + "“"
                + detail};
    case Refusal::Other:
        break;
    }
    return {ArchiveErrorKind::Authentication,
        "Der Archiv-Server " + where(target) + " lässt keine Verbindung zur Datenbank „"
            + target.database + "“ zu" + detail};
}

}  // namespace quendral::archive
