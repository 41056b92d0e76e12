#include "field_plotter.h"

#include <algorithm>
#include <array>

namespace {

// The first point of the trace whose segments lie wholly right of the bitmap:
// where only such points move, the bitmap stays the same.
constexpr int FirstHiddenPoint = PlotWidth - PlotLeft + 1;

// The segment to point p runs from column PlotLeft + p - 1 to PlotLeft + p;
// its pixels lie within Reach columns of that, and within Slack rows of its
// two points' rows (at a turn of the polyline a segment takes a pixel more
// beyond its ends). Both with room to spare.
constexpr int Reach = 3, Slack = 2;

}  // namespace

FieldPlotter::FieldPlotter(std::uint32_t* pixels, std::ptrdiff_t pixelsPerRow)
    : Target{pixels, pixelsPerRow, PlotWidth, PlotHeight}, Background(std::size_t{PlotWidth} * FrameBottom)
{
}

bool FieldPlotter::Draw(const SimulationState& state)
{
    if (!BackgroundDrawn || state.SlabEnd != BackgroundSlabEnd) {
        BackgroundDrawn = false;
        DrawPlotBackground(Target, state);
        for (int y = 0; y < FrameBottom; ++y)
            std::copy_n(Target.Pixels + y * Target.PixelsPerRow, PlotWidth, Background.data() + y * PlotWidth);
        BackgroundSlabEnd = state.SlabEnd;
        BackgroundDrawn = true;
        DrawPlotTrace(Target, state, Trace);
        return true;
    }
    std::array<int, TracePoints> rows;
    bool surely = Trace.Count == TracePoints;
    for (int point = 0; surely && point < TracePoints; ++point)
        surely = TraceRowSurely(state, point, rows[point]);
    if (surely)
        return RedrawWhereMoved(rows);
    // After a frame that failed, or before one that may: drawn as far as it
    // goes, as a whole frame would be.
    EraseColumns(FrameLeft, FrameRight - 1);
    DrawPlotTrace(Target, state, Trace);
    return true;
}

// The old trace and the new one share the segments before the first point that
// moved, and, from where the polyline stands after a segment as it stood in the
// old trace, those after the last. Only the segments between are erased and
// drawn again, with a few unchanged ones either side, whose pixels the erasing
// of their columns takes.
bool FieldPlotter::RedrawWhereMoved(const std::array<int, TracePoints>& rows)
{
    const auto moved = std::mismatch(rows.begin(), rows.end(), Trace.Row.begin());
    if (moved.first == rows.end())
        return false;
    const int firstMoved = static_cast<int>(moved.first - rows.begin());
    int lastMoved = TracePoints - 1;
    while (rows[lastMoved] == Trace.Row[lastMoved])
        --lastMoved;

    // The first column a moved segment may set, and the first segment that may
    // have set a pixel there.
    const int firstColumn = PlotLeft + firstMoved - 1 - Reach;
    const int start = std::max(0, firstMoved - 2 - 2 * Reach);
    LineStroker trace(Target, TraceColour);
    if (start == 0) {
        trace.MoveTo(PlotLeft, rows[0]);
        Trace.After[0] = trace.Save();
    } else {
        trace.Restore(Trace.After[start]);
    }

    int erasedTo = firstColumn - 1;
    int converged = -1;
    for (int point = start + 1; point < TracePoints; ++point) {
        if (converged < 0) {
            // The columns the segment may set, erased before it is drawn.
            const int lastColumn = PlotLeft + point + Reach;
            EraseColumns(erasedTo + 1, lastColumn);
            erasedTo = lastColumn;
        } else if (point > converged + 1 + 2 * Reach) {
            // The segments from here on set no pixel in an erased column.
            break;
        }
        trace.LineTo(PlotLeft + point, rows[point]);
        const LineStroker::State after = trace.Save();
        if (converged < 0 && point > lastMoved && after == Trace.After[point])
            converged = point;
        Trace.After[point] = after;
    }
    Trace.Row = rows;
    return firstMoved < FirstHiddenPoint;
}

// Paints the background over every pixel of columns first..last within the
// frame that the old trace may have set; its pixels outside the frame stay, as
// a whole redraw leaves them.
void FieldPlotter::EraseColumns(int first, int last)
{
    const int count = Trace.Count;
    if (count == 0)
        return;
    first = std::max({first, FrameLeft, PlotLeft - 1 - Reach});
    last = std::min({last, FrameRight - 1, PlotWidth - 1, PlotLeft + count - 1 + Reach});
    // The points whose segments may set a pixel in column x: x - PlotLeft - Reach
    // to x - PlotLeft + Reach + 1, and the point before the first of them.
    constexpr int Before = Reach + 1, After = Reach + 1;
    for (int x = first; x <= last; ++x) {
        const int point = x - PlotLeft;
        int top = PlotHeight, bottom = -1;
        for (int near = std::max(0, point - Before); near <= std::min(count - 1, point + After); ++near) {
            // Clamped, so that rows near the ends of their range cannot overflow.
            const int row = std::clamp(Trace.Row[near], -Slack, PlotHeight + Slack);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
        if (top > bottom)
            continue;
        top = std::max(top - Slack, FrameTop);
        bottom = std::min(bottom + Slack, FrameBottom - 1);
        for (int y = top; y <= bottom; ++y)
            Target.Pixels[y * Target.PixelsPerRow + x] = Background[y * PlotWidth + x];
    }
}
