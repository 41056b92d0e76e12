// The built program in a real X server, pushed hard through its window: "Start"
// clicked again and again during a run, each click a run nested in the one
// before, radio clicks in every group, the window unmapped, resized and moved
// between the clicks. Then "Konec" must still end it at once and cleanly.
#include "virtual_screen.h"
#include "window_exposure.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <iostream>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const std::string Title = "Vlna jdouci skrz desku - 1D FDTD";
constexpr int NestedStarts = 25;

// Waits that only keep a broken program from hanging the test, long enough for
// a sanitizer build with both cores busy elsewhere.
constexpr auto StartUp = 60s;
constexpr auto NewRunShown = 120s;

// "At once", for Konec in the middle of runs nested 26 deep, from the click
// (xdotool's start included) to the exit status: far below the time those runs
// take, far above the fraction of a second it takes on a busy machine.
// LeakSanitizer's scan of the heap at exit, seconds on its own with the cores
// busy, is left out here; leaks are checked on a short run's normal end.
constexpr auto AtOnce = 5s;

// Window coordinates of the controls; the plot capture starts at the image's corner.
const QRect PlotArea(8, 8, 993, 601);
const QPoint StartButton(69, 636), KonecButton(165, 636);

// A radio button's circle: group box corner + button corner + (6, 8).
struct RadioGroup {
    QPoint Corner;
    std::vector<int> Lefts;
};
const RadioGroup Permittivity{{272, 616}, {16, 64, 120, 168, 216}};
const RadioGroup Conductivity{{576, 624}, {16, 48, 80, 112, 144, 176, 216, 256, 296}};
const RadioGroup Thickness{{32, 560}, {16, 48, 88, 144, 200, 256, 312, 376, 424, 480}};
// Slab thickness of each thickness button, in tenths of a millimetre.
const std::array<int, 10> ThicknessTenths{10, 20, 30, 50, 100, 200, 400, 800, 1200, 5};

QPoint RadioCircle(const RadioGroup& group, int row)
{
    return group.Corner + QPoint(group.Lefts[row] + 6, 16 + 8);
}

// The plot column of the slab outline's right edge: the slab ends at cell
// 800 + 2 * tenths, four cells to a column from x = 20, rounded halves to even.
int SlabRightEdge(int tenths)
{
    return 20 + static_cast<int>(std::nearbyint((800 + 2 * tenths) / 4.0)) - 1;
}

bool RedColumn(const QImage& frame, int x)
{
    for (int y = 12; y <= 40; ++y)
        if (frame.pixel(x, y) != qRgb(255, 0, 0))
            return false;
    return true;
}

// The columns that show an outline: where a failed start left the picture.
std::string RedColumns(const QImage& frame)
{
    std::string columns;
    for (int x = 0; x < frame.width(); ++x)
        if (RedColumn(frame, x))
            columns += " " + std::to_string(x);
    return columns.empty() ? " none" : columns;
}

// Whether the trace lies off the axis anywhere above the thickness group.
bool TraceInSight(const QImage& frame)
{
    for (int y = 12; y <= 545; ++y)
        for (int x = 20; x <= 990; ++x)
            if (y != 330 && frame.pixel(x, y) == qRgb(0, 0, 0))
                return true;
    return false;
}

const std::array<Exposure, 3> ExposureChanges{
    Exposure::UnmapAndMap, Exposure::ShrinkAndRestore, Exposure::MoveAwayAndBack};

