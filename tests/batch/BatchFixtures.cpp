#include "BatchFixtures.h"

#include "AnswerKey.h"
#include "Catalogue.h"
#include "Section.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace quendral::batch::test {

std::string recordBytes(const AnswerRecord& record, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size());
    bytes.resize(size, '\0');
    return bytes;
}

void OneParticipant::SetUp()
{
    AnswerRecord record;
    fillBlock(record, 6, Fill::Key);
    setDone(record, {6});
    answer_ = recordBytes(record);
    writeFile(dir_ / "kurs/a.dat", answer_);
}

ProgramRun OneParticipant::run(const std::vector<std::string>& arguments, RunLimits limits) const
{
    std::vector<std::string> command{QUENDRAL_BATCH_EXE};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runCommand(command, dir_.path(), limits, environment_);
}

std::vector<std::string> OneParticipant::listing() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path()))
        names.push_back(entry.path().lexically_relative(dir_.path()).string());
    std::sort(names.begin(), names.end());
    return names;
}

ProgramRun runProgram(
    const std::vector<std::string>& arguments, const std::string& workDir, RunLimits limits)
{
    std::vector<std::string> command{QUENDRAL_BATCH_EXE};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runCommand(command, workDir, limits);
}

bool expectedTicked(int block, int n)
{
    return expectedAt(static_cast<std::size_t>(reviewCatalogue(block).box(n).byte))
        == Expected::Ticked;
}

std::string itemRowStart(int block, int n)
{
    const ReviewCatalogue& catalogue = reviewCatalogue(block);
    const CatalogueRow& box = catalogue.box(n);
    const bool ticked = expectedTicked(block, n);
    std::string optionText = box.caption;
    if (optionText.find('"') != std::string::npos) {
        std::string quoted = "\"";
        for (char c : optionText)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        optionText = quoted + "\"";
    }
    const int question = (n + 3) / 4;
    return std::to_string(block) + ";" + std::to_string(question) + ";" + box.option + ";"
        + CollapseDoubleSpaces(catalogue.label(question).caption) + ";" + optionText + ";"
        + (ticked ? "angekreuzt" : "nicht angekreuzt");
}

const std::vector<std::string> kHeadless = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

int pdfPageCount(const std::string& pdf, const std::string& workDir)
{
    const ProgramRun info = runCommand({"pdfinfo", pdf}, workDir);
    std::smatch pages;
    if (!std::regex_search(info.out, pages, std::regex("Pages:[ ]+([0-9]+)")))
        return 0;
    return std::stoi(pages[1]);
}

}  // namespace quendral::batch::test
