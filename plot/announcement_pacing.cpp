/*
 * Queues sentences and releases them joined as one text, at least MinimumGapMs apart. Offer thins
 * the queue, WaitMs tells how long until Due will yield it, and descriptions keep a separate
 * clock.
 */
#include "announcement_pacing.h"

#include <algorithm>
#include <cstddef>

namespace {

bool HasFigure(const std::string& sentence)
{
    return sentence.find('%') != std::string::npos;
}

}  // namespace

void AnnouncementPacing::Offer(const std::vector<std::string>& sentences, double)
{
    Unspoken.insert(Unspoken.end(), sentences.begin(), sentences.end());
    // Stays past the end if every sentence has a figure. Queued plain A, B, "5%", C leaves A,
    // "5%", C: the oldest, the newest plain one and those with figures.
    std::size_t newestPlain = Unspoken.size();
    for (std::size_t i = 0; i < Unspoken.size(); ++i)
        if (!HasFigure(Unspoken[i]))
            newestPlain = i;
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < Unspoken.size(); ++i)
        if (i == 0 || i == newestPlain || HasFigure(Unspoken[i]))
            kept.push_back(std::move(Unspoken[i]));
    Unspoken = std::move(kept);
}

std::optional<std::string> AnnouncementPacing::Due(double nowMs)
{
    if (Unspoken.empty() || (LastSpoken && nowMs - *LastSpoken < MinimumGapMs))
        return std::nullopt;
    std::string text;
    for (const std::string& sentence : Unspoken)
        text += (text.empty() ? "" : " ") + sentence;
    Unspoken.clear();
    LastSpoken = nowMs;
    return text;
}

std::optional<double> AnnouncementPacing::WaitMs(double nowMs) const
{
    if (Unspoken.empty())
        return std::nullopt;
    return LastSpoken ? std::max(0.0, *LastSpoken + MinimumGapMs - nowMs) : 0.0;
}

// A true answer starts the next gap, so ask only when ready to describe.
bool AnnouncementPacing::DescriptionDue(double nowMs)
{
    if (LastDescribed && nowMs - *LastDescribed < MinimumGapMs)
        return false;
    LastDescribed = nowMs;
    return true;
}