// Captures the plot until `test` holds, for at most `timeout`.
bool FrameShows(VirtualScreen& screen, Window window, const std::function<bool(const QImage&)>& test,
                std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const QImage frame = screen.Capture(window, PlotArea);
        if (!frame.isNull() && test(frame))
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

std::string Contents(const std::string& path)
{
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What a failure reports of the program: the windows on its screen, whose
// process each belongs to, and the stack of each of its threads.
std::string State(VirtualScreen& screen, const ChildProcess& program)
{
    return "the program is process " + std::to_string(program.Id()) + "; the windows:\n" + screen.Windows() +
           "its threads:\n" + ThreadStacks(program.Id());
}

// Lines on stderr other than the notices Qt prints about the platform it runs on.
std::vector<std::string> UnexpectedLines(const std::string& path)
{
    const std::array<std::string, 2> harmless{"QStandardPaths: ", "qt.qpa."};
    std::vector<std::string> unexpected;
    std::ifstream errors(path);
    for (std::string line; std::getline(errors, line);) {
        bool known = false;
        for (const std::string& prefix : harmless)
            known = known || line.rfind(prefix, 0) == 0;
        if (!known)
            unexpected.push_back(line);
    }
    return unexpected;
}

}  // namespace

TEST(ProgramStress, NestedStartsRadioClicksAndExposureChangesThenKonecEndsCleanly)
{
    VirtualScreen screen;
    const std::string errorsPath = testing::TempDir() + "program-stress-stderr-" + std::to_string(getpid());
    ChildProcess program({"sh", "-c", "exec \"$0\" 2>\"$1\"", FDTD_SLAB_PROGRAM, errorsPath},
                         {screen.DisplayVariable(), WithoutLeakCheckAtExit()});
    const Window window = screen.FindWindow(Title, StartUp);
    ASSERT_NE(window, 0u);
    const std::string display = screen.DisplayVariable().substr(std::string("DISPLAY=").size());

    screen.Click(screen.Origin(window) + StartButton);
    int depth = 1;
    for (int i = 0; i < NestedStarts; ++i) {
        // A different thickness each time, so that each new run shows its own outline.
        const int thickness = (i + 1) % 10;
        // Each change is handled before the next comes, as a user sees each
        // click take before making the next.
        screen.Click(screen.Origin(window) + RadioCircle(Permittivity, i % 5));
        screen.Click(screen.Origin(window) + RadioCircle(Conductivity, i % 9));
        screen.Click(screen.Origin(window) + RadioCircle(Thickness, thickness));
        ASSERT_TRUE(screen.Handled(window, NewRunShown))
            << "the radio clicks before nested start " << i + 1 << " were not handled; " << State(screen, program);
        ChangeExposure(display, window, ExposureChanges[i % ExposureChanges.size()]);
        ASSERT_TRUE(screen.Handled(window, NewRunShown))
            << "the exposure change before nested start " << i + 1 << " was not handled; " << State(screen, program);
        screen.Click(screen.Origin(window) + StartButton);
        const int edge = SlabRightEdge(ThicknessTenths[thickness]);
        if (!FrameShows(screen, window, [edge](const QImage& f) { return RedColumn(f, edge); }, NewRunShown)) {
            const QImage shown = screen.Capture(window, PlotArea);
            const std::string kept = testing::TempDir() + "program-stress-start-" + std::to_string(i + 1) + ".png";
            shown.save(QString::fromStdString(kept));
            FAIL() << "nested start " << i + 1 << " drew no outline at x = " << edge << "; outlines at:"
                   << RedColumns(shown) << "; window shown: " << screen.IsShown(window) << "; picture kept in "
                   << kept << "; the program answers: " << screen.Handled(window, 10s) << "; its stderr:\n"
                   << Contents(errorsPath) << "\n"
                   << State(screen, program);
        }
        ASSERT_FALSE(program.WaitForExit(0ms)) << "the program ended during nested start " << i + 1;
        ++depth;
    }
    std::cout << "runs nested: " << depth << "\n";

    // Still animating, not hung, as long as there is something to animate: on a
    // busy machine the nested starts can take long enough for the pulse to have
    // left the grid, and a flat trace draws the same frame step after step.
    const QImage before = screen.Capture(window, PlotArea);
    if (TraceInSight(before))
        EXPECT_TRUE(FrameShows(screen, window, [&before](const QImage& f) { return f != before; }, NewRunShown))
            << "the picture did not change for " << NewRunShown.count() << " s; " << State(screen, program);
    else
        std::cout << "the pulse has left the grid: nothing left to animate\n";

    const auto clicked = std::chrono::steady_clock::now();
    screen.Click(screen.Origin(window) + KonecButton);
    const std::optional<int> status = program.WaitForExit(AtOnce);
    ASSERT_TRUE(status) << "still running " << AtOnce.count() << " s after Konec";
    EXPECT_EQ(*status, 0);
    std::cout << "Konec: click to exit "
              << std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clicked).count()
              << " ms\n";
    ASSERT_TRUE(std::ifstream(errorsPath).good()) << "the program's stderr was not captured";
    EXPECT_EQ(UnexpectedLines(errorsPath), std::vector<std::string>{});
    std::remove(errorsPath.c_str());
}
