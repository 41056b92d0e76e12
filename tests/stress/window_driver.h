#pragma once

// What the stress tests do with the window: click it as a user would, watch for
// message boxes, and read the simulation it runs.

#include "main_window.h"
#include "steps_done.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// Rows of the three choice tables: permittivity, conductivity, thickness.
struct SlabChoice {
    int Permittivity, Conductivity, Thickness;
};

// Clicks the radio buttons of the three rows, one click in each group.
void ChooseSlab(TForm1& form, SlabChoice slab);

// Clicks "Start"; returns when the run it starts has ended.
void ClickStart(TForm1& form);


bool FieldsFinite(const SimulationState& state);
bool SameSimulation(const SimulationState& a, const SimulationState& b);

// Runs `steps` time steps on `state`, as a run of the window does minus the drawing.
void Step(SimulationState& state, int steps);
void Prepare(SimulationState& state, SlabChoice slab);

// Watches for message boxes while it exists: records each one's text, lets
// `onMessage` look at the program at that moment, then closes the box with its
// button, as a user would.
class MessageWatcher {
public:
    explicit MessageWatcher(std::function<void()> onMessage = {});
    QStringList Messages;

private:
    QTimer Poll;
};

// The resident memory of this process, in KiB.
long ResidentKiB();
// The bytes the C library's allocator has handed out and not yet had back, in KiB.
long HeapInUseKiB();
