#include "field_plot.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

const QRgb White = qRgb(255, 255, 255), Black = qRgb(0, 0, 0), Red = qRgb(255, 0, 0),
           Blue = qRgb(0, 0, 255);

// Inside the plotting frame's outline.
constexpr int InnerLeft = 11, InnerRight = PlotWidth - 1, InnerTop = 11, InnerBottom = 593;

SimulationState Prepared(int thickness = 0)
{
    SimulationState state;
    PrepareRun(state, PermittivityChoices[0], ConductivityChoices[0], ThicknessChoices[thickness]);
    return state;
}

SimulationState Uniform(double value)
{
    SimulationState state = Prepared();
    state.EField.fill(value);
    return state;
}

SimulationState PulseInFlight(int permittivity, int thickness, int steps)
{
    SimulationState state;
    PrepareRun(state, PermittivityChoices[permittivity], ConductivityChoices[0], ThicknessChoices[thickness]);
    for (int i = 0; i < steps; ++i)
        FDTD_OneIteration(state);
    return state;
}

QImage NewPlotBitmap(QRgb colour = White)
{
    QImage bitmap(PlotWidth, PlotHeight, QImage::Format_RGB32);
    bitmap.fill(colour);
    return bitmap;
}

QImage Plot(const SimulationState& state)
{
    QImage bitmap = NewPlotBitmap();
    DrawFieldPlot(bitmap, state);
    return bitmap;
}

std::string ErrorOf(QImage& bitmap, const SimulationState& state)
{
    try {
        DrawFieldPlot(bitmap, state);
    } catch (const RunError& error) {
        return error.what();
    }
    return "no error";
}

// Rows of column x, inside the frame, where the trace is.
std::vector<int> TraceRows(const QImage& plot, int x)
{
    std::vector<int> rows;
    for (int y = InnerTop; y <= InnerBottom; ++y)
        if (plot.pixel(x, y) == Black)
            rows.push_back(y);
    return rows;
}

int BlackPixelsInsideFrame(const QImage& plot)
{
    int count = 0;
    for (int y = InnerTop; y <= InnerBottom; ++y)
        for (int x = InnerLeft; x <= InnerRight; ++x)
            count += plot.pixel(x, y) == Black;
    return count;
}

// The last column of row y, from x = 20 on, that the trace reaches without a gap.
int TraceEnd(const QImage& plot, int y)
{
    int x = 20;
    while (x < PlotWidth && plot.pixel(x, y) == Black)
        ++x;
    return x - 1;
}

}  // namespace

TEST(FieldPlot, ZeroFieldTraceLiesOnTheAxisToTheRightEdge)
{
    const QImage plot = Plot(Uniform(0));
    EXPECT_EQ(plot.pixel(19, 330), White);
    EXPECT_EQ(TraceEnd(plot, 330), PlotWidth - 1);
    EXPECT_EQ(BlackPixelsInsideFrame(plot), PlotWidth - 20);
}

