// Whole runs one after another with different slabs: the fields stay finite,
// no error is shown, each run ends where the same steps without the window
// end, and the process's memory does not grow from run to run.
#include "window_driver.h"
#include "form_testing.h"

#include <gtest/gtest.h>

#include <array>
#include <iostream>

namespace {

const std::array<SlabChoice, 5> SoakSlabs{{
    {4, 0, 8},  // er = 16, lossless, 120 mm
    {1, 8, 9},  // er = 2, 128 S/m, 0.5 mm
    {3, 3, 6},  // er = 8, 4 S/m, 40 mm
    {2, 6, 4},  // er = 4, 32 S/m, 10 mm
    {0, 0, 0},  // the choices at start
}};

// Under the sanitizers each run is cut short: they look at the same steps,
// frames and paints whatever the run's length, at many times the cost, and
// memory is not compared there. The whole runs are the ordinary build's, in a
// window as the program makes it: each run's 60001 steps are counted in the
// simulation's time.
#ifdef __SANITIZE_ADDRESS__
constexpr int SoakRunSteps = 3000;
#else
constexpr int SoakRunSteps = 60001;
#endif

// Growth allowed between the end of the first run and the end of the last: the
// allocator's and Qt's caches settle, but a frame's worth per step (a 1017 x 601
// picture is 2.4 MiB) would not fit.
constexpr long MarginKiB = 1024;

}  // namespace

TEST(Soak, WholeRunsWithDifferentSlabsStayFiniteAndKeepTheirMemory)
{
#ifdef __SANITIZE_ADDRESS__
    TForm1 form(SoakRunSteps, 0);
#else
    TForm1 form(StepsPerRun, 0);
#endif
    // On Qt's offscreen platform: every frame is painted, on no display.
    form.show();
    MessageWatcher watcher;
    SimulationState expected;
    [[maybe_unused]] long residentAfterFirstRun = 0, heapAfterFirstRun = 0;

    for (std::size_t run = 0; run < SoakSlabs.size(); ++run) {
        ChooseSlab(form, SoakSlabs[run]);
        ClickStart(form);
        Prepare(expected, SoakSlabs[run]);
        Step(expected, SoakRunSteps);

        ASSERT_TRUE(watcher.Messages.isEmpty()) << "run " << run << ": " << watcher.Messages.join(", ").toStdString();
        ASSERT_TRUE(FieldsFinite(TForm1Testing::Simulation(form))) << "run " << run;
        ASSERT_TRUE(SameSimulation(TForm1Testing::Simulation(form), expected)) << "run " << run;
        std::cout << "after run " << run + 1 << ": resident " << ResidentKiB() << " KiB, heap in use "
                  << HeapInUseKiB() << " KiB\n";
        if (run == 0) {
            residentAfterFirstRun = ResidentKiB();
            heapAfterFirstRun = HeapInUseKiB();
        }
    }

    // AddressSanitizer has its own allocator and holds freed memory back in
    // quarantine, so there memory grows by design and is not compared.
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LE(ResidentKiB(), residentAfterFirstRun + MarginKiB);
    EXPECT_LE(HeapInUseKiB(), heapAfterFirstRun + MarginKiB);
#endif
}
