#pragma once

#include "simulation.h"

#include <cstddef>
#include <cstdint>

inline constexpr int PlotWidth = 993, PlotHeight = 800;

// Draws one frame of the field into the PlotWidth x PlotHeight bitmap at pixels,
// whose rows lie pixelsPerRow pixels apart, in QImage::Format_RGB32's layout
// (0xffRRGGBB): the plotting frame, the slab outline, the zero axis and the
// trace of EField. Throws RunError when a field value has no pixel coordinate;
// the bitmap is then partly drawn.
void DrawFieldPlot(std::uint32_t* pixels, std::ptrdiff_t pixelsPerRow, const SimulationState& state);

// Whether DrawFieldPlot surely draws the whole frame of this state: every field
// value it plots lies far inside the range of its coordinates. Where not, it may
// throw.
bool FieldPlotSurelyDraws(const SimulationState& state) noexcept;
