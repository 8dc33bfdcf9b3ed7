#include "CourseApplication.h"

#include "ApplicationSetup.h"
#include "CourseWindow.h"
#include "WriteAll.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace quendral::kurs {

namespace {

constexpr const char* kUsage = "Aufruf: quendral-kurs [ORDNER]\n";
constexpr const char* kHelp
    = "Aufruf: quendral-kurs [ORDNER]\n"
      "Zeigt die Ergebnisse aller Antwortdateien (*.dat) des Ordners, eine je Teilnehmer,\n"
      "und hält sie auf dem Stand, während Dateien hinzukommen. Ohne ORDNER fragt das\n"
      "Programm nach einem Ordner.\n";

// Asked before the application object exists, which needs a display.
bool asksForHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    }
    return false;
}

// The folder named on the command line, empty for none; false with a German message on
// standard error for a command line that is wrong.
bool folderArgument(const QStringList& arguments, QString& folder)
{
    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    parser.addPositionalArgument(QStringLiteral("ORDNER"), QString());
    QString problem;
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        problem = unknown.isEmpty() ? parser.errorText()
                                    : QStringLiteral("unbekannte Option „%1“").arg(unknown.first());
    } else if (parser.positionalArguments().size() > 1) {
        problem = QStringLiteral("nur ein Ordner kann geöffnet werden");
    }
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "quendral-kurs: %s\n%s", problem.toLocal8Bit().constData(), kUsage);
        return false;
    }
    folder = parser.positionalArguments().value(0);
    return true;
}

}  // namespace

int runQuendralKurs(int& argc, char** argv, const std::function<void(CourseWindow&)>& created)
{
    if (asksForHelp(argc, argv)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    ignoreWriteSignals();
    QApplication application(argc, argv);
    prepareApplication(application);
    // The window class the desktop entry names (StartupWMClass), and its id elsewhere.
    QApplication::setApplicationName(QStringLiteral("quendral-kurs"));
    QGuiApplication::setDesktopFileName(QStringLiteral("de.quendral.Kursauswertung"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/de.quendral.Kursauswertung.png")));

    // Qt has taken its own options out of the command line by now.
    QString folder;
    if (!folderArgument(QApplication::arguments(), folder))
        return kExitBadCommandLine;

    CourseWindow window;
    if (created)
        created(window);
    window.show();
    if (folder.isEmpty())
        QTimer::singleShot(0, &window, &CourseWindow::chooseFolder);
    else
        window.openFolder(folder);
    return QApplication::exec();
}

}  // namespace quendral::kurs
