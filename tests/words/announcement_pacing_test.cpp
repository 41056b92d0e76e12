// When the narration's sentences are spoken, against a clock the test turns.

#include "announcement_pacing.h"
#include "narrated_run.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

TEST(AnnouncementPacing, SpeaksAtOnceThenAtLeastASecondApart)
{
    AnnouncementPacing pacing;
    EXPECT_EQ(pacing.Due(0), std::nullopt) << "nothing offered";
    pacing.Offer({"Prvni."}, 0);
    EXPECT_EQ(pacing.Due(0), "Prvni.");
    EXPECT_EQ(pacing.WaitMs(10), std::nullopt) << "nothing waits";
    pacing.Offer({"Druha."}, 10);
    EXPECT_EQ(pacing.WaitMs(10), 990);
    EXPECT_EQ(pacing.Due(999), std::nullopt);
    EXPECT_EQ(pacing.WaitMs(2000), 0);
    EXPECT_EQ(pacing.Due(1000), "Druha.");
    EXPECT_EQ(pacing.Due(5000), std::nullopt) << "said once";
}

struct Waiting {
    const char* Name;
    std::vector<std::vector<std::string>> Offers;  // before the next is due
    std::string Spoken;
};

void PrintTo(const Waiting& c, std::ostream* os)
{
    *os << c.Name;
}

// Sentences that only tell where pulses went, and some that tell more.
const std::string LeftOut = "Puls vyslany doleva opustil mrizku na levem konci.";
const std::string ReflectedOut = "Odrazeny puls opustil mrizku na levem konci.";
const std::string ThroughOut = "Puls, ktery prosel deskou, opustil mrizku na pravem konci.";
const std::string Calm = "Na mrizce uz neni zadny puls, pole utichlo.";
const std::string Split = "Puls narazil na desku na 40 mm: odrazilo se -33 %, do desky proslo 67 %.";
const std::string Back = "Puls dosel k zadni strane desky na 160 mm: ven proslo 89 %, zpet do desky se odrazilo 22 %.";
const std::string End = "Konec behu po 60001 krocich. V desce nezbylo zadne znatelne pole.";

// What waits is condensed: the oldest sentence, every one that tells more
// than where pulses went, and the newest of the rest; in the order they came.
const Waiting WaitingCases[] = {
    {"one", {{Split}}, Split},
    {"newest_passing_replaces", {{LeftOut}, {ReflectedOut}, {ThroughOut}}, LeftOut + " " + ThroughOut},
    {"the_quiet_kept", {{LeftOut}, {ThroughOut, Calm}}, LeftOut + " " + ThroughOut + " " + Calm},
    {"splits_kept", {{LeftOut}, {Split}, {ReflectedOut}, {Back}, {ThroughOut}},
     LeftOut + " " + Split + " " + Back + " " + ThroughOut},
    {"the_end_kept", {{Split}, {Back, ThroughOut}, {End}}, Split + " " + Back + " " + ThroughOut + " " + End},
};

TEST(AnnouncementPacing, TellsPassingNewsFromTheRest)
{
    for (const std::string& passing : {LeftOut, ReflectedOut, ThroughOut})
        EXPECT_TRUE(FieldNarration::Passing(passing)) << passing;
    for (const std::string& lasting : {Split, Back, Calm, End})
        EXPECT_FALSE(FieldNarration::Passing(lasting)) << lasting;
}

class PacingWaiting : public testing::TestWithParam<Waiting> {};

TEST_P(PacingWaiting, KeepsWhatTheListenerCannotGetAgain)
{
    AnnouncementPacing pacing;
    pacing.Offer({"Deska od 40 do 160 mm: epsilon er 4, vodivost 0 S/m, sila 120 mm."}, 0);
    ASSERT_TRUE(pacing.Due(0));
    double now = 100;
    for (const auto& offer : GetParam().Offers) {
        pacing.Offer(offer, now);
        EXPECT_EQ(pacing.Due(now), std::nullopt);
        now += 100;
    }
    EXPECT_EQ(pacing.Due(1000), GetParam().Spoken);
}

