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
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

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

// The folder named on the command line, as its bytes (a name need not be UTF-8), empty
// for none; false with a German message on standard error for a command line that is wrong.
bool folderArgument(int argc, char** argv, std::string& folder)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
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
    if (parser.positionalArguments().isEmpty())
        return true;
    // The parser has checked the words; the folder is taken as the bytes it was given.
    bool onlyPaths = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!onlyPaths && argument == "--") {
            onlyPaths = true;
        } else if (onlyPaths || !argument.starts_with('-') || argument == "-") {
            folder = argument;
            break;
        }
    }
    return true;
}

// Qt ends the program with English advice when it finds no display; the user is told in
// German instead, and the program ends with exit code 1 rather than by a signal.
QtMessageHandler qtMessages = nullptr;

void noDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        // The platform's English notes on the way to that end say nothing the German does not.
        if (context.category && std::string_view(context.category).starts_with("qt.qpa"))
            return;
        if (qtMessages)
            qtMessages(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        return;
    }
    std::fputs("quendral-kurs: braucht eine grafische Oberfläche, es ist aber keine zu "
               "erreichen (DISPLAY oder WAYLAND_DISPLAY).\n"
               "„quendral-kurs --help“ zeigt den Aufruf.\n",
        stderr);
    std::_Exit(1);
}

}  // namespace

int runQuendralKurs(int& argc, char** argv, const std::function<void(CourseWindow&)>& created)
{
    if (asksForHelp(argc, argv)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    ignoreWriteSignals();
    qtMessages = qInstallMessageHandler(noDisplay);
    QApplication application(argc, argv);
    qInstallMessageHandler(qtMessages);
    prepareApplication(application);
    // The window class the desktop entry names (StartupWMClass), and its id elsewhere.
    QApplication::setApplicationName(QStringLiteral("quendral-kurs"));
    QGuiApplication::setDesktopFileName(QStringLiteral("de.quendral.Kursauswertung"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/de.quendral.Kursauswertung.png")));

    // Qt has taken its own options out of the command line by now.
    std::string folder;
    if (!folderArgument(argc, argv, folder))
        return kExitBadCommandLine;

    CourseWindow window;
    if (created)
        created(window);
    window.show();
    if (folder.empty())
        QTimer::singleShot(0, &window, &CourseWindow::chooseFolder);
    else
        window.openFolder(folder);
    return QApplication::exec();
}

}  // namespace quendral::kurs
