#include "plot_image.h"
#include "image_control.h"
#include "main_window.h"
#include "ratio_report.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include <chrono>
#include <vector>

// The window's run loop (step, frame, pending events) against the sum of its
// parts measured alone in the same process: the time step, the frame (drawn and
// copied into the image), and the present (the window given its pending events,
// in which the image repaints what changed when the window's update has come).
// Run under each window system in turn (QT_QPA_PLATFORM) and device pixel ratio
// (QT_SCALE_FACTOR); every benchmark covers the same steps of a run from rest, so
// that the field, and with it the work of a frame and a present, is the same.
// The image repaints at the window's pace, not at every step; the loop's steps
// per second, set against those of the other window systems, and its repaints
// per second are the figures that count.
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

// The program's window running "Start" for StepsPerIteration steps.
void BM_RunLoop(benchmark::State& bench)
{
    TForm1 form(StepsPerIteration);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        bench.SkipWithError("the window was never shown");
        return;
    }
    PaintCounter repaints;
    form.Image1->installEventFilter(&repaints);
    for (auto _ : bench) {
        bench.PauseTiming();
        form.Simulation = SimulationState{};
        bench.ResumeTiming();
        form.Button1->click();
    }
    // New pictures the window was given while the runs went on.
    bench.counters["repaints_per_second"] = benchmark::Counter(repaints.Paints, benchmark::Counter::kIsRate);
    SetStepRate(bench);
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

// The frame of each step: the plot drawn into its bitmap and copied into the
// image's picture (which also finds what changed). Only the frames are timed; the
// steps between them are not. The image is not shown, so nothing is repainted.
void BM_Frame(benchmark::State& bench)
{
    QImage plotBitmap(PlotWidth, PlotHeight, QImage::Format_RGB32);
    plotBitmap.fill(Qt::white);
    ImageControl image(nullptr);
    image.resize(PictureWidth, PictureHeight);
    for (auto _ : bench) {
        SimulationState state = FreshRun();
        Clock::duration frames{};
        for (int step = 0; step < StepsPerIteration; ++step) {
            FDTD_OneIteration(state);
            const auto start = Clock::now();
            DrawFieldPlot(plotBitmap, state);
            image.CopyFrom(plotBitmap);
            benchmark::ClobberMemory();
            frames += Clock::now() - start;
        }
        bench.SetIterationTime(std::chrono::duration<double>(frames).count());
    }
    SetStepRate(bench);
}

// The present of each step: the program's window given its pending events, in
// which the image repaints and flushes what changed since its last repaint when
// the window's update has come. Only that is timed; the step and the frame before
// it are not.
void BM_Present(benchmark::State& bench)
{
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        bench.SkipWithError("the window was never shown");
        return;
    }
    QImage plotBitmap(PlotWidth, PlotHeight, QImage::Format_RGB32);
    plotBitmap.fill(Qt::white);
    for (auto _ : bench) {
        SimulationState state = FreshRun();
        Clock::duration presents{};
        for (int step = 0; step < StepsPerIteration; ++step) {
            FDTD_OneIteration(state);
            DrawFieldPlot(plotBitmap, state);
            form.Image1->CopyFrom(plotBitmap);
            const auto start = Clock::now();
            QCoreApplication::processEvents();
            presents += Clock::now() - start;
        }
        bench.SetIterationTime(std::chrono::duration<double>(presents).count());
    }
    SetStepRate(bench);
}

BENCHMARK(BM_RunLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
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
                         {{"BM_RunLoop", "BM_Step+BM_Frame+BM_Present", 1.15},
                          {"BM_Present", "BM_Frame", 0.15}});
}
