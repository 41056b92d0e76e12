#include "image_control.h"
#include "form_testing.h"
#include "main_window.h"
#include "plot_image.h"
#include "pulse_in_flight.h"
#include "shown_pixels.h"
#include "steps_done.h"
#include "virtual_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <string_view>

// Another client's window laid over the image and taken away again, during a
// run and after it, in an X server of the test's own, at the device pixel ratio
// ctest sets (QT_SCALE_FACTOR 1 and 2): what the X server shows once the window
// has handled the uncover is the picture, every device pixel of it, and the
// picture is the run's last frame.
namespace {

// The run's steps, from a pulse in flight (PreparePulseInFlight), so that every
// frame of the run changes the picture.
constexpr int RunSteps = 240;
// The run's steps after which the cover comes: spread so that some land just
// after a repaint and some while changes wait for the next.
constexpr int FirstCoverAt = 20, CoverEvery = 11, LastCoverAt = 200;
// How long the window and the X server may take to show the picture once the
// window is idle: far beyond a repaint, for a loaded machine and the sanitizer build.
constexpr qint64 ShownWithinMs = 10000;

// What is wrong with the X server's pixels against the expected ones: how many
// differ and where; empty if none does.
QString Difference(const QImage& onServer, const QImage& expected, QPoint origin)
{
    if (onServer.isNull())
        return "the window is gone";
    qint64 wrong = 0;
    QRect where;
    QString first;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb shown = onServer.pixel(x, y), wanted = expected.pixel(x, y);
            if (((shown ^ wanted) & RGB_MASK) == 0)
                continue;
            if (wrong++ == 0)
                first = QString("(%1, %2) is %3, not %4")
                            .arg(origin.x() + x)
                            .arg(origin.y() + y)
                            .arg(shown & RGB_MASK, 6, 16, QChar('0'))
                            .arg(wanted & RGB_MASK, 6, 16, QChar('0'));
            where |= QRect(origin.x() + x, origin.y() + y, 1, 1);
        }
    if (wrong == 0)
        return {};
    return QString("%1 device pixels of the image differ, within (%2, %3) to (%4, %5); %6")
        .arg(wrong)
        .arg(where.left())
        .arg(where.top())
        .arg(where.right())
        .arg(where.bottom())
        .arg(first);
}

}  // namespace

class UncoverTest : public QObject {
    Q_OBJECT

public:
    explicit UncoverTest(VirtualScreen& screen) : Screen(screen) {}

private slots:
    void xServerShowsThePictureAfterAnUncover_data();
    void xServerShowsThePictureAfterAnUncover();

private:
    // The image's pixels on the X server, in device pixels, blanked where the
    // thickness group covers the image.
    QImage ImageOnServer(TForm1& form);
    // What is wrong with the X server's image once the window has been idle
    // for a while, handling its events; empty if nothing.
    QString FaultOnceIdle(TForm1& form);
    // Lays the cover over `part` of the image (the image's pixels, relative to its
    // top-left corner, its edges rounded to the nearest device pixel).
    void Cover(TForm1& form, QRectF part);

    VirtualScreen& Screen;
};

QImage UncoverTest::ImageOnServer(TForm1& form)
{
    const qreal ratio = form.devicePixelRatio();
    const QRect image = form.Image1->geometry();
    QImage shown = Screen.Capture(form.winId(), QRect(image.topLeft() * ratio, image.size() * ratio));
    if (!shown.isNull())
        BlankCovered(form, shown);
    return shown;
}

QString UncoverTest::FaultOnceIdle(TForm1& form)
{
    const QImage expected = PictureAsShown(form);
    const QPoint origin = form.Image1->pos() * form.devicePixelRatio();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const QString fault = Difference(ImageOnServer(form), expected, origin);
        if (fault.isEmpty() || waited.elapsed() > ShownWithinMs)
            return fault;
        QTest::qWait(10);
    }
}