INSTANTIATE_TEST_SUITE_P(Cases, PacingWaiting, testing::ValuesIn(WaitingCases),
                         [](const testing::TestParamInfo<Waiting>& info) { return info.param.Name; });

TEST(AnnouncementPacing, RewritesTheDescriptionAtMostOnceASecond)
{
    AnnouncementPacing pacing;
    EXPECT_TRUE(pacing.DescriptionDue(0));
    EXPECT_FALSE(pacing.DescriptionDue(400));
    EXPECT_FALSE(pacing.DescriptionDue(999));
    EXPECT_TRUE(pacing.DescriptionDue(1000));
    EXPECT_FALSE(pacing.DescriptionDue(1500));
    EXPECT_TRUE(pacing.DescriptionDue(1600, true)) << "at a run's end";
    EXPECT_FALSE(pacing.DescriptionDue(2000)) << "a second after the end's";
}

struct Pace {
    const char* Name;
    double StepsPerSecond;
};

void PrintTo(const Pace& c, std::ostream* os)
{
    *os << c.Name;
}

// A run at the paces of a slow machine, of the desktop and of a fast page, as
// a face narrates it: at the end of every slice of 8 ms what happened is
// offered and what is due is spoken. At any pace the listener hears the slab
// within a second, the first split's figures, the pulses leaving and the
// end, a second or more apart. The run ends once the pulse that went through has left the grid,
// which brings every kind of news but the echoes.
const Pace Paces[] = {
    {"slow", 1500}, {"desktop", 4000}, {"page", 12000}, {"faster_than_speech", 60000},
};

class WholeRunPacing : public testing::TestWithParam<Pace> {};

TEST_P(WholeRunPacing, TellsTheStoryAtAnyPace)
{
    constexpr int RunSteps = 13000;
    constexpr double SliceMs = 8;
    const int stepsPerSlice = static_cast<int>(GetParam().StepsPerSecond * SliceMs / 1000);
    NarratedRun run(Er4, Lossless, Thickness120mm);
    AnnouncementPacing pacing;
    struct Spoken { double At; std::string Text; };
    std::vector<Spoken> spoken;
    double now = 0;
    const auto slice = [&] {
        pacing.Offer(run.Said, now);
        run.Said.clear();
        if (auto text = pacing.Due(now))
            spoken.push_back({now, *text});
        now += SliceMs;
    };
    slice();
    while (run.Steps < RunSteps) {
        run.Run(std::min(stepsPerSlice, RunSteps - run.Steps));
        if (run.Steps == RunSteps)
            run.End();
        slice();
    }
    while (pacing.Waiting())
        slice();

    ASSERT_FALSE(spoken.empty());
    EXPECT_LE(spoken.front().At, 1000);
    EXPECT_EQ(spoken.front().Text.rfind("Deska od 40 do 160 mm", 0), 0u) << spoken.front().Text;
    for (std::size_t i = 1; i < spoken.size(); ++i)
        EXPECT_GE(spoken[i].At - spoken[i - 1].At, AnnouncementPacing::MinimumGapMs);
    std::string all;
    for (const Spoken& s : spoken)
        all += s.Text + "\n";
    const std::size_t split = all.find("odrazilo se -33 %, do desky proslo 67 %");
    const std::size_t end = all.find("Konec behu po 13000 krocich.");
    const std::size_t leaving = all.find("Puls, ktery prosel deskou, opustil mrizku na pravem konci.");
    EXPECT_NE(split, std::string::npos) << all;
    EXPECT_NE(leaving, std::string::npos) << all;
    EXPECT_NE(end, std::string::npos) << all;
    EXPECT_LT(split, leaving);
    EXPECT_LT(leaving, end);
}

INSTANTIATE_TEST_SUITE_P(Paces, WholeRunPacing, testing::ValuesIn(Paces),
                         [](const testing::TestParamInfo<Pace>& info) { return info.param.Name; });

}  // namespace
