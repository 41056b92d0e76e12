#include "run_pace.h"

#include <algorithm>
#include <charconv>

namespace {

// The time no step used is kept for this long at most: three frames at 60 Hz,
// more than a frame at 30 Hz, so that a display's frames, which take the
// steps due since the last, lose none to this bound.
constexpr double KeptMs = 50;

}  // namespace

std::optional<int> ParseStepsPerSecond(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

RunPace::RunPace(int stepsPerSecond) : PerSecond(std::max(stepsPerSecond, 0)) {}

void RunPace::Restart(double now)
{
    Credit = 1;
    At = now;
}

double RunPace::CreditAt(double now) const
{
    const double most = std::max(1.0, KeptMs * PerSecond / 1000);
    return std::min(Credit + std::max(now - At, 0.0) * PerSecond / 1000, std::max(Credit, most));
}

bool RunPace::MayStep(double now)
{
    if (PerSecond == 0)
        return true;
    Credit = CreditAt(now);
    At = std::max(At, now);
    return Credit >= 1;
}

double RunPace::WaitMs(double now) const
{
    if (PerSecond == 0)
        return 0;
    return std::max(0.0, (1 - CreditAt(now)) * 1000 / PerSecond);
}
