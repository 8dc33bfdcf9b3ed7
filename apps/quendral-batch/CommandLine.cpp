#include "CommandLine.h"

#include "PlainText.h"

#include <algorithm>
#include <charconv>

namespace quendral::batch {

const char* const kUsageLine
    = "Aufruf: quendral-batch [-o ERGEBNIS.csv] [--items FRAGEN.csv] [--blocks BLÖCKE.csv]\n"
      "                      [--pdf KURSBERICHT.pdf] [--xlsx KURS.xlsx] [--schwelle N]\n"
      "                      [--reports] PFAD...\n"
      "Mehr dazu mit „quendral-batch --help“.\n";

const char* const kHelpText
    = "Aufruf: quendral-batch [-o ERGEBNIS.csv] [--items FRAGEN.csv] [--blocks BLÖCKE.csv]\n"
      "                      [--pdf KURSBERICHT.pdf] [--xlsx KURS.xlsx] [--schwelle N]\n"
      "                      [--reports] PFAD...\n"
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
      "  -h, --help      diese Hilfe zeigen\n"
      "\n"
      "„-“ als DATEI von --items, --blocks, --pdf oder --xlsx schreibt auf die\n"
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
      "Fehlerausgabe); 2 bei einem falschen Aufruf.\n";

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
        {"--xlsx", &options.workbookFile}, {"--schwelle", &threshold, "die Schwelle"}};
    bool onlyPaths = false;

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
        std::string problem = "unbekannte Option " + quoted(argument);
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

    if (!threshold.empty()) {
        options.threshold = parseThreshold(threshold);
        if (!options.threshold)
            return failure(quoted("--schwelle") + " braucht eine Zahl von 0 bis 100, nicht "
                + quoted(validUtf8(threshold)));
    }
    if (options.paths.empty())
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
