#pragma once

#include "field_narration.h"
#include "field_plot.h"
#include "frame_copy.h"
#include "simulation.h"
#include "window_design.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The page's run control: what the desktop window's "Start" and "Konec" do, as
// a state the page advances a slice at a time between its own events.
//
// On the desktop a "Start" during a run nests a run inside the running one on
// the call stack. Here the runs in progress are a stack of step counts: the
// innermost takes the steps, and when it ends the one it interrupted goes on
// with its remaining steps and the parameters the inner one set. An error ends
// only the run it happens in; "Konec" ends everything for good.
class RunControl {
public:
    enum class Outcome {
        Idle,     // no run in progress
        Running,  // steps remain; the slice ran out of time
        Failed,   // the innermost run ended with an error (LastError)
        Ended,    // "Konec": nothing runs any more
    };

    // Milliseconds on some steady clock.
    using Clock = std::function<double()>;

    explicit RunControl(Clock clock, int stepsPerRun = StepsPerRun);

    // "Start" with the rows checked in the three groups: sets the run up and
    // puts it on top of the runs in progress. Fails like a step would (the run
    // then ends before its first step).
    Outcome Start(std::size_t permittivity, std::size_t conductivity, std::size_t thickness);

    // Performs steps of the innermost run, each step drawn and copied into the
    // picture, until no run is left or `milliseconds` have passed (at least one
    // step is taken); an error stops it at once.
    Outcome Advance(double milliseconds);

    // "Konec".
    void End();

    bool HasEnded() const { return Ended; }
    std::size_t RunsInProgress() const { return StepsLeft.size(); }
    long long StepsDone() const { return Steps; }
    const std::string& LastError() const { return Error; }

    // The newest whole frame, which Image1 shows: the plot bitmap, or where the
    // last frame's drawing failed, the one before it, kept in a picture of
    // PictureWidth x PictureHeight. Rows lie PixelsPerRow pixels apart, in the
    // layout of the plot bitmap (0xffRRGGBB); white until the first frame.
    // PictureVersion counts the frames.
    //
    // The desktop copies every frame into its image's picture; the page copies
    // only what it shows, one frame of a hundred, as the copy cost as much as
    // the rest of the step's drawing. A frame is kept only when one that may
    // fail is about to be drawn over it.
    struct Frame {
        const std::uint32_t* Pixels;
        std::ptrdiff_t PixelsPerRow;
    };
    Frame LastFrame() const;
    unsigned long long PictureVersion() const { return Frames; }

    // For tests: runs of another length from the next "Start" on.
    void SetStepsPerRun(int steps) { RunSteps = steps; }

    // For tests: changes applied to the state right after the next run is set
    // up, before its first step, as a fault would have left it.
    void PlantAfterNextSetUp(std::function<void(SimulationState&)> fault);

    SimulationState Simulation;
    // The runs told in words: each run's start, its steps and its end.
    FieldNarration Narration;

private:
    void Fail(const std::exception& error);

    Clock Now;
    int RunSteps;
    std::vector<int> StepsLeft;  // of each run in progress, the innermost last
    bool Ended = false;
    long long Steps = 0;
    std::string Error;
    std::vector<std::uint32_t> PlotBitmap;
    std::vector<std::uint32_t> KeptFrame;
    bool BitmapWhole = true;  // the plot bitmap holds the newest whole frame
    unsigned long long Frames = 0;
    std::vector<std::function<void(SimulationState&)>> Planted;
};
