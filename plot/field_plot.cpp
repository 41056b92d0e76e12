#include "field_plot.h"

#include "plot_layers.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Plot geometry in bitmap pixels (with plot_layers.h): four cells per pixel
// column from x = 20, 300 V/m per pixel upward from the axis at y = 330.
constexpr int AxisY = 330, AxisRight = 1013;
constexpr int CellsPerPixel = 4;
constexpr int SlabLeft = PlotLeft + SlabStart / CellsPerPixel;  // 220
constexpr Extended VoltsPerPixel = 300;      // V/m
constexpr double QuietField = 149;           // V/m, drawn on the axis

constexpr std::uint32_t White = 0xffffffff, Black = 0xff000000, Red = 0xffff0000, Green = 0xff008000;

// round(quotient), halves to even, as a 64-bit integer. The bounds are those of
// the conversion itself: whatever rounds into the 64-bit range converts. In
// double, Limit - 0.5 rounds to Limit, and every double below it is an integer.
std::int64_t RoundToInt64(Extended quotient)
{
    constexpr Extended Limit = 0x1p63;
    if (!(quotient >= -Limit && quotient < Limit - Extended{0.5}))
        throw RunError("Invalid floating point operation");
    return std::llrint(quotient);
}

std::int64_t Add64(std::int64_t a, std::int64_t b)
{
    std::int64_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        throw RunError("Integer overflow");
    return sum;
}

std::int64_t Sub64(std::int64_t a, std::int64_t b)
{
    std::int64_t difference;
    if (__builtin_sub_overflow(a, b, &difference))
        throw RunError("Integer overflow");
    return difference;
}

int ToCoordinate(std::int64_t value)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw RunError("Range check error");
    return static_cast<int>(value);
}

// y = 330 - round(v / 300). Most of a trace lies on the axis, where |v / 300|
// is below a half whatever the rounding of the quotient: no need to form it.
int TraceY(double fieldValue)
{
    if (std::fabs(fieldValue) < QuietField)
        return AxisY;
    return ToCoordinate(Sub64(AxisY, RoundToInt64(static_cast<Extended>(fieldValue) / VoltsPerPixel)));
}

// A rectangle from (left, top) to (right, bottom) covers the columns left..right-1
// and the rows top..bottom-1: filled inside, outlined on its edge.
void Rectangle(const Bitmap& bitmap, int left, int top, int right, int bottom, std::uint32_t outline)
{
    OutlineRectangle(bitmap, left, top, right - 1, bottom - 1, outline);
}

}  // namespace

void DrawPlotBackground(const Bitmap& bitmap, const SimulationState& state)
{
    // 1. Clear the plotting frame: white inside, black outline.
    FillRectangle(bitmap, FrameLeft + 1, FrameTop + 1, FrameRight - 1, FrameBottom - 1, White);
    Rectangle(bitmap, FrameLeft, FrameTop, FrameRight, FrameBottom, Black);

    // 2. Slab outline from its first cell (x = 220) to its last. Its white fill
    // would only repaint pixels step 1 has just made white, so it is left out.
    const int slabRight =
        ToCoordinate(Add64(PlotLeft, RoundToInt64(static_cast<Extended>(state.SlabEnd) / 2 / 2)));
    Rectangle(bitmap, SlabLeft, FrameTop, slabRight, FrameBottom, Red);

    // 3. Zero axis.
    LineStroker(bitmap, Green).Line(PlotLeft, AxisY, AxisRight, AxisY);
}

void DrawPlotTrace(const Bitmap& bitmap, const SimulationState& state, TraceRows& drawn)
{
    // 4. Trace through cells 0, 4, ... 3976, one segment per pixel column, as one
    // polyline, so that no pixel is missing where a steeply rising segment starts.
    // The segments are drawn in order: those before a point without a coordinate stay.
    drawn.Count = 0;
    LineStroker trace(bitmap, TraceColour);
    for (int point = 0; point < TracePoints; ++point) {
        const int y = TraceY(state.EField[CellsPerPixel * point]);
        if (point == 0)
            trace.MoveTo(PlotLeft, y);
        else
            trace.LineTo(PlotLeft + point, y);
        drawn.Row[point] = y;
        drawn.After[point] = trace.Save();
        drawn.Count = point + 1;
    }
}

bool TraceRowSurely(const SimulationState& state, int point, int& row) noexcept
{
    const double field = state.EField[CellsPerPixel * point];
    if (std::fabs(field) < QuietField) {
        row = AxisY;
        return true;
    }
    // A billion pixels from the axis, far inside the 32-bit coordinates.
    constexpr Extended FarthestPixels = 1e9;
    const Extended pixels = static_cast<Extended>(field) / VoltsPerPixel;
    if (!(pixels > -FarthestPixels && pixels < FarthestPixels))
        return false;
    row = static_cast<int>(AxisY - std::llrint(pixels));
    return true;
}

void DrawFieldPlot(std::uint32_t* pixels, std::ptrdiff_t pixelsPerRow, const SimulationState& state)
{
    const Bitmap bitmap{pixels, pixelsPerRow, PlotWidth, PlotHeight};
    DrawPlotBackground(bitmap, state);
    TraceRows drawn;
    DrawPlotTrace(bitmap, state, drawn);
}

bool FieldPlotSurelyDraws(const SimulationState& state) noexcept
{
    // A billion pixels from the axis, far inside the 32-bit coordinates, so
    // that the field is compared as it is, with no division per point; NaN is
    // not inside. The slab's 32-bit end always has a coordinate.
    constexpr double FarthestField = 1e9 * static_cast<double>(VoltsPerPixel);  // V/m
    for (int point = 0; point < TracePoints; ++point)
        if (!(std::fabs(state.EField[CellsPerPixel * point]) <= FarthestField))
            return false;
    return true;
}
