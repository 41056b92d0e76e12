#include "ratio_report.h"
#include "simulation.h"

#include <meep.hpp>

// Our time step against Meep stepping the same grid: 3981 cells of 0.05 mm
// (resolution 20 per mm), Courant number 0.5, the same lossy slab, real fields,
// no PML. Reported per cell update (electric and magnetic: two per cell).

namespace {

constexpr int Permittivity = 2, Conductivity = 4, Thickness = 6;  // er=4, 8 S/m, 40 mm
constexpr double Resolution = 20;                                  // cells per mm

void SetCellRate(benchmark::State& bench)
{
    bench.counters["ns_per_cell_update"] = benchmark::Counter(
        static_cast<double>(bench.iterations()) * 2 * (LastCell + 1),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OneIteration(benchmark::State& bench)
{
    SimulationState state;
    PrepareRun(state, PermittivityChoices[Permittivity], ConductivityChoices[Conductivity],
               ThicknessChoices[Thickness]);
    for (int i = 0; i < 1500; ++i)
        FDTD_OneIteration(state);
    for (auto _ : bench) {
        FDTD_OneIteration(state);
        benchmark::DoNotOptimize(state.EField.data());
    }
    SetCellRate(bench);
}
BENCHMARK(BM_OneIteration);

bool InSlab(const meep::vec& p)
{
    const double firstMm = SlabStart / Resolution;
    const double lastMm = (SlabStart + 2 * ThicknessChoices[Thickness].SlabTenths) / Resolution;
    return p.z() >= firstMm && p.z() <= lastMm;
}

double SlabPermittivity(const meep::vec& p)
{
    return InSlab(p) ? PermittivityChoices[Permittivity].EpsR : 1.0;
}

double SlabConductivity(const meep::vec& p)
{
    // Meep's conductivity is in its own units; only its presence matters here.
    return InSlab(p) ? 0.01 : 0.0;
}

void BM_MeepStep(benchmark::State& bench)
{
    const meep::grid_volume volume = meep::volone((LastCell + 1) / Resolution, Resolution);
    meep::structure structure(volume, SlabPermittivity);
    structure.set_conductivity(meep::Dx, SlabConductivity);
    meep::fields fields(&structure);
    fields.use_real_fields();
    meep::gaussian_src_time pulse(0.1, 0.05);
    fields.add_point_source(meep::Ex, pulse, meep::vec(SourceCell / Resolution));
    for (int i = 0; i < 1500; ++i)
        fields.step();
    for (auto _ : bench)
        fields.step();
    SetCellRate(bench);
}
BENCHMARK(BM_MeepStep);

}  // namespace

int main(int argc, char** argv)
{
    meep::initialize mpi(argc, argv);
    meep::verbosity = 0;
    return RunWithRatios(argc, argv, {{"BM_OneIteration", "BM_MeepStep", 0.55}});
}
