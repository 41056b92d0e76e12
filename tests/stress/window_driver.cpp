/*
 * Drives the form through synthetic mouse clicks and steps a separate simulation with the same
 * choices, so that a test can compare the two. A slab's rows become radio button numbers in the
 * window and table entries for the simulation without one. Message boxes are caught by a polling
 * timer, which works only while events are being processed. The memory figures come from the
 * kernel and from the allocator.
 */
#include "window_driver.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <malloc.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

// The radio buttons are numbered through the three groups.
constexpr int FirstPermittivityButton = 1, FirstConductivityButton = 6, FirstThicknessButton = 15;

void ClickRadio(TForm1& form, int number)
{
    // Buttons are found by object name: conductivity row 8 is 6 + 8, RadioButton14, and thickness
    // row 0 is RadioButton15.
    auto* radio = form.findChild<QRadioButton*>(QString("RadioButton%1").arg(number));
    // On the circle: a short caption leaves the button's middle outside what takes a click.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

}  // namespace

void ChooseSlab(TForm1& form, SlabChoice slab)
{
    ClickRadio(form, FirstPermittivityButton + slab.Permittivity);
    ClickRadio(form, FirstConductivityButton + slab.Conductivity);
    ClickRadio(form, FirstThicknessButton + slab.Thickness);
}

void ClickStart(TForm1& form)
{
    QTest::mouseClick(form.Button1, Qt::LeftButton);
}

bool FieldsFinite(const SimulationState& state)
{
    for (int k = 0; k <= LastCell; ++k)
        if (!std::isfinite(state.EField[k]) || !std::isfinite(state.HField[k]))
            return false;
    return true;
}

bool SameSimulation(const SimulationState& a, const SimulationState& b)
{
    // Exact equality, with no tolerance: both sides must have done the same arithmetic in the same
    // order.
    return a.EField == b.EField && a.HField == b.HField && a.SimTime == b.SimTime &&
           a.SlabEnd == b.SlabEnd && a.CoefCa == b.CoefCa && a.CoefCb == b.CoefCb;
}

void Step(SimulationState& state, int steps)
{
    for (int i = 0; i < steps; ++i)
        FDTD_OneIteration(state);
}

void Prepare(SimulationState& state, SlabChoice slab)
{
    PrepareRun(state, PermittivityChoices[slab.Permittivity], ConductivityChoices[slab.Conductivity],
               ThicknessChoices[slab.Thickness]);
}

MessageWatcher::MessageWatcher(std::function<void()> onMessage)
{
    QObject::connect(&Poll, &QTimer::timeout, [this, onMessage] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // The text is recorded before the click below closes the box.
        Messages << box->text();
        if (onMessage)
            onMessage();
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    });
    Poll.start(1);
}

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    // The tag is six characters long; stol skips the blanks after it and stops at the unit.
    // Without such a line the result is -1.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

long HeapInUseKiB()
{
    return static_cast<long>(mallinfo2().uordblks / 1024);
}
