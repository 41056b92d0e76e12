#pragma once

#include <string>

// Changes to a top-level window's exposure, as a desktop makes them: each hides
// or uncovers part of the window for a moment, so that it must repaint.
enum class Exposure { UnmapAndMap, ShrinkAndRestore, MoveAwayAndBack };

// `display` as in DISPLAY (":1"); `window` an X window id.
void ChangeExposure(const std::string& display, unsigned long window, Exposure change);
