#pragma once

// The picture in words as both faces give it: what the runs told, paced for a
// screen reader, and the picture's description when it may be rewritten. A
// face calls Tell after the steps it takes, and again after WaitMs when no
// step comes before; it only puts what Tell returns on its platform.

#include "announcement_pacing.h"
#include "field_narration.h"

#include <optional>
#include <string>

struct WordsNow {
    std::optional<std::string> Announcement;  // to speak now: all that waited, in one
    std::optional<std::string> Description;   // the picture's description, changed
    // Milliseconds until something held back is due (0: now); none when
    // nothing waits.
    std::optional<double> WaitMs;
};

class NarrationLoop {
public:
    // What `narration` tells is taken from it; it must outlive the loop.
    explicit NarrationLoop(FieldNarration& narration) : Narration(narration) {}

    // The description changes at most once a MinimumGapMs during a run, and
    // at once when a run has ended (the narration told its end).
    WordsNow Tell(double nowMs);

private:
    FieldNarration& Narration;
    AnnouncementPacing Pacing;
    std::string Described;  // as last given
};
