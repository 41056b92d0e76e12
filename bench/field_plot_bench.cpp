#include "field_plot.h"
#include "field_plotter.h"
#include "frame_copy.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

// One frame of the plot (drawing and the copy into the window's picture) against
// the least any frame could cost: a memset of the cleared area and a memcpy of
// the copied rows. The ratio of the two is the figure of merit.
namespace {

// A pulse in flight: er = 4, lossless 10 mm slab, 1500 steps from rest, when the
// pulse is inside the slab and its reflection is on the way back.
const SimulationState& PulseInFlight()
{
    static const SimulationState state = [] {
        SimulationState s;
        PrepareRun(s, PermittivityChoices[2], ConductivityChoices[0], ThicknessChoices[4]);
        for (int i = 0; i < 1500; ++i)
            FDTD_OneIteration(s);
        return s;
    }();
    return state;
}

// The plot bitmap and the image's picture, white, rows as wide as the images.
struct Images {
    std::vector<std::uint32_t> plotBitmap = std::vector<std::uint32_t>(PlotWidth * PlotHeight, 0xffffffff);
    std::vector<std::uint32_t> picture = std::vector<std::uint32_t>(PictureWidth * PictureHeight, 0xffffffff);
};

void Draw(Images& images)
{
    DrawFieldPlot(images.plotBitmap.data(), PlotWidth, PulseInFlight());
}

void Copy(Images& images)
{
    CopyFrame(images.plotBitmap.data(), PlotWidth, images.picture.data(), PictureWidth);
}

void Frame(Images& images)
{
    Draw(images);
    Copy(images);
}

// The same images: 990 x 585 pixels cleared in one memset, 601 rows of 993 pixels copied.
void MemoryFloor(Images& images)
{
    std::uint32_t* plot = images.plotBitmap.data();
    std::uint32_t* picture = images.picture.data();
    std::memset(plot + 10 * PlotWidth + 10, 0xff, 990 * 585 * sizeof(std::uint32_t));
    for (int y = 0; y < PictureHeight; ++y)
        std::memcpy(picture + y * PictureWidth, plot + y * PlotWidth, PlotWidth * sizeof(std::uint32_t));
    benchmark::ClobberMemory();
}

void BM_DrawFieldPlot(benchmark::State& bench)
{
    Images images;
    for (auto _ : bench)
        Draw(images);
}
BENCHMARK(BM_DrawFieldPlot);

void BM_CopyFrame(benchmark::State& bench)
{
    Images images;
    for (auto _ : bench) {
        Copy(images);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyFrame);

void BM_MemoryFloor(benchmark::State& bench)
{
    Images images;
    for (auto _ : bench)
        MemoryFloor(images);
}
BENCHMARK(BM_MemoryFloor);

// Frames and floors alternate, so that both see the same machine; reports each
// one's mean time and their ratio (goal: at most 1.8).
void BM_FrameOverFloor(benchmark::State& bench)
{
    using Clock = std::chrono::steady_clock;
    Images images;
    Clock::duration frames{}, floors{};
    for (auto _ : bench) {
        const auto start = Clock::now();
        Frame(images);
        const auto middle = Clock::now();
        MemoryFloor(images);
        floors += Clock::now() - middle;
        frames += middle - start;
    }
    const auto micros = [&](Clock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count() / static_cast<double>(bench.iterations());
    };
    bench.counters["frame_us"] = micros(frames);
    bench.counters["floor_us"] = micros(floors);
    bench.counters["ratio"] = micros(frames) / micros(floors);
}
BENCHMARK(BM_FrameOverFloor);

// Consecutive frames of a run, each drawn by the plotter over the one before,
// against the same frames drawn whole, in turns (reported: the page draws its
// frames with the plotter).
const std::vector<SimulationState>& ConsecutiveStates()
{
    static const std::vector<SimulationState> states = [] {
        SimulationState s = PulseInFlight();
        std::vector<SimulationState> run;
        for (int i = 0; i < 64; ++i) {
            FDTD_OneIteration(s);
            run.push_back(s);
        }
        return run;
    }();
    return states;
}

void BM_PlotterOverWhole(benchmark::State& bench)
{
    using Clock = std::chrono::steady_clock;
    Images erased, whole;
    FieldPlotter plotter(erased.plotBitmap.data(), PlotWidth);
    const std::vector<SimulationState>& states = ConsecutiveStates();
    Clock::duration plotted{}, drawn{};
    std::size_t next = 0;
    for (auto _ : bench) {
        const SimulationState& state = states[next++ % states.size()];
        const auto start = Clock::now();
        plotter.Draw(state);
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        DrawFieldPlot(whole.plotBitmap.data(), PlotWidth, state);
        benchmark::ClobberMemory();
        drawn += Clock::now() - middle;
        plotted += middle - start;
    }
    const auto micros = [&](Clock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count() / static_cast<double>(bench.iterations());
    };
    bench.counters["plotter_us"] = micros(plotted);
    bench.counters["whole_us"] = micros(drawn);
    bench.counters["ratio"] = micros(plotted) / micros(drawn);
}
BENCHMARK(BM_PlotterOverWhole);

}  // namespace
