#include "field_plot.h"

#include <QPainter>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Plot geometry in bitmap pixels: four cells per pixel column from x = 20,
// 300 V/m per pixel upward from the axis at y = 330.
constexpr int FrameLeft = 10, FrameTop = 10, FrameRight = 1000, FrameBottom = 595;
constexpr int PlotLeft = 20, AxisY = 330, AxisRight = 1013;
constexpr int CellsPerPixel = 4;
constexpr int SlabLeft = PlotLeft + SlabStart / CellsPerPixel;  // 220
constexpr Extended VoltsPerPixel = 300;      // V/m
constexpr int TracePoints = 995;             // cells 0, 4, ... 3976

// One-pixel solid pens with flat caps (a line leaves out its end pixel), made
// once so that a frame allocates none.
QPen LinePen(const QColor& colour)
{
    return QPen(colour, 1, Qt::SolidLine, Qt::FlatCap);
}
const QPen BlackPen = LinePen(QColor(0, 0, 0)), RedPen = LinePen(QColor(255, 0, 0)),
           GreenPen = LinePen(QColor(0, 128, 0));
const QBrush WhiteBrush(QColor(255, 255, 255));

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

// y = 330 - round(v / 300)
int TraceY(double fieldValue)
{
    return ToCoordinate(Sub64(AxisY, RoundToInt64(static_cast<Extended>(fieldValue) / VoltsPerPixel)));
}

// Rectangle(left, top, right, bottom) covers columns left..right-1 and rows
// top..bottom-1; the 1-pixel outline of drawRect(x, y, w, h) covers x..x+w.
void Rectangle(QPainter& painter, int left, int top, int right, int bottom)
{
    painter.drawRect(left, top, right - left - 1, bottom - top - 1);
}

}  // namespace

void DrawFieldPlot(QImage& plotBitmap, const SimulationState& state)
{
    QPainter painter(&plotBitmap);

    // 1. Clear the plotting frame: white inside, black outline.
    painter.setPen(BlackPen);
    painter.setBrush(WhiteBrush);
    Rectangle(painter, FrameLeft, FrameTop, FrameRight, FrameBottom);

    // 2. Slab outline from its first cell (x = 220) to its last. Its white fill
    // would only repaint pixels step 1 has just made white, so it is left out.
    const int slabRight =
        ToCoordinate(Add64(PlotLeft, RoundToInt64(static_cast<Extended>(state.SlabEnd) / 2 / 2)));
    painter.setPen(RedPen);
    painter.setBrush(Qt::NoBrush);
    Rectangle(painter, SlabLeft, FrameTop, slabRight, FrameBottom);

    // 3. Zero axis.
    painter.setPen(GreenPen);
    painter.drawLine(PlotLeft, AxisY, AxisRight, AxisY);

    // 4. Trace through cells 0, 4, ... 3976, one segment per pixel column, as one
    // polyline: 994 separate lines would cost five times as much and can leave a gap
    // wherever a steeply rising segment starts.
    painter.setPen(BlackPen);
    std::array<QPointF, TracePoints> trace;
    int computed = 0;
    try {
        for (; computed < TracePoints; ++computed)
            trace[computed] = QPointF(PlotLeft + computed, TraceY(state.EField[CellsPerPixel * computed]));
    } catch (const RunError&) {
        // The segments are drawn in order: those before the failing point stay.
        if (computed >= 2)
            painter.drawPolyline(trace.data(), computed);
        throw;
    }
    painter.drawPolyline(trace.data(), TracePoints);
}
