#pragma once

#include "field_narration.h"
#include "narration_loop.h"
#include "field_plot.h"
#include "field_plotter.h"
#include "frame_copy.h"
#include "run_pace.h"
#include "simulation.h"
#include "window_design.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// The runs of the program, as both faces drive them: "Start" and "Konec", and
// the steps of the runs in progress, each drawn into the plot bitmap, told to
// the narration and kept at the run's pace, taken a slice at a time between
// the face's own events.
//
// A "Start" during a run nests a run inside the running one. The runs in
// progress are a stack of step counts: the innermost takes the steps, and when
// it ends the one it interrupted goes on with its remaining steps and the
// parameters the inner one set. An error ends only the run it happens in;
// "Konec" ends everything for good. (The desktop's "Start" handler waits in its
// own loop until its run is off the stack, so that its nesting is the call
// stack's too.)
class RunControl {
public:
    enum class Outcome {
        Idle,     // no run in progress
        Running,  // steps remain; the slice ran out of time
        Failed,   // the innermost run ended with an error (LastError)
        Ended,    // "Konec": nothing runs any more
        Waiting,  // steps remain, but the pace allows none before WaitMs()
    };

    // Milliseconds on some steady clock.
    using Clock = std::function<double()>;

    // A pace of 0 runs as fast as the machine allows.
    explicit RunControl(Clock clock, int stepsPerRun = StepsPerRun, int stepsPerSecond = DesignStepsPerSecond);
    // The plotter draws into the control's own bitmap.
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    // "Start" with the rows checked in the three groups: sets the run up and
    // puts it on top of the runs in progress. Fails like a step would (the run
    // then ends before its first step).
    Outcome Start(std::size_t permittivity, std::size_t conductivity, std::size_t thickness);

    // Performs steps of the innermost run, each step drawn into the plot
    // bitmap, until no run is left, `milliseconds` have passed (at least one
    // step is taken), `mostSteps` are taken or the pace allows no more; an
    // error stops it at once.
    Outcome Advance(double milliseconds, long long mostSteps = std::numeric_limits<long long>::max());

    // Milliseconds until the pace allows the next step, 0 if it does now.
    double WaitMs() const { return Pace.WaitMs(Now()); }
    int StepsPerSecond() const { return Pace.StepsPerSecond(); }
    // From the next step on.
    void SetStepsPerSecond(int stepsPerSecond);

    // "Konec".
    void End();

    bool HasEnded() const { return Ended; }
    std::size_t RunsInProgress() const { return StepsLeft.size(); }
    long long StepsDone() const { return Steps; }
    // The steps whose frame changed the picture, which the pace holds back.
    long long ChangingSteps() const { return Changing; }
    const std::string& LastError() const { return Error; }

    // The newest whole frame, which Image1 shows: the plot bitmap, or where the
    // last frame's drawing failed, the one before it, kept in a picture of
    // PictureWidth x PictureHeight. Rows lie PixelsPerRow pixels apart, in the
    // layout of the plot bitmap (0xffRRGGBB); white until the first frame.
    // PictureVersion counts the frames.
    //
    // Both faces copy only the frames they show into their pictures: a run
    // draws many frames between two shows, and comparing each with the picture
    // would cost more than drawing it. A frame is kept only when one that may
    // fail is about to be drawn over it.
    struct Frame {
        const std::uint32_t* Pixels;
        std::ptrdiff_t PixelsPerRow;
    };
    Frame LastFrame() const;
    unsigned long long PictureVersion() const { return Frames; }
    // The plot bitmap, PlotWidth x PlotHeight, as the last frame's drawing
    // left it.
    const std::uint32_t* PlotPixels() const { return PlotBitmap.data(); }

    // The window's creation (FormCreate): both fields at zero.
    void ZeroFields();

    // The runs told in words, paced for a screen reader: what each face shows
    // and says of them.
    NarrationLoop& Words() { return Telling; }

private:
    friend struct RunControlTesting;

    void Fail(const std::exception& error);

    SimulationState Simulation;
    // The runs told in words: each run's start, its steps and its end.
    FieldNarration Narration;
    NarrationLoop Telling{Narration};

    Clock Now;
    int RunSteps;
    RunPace Pace;
    std::vector<int> StepsLeft;  // of each run in progress, the innermost last
    bool Ended = false;
    long long Steps = 0;
    long long Changing = 0;
    std::string Error;
    std::vector<std::uint32_t> PlotBitmap;
    FieldPlotter Plotter{PlotBitmap.data(), PlotWidth};
    std::vector<std::uint32_t> KeptFrame;
    bool BitmapWhole = true;  // the plot bitmap holds the newest whole frame
    unsigned long long Frames = 0;
    std::vector<std::function<void(SimulationState&)>> Planted;
};
