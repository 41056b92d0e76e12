#include "child_process.h"
#include "image_control.h"
#include "main_window.h"
#include "shown_pixels.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <memory>

// Under Wayland the image repaints when the compositor asks for a frame. A
// request that never comes (QtWayland drops it when the compositor is late)
// must not stop the picture: this runs the window under a headless Weston of
// its own and swallows one of the window's update requests in a run.
namespace {

// At the design pace a run of 1.5 s, some 90 frames of the screen: it goes on
// well past the image's wait for the compositor however fast the machine is
// (as fast as the machine allows, a free core ended it within three paints).
constexpr int RunSteps = 3000;
// The image waits at most 100 ms; the margin is for a loaded machine.
constexpr qint64 RepaintWithinMs = 1000;
// Paints of the image in the run before a request is swallowed.
constexpr int PaintsBeforeSwallowing = 3;
// ctest's SKIP_RETURN_CODE for this test.
constexpr int SkipReturnCode = 77;

// Installed on the window after the image's filter, so it sees events first.
class RequestSwallower : public QObject {
public:
    bool Armed = false;
    QElapsedTimer Swallowed;  // valid once one request was swallowed

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!Armed || event->type() != QEvent::UpdateRequest)
            return false;
        Armed = false;
        Swallowed.start();
        return true;
    }
};

// Counts the image's paints in the run, arms the swallower, and times the first
// paint after a request was swallowed.
class PaintWatcher : public QObject {
public:
    explicit PaintWatcher(RequestSwallower& swallower) : Swallower(swallower) {}
    int Paints = 0;
    qint64 RepaintAfterMs = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (++Paints == PaintsBeforeSwallowing)
            Swallower.Armed = true;
        if (Swallower.Swallowed.isValid() && RepaintAfterMs < 0)
            RepaintAfterMs = Swallower.Swallowed.elapsed();
        return false;
    }

private:
    RequestSwallower& Swallower;
};

}  // namespace

class WaylandPacingTest : public QObject {
    Q_OBJECT

private slots:
    void lostFrameRequestDoesNotStopThePicture();
};

void WaylandPacingTest::lostFrameRequestDoesNotStopThePicture()
{
    QVERIFY(QGuiApplication::platformName().startsWith("wayland"));
    TForm1 form(RunSteps);
    RequestSwallower swallower;
    PaintWatcher watcher(swallower);
    form.Image1->installEventFilter(&watcher);
    form.show();
    // The image watches the window from its first paint on.
    QTRY_VERIFY(watcher.Paints > 0);
    form.windowHandle()->installEventFilter(&swallower);
    watcher.Paints = 0;

    form.Button1->click();

    QVERIFY2(swallower.Swallowed.isValid(), "no update request came to swallow");
    QVERIFY2(watcher.RepaintAfterMs >= 0, "the image was never repainted after the lost request");
    QVERIFY2(watcher.RepaintAfterMs < RepaintWithinMs,
             qPrintable(QString("repainted only %1 ms after the lost request").arg(watcher.RepaintAfterMs)));
    // The run's last frame is on screen as the run ends.
    QVERIFY(ShowsPicture(form));
}

int main(int argc, char* argv[])
{
    const QString weston = QStandardPaths::findExecutable("weston");
    if (weston.isEmpty()) {
        std::puts("SKIP: weston is not installed");
        return SkipReturnCode;
    }
    // A compositor of the test's own, on a socket in a runtime directory of its own.
    QTemporaryDir runtime;
    const std::string socket = "fdtd-test-" + std::to_string(QCoreApplication::applicationPid());
    const std::string runtimeDir = QDir(runtime.path()).absolutePath().toStdString();
    auto compositor = std::make_unique<ChildProcess>(
        std::vector<std::string>{weston.toStdString(), "--backend=headless-backend.so", "--socket=" + socket,
                                 "--width=1280", "--height=1024", "--idle-time=0",
                                 "--log=" + runtimeDir + "/weston.log"},
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtimeDir});
    const QString socketPath = QString::fromStdString(runtimeDir + "/" + socket);
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo(socketPath).exists()) {
        if (compositor->WaitForExit(std::chrono::milliseconds(0)) || waited.elapsed() > 30000) {
            QFile log(QString::fromStdString(runtimeDir + "/weston.log"));
            log.open(QIODevice::ReadOnly);
            std::printf("FAIL: weston did not start\n%s", log.readAll().constData());
            return 1;
        }
        QThread::msleep(20);
    }
    qputenv("XDG_RUNTIME_DIR", runtimeDir.c_str());
    qputenv("WAYLAND_DISPLAY", socket.c_str());
    qputenv("QT_QPA_PLATFORM", "wayland");
    // Only shared-memory buffers, which the window's raster painting uses: by
    // default QtWayland 6.4 loads its wayland-egl integration, which opens
    // Mesa's EGL and swrast_dri.so and closes them again as the application
    // ends, and LeakSanitizer then reports 128 bytes that Mesa allocated with
    // realloc, from an "<unknown module>" no suppression can name (seen with
    // LD_DEBUG=files, Debian 12's Mesa 22.3, every run). Without it QtWayland
    // warns that it found no client buffer integration "none" and draws no
    // title bar of its own, which the image's pacing does not involve.
    qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "none");

    int status = 0;
    {
        QApplication app(argc, argv);
        // The program's own style, so that its window paints as it does in use.
        QApplication::setStyle("Windows");
        WaylandPacingTest test;
        status = QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "wayland_pacing_test.moc"
