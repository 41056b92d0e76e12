#include "click_start.h"
#include "form_testing.h"
#include "image_control.h"
#include "main_window.h"
#include "steps_done.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Steps of a test run: enough for several frames, short enough to keep tests fast.
constexpr int ShortRun = 40;

const QRgb White = qRgb(255, 255, 255), Black = qRgb(0, 0, 0), Red = qRgb(255, 0, 0);

void Step(SimulationState& state, int steps)
{
    for (int i = 0; i < steps; ++i)
        FDTD_OneIteration(state);
}

// The simulation after a run of `steps` steps with the choices of the given rows.
SimulationState AfterRun(std::size_t permittivity, std::size_t conductivity, std::size_t thickness, int steps)
{
    SimulationState state;
    PrepareRun(state, PermittivityChoices[permittivity], ConductivityChoices[conductivity],
               ThicknessChoices[thickness]);
    Step(state, steps);
    return state;
}

bool SameFields(const SimulationState& a, const SimulationState& b)
{
    return a.EField == b.EField && a.HField == b.HField && a.SimTime == b.SimTime;
}

QString KindOf(const QWidget* control)
{
    if (dynamic_cast<const ImageControl*>(control))
        return "image";
    if (qobject_cast<const QPushButton*>(control))
        return "push button";
    if (qobject_cast<const QGroupBox*>(control))
        return "group box";
    if (qobject_cast<const QRadioButton*>(control))
        return "radio button";
    return "other";
}

QString CaptionOf(const QWidget* control)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(control))
        return box->title();
    return "-";
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void window();
    void tabOrderFollowsTheDesign();
    void eachGroupExcludesWithinItself();
    void eachChoiceReachesTheRun_data();
    void eachChoiceReachesTheRun();
    void runWithDefaultChoicesEndsIdleWithItsLastFrame();
    void windowShowsTheFrameAroundTheThicknessGroup();
    void secondStartShowsNewSlabOverFlatTrace();
    void radioClickDuringRunWaitsForNextStart();
    void startDuringRunNestsARun();
    void closeDuringRunWaitsForTheLastStep();
    void errorEndsTheRunWithItsMessage_data();
    void errorEndsTheRunWithItsMessage();
    void errorInNestedRunLetsTheOuterRunContinue();
    void runKeepsItsPaceWhileThePictureChanges();
};

void MainWindowTest::controls_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("checked");

    struct Row { const char* name; const char* parent; const char* kind; const char* caption; QRect geometry; bool checked; };
    const Row rows[] = {
        {"Image1", "Form1", "image", "-", {8, 8, 1017, 601}, false},
        {"Button1", "Form1", "push button", "Start", {32, 624, 75, 25}, false},
        {"Button2", "Form1", "push button", "Konec", {128, 624, 75, 25}, false},
        {"GroupBox1", "Form1", "group box", "Epsilon er desky", {272, 616, 289, 41}, false},
        {"RadioButton1", "GroupBox1", "radio button", "er=1", {16, 16, 49, 17}, true},
        {"RadioButton2", "GroupBox1", "radio button", "er=2", {64, 16, 49, 17}, false},
        {"RadioButton3", "GroupBox1", "radio button", "er=4", {120, 16, 49, 17}, false},
        {"RadioButton4", "GroupBox1", "radio button", "er=8", {168, 16, 49, 17}, false},
        {"RadioButton5", "GroupBox1", "radio button", "er=16", {216, 16, 113, 17}, false},
        {"GroupBox2", "Form1", "group box", "Vodivost desky S/m", {576, 624, 345, 41}, false},
        {"RadioButton6", "GroupBox2", "radio button", "0", {16, 16, 49, 17}, true},
        {"RadioButton7", "GroupBox2", "radio button", "1", {48, 16, 49, 17}, false},
        {"RadioButton8", "GroupBox2", "radio button", "2", {80, 16, 49, 17}, false},
        {"RadioButton9", "GroupBox2", "radio button", "4", {112, 16, 49, 17}, false},
        {"RadioButton10", "GroupBox2", "radio button", "8", {144, 16, 33, 17}, false},
        {"RadioButton11", "GroupBox2", "radio button", "16", {176, 16, 49, 17}, false},
        {"RadioButton12", "GroupBox2", "radio button", "32", {216, 16, 57, 17}, false},
        {"RadioButton13", "GroupBox2", "radio button", "64", {256, 16, 41, 17}, false},
        {"RadioButton14", "GroupBox2", "radio button", "128", {296, 16, 113, 17}, false},
        {"GroupBox3", "Form1", "group box", "Sila desky mm", {32, 560, 545, 41}, false},
        {"RadioButton15", "GroupBox3", "radio button", "1", {16, 16, 49, 17}, true},
        {"RadioButton16", "GroupBox3", "radio button", "2", {48, 16, 49, 17}, false},
        {"RadioButton17", "GroupBox3", "radio button", "3", {88, 16, 49, 17}, false},
        {"RadioButton18", "GroupBox3", "radio button", "5", {144, 16, 49, 17}, false},
        {"RadioButton19", "GroupBox3", "radio button", "10", {200, 16, 33, 17}, false},
        {"RadioButton20", "GroupBox3", "radio button", "20", {256, 16, 49, 17}, false},
        {"RadioButton21", "GroupBox3", "radio button", "40", {312, 16, 57, 17}, false},
        {"RadioButton22", "GroupBox3", "radio button", "80", {376, 16, 41, 17}, false},
        {"RadioButton23", "GroupBox3", "radio button", "120", {424, 16, 113, 17}, false},
        {"RadioButton24", "GroupBox3", "radio button", "1/2", {480, 16, 113, 17}, false},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.parent << row.kind << row.caption << row.geometry << row.checked;
}

