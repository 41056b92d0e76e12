// The plot against Qt's raster engine: the frames the desktop drew with QPainter
// before the plot drew its own pixels, pixel for pixel, over many random fields.
#include "plot_states.h"
#include "test_bitmap.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {

int SampleY(const SimulationState& state, int point)
{
    return static_cast<int>(330 - std::llrint(static_cast<Extended>(state.EField[4 * point]) / 300));
}

// One-pixel solid pen with flat caps: a line leaves out its end pixel.
QPen LinePen(const QColor& colour)
{
    return QPen(colour, 1, Qt::SolidLine, Qt::FlatCap);
}

void Rectangle(QPainter& painter, int left, int top, int right, int bottom)
{
    painter.drawRect(left, top, right - left - 1, bottom - top - 1);
}

// The frame as QPainter drew it: both rectangles, the axis, and the trace as one
// polyline (or one line per segment), over whatever the bitmap held.
void PaintFrame(QImage& bitmap, const SimulationState& state, bool polyline = true)
{
    QPainter painter(&bitmap);
    painter.setPen(LinePen(Qt::black));
    painter.setBrush(Qt::white);
    Rectangle(painter, 10, 10, 1000, 595);
    painter.setPen(LinePen(Qt::red));
    painter.setBrush(Qt::NoBrush);
    Rectangle(painter, 220, 10, 20 + static_cast<int>(std::nearbyint(static_cast<Extended>(state.SlabEnd) / 4)), 595);
    painter.setPen(LinePen(QColor(0, 128, 0)));
    painter.drawLine(20, 330, 1013, 330);
    painter.setPen(LinePen(Qt::black));
    if (polyline) {
        std::vector<QPointF> trace;
        for (int i = 0; i <= 994; ++i)
            trace.emplace_back(20 + i, SampleY(state, i));
        painter.drawPolyline(trace.data(), static_cast<int>(trace.size()));
    } else {
        for (int i = 0; i <= 993; ++i)
            painter.drawLine(20 + i, SampleY(state, i), 21 + i, SampleY(state, i + 1));
    }
}

QImage AsImage(TestBitmap& bitmap)
{
    return QImage(reinterpret_cast<uchar*>(bitmap.Data()), PlotWidth, PlotHeight, PlotWidth * 4,
                  QImage::Format_RGB32);
}

// Differing pixels between the plot's frame and QPainter's, both over `background`.
int DifferingPixels(const SimulationState& state, TestBitmap background)
{
    TestBitmap ours = background, theirs = background;
    ours.Draw(state);
    QImage image = AsImage(theirs);
    PaintFrame(image, state);
    int differing = 0;
    for (int y = 0; y < PlotHeight; ++y)
        for (int x = 0; x < PlotWidth; ++x)
            differing += ours.At(x, y) != theirs.At(x, y);
    return differing;
}

// A field whose drawn points take rows from `row`, a seeded generator's draw.
SimulationState RandomField(std::mt19937_64& random, const std::function<double(std::mt19937_64&)>& row)
{
    SimulationState state = Prepared(static_cast<int>(random() % ThicknessChoices.size()));
    for (int point = 0; point <= 994; ++point)
        state.EField[4 * point] = (330 - row(random)) * 300.0;
    return state;
}

}  // namespace

// Fields of every kind: a gentle wave, steep teeth, rows near the frame's and the
// bitmap's edges, rows far outside, the ends of the coordinate range, slabs that
// end before they start, over bitmaps that already hold a stray trace.
TEST(QPainterFrames, TheSamePixelsAsQtForRandomFields)
{
    using Row = std::function<double(std::mt19937_64&)>;
    const auto uniform = [](double low, double high) {
        return [=](std::mt19937_64& random) { return std::round(std::uniform_real_distribution<double>(low, high)(random)); };
    };
    struct Kind { const char* name; Row row; };
    const Kind kinds[] = {
        {"gentle", uniform(320, 340)},
        {"inside the frame", uniform(10, 595)},
        {"around the bitmap's edges", uniform(-5, 805)},
        {"far outside", uniform(-1e6, 1e6)},
        {"ends of the coordinates",
         [](std::mt19937_64& random) {
             const double ends[] = {double(INT_MIN), double(INT_MAX), -2, 0, 400, 799, 801, 2e9};
             return ends[random() % std::size(ends)];
         }},
    };
    std::mt19937_64 random(20261215);
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        int failed = 0;
        for (int frame = 0; frame < 30; ++frame) {
            SimulationState state = RandomField(random, kind.row);
            if (frame % 5 == 0)
                state.SlabEnd = static_cast<int>(random() % 4000) - 100;
            TestBitmap background;
            if (frame % 2)
                background.Draw(RandomField(random, uniform(-2000, 2000)));
            failed += DifferingPixels(state, background) != 0;
        }
        EXPECT_EQ(failed, 0) << "frames that differ from QPainter's";
    }
}

TEST(QPainterFrames, TheSamePixelsAsQtForTheRecordedStates)
{
    const std::function<SimulationState()> states[] = {
        [] { return Prepared(9); },
        [] { return PulseInFlight(0, 0, 0, 400); },
        [] { return PulseInFlight(2, 0, 4, 1500); },
        [] { return PulseInFlight(4, 8, 8, 2500); },
        [] { return Sawtooth(37, 101, 1500); },
        [] { return Sawtooth(3, 7, 300); },
        [] { return Sawtooth(7919, 2001, 3e5); },
    };
    for (const auto& state : states)
        EXPECT_EQ(DifferingPixels(state(), TestBitmap()), 0);
}

namespace {

bool NextToASamplePoint(const SimulationState& state, int x, int y)
{
    for (int point = std::max(0, x - 21); point <= std::min(994, x - 19); ++point)
        if (std::abs(SampleY(state, point) - y) <= 1)
            return true;
    return false;
}

}  // namespace

// Drawn one segment at a time, Qt leaves out the pixel where a steeply rising
// segment starts, so the trace would break there; the trace joins the segments,
// adding such pixels next to the sample points and dropping none.
TEST(QPainterFrames, TraceIsTheSegmentsJoinedAtTheSamplePoints)
{
    struct Case { const char* name; std::function<SimulationState()> state; };
    const Case cases[] = {
        {"zero field, thickest slab", [] { return Prepared(8); }},
        {"pulse near the source", [] { return PulseInFlight(0, 0, 0, 400); }},
        {"pulse in a slab", [] { return PulseInFlight(2, 0, 4, 1500); }},
        {"steep teeth inside the frame", [] { return Sawtooth(37, 101, 1500); }},
        {"small teeth", [] { return Sawtooth(3, 7, 300); }},
        {"teeth far past the bitmap", [] { return Sawtooth(7919, 2001, 3e5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SimulationState state = c.state();
        TestBitmap plot, segments;
        plot.Draw(state);
        QImage image = AsImage(segments);
        PaintFrame(image, state, false);
        int dropped = 0, stray = 0;
        for (int y = 0; y < PlotHeight; ++y) {
            for (int x = 0; x < PlotWidth; ++x) {
                if (plot.At(x, y) == segments.At(x, y))
                    continue;
                dropped += plot.At(x, y) != Black;
                stray += plot.At(x, y) == Black && !NextToASamplePoint(state, x, y);
            }
        }
        EXPECT_EQ(dropped, 0);
        EXPECT_EQ(stray, 0);
    }
}
