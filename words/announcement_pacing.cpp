#include "announcement_pacing.h"

#include "field_narration.h"

#include <algorithm>
#include <cstddef>

void AnnouncementPacing::Offer(const std::vector<std::string>& sentences, double)
{
    Unspoken.insert(Unspoken.end(), sentences.begin(), sentences.end());
    std::size_t newestPassing = Unspoken.size();
    for (std::size_t i = 0; i < Unspoken.size(); ++i)
        if (FieldNarration::Passing(Unspoken[i]))
            newestPassing = i;
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < Unspoken.size(); ++i)
        if (i == 0 || i == newestPassing || !FieldNarration::Passing(Unspoken[i]))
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

bool AnnouncementPacing::DescriptionDue(double nowMs, bool runEnded)
{
    if (!runEnded && LastDescribed && nowMs - *LastDescribed < MinimumGapMs)
        return false;
    LastDescribed = nowMs;
    return true;
}
