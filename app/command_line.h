#pragma once

#include "language.h"
#include "run_pace.h"

#include <optional>

struct CommandLine {
    // When the program should end at once, with this status.
    std::optional<int> ExitStatus;
    // The runs' pace while the picture changes; 0 as fast as the machine allows.
    int StepsPerSecond = DesignStepsPerSecond;
    // The window's language: the design's Czech unless --language names another.
    Language Chosen = Language::Cs;
};

// Reads the program's command line before any window system is touched:
// -h/--help and -v/--version print and end the program, an unknown option, an
// argument, a pace that is not a whole number or a language the program does
// not have ends it with status 2. Qt's own options (-platform, -style ...) are
// let through for QApplication. The system's language (LANG, LC_ALL, LANGUAGE)
// chooses nothing: the command line's texts are English, the window's Czech
// unless --language says otherwise.
CommandLine HandleCommandLine(int argc, char* argv[]);
