/*
 * Gathers sentences, thins them as more arrive and hands out what is left as one text, no sooner
 * than the gap after the last. The description keeps the same gap on a time of its own, so neither
 * delays the other.
 */
#include "announcement_pacing.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

// Last at 5000 and now 5400 leaves 600; from 6000 on, or with no last time, 0.
double GapLeft(const std::optional<double>& last, double nowMs)
{
    return last ? std::max(0.0, *last + AnnouncementPacing::MinimumGapMs - nowMs) : 0.0;
}

}  // namespace

void AnnouncementPacing::Offer(std::vector<Sentence> sentences)
{
    Unspoken.insert(Unspoken.end(), std::make_move_iterator(sentences.begin()),
                    std::make_move_iterator(sentences.end()));
    std::size_t newestPassing = Unspoken.size();
    for (std::size_t i = 0; i < Unspoken.size(); ++i)
        if (Unspoken[i].Passing())
            newestPassing = i;
    std::vector<Sentence> kept;
    // Passing A and B, a split C and a passing D leave A, C and D, in that order.
    for (std::size_t i = 0; i < Unspoken.size(); ++i)
        if (i == 0 || i == newestPassing || !Unspoken[i].Passing())
            kept.push_back(std::move(Unspoken[i]));
    Unspoken = std::move(kept);
}

std::optional<std::string> AnnouncementPacing::Due(double nowMs)
{
    if (Unspoken.empty() || GapLeft(LastSpoken, nowMs) > 0)
        return std::nullopt;
    std::string text;
    for (const Sentence& sentence : Unspoken) {
        if (!text.empty())
            text += ' ';
        text += sentence.Text;
    }
    Unspoken.clear();
    LastSpoken = nowMs;
    return text;
}

std::optional<double> AnnouncementPacing::WaitMs(double nowMs) const
{
    if (Unspoken.empty())
        return std::nullopt;
    return GapLeft(LastSpoken, nowMs);
}

bool AnnouncementPacing::DescriptionDue(double nowMs, bool runEnded)
{
    // A run's end skips the gap but also restarts it, as every true answer records the time.
    if (!runEnded && GapLeft(LastDescribed, nowMs) > 0)
        return false;
    LastDescribed = nowMs;
    return true;
}

double AnnouncementPacing::DescriptionWaitMs(double nowMs) const
{
    return GapLeft(LastDescribed, nowMs);
}
