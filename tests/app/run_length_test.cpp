// The length of a run in the program's own window, counted in the steps the
// simulation has done rather than taken from the program's constant: a whole
// run, so it has a test of its own beside the window's quick ones.
#include "click_start.h"
#include "main_window.h"
#include "steps_done.h"

#include <QtTest>

class RunLengthTest : public QObject {
    Q_OBJECT

private slots:
    void startRunsSixtyThousandAndOneSteps();
};

void RunLengthTest::startRunsSixtyThousandAndOneSteps()
{
    // Not shown: every frame is drawn and copied into the image, none painted.
    TForm1 form;
    QCOMPARE(ClickStart(form), QString());
    QCOMPARE(StepsDone(form.Simulation), 60001);
}

QTEST_MAIN(RunLengthTest)
#include "run_length_test.moc"
