// "Start" clicked again and again during runs, each click a run nested in the
// one before, with radio clicks in every group and the window hidden, shown,
// minimised and resized between the steps. Every run does all its steps, and a
// run's parameters are those of the last "Start".
#include "window_driver.h"
#include "form_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int RunSteps = 20;
constexpr int NestedStarts = 40;

// What a user, or the desktop, does to the window's exposure.
const std::array<void (*)(TForm1&), 4> ExposureChanges{{
    [](TForm1& f) { f.hide(); f.show(); },
    [](TForm1& f) { f.showMinimized(); f.showNormal(); },
    [](TForm1& f) {
        const QSize size = f.size();
        f.resize(size / 2);
        f.resize(size);
    },
    [](TForm1& f) { f.repaint(); },
}};

// A different row of each group for every level, through all rows.
SlabChoice SlabForLevel(int level)
{
    return {level % 5, (level * 2) % 9, (level * 3) % 10};
}

struct NestedStart {
    int StepsDone;
    SlabChoice Slab;
};

// Between two steps of the innermost run: choose a slab, change the window's
// exposure, and click "Start" again, until the runs are nested deep enough.
class NestingDriver {
public:
    explicit NestingDriver(TForm1& form) : Form(form) {}

    void Arm()
    {
        QTimer::singleShot(0, [this] { Descend(); });
    }

    std::vector<NestedStart> Starts;
    int MaxDepth = 0;

private:
    void Descend()
    {
        const int level = static_cast<int>(Starts.size());
        ChooseSlab(Form, SlabForLevel(level + 1));
        ExposureChanges[level % ExposureChanges.size()](Form);
        if (level == NestedStarts)
            return;  // the innermost run keeps its slab: these clicks are for a next "Start"
        Starts.push_back({StepsDone(TForm1Testing::Simulation(Form)), SlabForLevel(level + 1)});
        Arm();
        ++Depth;
        MaxDepth = std::max(MaxDepth, Depth);
        ClickStart(Form);
        --Depth;
    }

    TForm1& Form;
    int Depth = 0;
};

}  // namespace

TEST(Nesting, EveryNestedRunAndEveryOuterRunDoesAllItsSteps)
{
    TForm1 form(RunSteps, 0);
    form.show();
    MessageWatcher watcher;
    NestingDriver driver(form);
    driver.Arm();
    ClickStart(form);

    EXPECT_EQ(driver.MaxDepth, NestedStarts);
    EXPECT_TRUE(watcher.Messages.isEmpty()) << watcher.Messages.join(", ").toStdString();
    const int allSteps = (NestedStarts + 1) * RunSteps;
    EXPECT_EQ(StepsDone(TForm1Testing::Simulation(form)), allSteps);

    // The same runs replayed without the window: set up where each "Start" came.
    SimulationState expected;
    Prepare(expected, {0, 0, 0});
    int done = 0;
    for (const NestedStart& start : driver.Starts) {
        Step(expected, start.StepsDone - done);
        Prepare(expected, start.Slab);
        done = start.StepsDone;
    }
    Step(expected, allSteps - done);
    EXPECT_TRUE(SameSimulation(TForm1Testing::Simulation(form), expected));
    EXPECT_TRUE(FieldsFinite(TForm1Testing::Simulation(form)));
    EXPECT_TRUE(form.isVisible());
}
