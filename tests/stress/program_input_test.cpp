// The built program in a real X server, given input no user means to give:
// thousands of "Start" clicks as fast as they can be sent, Space held down on
// "Start", the window destroyed by another client. Runs are counted from the
// outside, as the "Start" handlers on the main thread's stack (gdb's backtrace).
#include "virtual_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const std::string Title = "Vlna jdouci skrz desku - 1D FDTD";
const QPoint StartButton(69, 636), KonecButton(165, 636);

// Only keeps a broken program from hanging the test: long enough for a
// sanitizer build with both cores busy elsewhere.
constexpr auto StartUp = 60s;

// What `arguments` print on stdout, run with the test's screen as their display.
std::string Output(VirtualScreen& screen, const std::vector<std::string>& arguments)
{
    const std::string path = testing::TempDir() + "program-input-" + std::to_string(getpid());
    std::vector<std::string> shell{"sh", "-c", "exec \"$@\" >\"$0\" 2>/dev/null", path};
    shell.insert(shell.end(), arguments.begin(), arguments.end());
    ChildProcess command(shell, {screen.DisplayVariable()});
    if (command.WaitForExit(120s) != 0)
        throw std::runtime_error(arguments[0] + " failed");
    std::stringstream output;
    output << std::ifstream(path).rdbuf();
    std::remove(path.c_str());
    return output.str();
}

void Xdotool(VirtualScreen& screen, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "xdotool");
    Output(screen, arguments);
}

void MoveTo(VirtualScreen& screen, Window window, QPoint control)
{
    const QPoint at = screen.Origin(window) + control;
    Xdotool(screen, {"mousemove", "--sync", std::to_string(at.x()), std::to_string(at.y())});
}

std::string ProcessOf(VirtualScreen& screen, Window window)
{
    std::string pid = Output(screen, {"xdotool", "getwindowpid", std::to_string(window)});
    pid.erase(pid.find_last_not_of('\n') + 1);
    return pid;
}

// Runs in progress: one "Start" handler on the main thread's stack for each.
int RunsInProgress(VirtualScreen& screen, const std::string& pid)
{
    const std::string trace = Output(screen, {GDB_PROGRAM, "-nx", "-q", "-batch", "-iex",
                                              "set debuginfod enabled off", "-p", pid, "-ex",
                                              "thread 1", "-ex", "bt"});
    int runs = 0;
    for (std::size_t at = trace.find(" TForm1::Button1Click ("); at != std::string::npos;
         at = trace.find(" TForm1::Button1Click (", at + 1))
        ++runs;
    return runs;
}

