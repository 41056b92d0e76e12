/*
 * Provokes numerical faults in a freshly prepared simulation and compares the text of the
 * resulting RunError with the expected message. Each table entry both spoils the input and makes
 * the call that should fail, a time step or a run set-up. ErrorOf turns the outcome into a string,
 * so a fault that goes unnoticed shows up as "no error" in the comparison. A second test checks
 * that subnormal field values raise nothing.
 */
#include "prepared_state.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

namespace {

// Catches RunError alone; an exception of another type passes through to the test framework.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const RunError& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace

TEST(RunErrors, EachFaultRaisesItsMessage)
{
    struct Case { const char* name; std::function<void(SimulationState&)> fault; std::string message; };
    // For the pulse of zero width the time is set negative because the source is on only while
    // 1.25 * PulseWidth > SimTime: 0 > -1e-12 holds, whereas at time 0 it would not.
    const Case cases[] = {
        {"slab past the grid", [](SimulationState& s) { s.SlabEnd = LastCell + 1; FDTD_OneIteration(s); },
         "Range check error"},
        {"slab end before cell 0", [](SimulationState& s) { s.SlabEnd = -1; FDTD_OneIteration(s); },
         "Range check error"},
        {"slab end at the integer limit", [](SimulationState& s) { s.SlabEnd = INT_MAX; FDTD_OneIteration(s); },
         "Range check error"},
        {"thickness that overflows", [](SimulationState& s) {
             // 1 << 30 itself still fits a 32-bit int, so the overflow has to arise in the
             // set-up's arithmetic.
             PrepareRun(s, PermittivityChoices[0], ConductivityChoices[0], ThicknessChoice{"huge", 1 << 30}); },
         "Integer overflow"},
        {"field that overflows", [](SimulationState& s) { s.HField[1000] = 1e307; FDTD_OneIteration(s); },
         "Floating point overflow"},
        {"infinite minus infinite", [](SimulationState& s) {
             // Neighbouring cells are needed: the update of E[1000] subtracts H[999] from H[1000],
             // and infinity minus infinity is invalid.
             s.HField[1000] = s.HField[999] = INFINITY; FDTD_OneIteration(s); },
         "Invalid floating point operation"},
        {"pulse of zero width", [](SimulationState& s) { s.PulseWidth = 0; s.SimTime = -1e-12; FDTD_OneIteration(s); },
         "Floating point division by zero"},
        {"permittivity zero with loss", [](SimulationState& s) {
             PrepareRun(s, PermittivityChoice{"0", 0}, ConductivityChoices[1], ThicknessChoices[0]); },
         "Floating point division by zero"},
        {"permittivity zero without loss", [](SimulationState& s) {
             PrepareRun(s, PermittivityChoice{"0", 0}, ConductivityChoices[0], ThicknessChoices[0]); },
         "Invalid floating point operation"},
        {"negative permittivity", [](SimulationState& s) {
             PrepareRun(s, PermittivityChoice{"-1", -1}, ConductivityChoices[0], ThicknessChoices[0]); },
         "Invalid floating point operation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulationState state = Prepared(0, 0, 0);
        EXPECT_EQ(ErrorOf([&] { c.fault(state); }), c.message);

        // A failed step leaves no flag behind that would fail the next, sound one.
        SimulationState sound = Prepared(0, 0, 0);
        EXPECT_EQ(ErrorOf([&] { FDTD_OneIteration(sound); }), "no error");
    }
}

TEST(RunErrors, UnderflowDoesNotRaise)
{
    SimulationState state = Prepared(0, 0, 0);
    state.EField[2000] = 1e-320;  // subnormal
    // The smallest positive double.
    state.HField[3000] = 4.9e-324;
    EXPECT_EQ(ErrorOf([&] { for (int i = 0; i < 10; ++i) FDTD_OneIteration(state); }), "no error");
}
