// What the picture in words says of whole runs, in every language, against
// the transcripts in transcripts/LL.txt: the sentences of a run at er = 4 and
// of one at er = 16 (0 S/m, 120 mm, from a fresh program), one a line, and
// the picture's description at each run's end. Czech's is the design's,
// letter for letter; the others are the catalogues' as a native speaker read
// them. scripts/update-transcripts writes them anew after a catalogue changes.

#include "language.h"
#include "narrated_run.h"
#include "window_design.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#ifndef TRANSCRIPTS_DIR
#error "TRANSCRIPTS_DIR: the folder of the transcripts"
#endif

namespace {

// The runs a transcript tells, as the rows of the choice tables.
struct TranscriptRun {
    const char* Heading;
    int Permittivity;
};
constexpr TranscriptRun TranscriptRuns[] = {{"er = 4, 0 S/m, 120 mm", Er4}, {"er = 16, 0 S/m, 120 mm", Er16}};

std::string Transcript(Language language)
{
    SetLanguage(language);
    std::string text;
    for (const TranscriptRun& run : TranscriptRuns) {
        NarratedRun told(run.Permittivity, Lossless, Thickness120mm);
        told.Run(StepsPerRun);
        told.End();
        text += std::string("# ") + run.Heading + "\n";
        for (const std::string& sentence : told.Said)
            text += sentence + "\n";
        text += "= " + told.Narration.Description() + "\n";
    }
    SetLanguage(Language::Cs);
    return text;
}

std::string Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class TranscriptOf : public testing::TestWithParam<LanguageInfo> {};

TEST_P(TranscriptOf, WholeRuns)
{
    const std::string path = std::string(TRANSCRIPTS_DIR) + "/" + GetParam().Tag + ".txt";
    const std::string told = Transcript(GetParam().Of);
    if (const char* write = std::getenv("WRITE_TRANSCRIPTS"); write && *write) {
        std::ofstream(path, std::ios::binary) << told;
        GTEST_SKIP() << "written: " << path;
    }
    const std::string expected = Read(path);
    ASSERT_FALSE(expected.empty()) << "no transcript " << path << " (scripts/update-transcripts)";
    EXPECT_EQ(told, expected);
}

INSTANTIATE_TEST_SUITE_P(Languages, TranscriptOf, testing::ValuesIn(Languages),
                         [](const testing::TestParamInfo<LanguageInfo>& info) { return std::string(info.param.Tag); });

}  // namespace
