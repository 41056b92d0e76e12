// Prints the narration of a whole run from rest, computed without a window: the
// announcements and every new description, in order, one a line
// ("announce TEXT", "describe TEXT"). What the desktop says through AT-SPI is
// checked against it; the page speaks from the same narration.
// Usage: narration_transcript PERMITTIVITY_ROW CONDUCTIVITY_ROW THICKNESS_ROW [LANGUAGE]
// (rows of the choice tables, from 0; a language tag, Czech if none)
#include "field_narration.h"
#include "language.h"
#include "simulation.h"
#include "window_design.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

int Row(const char* text, std::size_t rows)
{
    char* end = nullptr;
    const long row = std::strtol(text, &end, 10);
    if (*end != '\0' || row < 0 || static_cast<std::size_t>(row) >= rows) {
        std::cerr << "no row " << text << "\n";
        std::exit(2);
    }
    return static_cast<int>(row);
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

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 4 && argc != 5) {
        std::cerr << "usage: narration_transcript PERMITTIVITY_ROW CONDUCTIVITY_ROW THICKNESS_ROW [LANGUAGE]\n";
        return 2;
    }
    if (argc == 5) {
        const std::optional<Language> language = ParseLanguage(argv[4]);
        if (!language) {
            std::cerr << "no language " << argv[4] << "\n";
            return 2;
        }
        SetLanguage(*language);
    }
    SimulationState state;
    PrepareRun(state, PermittivityChoices[Row(argv[1], PermittivityChoices.size())],
               ConductivityChoices[Row(argv[2], ConductivityChoices.size())],
               ThicknessChoices[Row(argv[3], ThicknessChoices.size())]);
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
    return 0;
}
