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

// Waits that only keep a broken program from hanging the test, long enough for
// a sanitizer build with both cores busy elsewhere; a working program takes a
// small part of them.
constexpr auto StartUp = 60s;
constexpr auto PulseAtTheSlab = 300s;

// "At once", for Konec in the middle of a run, from the click (xdotool's start
// included) to the exit status: far below the minutes that the rest of the run
// takes, far above the fraction of a second it takes on a busy machine.
// LeakSanitizer's scan of the heap at exit, seconds on its own with the cores
// busy, is left out of the program's exit here; leaks are checked on a short
// run's normal end.
constexpr auto AtOnce = 5s;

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
// does not happen within `timeout`, or at once once the program has ended.
QImage WaitForFrame(VirtualScreen& screen, Window window, ChildProcess& program, const FrameTest& test,
                    std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline && !program.WaitForExit(0ms)) {
        QImage frame = screen.Capture(window, PlotArea);
        if (!frame.isNull() && PlotShown(frame) && test(frame))
            return frame;
        // Leaves the cores to the program and the X server between two looks.
        std::this_thread::sleep_for(10ms);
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
    ChildProcess program({FDTD_SLAB_PROGRAM}, {screen.DisplayVariable(), WithoutLeakCheckAtExit()});
    const Window window = screen.FindWindow(Title, StartUp);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(screen.Origin(window).x(), 0);
    EXPECT_EQ(screen.Origin(window).y(), 0);

    // er = 4, 20 mm: the slab spans x = 220 to 320.
    screen.Click(PermittivityFour);
    screen.Click(ThicknessTwenty);
    screen.Click(StartButton);
    // The pulse has met the slab: a negative reflection on its way back, the
    // rest of the pulse inside.
    const QImage frame = WaitForFrame(screen, window, program, [](const QImage& f) {
        return TraceReaches(f, 20, 190, -60) && TraceReaches(f, 240, 318, 120);
    }, PulseAtTheSlab);
    ASSERT_FALSE(frame.isNull()) << "no frame with the pulse at the slab";
    EXPECT_TRUE(RedColumn(frame, 220));
    EXPECT_TRUE(RedColumn(frame, 319));
    EXPECT_FALSE(RedColumn(frame, 270));
    EXPECT_GT(GreenAxisPixels(frame), 0);
    screen.Capture(window, Client).save("window-mid-run.png");

    const auto clicked = std::chrono::steady_clock::now();
    screen.Click(KonecButton);
    const std::optional<int> status = program.WaitForExit(AtOnce);
    ASSERT_TRUE(status) << "still running " << AtOnce.count() << " s after Konec";
    EXPECT_EQ(*status, 0);
    std::cout << "Konec: click to exit " << MillisecondsSince(clicked) << " ms\n";
}

// The built program's whole run, with a close asked for early in it. The same
// deferred close on a short run, in every build, is window_close_test.cpp's;
// a sanitizer build would take many minutes over this one, so it runs in the
// ordinary build only.
TEST(Program, CloseDuringRunWaitsForTheRunsLastStep)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "a whole run of the built program is checked in the ordinary build";
#endif
    VirtualScreen screen;
    ChildProcess program({FDTD_SLAB_PROGRAM}, {screen.DisplayVariable()});
    const Window window = screen.FindWindow(Title, StartUp);
    ASSERT_NE(window, 0u);

    const auto started = std::chrono::steady_clock::now();
    screen.Click(StartButton);
    const QImage first = WaitForFrame(screen, window, program, [](const QImage& f) { return TraceReaches(f, 20, 992, 60); },
                                      PulseAtTheSlab);
    ASSERT_FALSE(first.isNull());
    screen.RequestClose(window);
    // Two changes of the picture after the close has reached the X server: the
    // program has handled it between two steps and goes on animating.
    const QImage changed = WaitForFrame(screen, window, program, [&first](const QImage& f) { return f != first; }, StartUp);
    ASSERT_FALSE(changed.isNull()) << "the animation stopped";
    EXPECT_FALSE(WaitForFrame(screen, window, program, [&changed](const QImage& f) { return f != changed; }, StartUp).isNull())
        << "the animation stopped";
    EXPECT_TRUE(screen.IsShown(window));
    EXPECT_FALSE(program.WaitForExit(0ms));

    // A minute or two with both cores busy; the wait ends before the test's timeout.
    const std::optional<int> status = program.WaitForExit(8min);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
    const double seconds = MillisecondsSince(started) / 1000;
    std::cout << "Whole run: " << seconds << " s, " << StepsPerRun / seconds << " steps per second\n";
}

// A close while idle ends the program through the event loop's normal end,
// with the sanitizers' checks at exit.
TEST(Program, CloseWhileIdleEndsTheProgram)
{
    VirtualScreen screen;
    ChildProcess program({FDTD_SLAB_PROGRAM}, {screen.DisplayVariable()});
    const Window window = screen.FindWindow(Title, StartUp);
    ASSERT_NE(window, 0u);
    screen.RequestClose(window);
    const std::optional<int> status = program.WaitForExit(StartUp);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
}