TEST(FieldPlot, FrameOutlineAndClearedArea)
{
    QImage plot = NewPlotBitmap(Blue);
    DrawFieldPlot(plot, Uniform(0));
    // Rectangle (10, 10)-(1000, 595): outline on columns 10 and 999 (clipped away)
    // and rows 10 and 594, white inside, nothing outside touched.
    struct Pixel { int x, y; QRgb colour; };
    const Pixel pixels[] = {
        {9, 100, Blue}, {10, 100, Black}, {11, 100, White}, {PlotWidth - 1, 100, White},
        {100, 9, Blue}, {100, 10, Black}, {100, 11, White},
        {100, 593, White}, {100, 594, Black}, {100, 595, Blue},
        {10, 10, Black}, {PlotWidth - 1, 10, Black}, {PlotWidth - 1, 594, Black},
        {5, 5, Blue}, {5, 700, Blue}, {500, 700, Blue}, {PlotWidth - 1, PlotHeight - 1, Blue},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(plot.pixel(p.x, p.y), p.colour) << "(" << p.x << ", " << p.y << ")";
}

TEST(FieldPlot, StraySegmentsOutsideTheFrameStay)
{
    SimulationState state = Uniform(0);
    state.EField[4 * 400] = -100000;  // 333 pixels below the axis, past the frame's bottom at 594
    QImage plot = NewPlotBitmap();
    DrawFieldPlot(plot, state);
    const QImage belowFrame = plot.copy(0, 595, PlotWidth, PlotHeight - 595);
    ASSERT_EQ(belowFrame.pixel(420, 663 - 595), Black);

    DrawFieldPlot(plot, Uniform(0));
    EXPECT_EQ(plot.copy(0, 595, PlotWidth, PlotHeight - 595), belowFrame);
    EXPECT_EQ(BlackPixelsInsideFrame(plot), PlotWidth - 20);
}

// Rectangle (220, 10)-(20 + round(SlabEnd / 4), 595) in red; a rectangle leaves
// out the right column it is given, so the last red column is one less.
TEST(FieldPlot, SlabOutlineEdges)
{
    struct Case { int thickness; int right; };
    const Case cases[] = {{9, 222}, {0, 225}, {8, 820}};  // "1/2": round(202.5) = 202; "1"; "120"
    for (const Case& c : cases) {
        SCOPED_TRACE(ThicknessChoices[c.thickness].Caption);
        const QImage plot = Plot(Prepared(c.thickness));
        EXPECT_EQ(plot.pixel(219, 100), White);
        EXPECT_EQ(plot.pixel(220, 100), Red);
        EXPECT_EQ(plot.pixel(c.right - 1, 100), Red);
        EXPECT_EQ(plot.pixel(c.right, 100), White);
        for (int y : {10, 594}) {
            EXPECT_EQ(plot.pixel(219, y), Black);
            EXPECT_EQ(plot.pixel(220, y), Red);
            EXPECT_EQ(plot.pixel(c.right - 1, y), Red);
            EXPECT_EQ(plot.pixel(c.right, y), Black);
        }
    }
}

// y = 330 - round(v / 300), halves to even.
TEST(FieldPlot, FieldValuesRoundHalfToEven)
{
    struct Case { double field; int pixelsAboveAxis; };
    const Case cases[] = {
        {450, 2}, {750, 2}, {1050, 4}, {150, 0}, {449.99, 1},
        {-450, -2}, {-750, -2}, {-150, 0}, {-1050, -4},
    };
    for (const Case& c : cases) {
        const QImage plot = Plot(Uniform(c.field));
        EXPECT_EQ(TraceRows(plot, 500), std::vector<int>{330 - c.pixelsAboveAxis}) << c.field << " V/m";
    }
}

TEST(FieldPlot, OnlyEveryFourthCellIsDrawn)
{
    SimulationState state = Prepared();
    for (int k = 0; k <= LastCell; ++k)
        state.EField[k] = k % 4 == 0 ? 0 : 50000.0 * (k % 4);
    const QImage plot = Plot(state);
    EXPECT_EQ(TraceEnd(plot, 330), PlotWidth - 1);
    EXPECT_EQ(BlackPixelsInsideFrame(plot), PlotWidth - 20);
}

// Coordinates: quotient in extended precision, rounded to 64 bits ("Invalid
// floating point operation" when it cannot be), 330 - it in checked 64-bit
// arithmetic ("Integer overflow"), narrowed to 32 bits ("Range check error").
TEST(FieldPlot, FieldValuesWithoutACoordinateRaise)
{
    constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    constexpr double Lowest32 = (330.0 - INT_MIN) * 300;  // y = INT_MIN exactly
    constexpr double Highest32 = (330.0 - INT_MAX) * 300;  // y = INT_MAX exactly
    struct Case { double field; std::string message; };
    const Case cases[] = {
        {Lowest32, "no error"},
        {Highest32, "no error"},
        {Lowest32 + 300, "Range check error"},
        {Highest32 - 300, "Range check error"},
        {1e12, "Range check error"},
        {-1e12, "Range check error"},
        {-0x1p63 * 300, "Integer overflow"},  // rounds to -2^63; 330 + 2^63 overflows
        {0x1p63 * 300, "Invalid floating point operation"},
        {1e300, "Invalid floating point operation"},
        {-Infinity, "Invalid floating point operation"},
        {Nan, "Invalid floating point operation"},
    };
    for (const Case& c : cases) {
        SimulationState state = Prepared();
        state.EField[4 * 500] = c.field;
        QImage plot = NewPlotBitmap();
        EXPECT_EQ(ErrorOf(plot, state), c.message) << c.field << " V/m";
    }
}

// At each end of the 64-bit range, the last field value whose quotient rounds into
// it converts and the next does not, in whichever arithmetic the plot uses: the
// x87 type holds half-integers below 2^63, double only integers.
TEST(FieldPlot, SixtyFourBitRangeEndsAtTheRoundedQuotient)
{
    constexpr Extended Limit = 0x1p63;
    const auto converts = [](double field) {
        const Extended rounded = std::nearbyint(static_cast<Extended>(field) / 300);
        return rounded >= -Limit && rounded < Limit;
    };
    for (const double outward : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        double last = static_cast<double>(std::copysign(Limit, outward) * 300);
        while (!converts(last))
            last = std::nextafter(last, 0.0);
        while (converts(std::nextafter(last, outward)))
            last = std::nextafter(last, outward);
        const double first = std::nextafter(last, outward);
        SCOPED_TRACE(testing::Message() << std::hexfloat << "last converting " << last << ", first not " << first);

        SimulationState state = Prepared();
        QImage plot = NewPlotBitmap();
        state.EField[4 * 500] = last;
        EXPECT_NE(ErrorOf(plot, state), "Invalid floating point operation");
        state.EField[4 * 500] = first;
        EXPECT_EQ(ErrorOf(plot, state), "Invalid floating point operation");
    }
}

// The segments are drawn in order: a point without a coordinate leaves the
// segments before the one that needed it.
TEST(FieldPlot, ErrorLeavesTheSegmentsBeforeTheFailingPoint)
{
    struct Case { int failingPoint; int lastBlackColumn; };
    const Case cases[] = {{0, 19}, {1, 19}, {2, 20}, {500, 518}, {994, PlotWidth - 1}};
    for (const Case& c : cases) {
        SimulationState state = Uniform(3000);  // y = 320
        state.EField[4 * c.failingPoint] = std::numeric_limits<double>::quiet_NaN();
        QImage plot = NewPlotBitmap();
        EXPECT_EQ(ErrorOf(plot, state), "Invalid floating point operation");
        EXPECT_EQ(TraceEnd(plot, 320), c.lastBlackColumn) << "point " << c.failingPoint;
    }
}

namespace {

int SampleY(const SimulationState& state, int point)
{
    return 330 - static_cast<int>(std::nearbyint(static_cast<Extended>(state.EField[4 * point]) / 300));
}

// The frame drawn as four separate primitives would draw it: both rectangles
// filled and outlined, then one line per segment (flat caps).
QImage SegmentBySegment(const SimulationState& state)
{
    QImage bitmap = NewPlotBitmap();
    QPainter painter(&bitmap);
    QPen pen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap);
    const auto rectangle = [&](int l, int t, int r, int b) { painter.drawRect(l, t, r - l - 1, b - t - 1); };

    painter.setPen(pen);
    painter.setBrush(Qt::white);
    rectangle(10, 10, 1000, 595);
    pen.setColor(Qt::red);
    painter.setPen(pen);
    rectangle(220, 10, 20 + static_cast<int>(std::nearbyint(static_cast<Extended>(state.SlabEnd) / 4)), 595);
    pen.setColor(QColor(0, 128, 0));
    painter.setPen(pen);
    painter.drawLine(20, 330, 1013, 330);
    pen.setColor(Qt::black);
    painter.setPen(pen);
    for (int i = 0; i <= 993; ++i)
        painter.drawLine(20 + i, SampleY(state, i), 21 + i, SampleY(state, i + 1));
    return bitmap;
}

bool NextToASamplePoint(const SimulationState& state, int x, int y)
{
    for (int point = std::max(0, x - 21); point <= std::min(994, x - 19); ++point)
        if (std::abs(SampleY(state, point) - y) <= 1)
            return true;
    return false;
}

SimulationState Sawtooth(int multiplier, int period, double voltsPerStep)
{
    SimulationState state = Prepared(8);
    for (int k = 0; k <= LastCell; ++k)
        state.EField[k] = (k * multiplier % period - period / 2) * voltsPerStep;
    return state;
}

}  // namespace

