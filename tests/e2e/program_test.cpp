// The built program in a real X server: the window, a run as the user sees it,
// and the ways it ends.
#include "virtual_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <thread>

using namespace std::chrono_literals;

namespace {

const std::string Title = "Vlna jdouci skrz desku - 1D FDTD";
constexpr int StepsPerRun = 60001;

// Where the window's controls are, in window coordinates. The capture of the
// plot area starts at the image's corner, so its pixels are those of the plot.
const QRect PlotArea(8, 8, 993, 601);
const QRect Client(0, 0, 1028, 680);
const QPoint StartButton(69, 636), KonecButton(165, 636);
// The circles of radio buttons: group box corner + button corner + (6, 8).
const QPoint PermittivityFour(272 + 120 + 6, 616 + 16 + 8);
const QPoint ThicknessTwenty(32 + 256 + 6, 560 + 16 + 8);

const QRgb White = qRgb(255, 255, 255), Black = qRgb(0, 0, 0), Red = qRgb(255, 0, 0), Green = qRgb(0, 128, 0);
constexpr int AxisY = 330;

using FrameTest = std::function<bool(const QImage&)>;

// Whether the plot has been drawn: the frame's black corner and white inside.
// Before that the image area shows the window's background, or, before the
// window's first paint, whatever the X server has there.
bool PlotShown(const QImage& frame)
{
    return frame.pixel(10, 10) == Black && frame.pixel(12, 12) == White;
}

// Captures the plot until it is shown and `test` holds; a null image if that
// does not happen within `timeout`.
QImage WaitForFrame(VirtualScreen& screen, Window window, const FrameTest& test, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        QImage frame = screen.Capture(window, PlotArea);
        if (!frame.isNull() && PlotShown(frame) && test(frame))
            return frame;
    }
    return {};
}

// Whether the trace has a point `pixels` or more above (positive) or below
// (negative) the axis, between columns `left` and `right`. The frame's top and
// the thickness group, which lies over the plot's bottom rows, are left out.
bool TraceReaches(const QImage& frame, int left, int right, int pixels)
{
    const int top = pixels > 0 ? 12 : AxisY - pixels;
    const int bottom = pixels > 0 ? AxisY - pixels : 550;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (frame.pixel(x, y) == Black)
                return true;
    return false;
}

bool RedColumn(const QImage& frame, int x)
{
    for (int y = 12; y <= 40; ++y)
        if (frame.pixel(x, y) != Red)
            return false;
    return true;
}

int GreenAxisPixels(const QImage& frame)
{
    int count = 0;
    for (int x = 20; x < frame.width(); ++x)
        count += frame.pixel(x, AxisY) == Green;
    return count;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(Program, OpensAtTheCornerRunsThePulseIntoTheSlabAndKonecEndsIt)
{
    VirtualScreen screen;
    ChildProcess program({FDTD_SLAB_PROGRAM}, {screen.DisplayVariable()});
    const Window window = screen.FindWindow(Title, 10s);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(screen.Origin(window).x(), 0);
    EXPECT_EQ(screen.Origin(window).y(), 0);

    // er = 4, 20 mm: the slab spans x = 220 to 320.
    screen.Click(PermittivityFour);
    screen.Click(ThicknessTwenty);
    screen.Click(StartButton);
    // The pulse has met the slab: a negative reflection on its way back, the
    // rest of the pulse inside.
    const QImage frame = WaitForFrame(screen, window, [](const QImage& f) {
        return TraceReaches(f, 20, 190, -60) && TraceReaches(f, 240, 318, 120);
    }, 60s);
    ASSERT_FALSE(frame.isNull()) << "no frame with the pulse at the slab";
    EXPECT_TRUE(RedColumn(frame, 220));
    EXPECT_TRUE(RedColumn(frame, 319));
    EXPECT_FALSE(RedColumn(frame, 270));
    EXPECT_GT(GreenAxisPixels(frame), 0);
    screen.Capture(window, Client).save("window-mid-run.png");

    screen.Click(KonecButton);
    const auto clicked = std::chrono::steady_clock::now();
    const std::optional<int> status = program.WaitForExit(1s);
    ASSERT_TRUE(status) << "still running a second after Konec";
    EXPECT_EQ(*status, 0);
    std::cout << "Konec: click to exit " << MillisecondsSince(clicked) << " ms\n";
}

TEST(Program, CloseDuringRunWaitsForTheRunsLastStep)
{
    VirtualScreen screen;
    ChildProcess program({FDTD_SLAB_PROGRAM}, {screen.DisplayVariable()});
    const Window window = screen.FindWindow(Title, 10s);
    ASSERT_NE(window, 0u);

    const auto started = std::chrono::steady_clock::now();
    screen.Click(StartButton);
    ASSERT_FALSE(WaitForFrame(screen, window, [](const QImage& f) { return TraceReaches(f, 20, 992, 60); }, 30s)
                     .isNull());
    screen.RequestClose(window);
    const QImage before = screen.Capture(window, PlotArea);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(screen.IsShown(window));
    EXPECT_NE(screen.Capture(window, PlotArea), before) << "the animation stopped";
    EXPECT_FALSE(program.WaitForExit(0ms));

    const std::optional<int> status = program.WaitForExit(15min);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
    const double seconds = MillisecondsSince(started) / 1000;
    std::cout << "Whole run: " << seconds << " s, " << StepsPerRun / seconds << " steps per second\n";
}

TEST(Program, CloseWhileIdleEndsTheProgram)
{
    VirtualScreen screen;
    ChildProcess program({FDTD_SLAB_PROGRAM}, {screen.DisplayVariable()});
    const Window window = screen.FindWindow(Title, 10s);
    ASSERT_NE(window, 0u);
    screen.RequestClose(window);
    const std::optional<int> status = program.WaitForExit(2s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
}
