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
    pacing.Offer({{Sentence::Kind::Slab, "Prvni."}});
    EXPECT_EQ(pacing.Due(0), "Prvni.");
    EXPECT_EQ(pacing.WaitMs(10), std::nullopt) << "nothing waits";
    pacing.Offer({{Sentence::Kind::Split, "Druha."}});
    EXPECT_EQ(pacing.WaitMs(10), 990);
    EXPECT_EQ(pacing.Due(999), std::nullopt);
    EXPECT_EQ(pacing.WaitMs(2000), 0);
    EXPECT_EQ(pacing.Due(1000), "Druha.");
    EXPECT_EQ(pacing.Due(5000), std::nullopt) << "said once";
}

struct Waiting {
    const char* Name;
    std::vector<std::vector<Sentence>> Offers;  // before the next is due
    std::string Spoken;
};

void PrintTo(const Waiting& c, std::ostream* os)
{
    *os << c.Name;
}

// Sentences that only tell where pulses went, and some that tell more.
const Sentence LeftOut{Sentence::Kind::LeftGrid, "Puls vyslany doleva opustil mrizku na levem konci."};
const Sentence ReflectedOut{Sentence::Kind::LeftGrid, "Odrazeny puls opustil mrizku na levem konci."};
const Sentence ThroughOut{Sentence::Kind::LeftGrid, "Puls, ktery prosel deskou, opustil mrizku na pravem konci."};
const Sentence Calm{Sentence::Kind::Calm, "Na mrizce uz neni zadny puls, pole utichlo."};
const Sentence Split{Sentence::Kind::Split,
                     "Puls narazil na desku na 40 mm: odrazilo se -33 %, do desky proslo 67 %."};
const Sentence Back{Sentence::Kind::Split,
                    "Puls dosel k zadni strane desky na 160 mm: ven proslo 89 %, zpet do desky se odrazilo 22 %."};
const Sentence End{Sentence::Kind::RunEnded, "Konec behu po 60001 krocich. V desce nezbylo zadne znatelne pole."};

std::string Joined(std::initializer_list<Sentence> sentences)
{
    std::string text;
    for (const Sentence& sentence : sentences)
        text += (text.empty() ? "" : " ") + sentence.Text;
    return text;
}

// What waits is condensed: the oldest sentence, every one that tells more
// than where pulses went, and the newest of the rest; in the order they came.
const Waiting WaitingCases[] = {
    {"one", {{Split}}, Joined({Split})},
    {"newest_passing_replaces", {{LeftOut}, {ReflectedOut}, {ThroughOut}}, Joined({LeftOut, ThroughOut})},
    {"the_quiet_kept", {{LeftOut}, {ThroughOut, Calm}}, Joined({LeftOut, ThroughOut, Calm})},
    {"splits_kept", {{LeftOut}, {Split}, {ReflectedOut}, {Back}, {ThroughOut}},
     Joined({LeftOut, Split, Back, ThroughOut})},
    {"the_end_kept", {{Split}, {Back, ThroughOut}, {End}}, Joined({Split, Back, ThroughOut, End})},
};

// Which news may give way is the kind the narration gave a sentence where it
// made it: of a whole run's sentences, those of the source sending its pulses
// and of pulses leaving the grid, and no other.
TEST(AnnouncementPacing, NarrationMarksPassingNewsWhereItMakesIt)
{
    NarratedRun run(Er4, Lossless, Thickness120mm);
    run.Run(16000);
    run.End();
    int passing = 0;
    for (const Sentence& sentence : run.Sentences) {
        const bool where = sentence.Text.rfind("Zdroj na ", 0) == 0 || sentence.Text.find(" opustil") != std::string::npos;
        EXPECT_EQ(sentence.Passing(), where) << sentence.Text;
        passing += sentence.Passing();
    }
    EXPECT_GE(passing, 3) << "the source's, the reflection's and the transmitted pulse's leaving";
}

class PacingWaiting : public testing::TestWithParam<Waiting> {};

TEST_P(PacingWaiting, KeepsWhatTheListenerCannotGetAgain)
{
    AnnouncementPacing pacing;
    pacing.Offer({{Sentence::Kind::Slab, "Deska od 40 do 160 mm: epsilon er 4, vodivost 0 S/m, sila 120 mm."}});
    ASSERT_TRUE(pacing.Due(0));
    double now = 100;
    for (const auto& offer : GetParam().Offers) {
        pacing.Offer(offer);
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

}  // namespace
