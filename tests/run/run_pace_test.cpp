#include "run_pace.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

TEST(RunPace, ReadsAWholeNumberOrNothing)
{
    const struct {
        const char* Text;
        std::optional<int> Pace;
    } cases[] = {
        {"0", 0}, {"1", 1}, {"2000", 2000}, {"2147483647", INT_MAX}, {"007", 7},
        {"", std::nullopt}, {"-1", std::nullopt}, {"+5", std::nullopt}, {" 5", std::nullopt},
        {"5 ", std::nullopt}, {"2.5", std::nullopt}, {"1e3", std::nullopt}, {"0x10", std::nullopt},
        {"fast", std::nullopt}, {"2147483648", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, pace] : cases)
        EXPECT_EQ(ParseStepsPerSecond(text), pace) << '"' << text << '"';
}

// On a clock the test turns: a step may come when its share of time has
// passed since the last changing step, and the wait says when.
TEST(RunPace, OneChangingStepPerShareOfTime)
{
    RunPace pace(4);  // a step every 250 ms
    pace.Restart(1000);
    ASSERT_TRUE(pace.MayStep(1000));
    pace.StepChanged();
    EXPECT_FALSE(pace.MayStep(1000));
    EXPECT_DOUBLE_EQ(pace.WaitMs(1000), 250);
    EXPECT_DOUBLE_EQ(pace.WaitMs(1100), 150);
    EXPECT_FALSE(pace.MayStep(1249));
    EXPECT_TRUE(pace.MayStep(1250));
    EXPECT_DOUBLE_EQ(pace.WaitMs(1250), 0);
    // Steps that change nothing cost nothing.
    for (int step = 0; step < 1000; ++step)
        EXPECT_TRUE(pace.MayStep(1250));
    pace.StepChanged();
    EXPECT_FALSE(pace.MayStep(1250));
    // A clock that goes back gives no time.
    EXPECT_FALSE(pace.MayStep(900));
    EXPECT_DOUBLE_EQ(pace.WaitMs(1250), 250);
}

// Unused time is kept for 50 ms at most, one step at least.
TEST(RunPace, UnusedTimeIsKeptBriefly)
{
    const struct {
        int StepsPerSecond;
        int Kept;
    } cases[] = {{2000, 100}, {60, 3}, {4, 1}, {1, 1}};
    for (const auto& [perSecond, kept] : cases) {
        SCOPED_TRACE(perSecond);
        RunPace pace(perSecond);
        pace.Restart(0);
        int steps = 0;
        for (; pace.MayStep(1e6) && steps < 10000; ++steps)
            pace.StepChanged();
        EXPECT_EQ(steps, kept);
    }
}

TEST(RunPace, ZeroIsAsFastAsTheMachineAllows)
{
    RunPace pace(0);
    pace.Restart(0);
    for (int step = 0; step < 1000; ++step) {
        ASSERT_TRUE(pace.MayStep(0));
        pace.StepChanged();
    }
    EXPECT_EQ(pace.WaitMs(0), 0);
}
