// The picture in words against runs of the real core: the figures it gives
// against slab theory, the events in the order a viewer sees them, and the
// sentences a listener hears.

#include "narrated_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Enough steps for the first pulse to meet the 120 mm slab at any permittivity
// and for the parts to come apart (about 1900 at er = 16).
constexpr int StepsToFirstSplit = 3000;

const FieldEvent* FirstSplit(NarratedRun& run)
{
    run.Run(StepsToFirstSplit, [](const NarratedRun& r) { return r.FirstOf(FieldEvent::Kind::Met) != nullptr; });
    return run.FirstOf(FieldEvent::Kind::Met);
}

// At normal incidence on a lossless half-space, as the thick slab is until the
// pulse reaches its back face: r = (1 - n) / (1 + n), t = 2 / (1 + n).
TEST(FirstSplit, MatchesTheFresnelSharesForEveryPermittivity)
{
    // The grid's own dispersion and the peak sampled on whole cells every 50
    // steps put the measured shares within a percentage point or so.
    constexpr double Tolerance = 0.02;
    std::printf("%6s %12s %12s %12s %12s\n", "er", "reflected", "theory", "transmitted", "theory");
    for (int row = 0; row < static_cast<int>(PermittivityChoices.size()); ++row) {
        const double n = std::sqrt(PermittivityChoices[row].EpsR);
        const double reflected = (1 - n) / (1 + n), transmitted = 2 / (1 + n);
        NarratedRun run(row, Lossless, Thickness120mm);
        const FieldEvent* split = FirstSplit(run);
        ASSERT_NE(split, nullptr) << "er = " << PermittivityChoices[row].EpsR;
        EXPECT_EQ(split->Where, EventPlace::FrontFace);
        EXPECT_FALSE(split->FromInside);
        ASSERT_TRUE(split->Through.Present && split->Through.Clean);
        EXPECT_NEAR(split->Through.Share, transmitted, Tolerance) << "er = " << PermittivityChoices[row].EpsR;
        if (row == Er1) {
            EXPECT_FALSE(split->Back.Present) << "a slab of vacuum reflects nothing";
        } else {
            ASSERT_TRUE(split->Back.Present && split->Back.Clean);
            EXPECT_NEAR(split->Back.Share, reflected, Tolerance) << "er = " << PermittivityChoices[row].EpsR;
        }
        std::printf("%6g %11.2f%% %11.2f%% %11.2f%% %11.2f%%\n", PermittivityChoices[row].EpsR,
                    100 * split->Back.Share, 100 * reflected, 100 * split->Through.Share, 100 * transmitted);
    }
}

// A conducting slab swallows what enters it, and reflects more: the higher
// the conductivity, the smaller what gets in (until nothing does).
TEST(FirstSplit, ConductingSlabsLetLessInTheHigherTheirConductivity)
{
    double lastThrough = 1, lastBack = 0;
    std::printf("%8s %12s %12s\n", "S/m", "reflected", "transmitted");
    for (int row = 0; row < static_cast<int>(ConductivityChoices.size()); ++row) {
        NarratedRun run(Er4, row, Thickness120mm);
        const FieldEvent* split = FirstSplit(run);
        ASSERT_NE(split, nullptr);
        const double through = split->Through.Present ? split->Through.Share : 0;
        const double sigma = static_cast<double>(ConductivityChoices[row].Sigma);
        std::printf("%8g %11.2f%% %11.2f%%\n", sigma, 100 * split->Back.Share, 100 * through);
        if (row > 0) {
            EXPECT_TRUE(through < lastThrough || through == 0) << sigma << " S/m";
            EXPECT_LT(split->Back.Share, lastBack) << sigma << " S/m: more comes back, inverted";
        }
        lastThrough = through;
        lastBack = split->Back.Share;
    }
}

struct Expected {
    FieldEvent::Kind What;
    EventPlace Where;
    Role Of = Role::Unknown;  // LeftGrid only
};

struct OrderCase {
    const char* Name;
    int Permittivity, Conductivity, Thickness;
    int Steps;
    std::vector<Expected> Events;
};

void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.Name;
}

using K = FieldEvent::Kind;