void MainWindowTest::controls()
{
    QFETCH(QString, parent);
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(bool, checked);

    TForm1 form;
    auto* control = form.findChild<QWidget*>(QTest::currentDataTag());
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(KindOf(control), kind);
    QCOMPARE(CaptionOf(control), caption);
    QCOMPARE(control->geometry(), geometry);
    auto* radio = qobject_cast<QRadioButton*>(control);
    QCOMPARE(radio && radio->isChecked(), checked);
}

void MainWindowTest::window()
{
    // A dark desktop colour scheme, in force when the window is made.
    const QPalette desktop = QApplication::palette();
    const auto restore = qScopeGuard([&desktop] { QApplication::setPalette(desktop); });
    QApplication::setPalette(QPalette(QColor(40, 40, 40)));
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QString("Vlna jdouci skrz desku - 1D FDTD"));
    QCOMPARE(form.pos(), QPoint(0, 0));
    // The designed client area is the least the window shrinks to.
    QCOMPARE(form.minimumSize(), QSize(1028, 680));
    form.resize(600, 400);
    QCOMPARE(form.size(), QSize(1028, 680));
    // Its own light colours, down to the radio buttons inside the groups: button
    // face grey, black text, white circles.
    for (const QWidget* control : std::initializer_list<const QWidget*>{&form, form.Button1, form.GroupBox3, form.RadioButton16}) {
        const QPalette colours = control->palette();
        QCOMPARE(colours.color(QPalette::Window), QColor(240, 240, 240));
        QCOMPARE(colours.color(QPalette::Button), QColor(240, 240, 240));
        QCOMPARE(colours.color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(colours.color(QPalette::ButtonText), QColor(Qt::black));
        QCOMPARE(colours.color(QPalette::Base), QColor(Qt::white));
    }
    for (const QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(form.rect().contains(control->geometry()), qPrintable(control->objectName()));
    // Created in the designed order, so the thickness group lies over the image.
    QVERIFY(form.children().indexOf(form.GroupBox3) > form.children().indexOf(form.Image1));
    QCOMPARE(TForm1Testing::PlotBitmap(form).size(), QSize(993, 800));
    QVERIFY(form.Image1->Picture().isNull());
    QVERIFY(std::all_of(TForm1Testing::Simulation(form).EField.begin(), TForm1Testing::Simulation(form).EField.end(), [](double e) { return e == 0; }));
}

void MainWindowTest::tabOrderFollowsTheDesign()
{
    TForm1 form;
    QStringList order;
    QWidget* control = form.Button1;
    do {
        if (control->focusPolicy() & Qt::TabFocus)
            order << control->objectName();
        control = control->nextInFocusChain();
    } while (control != form.Button1);

    QStringList expected{"Button1", "Button2"};
    for (int i = 1; i <= 24; ++i)
        expected << QString("RadioButton%1").arg(i);
    QCOMPARE(order, expected);
}

void MainWindowTest::eachGroupExcludesWithinItself()
{
    TForm1 form;
    form.RadioButton5->click();
    form.RadioButton14->click();
    form.RadioButton24->click();
    const QList<QRadioButton*> radios = form.findChildren<QRadioButton*>();
    QStringList checked;
    for (const QRadioButton* radio : radios)
        if (radio->isChecked())
            checked << radio->objectName();
    QCOMPARE(checked, QStringList({"RadioButton5", "RadioButton14", "RadioButton24"}));
}

// Each radio button, clicked before "Start", sets the slab of that run: its own
// row's value, and the first row of the two other groups.
void MainWindowTest::eachChoiceReachesTheRun_data()
{
    QTest::addColumn<double>("epsR");
    QTest::addColumn<double>("sigma");
    QTest::addColumn<int>("slabTenths");

    struct Row { const char* name; double epsR; double sigma; int slabTenths; };
    const Row rows[] = {
        {"RadioButton1", 1, 0, 10},   {"RadioButton2", 2, 0, 10},    {"RadioButton3", 4, 0, 10},
        {"RadioButton4", 8, 0, 10},   {"RadioButton5", 16, 0, 10},
        {"RadioButton6", 1, 0, 10},   {"RadioButton7", 1, 1, 10},    {"RadioButton8", 1, 2, 10},
        {"RadioButton9", 1, 4, 10},   {"RadioButton10", 1, 8, 10},   {"RadioButton11", 1, 16, 10},
        {"RadioButton12", 1, 32, 10}, {"RadioButton13", 1, 64, 10},  {"RadioButton14", 1, 128, 10},
        {"RadioButton15", 1, 0, 10},  {"RadioButton16", 1, 0, 20},   {"RadioButton17", 1, 0, 30},
        {"RadioButton18", 1, 0, 50},  {"RadioButton19", 1, 0, 100},  {"RadioButton20", 1, 0, 200},
        {"RadioButton21", 1, 0, 400}, {"RadioButton22", 1, 0, 800},  {"RadioButton23", 1, 0, 1200},
        {"RadioButton24", 1, 0, 5},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.epsR << row.sigma << row.slabTenths;
}

void MainWindowTest::eachChoiceReachesTheRun()
{
    QFETCH(double, epsR);
    QFETCH(double, sigma);
    QFETCH(int, slabTenths);

    TForm1 form(1, 0);
    auto* radio = form.findChild<QRadioButton*>(QTest::currentDataTag());
    QVERIFY(radio);
    radio->click();
    QCOMPARE(ClickStart(form), QString());
    QCOMPARE(TForm1Testing::Simulation(form).EpsR, epsR);
    QCOMPARE(static_cast<double>(TForm1Testing::Simulation(form).Sigma), sigma);
    QCOMPARE(TForm1Testing::Simulation(form).SlabTenths, slabTenths);
}

void MainWindowTest::runWithDefaultChoicesEndsIdleWithItsLastFrame()
{
    TForm1 form(ShortRun, 0);
    form.show();
    QCOMPARE(ClickStart(form), QString());

    QVERIFY(SameFields(TForm1Testing::Simulation(form), AfterRun(0, 0, 0, ShortRun)));
    const QImage& picture = form.Image1->Picture();
    QCOMPARE(picture.size(), QSize(1017, 601));
    // The last frame, as far as the picture reaches; the columns beyond it stay white.
    QCOMPARE(picture.copy(0, 0, 993, 601), TForm1Testing::PlotBitmap(form).copy(0, 0, 993, 601));
    QImage beyond = picture.copy(993, 0, 24, 601);
    beyond.fill(White);
    QCOMPARE(picture.copy(993, 0, 24, 601), beyond);
    // A 1 mm slab of er = 1 from x = 220 to 225.
    for (int x : {220, 224})
        QCOMPARE(picture.pixel(x, 100), Red);
    for (int x : {219, 221, 223, 226})
        QCOMPARE(picture.pixel(x, 100), White);
    // Painted unscaled from the image's top-left corner.
    QCOMPARE(form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32), picture);

    // Idle again: a close is no longer put off.
    form.close();
    QVERIFY(!form.isVisible());
}

// The thickness group lies over the image, so the image's part of a window
// repaint is not one rectangle; every pixel of it must still show the picture.
void MainWindowTest::windowShowsTheFrameAroundTheThicknessGroup()
{
    TForm1 form(ShortRun, 0);
    form.show();
    QCOMPARE(ClickStart(form), QString());

    const QRect image = form.Image1->geometry();
    QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(image);
    QImage picture = form.Image1->Picture();
    // Blank out where the group box covers the image in both; all else must agree.
    const QRect covered = form.GroupBox3->geometry().intersected(image).translated(-image.topLeft());
    QVERIFY(!covered.isEmpty());
    for (QImage* each : {&shown, &picture}) {
        QPainter blank(each);
        blank.fillRect(covered, Qt::magenta);
    }
    QCOMPARE(shown, picture);
}

void MainWindowTest::secondStartShowsNewSlabOverFlatTrace()
{
    // Enough for the pulse to leave the plotted part of the grid. The first run
    // takes most of them without frames, to keep the test short.
    constexpr int PulseGoneSteps = 8000;
    TForm1 form(ShortRun, 0);
    form.show();
    QCOMPARE(ClickStart(form), QString());
    Step(TForm1Testing::Simulation(form), PulseGoneSteps - ShortRun);
    form.RadioButton23->click();  // 120 mm
    QCOMPARE(ClickStart(form), QString());

    SimulationState expected = AfterRun(0, 0, 0, PulseGoneSteps);
    PrepareRun(expected, PermittivityChoices[0], ConductivityChoices[0], ThicknessChoices[8]);
    Step(expected, ShortRun);
    QVERIFY(SameFields(TForm1Testing::Simulation(form), expected));

    const QImage& picture = form.Image1->Picture();
    for (int x : {220, 819})
        QCOMPARE(picture.pixel(x, 100), Red);
    // No new pulse: the trace lies on the axis all along.
    for (int x = 21; x < 993; ++x) {
        QCOMPARE(picture.pixel(x, 330), Black);
        QVERIFY(picture.pixel(x, 329) != Black && picture.pixel(x, 331) != Black);
    }
}

void MainWindowTest::radioClickDuringRunWaitsForNextStart()
{
    TForm1 form(ShortRun, 0);
    form.show();
    QTimer::singleShot(0, &form, [&form] {
        form.RadioButton5->click();   // er = 16
        form.RadioButton14->click();  // 128 S/m
        form.RadioButton23->click();  // 120 mm
    });
    QCOMPARE(ClickStart(form), QString());

    QVERIFY(form.RadioButton5->isChecked() && form.RadioButton14->isChecked() && form.RadioButton23->isChecked());
    QVERIFY(SameFields(TForm1Testing::Simulation(form), AfterRun(0, 0, 0, ShortRun)));
    QCOMPARE(TForm1Testing::Simulation(form).SlabEnd, 820);
    QCOMPARE(form.Image1->Picture().pixel(819, 100), White);
}

void MainWindowTest::startDuringRunNestsARun()
{
    TForm1 form(ShortRun, 0);
    form.show();
    int outerStepsBefore = -1;
    QTimer::singleShot(0, &form, [&] {
        outerStepsBefore = StepsDone(TForm1Testing::Simulation(form));
        form.RadioButton3->click();   // er = 4
        form.RadioButton23->click();  // 120 mm
        form.Button1->click();
    });
    QCOMPARE(ClickStart(form), QString());

    // The inner run takes its own steps, and the outer run finishes with the
    // parameters the inner one set.
    QVERIFY(outerStepsBefore > 0);
    SimulationState expected = AfterRun(0, 0, 0, outerStepsBefore);
    PrepareRun(expected, PermittivityChoices[2], ConductivityChoices[0], ThicknessChoices[8]);
    Step(expected, ShortRun + ShortRun - outerStepsBefore);
    QVERIFY(SameFields(TForm1Testing::Simulation(form), expected));
    QCOMPARE(TForm1Testing::Simulation(form).EpsR, 4.0);
    QCOMPARE(TForm1Testing::Simulation(form).SlabEnd, 3200);
    QCOMPARE(form.Image1->Picture().pixel(819, 100), Red);
}

void MainWindowTest::closeDuringRunWaitsForTheLastStep()
{
    TForm1 form(ShortRun, 0);
    form.show();
    bool shownAfterClose = false;
    QTimer::singleShot(0, &form, [&] {
        form.close();
        shownAfterClose = form.isVisible();
    });
    QCOMPARE(ClickStart(form), QString());

    QVERIFY(shownAfterClose);
    QCOMPARE(StepsDone(TForm1Testing::Simulation(form)), ShortRun);
    QCOMPARE(form.Image1->Picture().copy(0, 0, 993, 601), TForm1Testing::PlotBitmap(form).copy(0, 0, 993, 601));
    QVERIFY(!form.isVisible());
}

void MainWindowTest::errorEndsTheRunWithItsMessage_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<double>("field");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stepsDone");
    QTest::addColumn<bool>("frameCopied");

    // Cell 2000 is plotted, cell 2001 is not.
    QTest::newRow("trace beyond the pixel range") << 2000 << 1e15 << "Range check error" << 1 << false;
    QTest::newRow("infinite field") << 2001 << std::numeric_limits<double>::infinity()
                                    << "Invalid floating point operation" << 2 << true;
}

