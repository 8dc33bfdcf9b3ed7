#include "CommandLine.h"

#include "PlainText.h"

#include <algorithm>
#include <charconv>

namespace quendral::batch {

// The ways to call the program, at the head of the help and after a wrong call alike.
#define QUENDRAL_BATCH_CALLS                                                                   \
    "Aufruf: quendral-batch [-o ERGEBNIS.csv] [--items FRAGEN.csv] [--blocks BLÖCKE.csv]\n" \
    "                      [--pdf KURSBERICHT.pdf] [--boegen ORDNER|DATEI.pdf]\n" \
    "                      [--xlsx KURS.xlsx] [--schwelle N] [--reports] PFAD...\n" \
    "       quendral-batch --archiv ZIEL [--kursname NAME] [AUSGABEN] PFAD...\n" \
    "       quendral-batch --archiv ZIEL [--kurs NAME]... [AUSGABEN]\n" \
    "       quendral-batch --archiv ZIEL --kurse [-o KURSE.csv]\n"

const char* const kUsageLine = QUENDRAL_BATCH_CALLS
    "Mehr dazu mit „quendral-batch --help“.\n";

const char* const kHelpText = QUENDRAL_BATCH_CALLS
      "\n"
      "Wertet viele Quendral-Antwortdateien ohne Fenster aus. Jeder PFAD ist eine\n"
      "Antwortdatei oder ein Ordner; aus einem Ordner werden dessen Dateien *.dat und\n"
      "die seiner direkten Unterordner genommen (ein Ordner je Teilnehmer), eine\n"
      "ausdrücklich genannte Datei auch unter anderem Namen.\n"
      "\n"
      "Die Ergebnistabelle hat eine Zeile je Teilnehmer, nach Namen geordnet:\n"
      "Teilnehmer (der Dateiname ohne .dat, Unterstriche als Leerzeichen; bei\n"
      "Quendral.dat der Name des Ordners), Datei, die Prozente der sechs Blöcke (leer\n"
      "bei einem nicht bearbeiteten Block), die übereinstimmenden Optionen (Punkte),\n"
      "die Optionen der bearbeiteten Blöcke und Gesamt % (100 × Punkte / Optionen).\n"
      "Alle Tabellen sind CSV-Dateien mit Semikolon, in UTF-8 mit Byte-Order-Mark und\n"
      "CR LF, so dass eine Tabellenkalkulation sie in Spalten öffnet; Zahlen mit\n"
      "Dezimalkomma.\n"
      "\n"
      "Optionen:\n"
      "  -o DATEI        die Ergebnistabelle in DATEI schreiben statt auf die\n"
      "                  Standardausgabe („-o -“: auf die Standardausgabe)\n"
      "  --items DATEI   die Itemanalyse in DATEI schreiben: je Antwortoption die Zahl\n"
      "                  der Teilnehmer, die ihren Block bearbeitet haben, der Anteil\n"
      "                  von ihnen, deren Kreuz mit dem Lösungsschlüssel übereinstimmt,\n"
      "                  und der Anteil, der sie angekreuzt hat (in %), die\n"
      "                  Trennschärfe, der Trennindex 27 %, der Anteil, der sie im\n"
      "                  oberen, mittleren und unteren Drittel angekreuzt hat, Alpha\n"
      "                  des Blocks ohne sie und ein Hinweis\n"
      "  --blocks DATEI  die Blocktabelle in DATEI schreiben: je Block Teilnehmer,\n"
      "                  Mittelwert, Median, Standardabweichung, Minimum und Maximum\n"
      "                  der Prozente, Cronbachs Alpha mit 95-%-Bereich und der\n"
      "                  Messfehler in Punkten; dazu die Zeile „Gesamt“ über alle\n"
      "                  Blöcke für die, die alle sechs bearbeitet haben\n"
      "  --pdf DATEI     den Kursbericht als PDF (A4) in DATEI schreiben: Übersicht,\n"
      "                  Blocktabelle mit Boxplots und Verteilung von Gesamt %,\n"
      "                  Ergebnistabelle, Itemkarte, die Optionen mit Hinweis samt\n"
      "                  Gründen und Verläufen, die Bedeutung der Spalten; dazu ist\n"
      "                  kein Bildschirm nötig\n"
      "  --boegen ORDNER je Teilnehmer einen Rückmeldebogen (A4, PDF) als\n"
      "                  ORDNER/Name.pdf schreiben: Name, Kurs (der Name des Ordners),\n"
      "                  Datum der Antwortdatei, die Prozente der Blöcke als Balken mit\n"
      "                  dem Kursmittel, Gesamt %, und zum Nachdenken die Fragen der\n"
      "                  Detailauswertung mit den abweichenden Antworten und dem, was\n"
      "                  der Schlüssel sagt; gleiche Namen bekommen „ (2)“, „ (3)“;\n"
      "                  ein fehlender ORDNER wird angelegt\n"
      "  --boegen DATEI.pdf\n"
      "                  alle Rückmeldebögen nacheinander in eine PDF-Datei, jeder\n"
      "                  auf einer neuen Seite, zum Drucken in einem Zug\n"
      "  --xlsx DATEI    die drei Tabellen als eine Arbeitsmappe (.xlsx) in DATEI\n"
      "                  schreiben: Blätter „Teilnehmer“, „Fragen“ und „Blöcke“,\n"
      "                  Zahlen als Zahlen, Kopfzeile fixiert, mit Filter\n"
      "  --schwelle N    die Schwelle in Prozent (0 bis 100, etwa 60 oder 62,5): die\n"
      "                  Ergebnistabelle bekommt die Spalte „Unter Schwelle“, die\n"
      "                  nennt, was darunter liegt (Gesamt % und bearbeitete Blöcke);\n"
      "                  der Kursbericht zeigt sie immer, ohne --schwelle bei 60 %\n"
      "  --reports       neben jede Antwortdatei ihre Detailauswertung schreiben\n"
      "                  (Quendral.dat: Quendral-Detail.txt), wie das Auswerteprogramm\n"
      "                  sie schreibt, wenn jeder bearbeitete Block einmal geöffnet wird\n"
      "  --archiv ZIEL   das Kursarchiv ZIEL: eine SQLite-Datei oder eine Datenbank\n"
      "                  auf einem PostgreSQL-Server,\n"
      "                  postgresql://[BENUTZER@]RECHNER[:PORT]/DATENBANK; das Passwort\n"
      "                  steht in ~/.pgpass oder in PGPASSWORD, nie in der Adresse.\n"
      "                  Mit PFAD wird der Kurs ausgewertet wie sonst und zudem im\n"
      "                  Archiv gespeichert (ein Kurs gleichen Namens wird ersetzt);\n"
      "                  ohne PFAD werden archivierte Kurse ausgewertet, zusammen, mit\n"
      "                  allen Ausgaben und der Spalte „Kurs“ vorn in der\n"
      "                  Ergebnistabelle. Hält das Archiv andere Kurse, bekommt die\n"
      "                  Blocktabelle „Archiv Mittelwert %“ und „Rang im Archiv“ und\n"
      "                  ein „Schlüssel prüfen“, das auch für alle Kurse zusammen\n"
      "                  gilt, den Zusatz „(auch im Archiv)“\n"
      "  --kursname NAME der Name des Kurses im Archiv (sonst der Name des letzten\n"
      "                  Ordners)\n"
      "  --kurs NAME     ohne PFAD: nur den archivierten Kurs NAME auswerten; mehrfach\n"
      "                  angegeben: diese Kurse zusammen (sonst alle)\n"
      "  --kurse         die archivierten Kurse als Tabelle ausgeben: Kurs,\n"
      "                  Gespeichert, Teilnehmer, die Mittelwerte der sechs Blöcke und\n"
      "                  Gesamt %\n"
      "  -h, --help      diese Hilfe zeigen\n"
      "\n"
      "„-“ als DATEI von --items, --blocks, --pdf, --boegen oder --xlsx schreibt auf die\n"
      "Standardausgabe (dann mit -o für die Ergebnistabelle); nur eine Ausgabe kann\n"
      "dorthin gehen.\n"
      "\n"
      "Antwortdateien werden nur gelesen, nie geschrieben; nur gewöhnliche Dateien\n"
      "werden gelesen, eine unter mehreren Namen genannte Datei nur einmal. Eine\n"
      "Ausgabe, die ein Gerät oder eine Pipe ist, wird direkt beschrieben, eine Datei\n"
      "erst ersetzt, wenn sie vollständig geschrieben ist.\n"
      "\n"
      "Rückgabewert: 0, wenn jede Datei gelesen wurde; 1, wenn eine Datei sich nicht\n"
      "lesen oder eine Ausgabe sich nicht schreiben ließ (je eine Zeile auf der\n"
      "Fehlerausgabe); 2 bei einem falschen Aufruf. Ist das Archiv nicht erreichbar\n"
      "oder das Passwort falsch, steht das in einer Zeile auf der Fehlerausgabe, die\n"
      "Tabellen werden trotzdem geschrieben, und der Rückgabewert ist 1.\n";

namespace {

CommandLine failure(std::string message)
{
    CommandLine result;
    result.action = CommandLine::Action::Error;
    result.error = std::move(message);
    return result;
}

std::string quoted(std::string_view text)
{
    return "„" + std::string(text) + "“";
}

// What the archive's options do not allow together; empty when all is well.
std::string archiveProblem(const BatchOptions& options)
{
    if (options.archive.empty()) {
        if (options.listCourses || !options.courses.empty() || !options.courseName.empty())
            return "--kurse, --kurs und --kursname gehen nur mit --archiv";
        return {};
    }
    if (options.listCourses
        && (!options.paths.empty() || !options.courses.empty() || !options.courseName.empty()
            || !options.itemsFile.empty() || !options.blocksFile.empty() || !options.pdfFile.empty()
            || options.reports))
        return "--kurse listet nur die archivierten Kurse, ohne PFAD und ohne weitere Optionen "
               "außer -o";
    if (!options.paths.empty() && !options.courses.empty())
        return "--kurs wählt archivierte Kurse aus und geht nicht zusammen mit PFAD";
    if (options.paths.empty() && !options.listCourses && !options.courseName.empty())
        return "--kursname nennt den Kurs, unter dem PFAD gespeichert wird; PFAD fehlt";
    if (options.paths.empty() && options.reports)
        return "--reports braucht Antwortdateien (PFAD)";
    return {};
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments)
{
    CommandLine result;
    BatchOptions& options = result.options;
    // An option with a value: a file name, or the threshold.
    struct FileOption {
        std::string_view name;
        std::string* target;
        const char* what = "der Dateiname";
        bool given = false;
    };
    std::string threshold;
    FileOption fileOptions[] = {{"-o", &options.resultsFile}, {"--items", &options.itemsFile},
        {"--blocks", &options.blocksFile}, {"--pdf", &options.pdfFile},
        {"--boegen", &options.sheetsPath}, {"--xlsx", &options.workbookFile},
        {"--schwelle", &threshold, "die Schwelle"}};
    bool onlyPaths = false;
    // The archive's options take a value, attached ("--kurs=NAME") or as the next argument.
    struct ValueOption {
        std::string_view name;
        std::string* target;  // null: --kurs, which may be given again and again
        bool given = false;
    };
    ValueOption valueOptions[] = {
        {"--archiv", &options.archive}, {"--kursname", &options.courseName}, {"--kurs", nullptr}};
    auto valueOf = [&](std::size_t& i, ValueOption& option, std::string_view rest) -> std::string {
        if (option.target && option.given)
            return quoted(option.name) + " ist mehrfach angegeben";
        option.given = true;
        std::string value;
        if (!rest.empty())
            value = std::string(rest.substr(1));
        else if (i + 1 < arguments.size())
            value = std::string(arguments[++i]);
        if (value.empty())
            return "zu " + quoted(option.name) + " fehlt der Name";
        if (option.target)
            *option.target = std::move(value);
        else
            options.courses.push_back(std::move(value));
        return {};
    };

    // The file name of an option, either attached ("--items=F", "-oF") or the next argument.
    auto fileOf = [&](std::size_t& i, FileOption& option, std::string_view attached,
                      bool hasAttached) -> std::string {
        if (option.given)
            return quoted(option.name) + " ist mehrfach angegeben";
        option.given = true;
        if (hasAttached)
            *option.target = std::string(attached);
        else if (i + 1 < arguments.size())
            *option.target = std::string(arguments[++i]);
        if (option.target->empty())
            return "zu " + quoted(option.name) + " fehlt " + option.what;
        return {};
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (onlyPaths || argument.size() < 2 || argument[0] != '-') {
            options.paths.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyPaths = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            result.action = CommandLine::Action::Help;
            return result;
        }
        if (argument == "--reports") {
            options.reports = true;
            continue;
        }
        if (argument == "--kurse") {
            options.listCourses = true;
            continue;
        }
        std::string problem = "unbekannte Option " + quoted(argument);
        for (ValueOption& option : valueOptions) {
            const std::string_view rest = argument.substr(
                argument.starts_with(option.name) ? option.name.size() : argument.size());
            if (argument.starts_with(option.name) && (rest.empty() || rest.starts_with('='))) {
                problem = valueOf(i, option, rest);
                break;  // no file option's name begins like an archive option's
            }
        }
        for (FileOption& option : fileOptions) {
            const bool isShort = option.name.size() == 2;
            if (isShort && argument.starts_with(option.name) && !argument.starts_with("--")) {
                problem = fileOf(i, option, argument.substr(2), argument.size() > 2);
                break;
            }
            if (!isShort && argument.starts_with(option.name)) {
                const std::string_view rest = argument.substr(option.name.size());
                if (rest.empty() || rest.starts_with('=')) {
                    problem = fileOf(i, option, rest.substr(rest.empty() ? 0 : 1), !rest.empty());
                    break;
                }
            }
        }
        if (!problem.empty())
            return failure(std::move(problem));
    }

    if (std::string problem = archiveProblem(options); !problem.empty())
        return failure(std::move(problem));
    if (!threshold.empty()) {
        options.threshold = parseThreshold(threshold);
        if (!options.threshold)
            return failure(quoted("--schwelle") + " braucht eine Zahl von 0 bis 100, nicht "
                + quoted(validUtf8(threshold)));
    }
    if (options.paths.empty() && options.archive.empty())
        return failure("keine Antwortdatei und kein Ordner angegeben");
    if (options.resultsFile == kStandardOutput)
        options.resultsFile.clear();

    std::vector<std::string> onStandardOutput;
    for (const BatchOptions::Output& output : options.outputs()) {
        const bool isResults = output.file == &options.resultsFile;
        if (isResults ? output.file->empty() : *output.file == kStandardOutput)
            onStandardOutput.emplace_back(output.info->what);
    }
    if (onStandardOutput.size() > 1)
        return failure(germanList(onStandardOutput)
            + (onStandardOutput.size() == 2 ? " können nicht beide" : " können nicht alle")
            + " auf die Standardausgabe");

    const auto outputs = options.outputs();
    for (std::size_t a = 0; a < outputs.size(); ++a) {
        for (std::size_t b = a + 1; b < outputs.size(); ++b) {
            const std::string& first = *outputs[a].file;
            if (!first.empty() && first != kStandardOutput && first == *outputs[b].file)
                return failure(std::string(outputs[a].info->what) + " und " + outputs[b].info->what
                    + " dürfen nicht dieselbe Datei sein");
        }
    }
    return result;
}

std::optional<double> parseThreshold(std::string_view text)
{
    std::string number(text);
    std::replace(number.begin(), number.end(), ',', '.');
    double value = 0;
    const char* end = number.data() + number.size();
    const auto [at, error] = std::from_chars(number.data(), end, value);
    // from_chars takes neither a sign "+" nor blanks; "nan" and "inf" fail the range.
    if (error != std::errc() || at != end || !(value >= 0 && value <= 100))
        return std::nullopt;
    return value;
}

}  // namespace quendral::batch
