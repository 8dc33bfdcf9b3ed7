#pragma once

// Runs a program as a user starts it, for the tests and the benchmark: its output read back,
// a time limit so that a hang fails instead of waiting, and the environment changed as asked.

#include <string>
#include <vector>

namespace quendral::test {

struct ProgramRun {
    int exitCode = -1;  // -1: ended by a signal, or stopped after the time limit
    int signal = 0;  // the signal that ended it
    bool timedOut = false;
    std::string out;
    std::string err;
};

struct RunLimits {
    int timeoutMs = 20000;  // then the program is killed: a hang fails instead of waiting
    long fileSizeLimit = -1;  // RLIMIT_FSIZE in bytes for the program; -1: unchanged
};

// Runs the program `command[0]` (looked up on PATH) with the rest of `command` as its
// arguments in the folder `workDir` and waits for it. Its standard output and error are
// pipes read by the test, and every signal has its default action in the program, as when a
// user starts it. `environment` changes the program's environment: "NAME=value" sets a
// variable, a bare "NAME" removes it.
ProgramRun runCommand(const std::vector<std::string>& command, const std::string& workDir,
    RunLimits limits = {}, const std::vector<std::string>& environment = {});

}  // namespace quendral::test
