#pragma once

#include "field_narration.h"
#include "simulation.h"

#include <functional>
#include <string>
#include <vector>

// A run of the real core from a fresh state, as a face narrates it: the slab
// set up from rows of the three choice tables, then steps until `enough` says
// so or `steps` are done.
struct NarratedRun {
    SimulationState State;
    FieldNarration Narration;
    std::vector<std::string> Said;  // every announcement, in order
    std::vector<Sentence> Sentences;  // the same with their kinds
    int Steps = 0;

    NarratedRun(int permittivity, int conductivity, int thickness)
    {
        PrepareRun(State, PermittivityChoices[permittivity], ConductivityChoices[conductivity],
                   ThicknessChoices[thickness]);
        Narration.RunStarted(State);
        Take();
    }

    // Steps until `enough` holds after a step, or until `most` steps are done.
    void Run(int most, const std::function<bool(const NarratedRun&)>& enough = {})
    {
        for (int i = 0; i < most; ++i) {
            FDTD_OneIteration(State);
            ++Steps;
            Narration.StepTaken(State);
            Take();
            if (enough && enough(*this))
                return;
        }
    }

    void End()
    {
        Narration.RunEnded(State);
        Take();
    }

    const FieldEvent* FirstOf(FieldEvent::Kind kind) const
    {
        for (const FieldEvent& event : Narration.Events())
            if (event.What == kind)
                return &event;
        return nullptr;
    }

private:
    void Take()
    {
        for (Sentence& sentence : Narration.TakeAnnouncements()) {
            Said.push_back(sentence.Text);
            Sentences.push_back(std::move(sentence));
        }
    }
};

// Rows of the choice tables the tests use.
inline constexpr int Er1 = 0, Er4 = 2, Er16 = 4;
inline constexpr int Lossless = 0;
inline constexpr int Thickness5mm = 3, Thickness120mm = 8, ThicknessHalfMm = 9;