void UncoverTest::Cover(TForm1& form, QRectF part)
{
    const qreal ratio = form.devicePixelRatio();
    const QPoint topLeft = ((QPointF(form.Image1->pos()) + part.topLeft()) * ratio).toPoint();
    const QPoint bottomRight = ((QPointF(form.Image1->pos()) + part.bottomRight()) * ratio).toPoint();
    // At a ratio of 1 a half-pixel cover rounds to one pixel, not none.
    const QRect device(topLeft, QSize(std::max(1, bottomRight.x() - topLeft.x()),
                                      std::max(1, bottomRight.y() - topLeft.y())));
    Screen.CoverForAMoment(device.translated(Screen.Origin(form.winId())));
}

// At a device pixel ratio of 2 the half-pixel edges fall inside one of the
// picture's pixels, and the thin covers are one device pixel across.
void UncoverTest::xServerShowsThePictureAfterAnUncover_data()
{
    QTest::addColumn<QRectF>("cover");
    QTest::newRow("over the pulse's path") << QRectF(50, 50, 250, 200);
    QTest::newRow("edges inside a pixel") << QRectF(150.5, 75.5, 166.5, 103.5);
    QTest::newRow("one device pixel wide") << QRectF(220.5, 0, 0.5, 500);
    QTest::newRow("one device pixel high") << QRectF(0, 165.5, 1100, 0.5);
    QTest::newRow("across the image's corner") << QRectF(-2.5, -2.5, 105.5, 50.5);
    QTest::newRow("over the thickness group and the image around it") << QRectF(15.5, 540.5, 600.5, 60.5);
    QTest::newRow("the whole window") << QRectF(-20, -20, 1200, 800);
}

void UncoverTest::xServerShowsThePictureAfterAnUncover()
{
    QFETCH(QRectF, cover);
    TForm1 form(RunSteps, 0);
    PreparePulseInFlight(form);
    if (QTest::currentTestFailed())
        return;

    int covers = 0, nextCoverAt = FirstCoverAt;
    QTimer afterEachStep;
    QObject::connect(&afterEachStep, &QTimer::timeout, [&] {
        if (StepsDone(TForm1Testing::Simulation(form)) - PulseInFlight < nextCoverAt || nextCoverAt > LastCoverAt)
            return;
        Cover(form, cover);
        ++covers;
        nextCoverAt += CoverEvery;
    });
    afterEachStep.start(0);
    form.Button1->click();
    afterEachStep.stop();

    QCOMPARE(StepsDone(TForm1Testing::Simulation(form)) - PulseInFlight, RunSteps);
    QCOMPARE(covers, (LastCoverAt - FirstCoverAt) / CoverEvery + 1);
    // The run's last frame, as the field plot copies it.
    QImage lastFrame(form.Image1->size(), QImage::Format_RGB32);
    lastFrame.fill(Qt::white);
    CopyFrame(TForm1Testing::PlotBitmap(form), lastFrame);
    QVERIFY(form.Image1->Picture() == lastFrame);
    QCOMPARE(FaultOnceIdle(form), QString());

    // Idle: the cover's colour stays on the X server until the window handles the
    // uncover (so the comparison above would have seen a part left unrepainted),
    // and goes when it has.
    Cover(form, cover);
    const QImage beforeHandled = ImageOnServer(form);
    QVERIFY(!beforeHandled.isNull());
    bool coverSeen = false;
    for (int y = 0; y < beforeHandled.height() && !coverSeen; ++y)
        for (int x = 0; x < beforeHandled.width() && !coverSeen; ++x)
            coverSeen = beforeHandled.pixel(x, y) == VirtualScreen::CoverColour;
    QVERIFY2(coverSeen, "the cover left no trace before the window handled its events");
    QCOMPARE(FaultOnceIdle(form), QString());
}

int main(int argc, char* argv[])
{
    // Room for the window at a device pixel ratio of 2.
    VirtualScreen screen({2560, 1600});
    const std::string display = screen.DisplayVariable().substr(std::string_view("DISPLAY=").size());
    qputenv("DISPLAY", display.c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The program's own style, so that its window paints as it does in use.
    qputenv("QT_STYLE_OVERRIDE", "Windows");
    QApplication app(argc, argv);
    UncoverTest test(screen);
    return QTest::qExec(&test, argc, argv);
}

#include "uncover_test.moc"
