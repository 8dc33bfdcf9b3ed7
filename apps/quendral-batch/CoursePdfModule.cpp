#include "CoursePdfModule.h"

#include <QDir>
#include <QLibrary>
#include <QString>

#include <climits>
#include <unistd.h>

namespace quendral::batch {

namespace {

// The module lies at the same place relative to the program in the build folder and in
// the installed tree (QUENDRAL_PDF_MODULE is that path, relative to the program's folder).
QString modulePath()
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    const QString program = QString::fromLocal8Bit(self, length);
    return QDir::cleanPath(program.left(program.lastIndexOf(QLatin1Char('/')) + 1)
        + QStringLiteral(QUENDRAL_PDF_MODULE));
}

// The module's function `name`; none, with the German reason in `problem`, when the module
// or the function is missing. The module stays loaded: Qt's libraries keep state until the
// program ends.
template <typename Entry> Entry moduleEntry(const char* name, std::string& problem)
{
    const QString path = modulePath();
    QLibrary module(path);
    const auto entry = reinterpret_cast<Entry>(module.resolve(name));
    if (!entry)
        problem = "Baustein für PDF fehlt: " + path.toStdString();
    return entry;
}

}  // namespace

CoursePdfMaker coursePdfFromModule()
{
    return [](const course::Course& course, std::string& bytes, std::string& problem) {
        const auto entry = moduleEntry<CoursePdfEntry>(kCoursePdfEntry, problem);
        return entry && entry(&course, &bytes, &problem);
    };
}

SheetsMaker sheetsFromModule()
{
    return [](const course::Course& course, const SheetsJob& job, std::string& problem) {
        const auto entry = moduleEntry<SheetsEntry>(kSheetsEntry, problem);
        return entry && entry(&course, &job, &problem);
    };
}

}  // namespace quendral::batch
