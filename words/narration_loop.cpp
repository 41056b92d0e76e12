/*
 * Passes the narration's new sentences through the pacing, and returns what may be given now and
 * how long to wait for the rest.
 */
#include "narration_loop.h"

#include <algorithm>
#include <utility>
#include <vector>

WordsNow NarrationLoop::Tell(double nowMs)
{
    WordsNow now;
    std::vector<Sentence> news = Narration.TakeAnnouncements();
    // Must be found out before `news` is moved away below.
    const bool runEnded = std::any_of(news.begin(), news.end(),
                                      [](const Sentence& sentence) { return sentence.Of == Sentence::Kind::RunEnded; });
    if (!news.empty())
        Pacing.Offer(std::move(news));
    now.Announcement = Pacing.Due(nowMs);
    now.WaitMs = Pacing.WaitMs(nowMs);
    // Only a changed description uses up its turn.
    if (const std::string& description = Narration.Description(); description != Described) {
        if (Pacing.DescriptionDue(nowMs, runEnded)) {
            Described = description;
            now.Description = Described;
        } else {
            // The shorter wait wins: 300 ms for speech and 120 for the description give 120.
            const double wait = Pacing.DescriptionWaitMs(nowMs);
            now.WaitMs = std::min(now.WaitMs.value_or(wait), wait);
        }
    }
    return now;
}
