// The design pace as the window shows it, slab by slab: "Start" in the real
// window at the design pace, on whatever window system QT_QPA_PLATFORM names,
// and the figures that say whether a person can follow the run: the pace of
// the steps that change the picture, how long the pulse reflected at an
// er = 4 slab stays on screen, how long a still picture lasts after the last
// change, and each run's length.
#include "main_window.h"
#include "form_testing.h"
#include "steps_done.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <array>
#include <cstdio>
#include <vector>

namespace {

struct Slab {
    const char* Name;
    QRadioButton* TForm1::*Permittivity;
    QRadioButton* TForm1::*Conductivity;
    QRadioButton* TForm1::*Thickness;
};

const std::array<Slab, 4> Slabs{{
    {"er = 1, 0 S/m, 1 mm", &TForm1::RadioButton1, &TForm1::RadioButton6, &TForm1::RadioButton15},
    {"er = 4, 0 S/m, 120 mm", &TForm1::RadioButton3, &TForm1::RadioButton6, &TForm1::RadioButton23},
    {"er = 4, 4 S/m, 120 mm", &TForm1::RadioButton3, &TForm1::RadioButton9, &TForm1::RadioButton23},
    {"er = 16, 0 S/m, 120 mm", &TForm1::RadioButton5, &TForm1::RadioButton6, &TForm1::RadioButton23},
}};

// Where a run stood after a step: milliseconds since "Start", steps, steps
// that changed the picture.
struct Sample {
    qint64 Ms;
    long long Steps, Changing;
};

// The time of the first sample that meets `reached`.
template <typename Reached>
double TimeWhen(const std::vector<Sample>& samples, Reached reached)
{
    for (const Sample& sample : samples)
        if (reached(sample))
            return sample.Ms / 1000.0;
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Windows");
    std::printf("%-24s %10s %9s %11s %10s %8s\n", "slab", "changing/s", "of pace", "reflection", "still end", "run");
    for (const Slab& slab : Slabs) {
        // A fresh window for each: the pulse is launched by the first run only.
        TForm1 form;
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return 1;
        (form.*slab.Permittivity)->click();
        (form.*slab.Conductivity)->click();
        (form.*slab.Thickness)->click();
        std::vector<Sample> samples;
        samples.reserve(StepsPerRun + 1);
        QElapsedTimer clock;
        QTimer afterEachStep;
        QObject::connect(&afterEachStep, &QTimer::timeout, [&] {
            const RunControl& runs = TForm1Testing::Runs(form);
            if (samples.empty() || samples.back().Steps != runs.StepsDone())
                samples.push_back({clock.elapsed(), runs.StepsDone(), runs.ChangingSteps()});
        });
        afterEachStep.start(0);
        clock.start();
        form.Button1->click();
        const double run = clock.elapsed() / 1000.0;
        afterEachStep.stop();

        // The pace over the changing steps' middle 80 %, the first and last
        // tenth left out: the run's start and the still picture's edges.
        const long long changing = TForm1Testing::Runs(form).ChangingSteps();
        const double from = TimeWhen(samples, [&](const Sample& s) { return s.Changing >= changing / 10; });
        const double to = TimeWhen(samples, [&](const Sample& s) { return s.Changing >= changing * 9 / 10; });
        const double perSecond = (changing * 8 / 10) / (to - from);
        const double split = TimeWhen(samples, [](const Sample& s) { return s.Steps >= 1500; });
        const double gone = TimeWhen(samples, [](const Sample& s) { return s.Steps >= 3050; });
        const double lastChange = TimeWhen(samples, [&](const Sample& s) { return s.Changing >= changing; });
        std::printf("%-24s %10.0f %9.3f %10.2fs %9.2fs %7.1fs\n", slab.Name, perSecond,
                    perSecond / DesignStepsPerSecond, gone - split, run - lastChange, run);
    }
    std::printf("design pace %d steps/s: the pulse in air %.2f picture pixels per 1/60 s\n", DesignStepsPerSecond,
                DesignStepsPerSecond * 0.125 / 60);
    return 0;
}