// The size of the main thread's stack, as far as it has grown, in kB; 0 if unknown.
long StackInUse(const std::string& pid)
{
    std::ifstream status("/proc/" + pid + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmStk:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Polls until at least `expected` runs are in progress, for at most a minute.
int RunsOnceStarted(VirtualScreen& screen, const std::string& pid, int expected)
{
    int runs = RunsInProgress(screen, pid);
    for (auto deadline = std::chrono::steady_clock::now() + 60s;
         runs < expected && std::chrono::steady_clock::now() < deadline; runs = RunsInProgress(screen, pid))
        std::this_thread::sleep_for(200ms);
    return runs;
}

struct StackLimit {
    const char* Name;
    const char* Shell;  // run before the program starts
};

void PrintTo(const StackLimit& limit, std::ostream* out)
{
    *out << limit.Name;
}

class StartFlood : public testing::TestWithParam<StackLimit> {};

TEST_P(StartFlood, RunsNestAsDeepAsTheStackAllowsTheRestDoNothingAndKonecStillEndsAtOnce)
{
    VirtualScreen screen;
    ChildProcess program({"sh", "-c", std::string(GetParam().Shell) + "exec \"$0\"", FDTD_SLAB_PROGRAM},
                         {screen.DisplayVariable(), WithoutLeakCheckAtExit()});
    const Window window = screen.FindWindow(Title, StartUp);
    ASSERT_NE(window, 0u);
    const std::string pid = ProcessOf(screen, window);

    MoveTo(screen, window, StartButton);
    const auto started = std::chrono::steady_clock::now();
    Xdotool(screen, {"click", "--repeat", "10000", "--delay", "0", "1"});
    // The stack stops growing once the runs are nested as deep as they may go.
    for (long before = -1, now = 0; now == 0 || now != before;) {
        ASSERT_FALSE(program.WaitForExit(2s)) << "the program ended during the clicks";
        before = now;
        now = StackInUse(pid);
    }
    const int depth = RunsInProgress(screen, pid);
    std::cout << GetParam().Name << ": " << depth << " runs nested in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() << " s\n";
    EXPECT_GE(depth, 100);

    // Whatever clicks are still queued go before it; the runs left wait for hours.
    const auto clicked = std::chrono::steady_clock::now();
    screen.Click(screen.Origin(window) + KonecButton);
    const std::optional<int> status = program.WaitForExit(20s);
    ASSERT_TRUE(status) << "still running 20 s after Konec";
    EXPECT_EQ(*status, 0);
    std::cout << "Konec: click to exit "
              << std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clicked).count()
              << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, StartFlood,
    testing::Values(StackLimit{"DefaultStack", ""}, StackLimit{"OneMebibyteStack", "ulimit -s 1024; "}),
    [](const testing::TestParamInfo<StackLimit>& info) { return std::string(info.param.Name); });

struct SpaceHold {
    const char* Name;
    bool DuringRun;
};

void PrintTo(const SpaceHold& hold, std::ostream* out)
{
    *out << hold.Name;
}

class HeldSpace : public testing::TestWithParam<SpaceHold> {};

TEST_P(HeldSpace, OnStartStartsOneRunWhenReleased)
{
    VirtualScreen screen;
    // A pace slow enough that a run outlasts the key held down for 5 s: the
    // first choices' pulse crosses the picture in 15 s.
    ChildProcess program({FDTD_SLAB_PROGRAM, "--steps-per-second=500"}, {screen.DisplayVariable()});
    const Window window = screen.FindWindow(Title, StartUp);
    ASSERT_NE(window, 0u);
    const std::string pid = ProcessOf(screen, window);
    // "Start" has the keyboard focus from the start, and keeps it when clicked.
    Xdotool(screen, {"windowfocus", "--sync", std::to_string(window)});
    const int runsBefore = GetParam().DuringRun ? 1 : 0;
    if (GetParam().DuringRun) {
        screen.Click(screen.Origin(window) + StartButton);
        ASSERT_EQ(RunsOnceStarted(screen, pid, 1), 1);
    }

    Xdotool(screen, {"keydown", "space"});
    std::this_thread::sleep_for(5s);
    ASSERT_EQ(RunsInProgress(screen, pid), runsBefore) << "a run started before the key was released";
    Xdotool(screen, {"keyup", "space"});
    EXPECT_EQ(RunsOnceStarted(screen, pid, runsBefore + 1), runsBefore + 1);

    screen.Click(screen.Origin(window) + KonecButton);
    EXPECT_EQ(program.WaitForExit(60s), 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, HeldSpace,
                         testing::Values(SpaceHold{"Idle", false}, SpaceHold{"DuringRun", true}),
                         [](const testing::TestParamInfo<SpaceHold>& info) { return std::string(info.param.Name); });

TEST(DestroyedWindow, EndsTheProgramWithStatusZeroOnceTheRunIsOver)
{
    for (const bool duringRun : {false, true}) {
        SCOPED_TRACE(duringRun ? "during a run" : "idle");
        VirtualScreen screen;
        ChildProcess program({SHORT_RUN_WINDOW_PROGRAM}, {screen.DisplayVariable()});
        const Window window = screen.FindWindow(Title, StartUp);
        ASSERT_NE(window, 0u);
        const std::string pid = ProcessOf(screen, window);
        if (duringRun)
            screen.Click(screen.Origin(window) + StartButton);

        Xdotool(screen, {"windowclose", std::to_string(window)});
        if (duringRun) {
            EXPECT_EQ(RunsInProgress(screen, pid), 1) << "the run did not go on";
        }
        EXPECT_EQ(program.WaitForExit(120s), 0) << "the program did not end";
    }
}

}  // namespace
