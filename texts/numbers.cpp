#include "numbers.h"

#include "translation.h"

#include <algorithm>
#include <cmath>

std::string WholeNumber(long long value)
{
    std::string digits = std::to_string(value);
    if (value < 0)
        digits.replace(0, 1, TrIn("minus sign", "-"));
    return digits;
}

std::string Hundredths(long hundredths)
{
    std::string text = WholeNumber(hundredths / 100);
    const long rest = hundredths % 100;
    if (rest == 0)
        return text;
    text += TrIn("decimal separator", ",");
    return text + (rest % 10 == 0 ? std::to_string(rest / 10) : (rest < 10 ? "0" : "") + std::to_string(rest));
}

std::string Percent(double share)
{
    // A field far beyond the first pulse's (a run about to fail) is told as
    // the largest share, not rounded out of the integer's range (a long has 32
    // bits in WebAssembly).
    constexpr double Largest = 1e9;
    const long long percent = std::llround(std::clamp(share, -Largest, Largest) * 100);
    return Fill(TrIn("percentage", "{number} %"), {{"number", WholeNumber(percent == 0 ? 0 : percent)}});
}
