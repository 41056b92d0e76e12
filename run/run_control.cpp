#include "run_control.h"

#include <exception>
#include <utility>

namespace {

constexpr std::uint32_t White = 0xffffffff;

}  // namespace

RunControl::RunControl(Clock clock, int stepsPerRun, int stepsPerSecond)
    : Now(std::move(clock)),
      RunSteps(stepsPerRun),
      Pace(stepsPerSecond),
      PlotBitmap(std::size_t{PlotWidth} * PlotHeight, White),
      KeptFrame(std::size_t{PictureWidth} * PictureHeight, White)
{
}

RunControl::Outcome RunControl::Start(std::size_t permittivity, std::size_t conductivity, std::size_t thickness)
{
    if (Ended)
        return Outcome::Ended;
    // A run started from rest starts the pace afresh; a nested one keeps it.
    if (StepsLeft.empty())
        Pace.Restart(Now());
    StepsLeft.push_back(RunSteps);
    try {
        PrepareRun(Simulation, PermittivityChoices.at(permittivity), ConductivityChoices.at(conductivity),
                   ThicknessChoices.at(thickness));
    } catch (const std::exception& error) {
        // Not started: nothing to tell of it but the error.
        Error = error.what();
        StepsLeft.pop_back();
        return Outcome::Failed;
    }
    for (auto& fault : std::exchange(Planted, {}))
        fault(Simulation);
    Narration.RunStarted(Simulation);
    return Outcome::Running;
}

RunControl::Outcome RunControl::Advance(double milliseconds, long long mostSteps)
{
    if (Ended)
        return Outcome::Ended;
    double now = Now();
    const double until = now + milliseconds;
    for (long long taken = 0; !StepsLeft.empty() && taken < mostSteps; ++taken) {
        if (!Pace.MayStep(now))
            return Outcome::Waiting;
        try {
            FDTD_OneIteration(Simulation);
            ++Steps;
            Narration.StepTaken(Simulation);
            // Image1 never shows a frame whose drawing failed: the last whole
            // one is kept before one that may fail is drawn over it.
            if (BitmapWhole && !FieldPlotSurelyDraws(Simulation)) {
                CopyFrame(PlotBitmap.data(), PlotWidth, KeptFrame.data(), PictureWidth);
                BitmapWhole = false;
            }
            if (Plotter.Draw(Simulation)) {
                Pace.StepChanged();
                ++Changing;
            }
        } catch (const std::exception& error) {
            Fail(error);
            return Outcome::Failed;
        }
        BitmapWhole = true;
        ++Frames;
        if (--StepsLeft.back() == 0) {
            StepsLeft.pop_back();
            Narration.RunEnded(Simulation);
        }
        now = Now();
        if (now >= until)
            break;
    }
    return StepsLeft.empty() ? Outcome::Idle : Outcome::Running;
}

RunControl::Frame RunControl::LastFrame() const
{
    return BitmapWhole ? Frame{PlotBitmap.data(), PlotWidth} : Frame{KeptFrame.data(), PictureWidth};
}

void RunControl::SetStepsPerSecond(int stepsPerSecond)
{
    Pace = RunPace(stepsPerSecond);
    Pace.Restart(Now());
}

void RunControl::End()
{
    Ended = true;
    StepsLeft.clear();
}

void RunControl::ZeroFields()
{
    Simulation.EField.fill(0);
    Simulation.HField.fill(0);
}

// The failing run ends at the step that raised the error; a run it
// interrupted goes on once the page lets it.
void RunControl::Fail(const std::exception& error)
{
    Error = error.what();
    if (!StepsLeft.empty()) {
        StepsLeft.pop_back();
        Narration.RunEnded(Simulation);
    }
}
