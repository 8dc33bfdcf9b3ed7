#pragma once

// The evaluation program's start-up, one function for its entry and for the benchmark's
// start-up probe.

#include "ApplicationSetup.h"

#include <functional>

namespace quendral {

class Tquendralauswfrm;

// Start-up as the program's entry runs it: the application object created and prepared,
// the overall window created and shown, the event loop run until the window closes; its
// result is the program's exit code. `created` sees the window just before it is shown.
int runQuendralAuswertung(
    int& argc, char** argv, const std::function<void(Tquendralauswfrm&)>& created = {});

}  // namespace quendral
