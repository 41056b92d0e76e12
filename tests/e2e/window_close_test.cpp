// The window closed during a run, in a real X server and in this process: the
// close is put off, the animation goes on, the window closes after the run's
// last step, and that ends the event loop. A short run keeps this quick in
// every build; program_test.cpp checks the built program over a whole run.
#include "main_window.h"
#include "form_testing.h"
#include "steps_done.h"
#include "virtual_screen.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

namespace {

// The close is sent once the pulse is on the plot and the window on the screen;
// it arrives within a few steps, and the animation is looked at a good many
// steps later. The run is long enough that both come well before its end.
constexpr int RunSteps = 600;
constexpr int StepsBeforeClose = 100;
constexpr int StepsWatchedAfterClose = 100;

const QRect PlotArea(8, 8, 993, 601);
constexpr auto EventLoopEnd = std::chrono::seconds(60);

// What the window and the screen showed when a close reached the window and
// when the window was hidden.
class CloseWatcher : public QObject {
public:
    CloseWatcher(TForm1& form, VirtualScreen& screen) : Form(form), Screen(screen)
    {
        form.installEventFilter(this);
    }

    int StepsAtClose = -1, StepsAtHide = -1;
    QImage ShownAtClose;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close && StepsAtClose < 0) {
            StepsAtClose = StepsDone(TForm1Testing::Simulation(Form));
            ShownAtClose = Screen.Capture(Form.winId(), PlotArea);
        } else if (event->type() == QEvent::Hide && StepsAtHide < 0) {
            StepsAtHide = StepsDone(TForm1Testing::Simulation(Form));
        }
        return false;
    }

private:
    TForm1& Form;
    VirtualScreen& Screen;
};

}  // namespace

TEST(WindowClose, CloseDuringRunIsPutOffTheAnimationGoesOnAndTheLastStepEndsTheEventLoop)
{
    VirtualScreen screen;
    const std::string display = screen.DisplayVariable().substr(std::string("DISPLAY=").size());
    qputenv("DISPLAY", display.c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char name[] = "window_close_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setStyle("Windows");

    TForm1 form(RunSteps, 0);
    form.show();
    const Window window = form.winId();
    CloseWatcher watcher(form, screen);

    // Between two steps of the run: ask for the close as a window manager does,
    // then, a while after it arrived, look at the screen again.
    bool closeSent = false, shownLater = false;
    QImage later;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        const int steps = StepsDone(TForm1Testing::Simulation(form));
        if (!closeSent && steps >= StepsBeforeClose && screen.IsShown(window)) {
            screen.RequestClose(window);
            closeSent = true;
        } else if (watcher.StepsAtClose >= 0 && steps >= watcher.StepsAtClose + StepsWatchedAfterClose) {
            shownLater = screen.IsShown(window);
            later = screen.Capture(window, PlotArea);
            driver.stop();
        }
    });
    driver.start(1);
    QTimer::singleShot(0, form.Button1, [&] {
        form.Button1->click();
        // Only against a hang: the loop ends as soon as this returns.
        QTimer::singleShot(EventLoopEnd, &app, [&app] { app.exit(1); });
    });

    EXPECT_EQ(app.exec(), 0) << "the event loop went on after the run";

    std::cout << "close at step " << watcher.StepsAtClose << " of " << RunSteps << "\n";
    ASSERT_TRUE(closeSent) << "the run ended before the window was on the screen";
    ASSERT_GE(watcher.StepsAtClose, StepsBeforeClose) << "no close reached the window";
    ASSERT_LT(watcher.StepsAtClose, RunSteps - StepsWatchedAfterClose) << "the close came too late in the run";
    ASSERT_FALSE(watcher.ShownAtClose.isNull());
    EXPECT_TRUE(shownLater) << "the window went before the run's last step";
    ASSERT_FALSE(later.isNull());
    EXPECT_NE(later, watcher.ShownAtClose) << "the animation stopped at the close";
    EXPECT_EQ(watcher.StepsAtHide, RunSteps);
    EXPECT_EQ(StepsDone(TForm1Testing::Simulation(form)), RunSteps);
    EXPECT_FALSE(form.isVisible());
}
