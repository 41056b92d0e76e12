#include "simulation.h"

#include <benchmark/benchmark.h>

// One time step with a pulse in flight and a lossy slab, reported per cell update
// (two updates per cell: electric and magnetic).
static void BM_OneIteration(benchmark::State& bench)
{
    SimulationState state;
    PrepareRun(state, PermittivityChoices[2], ConductivityChoices[4], ThicknessChoices[6]);
    for (int i = 0; i < 1500; ++i)
        FDTD_OneIteration(state);
    for (auto _ : bench) {
        FDTD_OneIteration(state);
        benchmark::DoNotOptimize(state.EField.data());
    }
    bench.counters["ns_per_cell_update"] = benchmark::Counter(
        static_cast<double>(bench.iterations()) * 2 * (LastCell + 1),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OneIteration);
