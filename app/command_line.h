#pragma once

#include <optional>

// Reads the program's command line before any window system is touched:
// -h/--help and -v/--version print and end the program, an unknown option or
// an argument ends it with status 2. Qt's own options (-platform, -style ...)
// are let through for QApplication. Returns the exit status when the program
// should end, nothing when it should go on and open its window.
std::optional<int> HandleCommandLine(int argc, char* argv[]);
