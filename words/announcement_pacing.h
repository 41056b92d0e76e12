#pragma once

// When to speak: the narration's sentences reach a screen reader at least a
// second apart, and what a fast run brings meanwhile is condensed, not queued
// behind it. The description of the picture is paced the same way.

#include "field_narration.h"

#include <optional>
#include <string>
#include <vector>

class AnnouncementPacing {
public:
    static constexpr double MinimumGapMs = 1000;

    // Joins the sentences to what is not yet spoken. Of what waits, the newer
    // state replaces the older: kept are the oldest sentence, every one that
    // tells more than where pulses went (Sentence::Passing: the slab, the
    // splits with their shares, the end), and the newest of the rest.
    void Offer(std::vector<Sentence> sentences);

    // The text to speak now, if any is due: all that waits, in one.
    std::optional<std::string> Due(double nowMs);

    // Whether the description may be rewritten now: at most once a
    // MinimumGapMs during a run, and at once at a run's end.
    bool DescriptionDue(double nowMs, bool runEnded = false);
    // How long until the description may be rewritten (0: now).
    double DescriptionWaitMs(double nowMs) const;

    // How long until what waits is due (0: now); none when nothing waits.
    std::optional<double> WaitMs(double nowMs) const;

private:
    std::vector<Sentence> Unspoken;
    std::optional<double> LastSpoken, LastDescribed;
};
