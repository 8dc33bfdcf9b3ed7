#include "ArchiveTarget.h"

#include <QByteArray>
#include <QDir>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace quendral::archive {

namespace {

constexpr std::string_view kSchemes[] = {"postgresql://", "postgres://"};

std::string decoded(std::string_view part)
{
    return QByteArray::fromPercentEncoding(QByteArray(part.data(), qsizetype(part.size())))
        .toStdString();
}

ArchiveError badTarget(const std::string& text, const std::string& why)
{
    return {ArchiveErrorKind::BadTarget,
        "Das Archiv „" + text + "“ lässt sich so nicht nennen: " + why + "."};
}

// libpq reads its options as "key=value" words: a value must not end the word early.
bool plainOptionValue(std::string_view value)
{
    return !value.empty() && std::none_of(value.begin(), value.end(), [](char c) {
        return c == ' ' || c == '\t' || c == ';' || c == '\'' || c == '\\' || c == '"';
    });
}

Result<ArchiveTarget> parseAddress(const std::string& text, std::string_view rest)
{
    ArchiveTarget target;
    target.kind = ArchiveTarget::Kind::PostgreSQL;
    const std::size_t query = rest.find('?');
    std::string_view options = query == std::string_view::npos ? "" : rest.substr(query + 1);
    rest = rest.substr(0, query);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos || slash + 1 == rest.size())
        return badTarget(text, "die Datenbank fehlt (postgresql://Benutzer@Rechner/Datenbank)");
    target.database = decoded(rest.substr(slash + 1));
    std::string_view authority = rest.substr(0, slash);

    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view user = authority.substr(0, at);
        if (user.find(':') != std::string_view::npos)
            return badTarget(text,
                "ein Passwort gehört nicht in die Adresse, es steht in ~/.pgpass oder in "
                "PGPASSWORD");
        target.user = decoded(user);
        authority = authority.substr(at + 1);
    }
    std::string_view port;
    if (authority.starts_with('[')) {  // [::1]:5432
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return badTarget(text, "die Klammer um die IPv6-Adresse ist nicht geschlossen");
        target.host = std::string(authority.substr(1, close - 1));
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':')
                return badTarget(text, "nach der IPv6-Adresse darf nur „:Port“ folgen");
            port = authority.substr(close + 2);
        }
    } else {
        const std::size_t colon = authority.rfind(':');
        target.host = decoded(authority.substr(0, colon));
        if (colon != std::string_view::npos)
            port = authority.substr(colon + 1);
    }
    if (!port.empty()) {
        int number = 0;
        for (const char c : port) {
            if (c < '0' || c > '9' || number > 65535)
                return badTarget(text, "der Port ist keine Zahl von 1 bis 65535");
            number = number * 10 + (c - '0');
        }
        if (number < 1 || number > 65535)
            return badTarget(text, "der Port ist keine Zahl von 1 bis 65535");
        target.port = number;
    }

    while (!options.empty()) {
        const std::size_t amp = options.find('&');
        const std::string_view pair = options.substr(0, amp);
        options = amp == std::string_view::npos ? "" : options.substr(amp + 1);
        const std::size_t equals = pair.find('=');
        const std::string key = decoded(pair.substr(0, equals));
        const std::string value
            = equals == std::string_view::npos ? "" : decoded(pair.substr(equals + 1));
        if (key == "password")
            return badTarget(text,
                "ein Passwort gehört nicht in die Adresse, es steht in ~/.pgpass oder in "
                "PGPASSWORD");
        if (key.empty()
            || !std::all_of(
                key.begin(), key.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; })
            || !plainOptionValue(value))
            return badTarget(text, "die Angabe „" + std::string(pair) + "“ ist ungültig");
        target.options.emplace_back(key, value);
    }
    return target;
}

}  // namespace

std::string ArchiveTarget::text() const
{
    if (kind == Kind::SQLite)
        return path;
    auto encoded = [](const std::string& part) {
        return QByteArray::fromStdString(part).toPercentEncoding("-._~").toStdString();
    };
    std::string result = "postgresql://";
    if (!user.empty())
        result += encoded(user) + '@';
    result += host.find(':') != std::string::npos ? '[' + host + ']' : encoded(host);
    if (port != 0)
        result += ':' + std::to_string(port);
    result += '/' + encoded(database);
    for (std::size_t i = 0; i < options.size(); ++i)
        result += (i == 0 ? '?' : '&') + options[i].first + '=' + encoded(options[i].second);
    return result;
}

Result<ArchiveTarget> parseArchiveTarget(const std::string& text)
{
    for (const std::string_view scheme : kSchemes) {
        if (text.starts_with(scheme))
            return parseAddress(text, std::string_view(text).substr(scheme.size()));
    }
    if (text.empty())
        return badTarget(text, "der Name ist leer");
    ArchiveTarget target;
    target.path = text;
    return target;
}

std::string defaultArchivePath()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string folder;
    if (dataHome && dataHome[0] == '/')
        folder = dataHome;
    else
        folder = QDir::homePath().toStdString() + "/.local/share";
    return folder + "/quendral/archiv.sqlite";
}

}  // namespace quendral::archive
