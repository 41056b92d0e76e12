#pragma once

#include <optional>
#include <string_view>

// How fast a run moves while its picture changes, in steps per second of wall
// time, on both faces and whatever the display. At 2000 the pulse moves through
// air 1000 cells (250 picture pixels) a second, about 4 pixels a frame at 60 Hz:
// slow enough to follow with the eye, and the reflection at an er = 4 slab's
// face stays on screen for 0.8 s, long enough to point at. The longest run (er
// = 16, whose picture changes at almost every step) takes half a minute.
inline constexpr int DesignStepsPerSecond = 2000;

// A pace as given on the command line or in the page's address: a whole number
// of steps per second from 1 up, or 0 for as fast as the machine allows.
// Nothing for anything else, signs, spaces and numbers past int's range among them.
std::optional<int> ParseStepsPerSecond(std::string_view text);

// Keeps a run's changing steps at its pace. A step whose frame is the same as
// the last costs nothing and may follow at once, so a still picture is hurried
// through. Time that no step used is kept for a short while only, so that a
// run that waited (a slow frame, a hidden page) does not rush to catch up.
class RunPace {
public:
    // 0: as fast as the machine allows.
    explicit RunPace(int stepsPerSecond = DesignStepsPerSecond);

    int StepsPerSecond() const { return PerSecond; }

    // A run starts from rest at `now` (milliseconds on a steady clock): its
    // first step may come at once.
    void Restart(double now);

    // Whether a step may be taken at `now`.
    bool MayStep(double now);

    // The step just taken changed the picture.
    void StepChanged() { Credit -= 1; }

    // Milliseconds from `now` until a step may be taken, 0 if it may now.
    double WaitMs(double now) const;

private:
    double CreditAt(double now) const;

    int PerSecond;
    double Credit = 1;  // steps that may change the picture, as of At
    double At = 0;
};