void MainWindowTest::errorEndsTheRunWithItsMessage()
{
    QFETCH(int, cell);
    QFETCH(double, field);
    QFETCH(QString, message);
    QFETCH(int, stepsDone);
    QFETCH(bool, frameCopied);

    TForm1 form(ShortRun, 0);
    form.show();
    TForm1Testing::Simulation(form).EField[cell] = field;
    QCOMPARE(ClickStart(form), message);
    QCOMPARE(StepsDone(TForm1Testing::Simulation(form)), stepsDone);
    QCOMPARE(!form.Image1->Picture().isNull(), frameCopied);

    // Idle and responsive: with the field mended, the next run goes through.
    TForm1Testing::Simulation(form) = SimulationState{};
    form.RadioButton2->click();
    QCOMPARE(ClickStart(form), QString());
    QCOMPARE(StepsDone(TForm1Testing::Simulation(form)), ShortRun);
    QCOMPARE(TForm1Testing::Simulation(form).EpsR, 2.0);
}

void MainWindowTest::errorInNestedRunLetsTheOuterRunContinue()
{
    TForm1 form(ShortRun, 0);
    form.show();
    QTimer::singleShot(0, &form, [&form] {
        const SimulationState kept = TForm1Testing::Simulation(form);
        TForm1Testing::Simulation(form).EField[2000] = 1e15;
        form.Button1->click();
        TForm1Testing::Simulation(form) = kept;
    });
    QCOMPARE(ClickStart(form), QString("Range check error"));
    // The outer run went on to its last step.
    QCOMPARE(StepsDone(TForm1Testing::Simulation(form)), ShortRun);
}

