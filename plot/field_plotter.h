#pragma once

#include "field_plot.h"
#include "plot_layers.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Draws a run's frames into one plot bitmap, each frame the very pixels
// DrawFieldPlot would leave there, for a fraction of its cost: a step changes
// a few thousand pixels, while clearing the frame rewrites half a million. So
// while the slab stays the same, the background is kept from the last whole
// redraw, and only where the trace's points moved are its old pixels painted
// over with the background and the new segments drawn.
//
// Nothing else may draw into the bitmap between two frames; where something
// did, Forget() has the next frame drawn whole.
class FieldPlotter {
public:
    FieldPlotter(std::uint32_t* pixels, std::ptrdiff_t pixelsPerRow);

    // Throws RunError as DrawFieldPlot does, with the bitmap left as it leaves it.
    // Returns whether the frame may differ from the last: false only where the
    // slab and every point of the trace are where the last frame drew them, so
    // that the bitmap is surely the same.
    bool Draw(const SimulationState& state);

    void Forget() { BackgroundDrawn = false; }

private:
    bool RedrawWhereMoved(const std::array<int, TracePoints>& rows);
    void EraseColumns(int first, int last);

    Bitmap Target;
    // The background from row 0 to the frame's last row, PlotWidth pixels a row;
    // only the frame's pixels count.
    std::vector<std::uint32_t> Background;
    std::int32_t BackgroundSlabEnd = 0;
    bool BackgroundDrawn = false;
    TraceRows Trace;
};