// What a viewer sees, in order: the source sends two pulses, the left one
// leaves the grid, the right one meets the slab and splits, the parts go
// their ways.
const OrderCase OrderCases[] = {
    {"er4_120mm", Er4, Lossless, Thickness120mm, 13000,
     {{K::Launched, EventPlace::Slab},
      {K::LeftGrid, EventPlace::LeftEnd, Role::SentLeft},
      {K::Met, EventPlace::FrontFace},
      {K::LeftGrid, EventPlace::LeftEnd, Role::Reflected},
      {K::Met, EventPlace::BackFace},
      {K::LeftGrid, EventPlace::RightEnd, Role::Transmitted}}},
    {"er1_120mm", Er1, Lossless, Thickness120mm, 8000,
     {{K::Launched, EventPlace::Slab},
      {K::LeftGrid, EventPlace::LeftEnd, Role::SentLeft},
      {K::Met, EventPlace::FrontFace},
      {K::Met, EventPlace::BackFace},
      {K::LeftGrid, EventPlace::RightEnd, Role::Transmitted},
      {K::Calm, EventPlace::Slab}}},
    {"er4_halfmm", Er4, Lossless, ThicknessHalfMm, 8000,
     {{K::Launched, EventPlace::Slab},
      {K::LeftGrid, EventPlace::LeftEnd, Role::SentLeft},
      {K::Met, EventPlace::Slab},
      {K::LeftGrid, EventPlace::LeftEnd, Role::Reflected},
      {K::LeftGrid, EventPlace::RightEnd, Role::Transmitted},
      {K::Calm, EventPlace::Slab}}},
    {"er4_1Sm_120mm", Er4, 1, Thickness120mm, 5000,
     {{K::Launched, EventPlace::Slab},
      {K::LeftGrid, EventPlace::LeftEnd, Role::SentLeft},
      {K::Met, EventPlace::FrontFace},
      {K::LeftGrid, EventPlace::LeftEnd, Role::Reflected},
      {K::Faded, EventPlace::Slab},
      {K::Calm, EventPlace::Slab}}},
};

class EventOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(EventOrder, IsTheOrderAViewerSees)
{
    const OrderCase& c = GetParam();
    NarratedRun run(c.Permittivity, c.Conductivity, c.Thickness);
    run.Run(c.Steps);
    const std::vector<FieldEvent>& events = run.Narration.Events();
    ASSERT_EQ(events.size(), c.Events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i) + " at step " + std::to_string(events[i].Step));
        EXPECT_EQ(events[i].What, c.Events[i].What);
        if (events[i].What == K::Met || events[i].What == K::LeftGrid) {
            EXPECT_EQ(events[i].Where, c.Events[i].Where);
        }
        if (events[i].What == K::LeftGrid) {
            EXPECT_EQ(events[i].Of, c.Events[i].Of);
        }
        if (i > 0) {
            EXPECT_GE(events[i].Step, events[i - 1].Step);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Slabs, EventOrder, testing::ValuesIn(OrderCases),
                         [](const testing::TestParamInfo<OrderCase>& info) { return info.param.Name; });

bool SaidContaining(const NarratedRun& run, const std::string& words)
{
    for (const std::string& sentence : run.Said)
        if (sentence.find(words) != std::string::npos)
            return true;
    return false;
}

struct SentenceCase {
    const char* Name;
    int Permittivity, Conductivity, Thickness;
    std::vector<std::string> Said;
};

void PrintTo(const SentenceCase& c, std::ostream* os)
{
    *os << c.Name;
}

// What a listener hears of the first meeting: shares as signed whole
// percentages, places in mm, and where no honest figure exists, why not.
const SentenceCase SentenceCases[] = {
    {"er4", Er4, Lossless, Thickness120mm,
     {"Deska od 40 do 160 mm: epsilon er 4, vodivost 0 S/m, sila 120 mm.",
      "Puls narazil na desku na 40 mm: odrazilo se -33 %, do desky proslo 67 %."}},
    {"er16", Er16, Lossless, Thickness120mm,
     {"Puls narazil na desku na 40 mm: odrazilo se -60 %, do desky proslo 40 %."}},
    {"er1", Er1, Lossless, Thickness120mm,
     {"Puls narazil na desku na 40 mm: nic znatelneho se neodrazilo, do desky proslo 100 %."}},
    {"halfmm", Er4, Lossless, ThicknessHalfMm,
     {"Deska od 40 do 40,5 mm: epsilon er 4, vodivost 0 S/m, sila 0,5 mm.",
      "Deska je tenci nez puls",
      "odrazeny puls ma kladnou i zapornou pulku, jeho podil nelze poctive udat"}},
    {"er4_128Sm", Er4, 8, Thickness120mm,
     {"vodivost 128 S/m", "do desky nic znatelneho neproslo"}},
};

class FirstMeetingWords : public testing::TestWithParam<SentenceCase> {};

TEST_P(FirstMeetingWords, SayWhatHappened)
{
    const SentenceCase& c = GetParam();
    NarratedRun run(c.Permittivity, c.Conductivity, c.Thickness);
    ASSERT_NE(FirstSplit(run), nullptr);
    for (const std::string& words : c.Said)
        EXPECT_TRUE(SaidContaining(run, words)) << "not said: " << words;
}

INSTANTIATE_TEST_SUITE_P(Slabs, FirstMeetingWords, testing::ValuesIn(SentenceCases),
                         [](const testing::TestParamInfo<SentenceCase>& info) { return info.param.Name; });

TEST(FirstMeetingWords, TheThinSlabGivesNoFigureForWhatCameBack)
{
    NarratedRun run(Er4, Lossless, ThicknessHalfMm);
    const FieldEvent* split = FirstSplit(run);
    ASSERT_NE(split, nullptr);
    EXPECT_TRUE(run.Narration.Field().SlabThinnerThanPulse());
    EXPECT_EQ(split->Where, EventPlace::Slab);
    EXPECT_FALSE(split->Back.Clean);
    const std::string& said = run.Said.back();
    EXPECT_EQ(said.find("odrazilo se"), std::string::npos) << said;
}

