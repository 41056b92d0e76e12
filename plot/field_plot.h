#pragma once

#include "simulation.h"

#include <QImage>

inline constexpr int PlotWidth = 993, PlotHeight = 800;

// Draws one frame of the field into the off-screen bitmap: the plotting frame,
// the slab outline, the zero axis and the trace of EField. Throws RunError when
// a field value has no pixel coordinate; the bitmap is then partly drawn.
void DrawFieldPlot(QImage& plotBitmap, const SimulationState& state);
