#include "field_narration.h"

#include <benchmark/benchmark.h>

#include <chrono>

// What the picture in words costs a run: steps told to the narration, which
// measures the field every 50 of them, against the same steps alone. The
// ratio of the two is the figure of merit.
namespace {

// er = 4 over the 120 mm slab, from the launch until the pulse that went
// through has left the grid: every kind of news, and a field of several
// pulses to survey.
constexpr int StepsPerRound = 13000;

SimulationState Prepared()
{
    SimulationState state;
    PrepareRun(state, PermittivityChoices[2], ConductivityChoices[0], ThicknessChoices[8]);
    return state;
}

double Steps(bool narrated)
{
    using Clock = std::chrono::steady_clock;
    SimulationState state = Prepared();
    FieldNarration narration;
    const auto start = Clock::now();
    if (narrated)
        narration.RunStarted(state);
    for (int i = 0; i < StepsPerRound; ++i) {
        FDTD_OneIteration(state);
        if (narrated)
            narration.StepTaken(state);
    }
    if (narrated) {
        narration.RunEnded(state);
        benchmark::DoNotOptimize(narration.TakeAnnouncements());
    }
    benchmark::DoNotOptimize(state.EField[SourceCell]);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Narrated and bare rounds alternate, so that both see the same machine;
// reports each one's mean time and their ratio (goal: at most 1.02).
void BM_NarratedOverBare(benchmark::State& bench)
{
    double narrated = 0, bare = 0;
    bool narratedFirst = true;
    for (auto _ : bench) {
        // Each goes first in turn, so that neither always meets a cache the
        // other warmed, or a processor the other woke.
        if (narratedFirst) {
            narrated += Steps(true);
            bare += Steps(false);
        } else {
            bare += Steps(false);
            narrated += Steps(true);
        }
        narratedFirst = !narratedFirst;
    }
    const double rounds = static_cast<double>(bench.iterations());
    bench.counters["narrated_ms"] = narrated / rounds;
    bench.counters["bare_ms"] = bare / rounds;
    bench.counters["ratio"] = narrated / bare;
}
BENCHMARK(BM_NarratedOverBare)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
