#include "field_plotter.h"
#include "form_testing.h"
#include "plot_image.h"
#include "image_control.h"
#include "main_window.h"
#include "ratio_report.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

// The window's run loop (step, frame, pending events), as fast as the machine
// allows, against the same steps drawn in a plain loop with no window, and
// against the sum of its parts measured alone in the same process: the time
// step, the frame (drawn with the plotter), and the present (the window given
// its pending events, in which the image takes the newest frame and repaints
// what changed when the window's update has come).
// Run under each window system in turn (QT_QPA_PLATFORM) and device pixel ratio
// (QT_SCALE_FACTOR); every benchmark covers the same steps of a run from rest, so
// that the field, and with it the work of a frame and a present, is the same.
// The image repaints at the window's pace, not at every step; the loop's steps
// per second, set against those of the other window systems, and its repaints
// per second are the figures that count. Its counters also split each step's
// time, to show where one window system's goes that another's does not.
namespace {

constexpr int StepsPerIteration = 3000;

using Clock = std::chrono::steady_clock;

void SetStepRate(benchmark::State& bench)
{
    bench.counters["steps_per_second"] = benchmark::Counter(
        static_cast<double>(bench.iterations()) * StepsPerIteration, benchmark::Counter::kIsRate);
}

// The first run after the program starts: all-zero fields, default choices.
SimulationState FreshRun()
{
    SimulationState state;
    PrepareRun(state, PermittivityChoices[0], ConductivityChoices[0], ThicknessChoices[0]);
    return state;
}

// Counts the paint events of the widget it watches.
class PaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

// This thread's time on a core so far: its CPU clock.
std::chrono::nanoseconds OnCoreSoFar()
{
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return std::chrono::seconds(cpu.tv_sec) + std::chrono::nanoseconds(cpu.tv_nsec);
}

// This thread's time so far waiting for a core while ready to run: the second
// figure of the kernel's scheduler statistics, brought up to date whenever the
// thread gets a core, as it has while it reads them. Opened once, read with one
// system call.
std::chrono::nanoseconds QueuedSoFar()
{
    static const int schedstat = open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    char text[96] = {};
    if (pread(schedstat, text, sizeof text - 1, 0) <= 0)
        return {};
    long long onCpu = 0, queued = 0;
    std::sscanf(text, "%lld %lld", &onCpu, &queued);
    return std::chrono::nanoseconds(queued);
}

// Where this thread's time went, summed: on a core, waiting for a core, and
// asleep, waiting for something else (a reply, a lock, a timer).
struct TimeSpent {
    Clock::duration Wall{}, OnCore{}, Queued{};

    Clock::duration Asleep() const { return Wall - OnCore - Queued; }

    // Runs `work` and adds its time. The readings nest inside the wall clock's,
    // so that a wait for a core at a system call's end (where the thread is
    // preempted) counts in the wall time whenever it counts as queued.
    template <typename Work>
    void Measure(Work&& work)
    {
        const auto wallStart = Clock::now();
        const auto onCoreStart = OnCoreSoFar();
        const auto queuedStart = QueuedSoFar();
        work();
        const auto onCoreEnd = OnCoreSoFar();
        Wall += Clock::now() - wallStart;
        Queued += QueuedSoFar() - queuedStart;
        OnCore += onCoreEnd - onCoreStart;
    }
};

// Times the window's repaints: the update request its top-level widget handles,
// in which Qt paints every widget's dirty part into the backing store and
// flushes it to the window system. Installed last on the widget, it handles the
// event itself, around which it measures.
class RepaintTimer : public QObject {
public:
    TimeSpent Repaints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return false;
        Repaints.Measure([&] { watched->event(event); });
        return true;
    }
};

// Microseconds a step of the runs, as a counter.
benchmark::Counter PerStep(const benchmark::State& bench, Clock::duration total)
{
    const double steps = static_cast<double>(bench.iterations()) * StepsPerIteration;
    return benchmark::Counter(std::chrono::duration<double, std::micro>(total).count() / steps);
}

// The program's window running "Start" for StepsPerIteration steps.
void BM_RunLoop(benchmark::State& bench)
{
    TForm1 form(StepsPerIteration, 0);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        bench.SkipWithError("the window was never shown");
        return;
    }
    PaintCounter repaints;
    form.Image1->installEventFilter(&repaints);
    RepaintTimer repaintTimer;
    form.installEventFilter(&repaintTimer);
    TimeSpent runs;
    for (auto _ : bench) {
        bench.PauseTiming();
        TForm1Testing::Simulation(form) = SimulationState{};
        bench.ResumeTiming();
        runs.Measure([&] { form.Button1->click(); });
    }
    // New pictures the window was given while the runs went on.
    bench.counters["repaints_per_second"] = benchmark::Counter(repaints.Paints, benchmark::Counter::kIsRate);
    SetStepRate(bench);
    // Each step's time on a core, waiting for one and asleep; of the time on a
    // core and asleep, the part inside the window's repaints.
    const TimeSpent& repainting = repaintTimer.Repaints;
    bench.counters["on_core_us"] = PerStep(bench, runs.OnCore);
    bench.counters["queued_us"] = PerStep(bench, runs.Queued);
    bench.counters["asleep_us"] = PerStep(bench, runs.Asleep());
    bench.counters["repaint_on_core_us"] = PerStep(bench, repainting.OnCore);
    bench.counters["repaint_asleep_us"] = PerStep(bench, repainting.Asleep());
}

