#pragma once

#include "run_control.h"

// The module's one RunControl, which the page's functions (module.cpp) and the
// tests' hooks (test_hooks.cpp) drive; its clock is the page's
// (performance.now()).
RunControl& Program();