// Drawn one segment at a time, Qt leaves out the pixel where a steeply rising
// segment starts, so the trace would break there; the single polyline joins the
// segments, adding such pixels next to the sample points and dropping none.
TEST(FieldPlot, TraceIsTheSegmentsJoinedAtTheSamplePoints)
{
    struct Case { const char* name; std::function<SimulationState()> state; };
    const Case cases[] = {
        {"zero field, thickest slab", [] { return Prepared(8); }},
        {"pulse near the source", [] { return PulseInFlight(0, 0, 400); }},
        {"pulse in a slab", [] { return PulseInFlight(2, 4, 1500); }},
        {"steep teeth inside the frame", [] { return Sawtooth(37, 101, 1500); }},
        {"small teeth", [] { return Sawtooth(3, 7, 300); }},
        {"teeth far past the bitmap", [] { return Sawtooth(7919, 2001, 3e5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SimulationState state = c.state();
        const QImage plot = Plot(state), segments = SegmentBySegment(state);
        int dropped = 0, stray = 0;
        for (int y = 0; y < PlotHeight; ++y) {
            for (int x = 0; x < PlotWidth; ++x) {
                if (plot.pixel(x, y) == segments.pixel(x, y))
                    continue;
                dropped += plot.pixel(x, y) != Black;
                stray += plot.pixel(x, y) == Black && !NextToASamplePoint(state, x, y);
            }
        }
        EXPECT_EQ(dropped, 0);
        EXPECT_EQ(stray, 0);
    }
}
