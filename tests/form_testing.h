#pragma once

#include "main_window.h"
#include "run_control_testing.h"

#include <QImage>

// The window's insides, as tests look at them: the runs, their simulation and
// the plot bitmap they draw into.
struct TForm1Testing {
    static SimulationState& Simulation(TForm1& form) { return RunControlTesting::Simulation(form.Runs); }
    static const RunControl& Runs(const TForm1& form) { return form.Runs; }
    static const QImage& PlotBitmap(const TForm1& form) { return form.PlotBitmap; }
};
