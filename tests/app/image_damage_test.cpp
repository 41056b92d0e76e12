#include "image_control.h"
#include "form_testing.h"
#include "plot_image.h"
#include "pulse_in_flight.h"
#include "main_window.h"
#include "shown_pixels.h"
#include "steps_done.h"
#include "virtual_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cstddef>
#include <map>
#include <set>
#include <memory>
#include <string_view>
#include <utility>

// The image repaints at the window's pace only what changed in its picture since
// its last repaint; what the window shows must still be the whole picture after
// every repaint and when a run ends. Run offscreen at a device pixel ratio of 1
// and of 2 (QT_SCALE_FACTOR), and in an X server of its own (--xvfb), where the
// X server's own pixels are read back as well.
namespace {

// The run's steps, from a pulse in flight (PreparePulseInFlight).
constexpr int RunSteps = 200;
constexpr int NestedStartAt = 60;  // step of the outer run after which "Start" is clicked again
constexpr int CoverFrom = 20;      // steps of the outer run in which another window covers the image
constexpr int CoverTo = 60;
constexpr int StrayAt = 60;        // step of the nested run after which a spike is set
constexpr int SpikeCell = 2000;    // plotted at x = 520
constexpr double SpikeField = 1.2e5;  // V/m: the trace reaches y = -70, above the frame

// The share of the picture a pulse in flight may repaint at once: it moves an
// eighth of a pixel a step, so only the columns under it change, even when a
// loaded machine holds a repaint back for a hundred steps.
constexpr double SmallShare = 0.1;

// Repaints a second during a run on a 60 Hz screen. At least a third of the
// screen's rate: some 65 come on an idle machine, 35 on a loaded one in the
// sanitizer build, and only 10 if the image waited out every update. At most
// half as many again as the screen shows: X11's update alone comes 200 times.
constexpr double FewestRepaintsPerSecond = 20;
constexpr double MostRepaintsPerFrame = 1.5;
// The longest a run may go without a repaint: far beyond a frame, for a loaded
// machine and the sanitizer build, far below a run.
constexpr qint64 LongestGapMs = 1000;
// How long the X server may take to show what the program has sent it.
constexpr qint64 ServerCatchesUpMs = 10000;

// Calls `before`, lets the watched object handle each event of one type, then
// calls `after`: for a paint of the image, the window's pixels are then as the
// repaint left them; for an expose of the window, as the window's repaint left them.
class AroundEach : public QObject {
public:
    AroundEach(QEvent::Type type, std::function<void(QEvent*)> after, std::function<void()> before = [] {})
        : Type(type), Before(std::move(before)), After(std::move(after))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != Type)
            return false;
        Before();
        watched->event(event);
        After(event);
        return true;
    }

private:
    QEvent::Type Type;
    std::function<void()> Before;
    std::function<void(QEvent*)> After;
};

qint64 Area(const QRegion& region)
{
    qint64 pixels = 0;
    for (const QRect& part : region)
        pixels += qint64(part.width()) * part.height();
    return pixels;
}

}  // namespace

class ImageDamageTest : public QObject {
    Q_OBJECT

public:
    // `screen`: the X server the tests run in, or null.
    explicit ImageDamageTest(VirtualScreen* screen) : Screen(screen) {}

private slots:
    void windowShowsThePictureAfterEveryRepaint();
    void runEndedByAnErrorLeavesItsLastFrameShown();
    void repaintsComeAtTheScreensPaceDuringARun();

private:
    // What is wrong with the window's pixels against the picture; empty if nothing.
    // Under X11 the X server's pixels are compared as well, once it has caught up.
    QString FaultInShownPicture(TForm1& form);

    VirtualScreen* Screen;
};

QString ImageDamageTest::FaultInShownPicture(TForm1& form)
{
    if (!ShowsPicture(form))
        return "the window's backing store does not show the picture";
    if (!Screen)
        return {};
    const qreal ratio = form.devicePixelRatio();
    const QRect image = form.Image1->geometry();
    const QRect area(image.topLeft() * ratio, image.size() * ratio);
    const QImage expected = PictureAsShown(form);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QImage onServer = Screen->Capture(form.winId(), area);
        BlankCovered(form, onServer);
        if (onServer == expected)
            return {};
        if (waited.elapsed() > ServerCatchesUpMs)
            return "the X server does not show the picture";
        QThread::msleep(10);
    }
}

