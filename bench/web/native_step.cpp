// The time step natively, timed by the same loop as the page's module
// (web/step_timing.h): prints the microseconds per step, the best of a few
// rounds of `steps` steps (default 20000).
#include "step_timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int steps = argc > 1 ? std::atoi(argv[1]) : 20000;
    const auto now = [] {
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    double best = 1e300;
    for (int round = 0; round < 5; ++round)
        best = std::min(best, TimeSteps(steps, now) / steps);
    std::printf("%.3f\n", best);
    return 0;
}