void BM_Step(benchmark::State& bench)
{
    for (auto _ : bench) {
        bench.PauseTiming();
        SimulationState state = FreshRun();
        bench.ResumeTiming();
        for (int step = 0; step < StepsPerIteration; ++step)
            FDTD_OneIteration(state);
        benchmark::DoNotOptimize(state.EField.data());
    }
    SetStepRate(bench);
}

// The same steps as the window's run in a plain loop, each drawn with the
// plotter as the runs draw it, with no window and no events: what the machine
// allows, against which the window's run is judged.
void BM_PlainLoop(benchmark::State& bench)
{
    std::vector<std::uint32_t> plotBitmap(std::size_t{PlotWidth} * PlotHeight, 0xffffffff);
    for (auto _ : bench) {
        SimulationState state = FreshRun();
        FieldPlotter plotter(plotBitmap.data(), PlotWidth);
        for (int step = 0; step < StepsPerIteration; ++step) {
            FDTD_OneIteration(state);
            plotter.Draw(state);
        }
        benchmark::DoNotOptimize(plotBitmap.data());
    }
    SetStepRate(bench);
}

// The frame of each step: the plot drawn into its bitmap with the plotter. Only
// the frames are timed; the steps between them are not. (The image takes a
// frame into its picture when it shows it, in the present.)
void BM_Frame(benchmark::State& bench)
{
    std::vector<std::uint32_t> plotBitmap(std::size_t{PlotWidth} * PlotHeight, 0xffffffff);
    for (auto _ : bench) {
        SimulationState state = FreshRun();
        FieldPlotter plotter(plotBitmap.data(), PlotWidth);
        Clock::duration frames{};
        for (int step = 0; step < StepsPerIteration; ++step) {
            FDTD_OneIteration(state);
            const auto start = Clock::now();
            plotter.Draw(state);
            benchmark::ClobberMemory();
            frames += Clock::now() - start;
        }
        bench.SetIterationTime(std::chrono::duration<double>(frames).count());
    }
    SetStepRate(bench);
}

// The present of each step: the newest frame handed to the image, and the
// program's window given its pending events, in which the image takes the
// newest frame into its picture and repaints and flushes what changed since
// its last repaint when the window's update has come. Only that is timed; the
// step and the frame before it are not.
void BM_Present(benchmark::State& bench)
{
    TForm1 form(StepsPerRun, 0);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        bench.SkipWithError("the window was never shown");
        return;
    }
    std::vector<std::uint32_t> plotBitmap(std::size_t{PlotWidth} * PlotHeight, 0xffffffff);
    unsigned long long version = 0;
    for (auto _ : bench) {
        SimulationState state = FreshRun();
        FieldPlotter plotter(plotBitmap.data(), PlotWidth);
        Clock::duration presents{};
        for (int step = 0; step < StepsPerIteration; ++step) {
            FDTD_OneIteration(state);
            plotter.Draw(state);
            const auto start = Clock::now();
            form.Image1->NewFrame(plotBitmap.data(), PlotWidth, ++version);
            QCoreApplication::processEvents();
            presents += Clock::now() - start;
        }
        bench.SetIterationTime(std::chrono::duration<double>(presents).count());
    }
    SetStepRate(bench);
}

BENCHMARK(BM_RunLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Step)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Present)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program's own style, so that its window paints as it does in use.
    QApplication::setStyle("Windows");
    // The loop and its parts take turns, repetition by repetition, so that a
    // shared machine's load falls on all of them alike; the median counts.
    // Flags given on the command line come later and win.
    std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_repetitions=5"),
                            const_cast<char*>("--benchmark_enable_random_interleaving=true")};
    args.insert(args.end(), argv + 1, argv + argc);
    return RunWithRatios(static_cast<int>(args.size()), args.data(),
                         {{"BM_RunLoop", "BM_PlainLoop", 2.5},
                          {"BM_RunLoop", "BM_Step+BM_Frame+BM_Present", 1.15},
                          {"BM_Present", "BM_Frame", 1.0}});
}