// The 5 mm slab of er = 16 echoes the pulse back and forth, a split at every
// face, until the grid is quiet: the most news any run makes, and still a
// few dozen sentences at most, as small echoes make none of their own.
TEST(RunNews, IsAFewDozenSentencesAtMost)
{
    NarratedRun run(Er16, Lossless, Thickness5mm);
    run.Run(20000, [](const NarratedRun& r) { return r.FirstOf(FieldEvent::Kind::Calm) != nullptr; });
    run.End();
    ASSERT_NE(run.FirstOf(FieldEvent::Kind::Calm), nullptr);
    int splits = 0;
    for (const FieldEvent& event : run.Narration.Events())
        splits += event.What == K::Met;
    EXPECT_GE(splits, 4);
    EXPECT_LE(run.Said.size(), 36u);
}

// Everything a listener hears of one run, word for word and in order, until
// the grid is quiet and the run ends: besides the meetings, the sentences no
// case above holds, the source sending its pulses, each pulse leaving the
// grid as what it is, the calm and the end. The same in double arithmetic.
TEST(RunNews, AWholeRunIsToldInTheseSentences)
{
    NarratedRun run(Er4, Lossless, Thickness120mm);
    run.Run(60001, [](const NarratedRun& r) { return r.FirstOf(FieldEvent::Kind::Calm) != nullptr; });
    run.End();
    const std::vector<std::string> told{
        "Deska od 40 do 160 mm: epsilon er 4, vodivost 0 S/m, sila 120 mm.",
        "Zdroj na 13 mm vyslal dva pulsy, jeden doprava k desce, druhy doleva.",
        "Puls vyslany doleva opustil mrizku na levem konci.",
        "Puls narazil na desku na 40 mm: odrazilo se -33 %, do desky proslo 67 %.",
        "Odrazeny puls opustil mrizku na levem konci.",
        "Puls dosel k zadni strane desky na 160 mm: ven proslo 89 %, zpet do desky se odrazilo 22 %.",
        "Puls, ktery prosel deskou, opustil mrizku na pravem konci.",
        "Puls se vratil k predni strane desky na 40 mm: ven proslo 30 %, zpet do desky se odrazilo 7 %.",
        "Ozvena z desky opustila mrizku na levem konci.",
        "Na mrizce uz neni zadny puls, pole utichlo.",
        "Konec behu po 41400 krocich. V desce nezbylo zadne znatelne pole.",
    };
    EXPECT_EQ(run.Said, told);
}

TEST(Description, TellsWhereThePulsesAreAndWhichWayTheyGo)
{
    NarratedRun run(Er4, Lossless, Thickness120mm);
    EXPECT_EQ(run.Narration.Description().rfind("Deska od 40 do 160 mm", 0), 0u) << run.Narration.Description();
    ASSERT_NE(FirstSplit(run), nullptr);
    const std::string& description = run.Narration.Description();
    EXPECT_NE(description.find("Na mrizce jsou 2 pulsy: -33 % na "), std::string::npos) << description;
    EXPECT_NE(description.find(" mm pred deskou, jde doleva; 67 % na "), std::string::npos) << description;
    EXPECT_NE(description.find(" mm v desce, jde doprava."), std::string::npos) << description;
}

TEST(Description, IsEmptyBeforeAnyRun)
{
    EXPECT_EQ(FieldNarration().Description(), "");
}

TEST(RunEnd, TellsWhatIsLeftInTheSlab)
{
    // After 3000 steps the pulse that got in is still inside the 120 mm slab.
    NarratedRun inside(Er4, Lossless, Thickness120mm);
    inside.Run(3000);
    inside.End();
    EXPECT_EQ(inside.Said.back(), "Konec behu po 3000 krocich. V desce zbyva pole nejvyse 67 % prvniho pulsu.");
    // A conducting slab has swallowed it.
    NarratedRun swallowed(Er4, 3, Thickness120mm);
    swallowed.Run(3000);
    swallowed.End();
    EXPECT_EQ(swallowed.Said.back(), "Konec behu po 3000 krocich. V desce nezbylo zadne znatelne pole.");
}

// The field is measured on steps counted over all runs, so a nested run and
// the one it interrupted are told alike wherever they run.
TEST(RunEnd, CountsTheStepsOfTheInnermostRun)
{
    NarratedRun run(Er4, Lossless, Thickness120mm);
    run.Run(100);
    run.Narration.RunStarted(run.State);
    run.Run(30);
    run.End();
    EXPECT_EQ(run.Said.back().rfind("Konec behu po 30 krocich.", 0), 0u) << run.Said.back();
    run.Run(20);
    run.End();
    EXPECT_EQ(run.Said.back().rfind("Konec behu po 120 krocich.", 0), 0u) << run.Said.back();
}

}  // namespace
