// Prints the narration of a run from rest, computed without a window, one line
// each, in order.
//
// Without --paced: the whole run's announcements and every new description, as
// the narration tells them ("announce TEXT", "describe TEXT"). What the desktop
// says through AT-SPI is checked against it.
//
// With --paced STEPS: a run of STEPS steps as both faces drive it, through
// RunControl and its narration loop, at the design pace (run/run_pace.h) on a
// clock of its own: at each moment the steps the pace allows, then the words;
// after the run, the words that still wait, when they are due. Each line starts
// with its moment in milliseconds after "Start" and the steps done then
// ("MS STEPS announce TEXT", "MS STEPS describe TEXT"): what a face says, and
// when, if its steps come exactly at the pace. Lines "MS STEPS news TEXT" and
// "MS STEPS passing TEXT" give each sentence as the narration makes it, before
// the loop paces it ("passing" for one a newer may replace while it waits,
// Sentence::Passing), and "MS STEPS field TEXT" the description as the field
// was measured at that step, whether or not a face gives it then. The page's
// words are checked against it.
//
// Usage: narration_transcript [--paced STEPS] PERMITTIVITY_ROW CONDUCTIVITY_ROW THICKNESS_ROW [LANGUAGE]
// (rows of the choice tables, from 0; a language tag, Czech if none)
#include "field_narration.h"
#include "language.h"
#include "run_control.h"
#include "simulation.h"
#include "window_design.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Usage()
{
    std::cerr << "usage: narration_transcript [--paced STEPS] PERMITTIVITY_ROW CONDUCTIVITY_ROW THICKNESS_ROW "
                 "[LANGUAGE]\n";
    std::exit(2);
}

long Number(const char* text, long least, long most)
{
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (*end != '\0' || number < least || number > most) {
        std::cerr << "not a number from " << least << " to " << most << ": " << text << "\n";
        std::exit(2);
    }
    return number;
}

struct Rows {
    std::size_t Permittivity, Conductivity, Thickness;
};

Rows ReadRows(char* argv[])
{
    return {static_cast<std::size_t>(Number(argv[0], 0, static_cast<long>(PermittivityChoices.size()) - 1)),
            static_cast<std::size_t>(Number(argv[1], 0, static_cast<long>(ConductivityChoices.size()) - 1)),
            static_cast<std::size_t>(Number(argv[2], 0, static_cast<long>(ThicknessChoices.size()) - 1))};
}

// One line of the paced run's transcript.
void Line(double now, long long steps, const char* kind, const std::string& text)
{
    std::cout << std::fixed << std::setprecision(1) << now << ' ' << steps << ' ' << kind << ' ' << text << "\n";
}

class Transcript {
public:
    void Tell()
    {
        for (const Sentence& sentence : Narration.TakeAnnouncements())
            std::cout << "announce " << sentence.Text << "\n";
        if (Narration.Description() != LastDescription) {
            LastDescription = Narration.Description();
            std::cout << "describe " << *LastDescription << "\n";
        }
    }

    FieldNarration Narration;

private:
    std::optional<std::string> LastDescription;  // none before the first line
};

void WholeRun(const Rows& rows)
{
    SimulationState state;
    PrepareRun(state, PermittivityChoices[rows.Permittivity], ConductivityChoices[rows.Conductivity],
               ThicknessChoices[rows.Thickness]);
    Transcript transcript;
    transcript.Tell();
    transcript.Narration.RunStarted(state);
    transcript.Tell();
    for (int step = 0; step < StepsPerRun; ++step) {
        FDTD_OneIteration(state);
        transcript.Narration.StepTaken(state);
        transcript.Tell();
    }
    transcript.Narration.RunEnded(state);
    transcript.Tell();
}

// The same run, step for step, told to a narration of its own, which prints
// what the runs' own narration keeps to itself: each sentence when it is made,
// and the description after each step that changed it.
class Mirror {
public:
    explicit Mirror(const Rows& rows)
    {
        PrepareRun(State, PermittivityChoices[rows.Permittivity], ConductivityChoices[rows.Conductivity],
                   ThicknessChoices[rows.Thickness]);
        Narration.RunStarted(State);
    }

    // Up to `steps` steps at `now`, and the run's end if it has ended.
    void Follow(double now, long long steps, bool ended)
    {
        Print(now);
        while (Steps < steps) {
            FDTD_OneIteration(State);
            Narration.StepTaken(State);
            ++Steps;
            Print(now);
        }
        if (ended && !Ended) {
            Narration.RunEnded(State);
            Ended = true;
            Print(now);
        }
    }

private:
    void Print(double now)
    {
        for (const Sentence& sentence : Narration.TakeAnnouncements())
            Line(now, Steps, sentence.Passing() ? "passing" : "news", sentence.Text);
        if (Narration.Description() != Described) {
            Described = Narration.Description();
            Line(now, Steps, "field", Described);
        }
    }

    SimulationState State;
    FieldNarration Narration;
    long long Steps = 0;
    bool Ended = false;
    std::string Described;
};

void PacedRun(const Rows& rows, int steps)
{
    double now = 0;  // ms after "Start"
    RunControl runs([&now] { return now; }, steps);
    Mirror mirror(rows);
    const auto tell = [&] {
        mirror.Follow(now, runs.StepsDone(), runs.RunsInProgress() == 0);
        const WordsNow words = runs.Words().Tell(now);
        if (words.Announcement)
            Line(now, runs.StepsDone(), "announce", *words.Announcement);
        if (words.Description)
            Line(now, runs.StepsDone(), "describe", *words.Description);
        return words.WaitMs;
    };
    if (runs.Start(rows.Permittivity, rows.Conductivity, rows.Thickness) != RunControl::Outcome::Running)
        std::exit(1);
    std::optional<double> wordsWait = tell();
    for (;;) {
        const RunControl::Outcome outcome = runs.Advance(std::numeric_limits<double>::infinity());
        wordsWait = tell();
        if (outcome != RunControl::Outcome::Waiting)
            break;
        now += std::min(runs.WaitMs(), wordsWait.value_or(std::numeric_limits<double>::infinity()));
    }
    if (runs.RunsInProgress() > 0)
        std::exit(1);  // the run failed
    while (wordsWait) {
        now += *wordsWait;
        wordsWait = tell();
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    const bool paced = argc > 1 && std::strcmp(argv[1], "--paced") == 0;
    const int rowsAt = paced ? 3 : 1;
    if (argc != rowsAt + 3 && argc != rowsAt + 4)
        Usage();
    if (argc == rowsAt + 4) {
        const std::optional<Language> language = ParseLanguage(argv[rowsAt + 3]);
        if (!language) {
            std::cerr << "no language " << argv[rowsAt + 3] << "\n";
            return 2;
        }
        SetLanguage(*language);
    }
    if (paced)
        PacedRun(ReadRows(argv + rowsAt), static_cast<int>(Number(argv[2], 1, std::numeric_limits<int>::max())));
    else
        WholeRun(ReadRows(argv + rowsAt));
    return 0;
}
