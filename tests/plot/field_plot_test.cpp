#include "plot_states.h"
#include "test_bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Inside the plotting frame's outline.
constexpr int InnerLeft = 11, InnerRight = PlotWidth - 1, InnerTop = 11, InnerBottom = 593;

TestBitmap Plot(const SimulationState& state)
{
    TestBitmap bitmap;
    bitmap.Draw(state);
    return bitmap;
}

// Rows of column x, inside the frame, where the trace is.
std::vector<int> TraceRows(const TestBitmap& plot, int x)
{
    std::vector<int> rows;
    for (int y = InnerTop; y <= InnerBottom; ++y)
        if (plot.At(x, y) == Black)
            rows.push_back(y);
    return rows;
}

int BlackPixelsInsideFrame(const TestBitmap& plot)
{
    int count = 0;
    for (int y = InnerTop; y <= InnerBottom; ++y)
        for (int x = InnerLeft; x <= InnerRight; ++x)
            count += plot.At(x, y) == Black;
    return count;
}

// The last column of row y, from x = 20 on, that the trace reaches without a gap.
int TraceEnd(const TestBitmap& plot, int y)
{
    int x = 20;
    while (x < PlotWidth && plot.At(x, y) == Black)
        ++x;
    return x - 1;
}

// The rows below the plotting frame.
std::vector<std::uint32_t> BelowFrame(const TestBitmap& plot)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 595; y < PlotHeight; ++y)
        for (int x = 0; x < PlotWidth; ++x)
            pixels.push_back(plot.At(x, y));
    return pixels;
}

}  // namespace

TEST(FieldPlot, ZeroFieldTraceLiesOnTheAxisToTheRightEdge)
{
    const TestBitmap plot = Plot(Uniform(0));
    EXPECT_EQ(plot.At(19, 330), White);
    EXPECT_EQ(TraceEnd(plot, 330), PlotWidth - 1);
    EXPECT_EQ(BlackPixelsInsideFrame(plot), PlotWidth - 20);
}

TEST(FieldPlot, FrameOutlineAndClearedArea)
{
    TestBitmap plot(Blue);
    plot.Draw(Uniform(0));
    // Rectangle (10, 10)-(1000, 595): outline on columns 10 and 999 (clipped away)
    // and rows 10 and 594, white inside, nothing outside touched.
    struct Pixel { int x, y; std::uint32_t colour; };
    const Pixel pixels[] = {
        {9, 100, Blue}, {10, 100, Black}, {11, 100, White}, {PlotWidth - 1, 100, White},
        {100, 9, Blue}, {100, 10, Black}, {100, 11, White},
        {100, 593, White}, {100, 594, Black}, {100, 595, Blue},
        {10, 10, Black}, {PlotWidth - 1, 10, Black}, {PlotWidth - 1, 594, Black},
        {5, 5, Blue}, {5, 700, Blue}, {500, 700, Blue}, {PlotWidth - 1, PlotHeight - 1, Blue},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(plot.At(p.x, p.y), p.colour) << "(" << p.x << ", " << p.y << ")";
}

TEST(FieldPlot, StraySegmentsOutsideTheFrameStay)
{
    SimulationState state = Uniform(0);
    state.EField[4 * 400] = -100000;  // 333 pixels below the axis, past the frame's bottom at 594
    TestBitmap plot;
    plot.Draw(state);
    const std::vector<std::uint32_t> belowFrame = BelowFrame(plot);
    ASSERT_EQ(plot.At(420, 663), Black);

    plot.Draw(Uniform(0));
    EXPECT_EQ(BelowFrame(plot), belowFrame);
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
        const TestBitmap plot = Plot(Prepared(c.thickness));
        EXPECT_EQ(plot.At(219, 100), White);
        EXPECT_EQ(plot.At(220, 100), Red);
        EXPECT_EQ(plot.At(c.right - 1, 100), Red);
        EXPECT_EQ(plot.At(c.right, 100), White);
        for (int y : {10, 594}) {
            EXPECT_EQ(plot.At(219, y), Black);
            EXPECT_EQ(plot.At(220, y), Red);
            EXPECT_EQ(plot.At(c.right - 1, y), Red);
            EXPECT_EQ(plot.At(c.right, y), Black);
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
        const TestBitmap plot = Plot(Uniform(c.field));
        EXPECT_EQ(TraceRows(plot, 500), std::vector<int>{330 - c.pixelsAboveAxis}) << c.field << " V/m";
    }
}

TEST(FieldPlot, OnlyEveryFourthCellIsDrawn)
{
    SimulationState state = Prepared();
    for (int k = 0; k <= LastCell; ++k)
        state.EField[k] = k % 4 == 0 ? 0 : 50000.0 * (k % 4);
    const TestBitmap plot = Plot(state);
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
        EXPECT_EQ(TestBitmap().Draw(state), c.message) << c.field << " V/m";
    }
}

// Where the plot says it surely draws a frame, it draws it without an error:
// a caller relies on that to keep the last whole frame only when needed. Close
// to the coordinates' limits it may say no where the frame would draw.
TEST(FieldPlot, SurelyDrawsOnlyFramesThatDraw)
{
    constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    constexpr double Lowest32 = (330.0 - INT_MIN) * 300;
    struct Case { double field; bool surely; };
    const Case cases[] = {
        {0, true}, {3e11, true}, {-3e11, true}, {3.1e11, false}, {Lowest32, false},
        {1e12, false}, {-1e300, false}, {Infinity, false}, {Nan, false},
    };
    for (const Case& c : cases) {
        SimulationState state = Prepared();
        state.EField[4 * 994] = c.field;
        EXPECT_EQ(FieldPlotSurelyDraws(state), c.surely) << c.field << " V/m";
        if (c.surely) {
            EXPECT_EQ(TestBitmap().Draw(state), "no error") << c.field << " V/m";
        }
    }
    // Cells between the plotted ones do not count.
    SimulationState state = PulseInFlight(2, 0, 8, 2600);
    state.EField[4 * 500 + 1] = Nan;
    EXPECT_TRUE(FieldPlotSurelyDraws(state));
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
        state.EField[4 * 500] = last;
        EXPECT_NE(TestBitmap().Draw(state), "Invalid floating point operation");
        state.EField[4 * 500] = first;
        EXPECT_EQ(TestBitmap().Draw(state), "Invalid floating point operation");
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
        TestBitmap plot;
        EXPECT_EQ(plot.Draw(state), "Invalid floating point operation");
        EXPECT_EQ(TraceEnd(plot, 320), c.lastBlackColumn) << "point " << c.failingPoint;
    }
}
