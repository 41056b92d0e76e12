#pragma once

#include "run_pace.h"

#include <optional>

struct CommandLine {
    // When the program should end at once, with this status.
    std::optional<int> ExitStatus;
    // The runs' pace while the picture changes; 0 as fast as the machine allows.
    int StepsPerSecond = DesignStepsPerSecond;
};

// Reads the program's command line before any window system is touched:
// -h/--help and -v/--version print and end the program, an unknown option, an
// argument or a pace that is not a whole number ends it with status 2. Qt's own
// options (-platform, -style ...) are let through for QApplication.
CommandLine HandleCommandLine(int argc, char* argv[]);