// A run with a 10 mm slab over a pulse in flight; a "Start" inside it with a
// 120 mm slab moves the slab outline; a spike sends the trace above the frame,
// where nothing clears it again. In an X server, another window covers part of
// the image for a moment, again and again for a while, whenever the window does
// not show the newest frame yet; the expose that follows shows it.
void ImageDamageTest::windowShowsThePictureAfterEveryRepaint()
{
    TForm1 form(RunSteps, 0);
    std::map<int, QString> faults;  // by step, the first thing found wrong
    // The picture as the field plot's own copy makes it, frame by frame. The
    // image takes a frame into its picture only when it is about to show it,
    // so between two repaints the picture is an earlier frame of the run.
    QImage reference(form.Image1->size(), QImage::Format_RGB32);
    reference.fill(Qt::white);
    const auto hashOf = [](const QImage& image) { return qHashBits(image.constBits(), image.sizeInBytes()); };
    std::set<std::size_t> frames;
    // The newest frame, as the image would show it.
    const auto newest = [&] {
        QImage frame = reference.copy();
        CopyFrame(TForm1Testing::PlotBitmap(form), frame);
        return frame;
    };
    bool covered = false, staleAtExpose = false;
    int staleExposes = 0;
    // Installed before the image's own filter on the window, so it runs after it.
    AroundEach exposeChecker(
        QEvent::Expose,
        [&](QEvent*) {
            covered = false;
            if (!staleAtExpose)
                return;
            ++staleExposes;
            if (!ShowsPicture(form, newest()))
                faults.emplace(StepsDone(TForm1Testing::Simulation(form)) - PulseInFlight, "an expose left the newest frame unshown");
        },
        [&] { staleAtExpose = !form.Image1->Picture().isNull() && !ShowsPicture(form, newest()); });
    form.winId();
    form.windowHandle()->installEventFilter(&exposeChecker);
    PreparePulseInFlight(form);

    int stepsSeen = 0, repaints = 0;
    // By repaint of the outer run before the nested one, the share of the picture
    // repainted; the run's first repaint shows the whole new picture.
    std::map<int, double> shares;
    bool firstRepaintOfRun = true;

    AroundEach checker(QEvent::Paint, [&](QEvent* event) {
        ++repaints;
        const int step = StepsDone(TForm1Testing::Simulation(form)) - PulseInFlight;
        const QRegion& painted = static_cast<QPaintEvent*>(event)->region();
        if (step > 0 && step < NestedStartAt && !std::exchange(firstRepaintOfRun, false))
            shares[repaints] = double(Area(painted)) / (form.Image1->width() * form.Image1->height());
        if (!ShowsPicture(form))
            faults.emplace(step, QString("repaint %1: the window does not show the picture").arg(repaints));
    });
    form.Image1->installEventFilter(&checker);

    const auto atRunEnd = [&](const char* run) {
        const QString fault = form.Image1->Picture() != reference ? "the picture is not the last frame"
                                                                  : FaultInShownPicture(form);
        if (!fault.isEmpty())
            faults.emplace(StepsDone(TForm1Testing::Simulation(form)) - PulseInFlight, QString("end of %1: %2").arg(run, fault));
    };
    // A frame the watcher below did not see (two steps came between its
    // timeouts) can only be in the picture until the image takes a newer one:
    // that one picture is let pass.
    std::size_t unseenFrame = 0;
    const auto recordFrame = [&](int step) {
        const bool missedOne = step > stepsSeen + 1;
        stepsSeen = step;
        CopyFrame(TForm1Testing::PlotBitmap(form), reference);
        frames.insert(hashOf(reference));
        const std::size_t shown = hashOf(form.Image1->Picture());
        if (missedOne && !frames.contains(shown))
            unseenFrame = shown;
        if (!frames.contains(shown) && shown != unseenFrame)
            faults.emplace(step, "the picture is not a frame of the run");
    };
    QTimer afterEachStep;
    QObject::connect(&afterEachStep, &QTimer::timeout, [&] {
        const int step = StepsDone(TForm1Testing::Simulation(form)) - PulseInFlight;
        if (step <= stepsSeen)
            return;
        recordFrame(step);
        if (Screen && step >= CoverFrom && step < CoverTo && !covered && !ShowsPicture(form, reference)) {
            covered = true;
            Screen->CoverForAMoment(QRect(Screen->Origin(form.winId()) + form.Image1->pos() + QPoint(100, 100),
                                          QSize(400, 300)));
        }
        if (step == NestedStartAt) {
            form.RadioButton23->click();  // 120 mm
            // Comes after the outer run's next step, before the watcher sees it.
            QTimer::singleShot(0, &form, [&] {
                recordFrame(StepsDone(TForm1Testing::Simulation(form)) - PulseInFlight);
                form.Button1->click();
                atRunEnd("the nested run");
            });
        }
        if (step == NestedStartAt + StrayAt)
            TForm1Testing::Simulation(form).EField[SpikeCell] = SpikeField;
    });
    afterEachStep.start(0);
    form.Button1->click();
    afterEachStep.stop();
    atRunEnd("the run");

    QCOMPARE(stepsSeen, 2 * RunSteps);
    QCOMPARE(faults, (std::map<int, QString>{}));
    qInfo("%d repaints in %d steps, %d exposes of a window not yet showing the picture", repaints, stepsSeen,
          staleExposes);
    if (Screen)
        QVERIFY2(staleExposes > 0, "no expose came while the window did not show the picture");
    QVERIFY(!shares.empty());
    for (const auto& [repaint, share] : shares)
        QVERIFY2(share < SmallShare, qPrintable(QString("repaint %1 covered %2 of the picture").arg(repaint).arg(share)));
    // What the test meant to show did happen: the 120 mm outline and the stray trace.
    const QImage& picture = form.Image1->Picture();
    QCOMPARE(picture.pixel(819, 100), qRgb(255, 0, 0));
    bool stray = false;
    for (int x = 19 + SpikeCell / 4; x <= 21 + SpikeCell / 4; ++x)
        for (int y = 0; y < 10; ++y)
            stray = stray || picture.pixel(x, y) == qRgb(0, 0, 0);
    QVERIFY(stray);
}

