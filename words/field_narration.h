#pragma once

// The picture in words, for those who cannot see it: what happens to the
// pulses, told as it happens in short sentences in the program's language
// (the design's Czech, without diacritics, by default: texts/), and where
// things stand, as one or two sentences a screen reader gives for the
// picture. Both faces feed it the same steps, so they say the same.

#include "field_events.h"
#include "simulation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One sentence of the narration, and what kind of news it tells, known where
// it is made.
struct Sentence {
    enum class Kind {
        Slab,      // the slab a run set up
        Launched,  // the source sent its pulses
        Weakened,  // a pulse lost strength on its way through the slab
        Split,     // a pulse met a face (or a thin slab) and split, with the shares
        LeftGrid,  // a pulse left the grid at an end
        Faded,     // a pulse died inside a conducting slab
        Calm,      // no pulse is left
        RunEnded,  // a run ended, and what it left in the slab
    };
    Kind Of;
    std::string Text;

    // Only tells where pulses went, which the description tells anew: a newer
    // such sentence may take its place before it is spoken.
    bool Passing() const { return Of == Kind::Launched || Of == Kind::LeftGrid; }
};

class FieldNarration {
public:
    // The field is measured every this many steps, so that what is said is the
    // same on every machine, at any speed.
    static constexpr int MeasureEverySteps = 50;
    // Pulses smaller than this share of the first make no news of their own.
    static constexpr double NotableShare = 0.1;

    // After "Start" set the run up (after PrepareRun): announces the slab.
    void RunStarted(const SimulationState& state);
    // After every step of a run; measures every MeasureEverySteps steps.
    void StepTaken(const SimulationState& state);
    // The innermost run ended (last step, or an error): the end, and what is
    // left in the slab.
    void RunEnded(const SimulationState& state);

    // Sentences for what happened since the last call, oldest first.
    std::vector<Sentence> TakeAnnouncements();
    // One or two sentences on the field as last measured (empty before any run).
    const std::string& Description() const;

    // Everything noticed so far, oldest first, and what the field looked like.
    const std::vector<FieldEvent>& Events() const { return Noticed; }
    const FieldEvents& Field() const { return Watcher; }

private:
    void Measure(const SimulationState& state);
    void Tell(const FieldEvent& event, const SimulationState& state);
    void Describe() const;

    FieldEvents Watcher;
    std::vector<FieldEvent> Noticed;
    std::vector<Sentence> Untaken;
    // The slab as the field was last measured; the description is written
    // from it and the pulses when asked for, not at every measurement.
    struct MeasuredSlab {
        std::int32_t End;
        double EpsR, Sigma;
    };
    std::optional<MeasuredSlab> Slab;
    mutable std::string Described;
    mutable bool DescriptionStale = false;
    long long Steps = 0;              // of all runs
    std::vector<long long> RunSteps;  // of each run in progress, the innermost last
};
