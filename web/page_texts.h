#pragma once

// The page's own texts, besides the window's (design/window_design.h): what it
// says where it cannot run, once "Konec" has ended it, and the error dialog's
// button. The design's Czech, as the window's texts (translation.h).

#include "translation.h"

inline constexpr const char* NoJavaScriptText =
    N_("Program nelze spustit: v tomto prohlizeci je vypnuty JavaScript. Je potreba aktualni prohlizec se zapnutym "
       "JavaScriptem.");
inline constexpr const char* NoWebAssemblyText =
    N_("Program nelze spustit: tento prohlizec nepodporuje WebAssembly nebo ho ma vypnute. Je potreba aktualni "
       "prohlizec, napriklad Chrome, Edge, Firefox nebo Safari.");
inline constexpr const char* EndedText = N_("Program skoncil. Znovu ho spustite nactenim stranky.");
inline constexpr const char* ErrorOkText = N_("OK");