// The frames a run copied since the image's last repaint reach the window when
// an error ends the run, before its message shows.
void ImageDamageTest::runEndedByAnErrorLeavesItsLastFrameShown()
{
    constexpr int FaultAfter = 50;
    TForm1 form(RunSteps, 0);
    PreparePulseInFlight(form);

    QTimer fault;
    QObject::connect(&fault, &QTimer::timeout, [&] {
        if (StepsDone(TForm1Testing::Simulation(form)) - PulseInFlight < FaultAfter)
            return;
        TForm1Testing::Simulation(form).SlabEnd = LastCell + 1;  // "Range check error" in the next step
        fault.stop();
    });
    fault.start(0);
    QString message, shownAtMessage = "no message";
    QTimer messageWatch;
    QObject::connect(&messageWatch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        message = box->text();
        shownAtMessage = ShowsPicture(form) ? QString() : "the window does not show the last frame";
        box->close();
    });
    messageWatch.start(10);
    form.Button1->click();

    QCOMPARE(message, QString("Range check error"));
    QCOMPARE(shownAtMessage, QString());
    QVERIFY(StepsDone(TForm1Testing::Simulation(form)) - PulseInFlight < RunSteps);
}

// A pulse in flight at the program's own pace, so that the picture changes at
// every step and the run lasts some 0.75 s however fast the machine: run as fast
// as it can, a fast machine ended a run in 42 ms, with five repaints, too few
// for a rate (two of them, the first and the last, are not held back).
void ImageDamageTest::repaintsComeAtTheScreensPaceDuringARun()
{
    constexpr int Steps = 1500;
    TForm1 form(Steps);
    PreparePulseInFlight(form);

    QElapsedTimer run;
    QList<qint64> repaintTimes;  // ms into the run
    AroundEach watcher(QEvent::Paint, [&](QEvent*) {
        if (run.isValid())
            repaintTimes.append(run.elapsed());
    });
    form.Image1->installEventFilter(&watcher);
    run.start();
    form.Button1->click();
    const qint64 runMs = run.elapsed();

    QCOMPARE(StepsDone(TForm1Testing::Simulation(form)) - PulseInFlight, Steps);
    QVERIFY(repaintTimes.size() > 2);
    qint64 longestGap = repaintTimes.first();
    for (qsizetype i = 1; i < repaintTimes.size(); ++i)
        longestGap = std::max(longestGap, repaintTimes[i] - repaintTimes[i - 1]);
    // The run's last repaint is the one that shows its last frame.
    const double perSecond = 1000.0 * (repaintTimes.size() - 1) / repaintTimes.last();
    const double refreshRate = form.screen()->refreshRate();
    qInfo("%lld repaints in a run of %lld ms, %.1f a second on a %g Hz screen, at most %lld ms apart",
          qlonglong(repaintTimes.size()), runMs, perSecond, refreshRate, longestGap);
    QVERIFY(perSecond >= FewestRepaintsPerSecond * refreshRate / 60);
    QVERIFY(perSecond <= MostRepaintsPerFrame * refreshRate);
    QVERIFY(longestGap <= LongestGapMs);
}

int main(int argc, char* argv[])
{
    // --xvfb: the tests run in an X server of their own.
    std::unique_ptr<VirtualScreen> screen;
    if (argc > 1 && std::string_view(argv[1]) == "--xvfb") {
        screen = std::make_unique<VirtualScreen>();
        const std::string display = screen->DisplayVariable().substr(std::string_view("DISPLAY=").size());
        qputenv("DISPLAY", display.c_str());
        qputenv("QT_QPA_PLATFORM", "xcb");
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    // The program's own style, so that its window paints as it does in use.
    qputenv("QT_STYLE_OVERRIDE", "Windows");
    QApplication app(argc, argv);
    ImageDamageTest test(screen.get());
    return QTest::qExec(&test, argc, argv);
}

#include "image_damage_test.moc"
