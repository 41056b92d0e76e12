#pragma once

#include "main_window.h"
#include "form_testing.h"

#include <QRadioButton>
#include <QtTest>

// Steps from rest after which the pulse is in flight towards the slab.
inline constexpr int PulseInFlight = 900;

// Shows the window and sets a pulse in flight towards a 10 mm slab, which the
// next "Start" runs with.
inline void PreparePulseInFlight(TForm1& form)
{
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    PrepareRun(TForm1Testing::Simulation(form), PermittivityChoices[0], ConductivityChoices[0], ThicknessChoices[0]);
    for (int step = 0; step < PulseInFlight; ++step)
        FDTD_OneIteration(TForm1Testing::Simulation(form));
    form.RadioButton19->click();  // 10 mm
}