// At the design pace the pulse crosses the picture at DesignStepsPerSecond
// however fast the machine (every step of its flight moves the picture), and
// once it has left, the still rest of the run is hurried through. Loose bounds,
// for a loaded machine; a machine too slow for the pace (a sanitizer build on
// busy cores) runs as fast as it can, so there only the upper bound holds.
void MainWindowTest::runKeepsItsPaceWhileThePictureChanges()
{
    static constexpr int Steps = 12000, LastChange = 7478;
    TForm1 form(Steps);
    QElapsedTimer clock;
    std::vector<std::pair<qint64, int>> samples;  // ms since "Start", steps done
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, [&] { samples.emplace_back(clock.elapsed(), StepsDone(TForm1Testing::Simulation(form))); });
    sampler.start(50);
    clock.start();
    form.Button1->click();
    const qint64 runMs = clock.elapsed();
    sampler.stop();
    QCOMPARE(StepsDone(TForm1Testing::Simulation(form)), Steps);

    // The pulse in flight: from step 1000 to step 7000.
    const auto from = std::find_if(samples.begin(), samples.end(), [](const auto& s) { return s.second >= 1000; });
    const auto to = std::find_if(samples.begin(), samples.end(), [](const auto& s) { return s.second >= 7000; });
    QVERIFY(from != samples.end() && to != samples.end() && to - from >= 10);
    const double perSecond = 1000.0 * (to->second - from->second) / double(to->first - from->first);
    qInfo("%.0f steps a second while the pulse crosses the picture, the run %lld ms", perSecond, runMs);
    QVERIFY2(perSecond <= 1.1 * DesignStepsPerSecond, qPrintable(QString::number(perSecond)));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    QVERIFY2(perSecond >= 0.5 * DesignStepsPerSecond, qPrintable(QString::number(perSecond)));
#endif
    // The still rest of the run, 4500 steps, takes no waiting.
    const auto still = std::find_if(samples.begin(), samples.end(), [](const auto& s) { return s.second >= LastChange; });
    QVERIFY(still != samples.end());
    QVERIFY2(runMs - still->first < 5000, qPrintable(QString("%1 ms after the last change").arg(runMs - still->first)));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
