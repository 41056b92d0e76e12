#pragma once

#include "raster.h"
#include "simulation.h"

#include <array>
#include <cstdint>

// A frame of the plot is drawn in two layers: the background (the plotting
// frame cleared, the slab outline and the zero axis) and the trace of the
// field over it. DrawFieldPlot draws both; FieldPlotter keeps the background
// and redraws only the trace.

// The plotting frame: its outline's corners, from (FrameLeft, FrameTop) to
// (FrameRight - 1, FrameBottom - 1). The background repaints every pixel of it
// that the bitmap has; nothing outside it.
inline constexpr int FrameLeft = 10, FrameTop = 10, FrameRight = 1000, FrameBottom = 595;
inline constexpr std::uint32_t TraceColour = 0xff000000;  // black
// The trace's points, cells 0, 4, ... 3976, one pixel column apart from x = PlotLeft.
inline constexpr int PlotLeft = 20, TracePoints = 995;

// The trace as far as it was drawn, points 0 to Count - 1: each point's row,
// and where the polyline stood after the segment to it.
struct TraceRows {
    std::array<int, TracePoints> Row;
    std::array<LineStroker::State, TracePoints> After;
    int Count = 0;
};

// The row of a point of the trace, where it lies far inside the coordinates'
// range; false elsewhere, where drawing it may throw.
bool TraceRowSurely(const SimulationState& state, int point, int& row) noexcept;

// Throws RunError where the slab's outline has no coordinate.
void DrawPlotBackground(const Bitmap& bitmap, const SimulationState& state);

// Throws RunError at the first point without a coordinate; the segments before
// it are drawn, and `drawn` holds their points.
void DrawPlotTrace(const Bitmap& bitmap, const SimulationState& state, TraceRows& drawn);
