#include "field_plotter.h"

#include <algorithm>
#include <array>

namespace {

// A segment of the trace sets pixels between its two points' columns and rows,
// and at a turn of the polyline one pixel more beyond them. So the pixels of
// point p's column lie within the rows of points p - Reach to p + Reach, give
// or take Slack rows, with room to spare.
constexpr int Reach = 3, Slack = 2;

}  // namespace

FieldPlotter::FieldPlotter(std::uint32_t* pixels, std::ptrdiff_t pixelsPerRow)
    : Target{pixels, pixelsPerRow, PlotWidth, PlotHeight}, Background(std::size_t{PlotWidth} * FrameBottom)
{
}

void FieldPlotter::Draw(const SimulationState& state)
{
    if (BackgroundDrawn && state.SlabEnd == BackgroundSlabEnd) {
        EraseTrace();
    } else {
        BackgroundDrawn = false;
        DrawPlotBackground(Target, state);
        for (int y = 0; y < FrameBottom; ++y)
            std::copy_n(Target.Pixels + y * Target.PixelsPerRow, PlotWidth, Background.data() + y * PlotWidth);
        BackgroundSlabEnd = state.SlabEnd;
        BackgroundDrawn = true;
    }
    DrawPlotTrace(Target, state, LastTrace);
}

// Paints the background over every pixel of the frame the last trace may have
// set; its pixels outside the frame stay, as a whole redraw leaves them.
void FieldPlotter::EraseTrace()
{
    const int count = LastTrace.Count;
    if (count == 0)
        return;
    // Rows clamped first, so that coordinates near the ends of their range
    // cannot overflow; points beyond the trace's ends repeat its end points.
    // rows[point + 2 * Reach], for points -2 * Reach to TracePoints - 1 + 2 * Reach.
    std::array<int, TracePoints + 4 * Reach> rows;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        rows[i] = std::clamp(LastTrace.Row[std::clamp(i - 2 * Reach, 0, count - 1)], -Slack, PlotHeight + Slack);
    const int firstColumn = std::max(FrameLeft, PlotLeft - Reach);
    const int lastColumn = std::min({FrameRight - 1, PlotWidth - 1, PlotLeft + count - 1 + Reach});
    for (int x = firstColumn; x <= lastColumn; ++x) {
        // Points x - PlotLeft - Reach to x - PlotLeft + Reach.
        const auto near = rows.begin() + (x - PlotLeft + Reach);
        const auto [top, bottom] = std::minmax_element(near, near + 2 * Reach + 1);
        const int first = std::max(*top - Slack, FrameTop), last = std::min(*bottom + Slack, FrameBottom - 1);
        for (int y = first; y <= last; ++y)
            Target.Pixels[y * Target.PixelsPerRow + x] = Background[y * PlotWidth + x];
    }
}
