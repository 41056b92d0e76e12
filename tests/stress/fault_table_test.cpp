// Faults in the numbers, provoked through the simulation of the running window:
// each ends the run at the failing step with its message in one message box,
// and the window stays usable. Inside a nested run, the outer run goes on.
#include "window_driver.h"
#include "form_testing.h"

#include "image_control.h"
#include "plot_image.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <tuple>

namespace {

constexpr int RunSteps = 30;
// The pulse has left the source by then, so the field is not zero everywhere.
constexpr int StepsBeforeFault = 5;
constexpr SlabChoice DefaultSlab{0, 0, 0}, InnerSlab{2, 3, 5};

struct Fault {
    const char* Message;
    const char* Name;
    void (*Inject)(SimulationState&);
};

// One fault per message the program can show, each set into the state between
// two steps, where a run's own events are handled.
const Fault Faults[] = {
    {"Range check error", "SlabEndPastTheLastCell",
     [](SimulationState& s) { s.SlabEnd = LastCell + 1; }},
    // 300 V/m per pixel: the trace point's row, 330 - (-2^63), leaves the 64-bit range.
    {"Integer overflow", "FieldBeyondThePixelRange",
     [](SimulationState& s) { s.EField[2000] = -0x1p63 * 300; }},
    // Infinity times the zero field ahead of the pulse.
    {"Invalid floating point operation", "InfiniteCoefficient",
     [](SimulationState& s) { s.CoefE = std::numeric_limits<double>::infinity(); }},
    // A pulse of zero width, its source still on because the time is before zero.
    {"Floating point division by zero", "PulseOfZeroWidth",
     [](SimulationState& s) {
         s.PulseWidth = 0;
         s.SimTime = -static_cast<double>(Dt);
     }},
    // The electric update next to it exceeds the double range.
    {"Floating point overflow", "HugeMagneticField",
     [](SimulationState& s) { s.HField[500] = 1e307; }},
};

enum class Run { TopLevel, Nested };

void PrintTo(const Fault& fault, std::ostream* out)
{
    *out << fault.Message;
}

void PrintTo(Run run, std::ostream* out)
{
    *out << (run == Run::Nested ? "nested run" : "run");
}

class FaultTable : public testing::TestWithParam<std::tuple<Fault, Run>> {};

// The simulation after `steps` more steps with the parameters it has.
SimulationState Continued(SimulationState state, int steps)
{
    Step(state, steps);
    return state;
}

}  // namespace

TEST_P(FaultTable, ShowsItsMessageOnceEndsTheRunAtThatStepAndTheWindowGoesOn)
{
    // Plain variables rather than a structured binding: the lambdas below
    // capture them, which clang accepts only from version 16.
    const Fault& fault = std::get<0>(GetParam());
    const auto where = std::get<1>(GetParam());
    TForm1 form(RunSteps, 0);
    form.show();
    SimulationState& sim = TForm1Testing::Simulation(form);

    SimulationState beforeFault;
    QImage pictureBeforeFault;
    double timeAtFault = 0, timeAtMessage = 0;
    bool nestedStarted = false, injected = false, pictureKeptAtMessage = false;
    int runStart = 0, outerStepsAtNestedStart = 0;

    // The fault is a passing one: once it has been reported, the simulation is
    // put back as it was just before it.
    MessageWatcher watcher([&] {
        timeAtMessage = sim.SimTime;
        pictureKeptAtMessage = form.Image1->Picture() == pictureBeforeFault;
        sim = beforeFault;
    });

    QTimer nestedStart;
    QObject::connect(&nestedStart, &QTimer::timeout, [&] {
        if (nestedStarted || StepsDone(sim) < 3)
            return;
        nestedStarted = true;
        outerStepsAtNestedStart = runStart = StepsDone(sim);
        ChooseSlab(form, InnerSlab);
        ClickStart(form);
    });
    if (where == Run::Nested)
        nestedStart.start(0);

    // Fires once in every pass of event handling: after the fault, it counts the
    // passes a run makes before the message, which should be none.
    int passesAfterFault = 0;
    QTimer injection;
    QObject::connect(&injection, &QTimer::timeout, [&] {
        if (injected && watcher.Messages.isEmpty() && !QApplication::activeModalWidget())
            ++passesAfterFault;
        if (injected || (where == Run::Nested && !nestedStarted) || StepsDone(sim) - runStart < StepsBeforeFault)
            return;
        injected = true;
        beforeFault = sim;
        // The newest whole frame, which the window must show once the run has
        // failed (the image takes frames only when it shows them, so its own
        // picture may still be an older one here).
        pictureBeforeFault = QImage(PictureWidth, PictureHeight, QImage::Format_RGB32);
        pictureBeforeFault.fill(Qt::white);
        CopyFrame(TForm1Testing::PlotBitmap(form), pictureBeforeFault);
        fault.Inject(sim);
        timeAtFault = sim.SimTime;
    });
    injection.start(0);

    ClickStart(form);

    ASSERT_TRUE(injected);
    EXPECT_EQ(watcher.Messages, QStringList{fault.Message});
    // The failing step may have advanced the time before it failed, but no step followed it.
    EXPECT_TRUE(timeAtMessage == timeAtFault || timeAtMessage == static_cast<double>(timeAtFault + Dt))
        << "the run did not end at the failing step";
    EXPECT_EQ(passesAfterFault, 0) << "the run went on after the failing step";
    EXPECT_TRUE(pictureKeptAtMessage) << "the failing step's frame reached the window";
    if (where == Run::Nested) {
        // The outer run did its remaining steps with the inner run's parameters.
        EXPECT_TRUE(SameSimulation(sim, Continued(beforeFault, RunSteps - outerStepsAtNestedStart)));
        EXPECT_TRUE(FieldsFinite(sim));
    }

    // Idle again: another "Start" runs all its steps.
    const SimulationState beforeNextRun = sim;
    ChooseSlab(form, DefaultSlab);
    ClickStart(form);
    EXPECT_EQ(watcher.Messages.size(), 1);
    SimulationState expected = beforeNextRun;
    Prepare(expected, DefaultSlab);
    EXPECT_TRUE(SameSimulation(sim, Continued(expected, RunSteps)));
    EXPECT_TRUE(FieldsFinite(sim));
    EXPECT_TRUE(form.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    EveryMessage, FaultTable, testing::Combine(testing::ValuesIn(Faults), testing::Values(Run::TopLevel, Run::Nested)),
    [](const testing::TestParamInfo<FaultTable::ParamType>& info) {
        return std::string(std::get<0>(info.param).Name) +
               (std::get<1>(info.param) == Run::Nested ? "InNestedRun" : "InRun");
    });
