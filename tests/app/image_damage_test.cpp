#include "frame_copy.h"
#include "image_control.h"
#include "main_window.h"
#include "steps_done.h"
#include "shown_pixels.h"

#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <map>

// The image repaints only what changed in its picture; what the window shows must
// still be the whole picture after every step. Run at a device pixel ratio of 1
// and of 2 (QT_SCALE_FACTOR).
namespace {

// Steps before the run: the pulse has left the source and travels towards the slab.
constexpr int PulseInFlight = 900;
constexpr int RunSteps = 24;
constexpr int NestedStartAt = 8;   // step of the outer run after which "Start" is clicked again
constexpr int StrayAt = 12;        // step of the nested run after which a spike is set
constexpr int SpikeCell = 2000;    // plotted at x = 520
constexpr double SpikeField = 1.2e5;  // V/m: the trace reaches y = -70, above the frame

// The share of the picture a pulse in flight may repaint per step: it moves an
// eighth of a pixel a step, so only the columns under it change.
constexpr double SmallShare = 0.1;

// Sums the area of the image's repaints.
class PaintedArea : public QObject {
public:
    qint64 Pixels = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            for (const QRect& part : static_cast<QPaintEvent*>(event)->region())
                Pixels += qint64(part.width()) * part.height();
        return false;
    }
};

}  // namespace

class ImageDamageTest : public QObject {
    Q_OBJECT

private slots:
    void windowShowsThePictureAfterEveryStep();
};

// A run with a 10 mm slab over a pulse in flight; a "Start" inside it with a
// 120 mm slab moves the slab outline; a spike sends the trace above the frame,
// where nothing clears it again.
void ImageDamageTest::windowShowsThePictureAfterEveryStep()
{
    TForm1 form(RunSteps);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    PrepareRun(form.Simulation, PermittivityChoices[0], ConductivityChoices[0], ThicknessChoices[0]);
    for (int step = 0; step < PulseInFlight; ++step)
        FDTD_OneIteration(form.Simulation);
    form.RadioButton19->click();  // 10 mm

    PaintedArea painted;
    form.Image1->installEventFilter(&painted);
    // The picture as the field plot's own copy makes it, frame by frame.
    QImage reference(form.Image1->size(), QImage::Format_RGB32);
    reference.fill(Qt::white);
    std::map<int, QString> faults;  // by step, the first thing found wrong
    std::map<int, double> shares;   // by step of the outer run before the nested one, the share repainted
    int stepsSeen = 0;
    QTimer afterEachStep;
    QObject::connect(&afterEachStep, &QTimer::timeout, [&] {
        const int step = StepsDone(form.Simulation) - PulseInFlight;
        if (step <= stepsSeen)
            return;
        stepsSeen = step;
        // A repaint asked for is done now, whatever the order of the pending events.
        QCoreApplication::sendPostedEvents();
        CopyFrame(form.PlotBitmap, reference);
        if (form.Image1->Picture() != reference)
            faults[step] = "the picture is not the copied frame";
        else if (!ShowsPicture(form))
            faults[step] = "the window does not show the picture";
        if (step > 1 && step <= NestedStartAt)
            shares[step] = double(painted.Pixels) / (form.Image1->width() * form.Image1->height());
        painted.Pixels = 0;
        if (step == NestedStartAt) {
            form.RadioButton23->click();  // 120 mm
            QTimer::singleShot(0, form.Button1, &QPushButton::click);
        }
        if (step == NestedStartAt + StrayAt)
            form.Simulation.EField[SpikeCell] = SpikeField;
    });
    afterEachStep.start(0);
    form.Button1->click();
    afterEachStep.stop();

    QCOMPARE(stepsSeen, 2 * RunSteps);
    QCOMPARE(faults, (std::map<int, QString>{}));
    QCOMPARE(int(shares.size()), NestedStartAt - 1);
    for (const auto& [step, share] : shares)
        QVERIFY2(share < SmallShare, qPrintable(QString("step %1 repainted %2 of the picture").arg(step).arg(share)));
    // What the test meant to show did happen: the 120 mm outline and the stray trace.
    const QImage& picture = form.Image1->Picture();
    QCOMPARE(picture.pixel(819, 100), qRgb(255, 0, 0));
    bool stray = false;
    for (int x = 19 + SpikeCell / 4; x <= 21 + SpikeCell / 4; ++x)
        for (int y = 0; y < 10; ++y)
            stray = stray || picture.pixel(x, y) == qRgb(0, 0, 0);
    QVERIFY(stray);
    QVERIFY(ShowsPicture(form));
}

QTEST_MAIN(ImageDamageTest)
#include "image_damage_test.moc"
