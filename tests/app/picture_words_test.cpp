// The picture in words in the window: the roles assistive technology is given,
// what a run leaves in the picture's accessible description and in the
// notification element, paced on a clock the test sets, and the window's run
// loop passing the start, the steps and the end of every run (nested, or ended
// by an error) on to them. What is said is the shared narration's; the checks
// are that the window says it, in its order, no faster than the pacing allows.
#include "announcements.h"
#include "click_start.h"
#include "form_testing.h"
#include "image_control.h"
#include "main_window.h"
#include "picture_words.h"
#include "steps_done.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Milliseconds a step on the test's clock: about the desktop's pace.
constexpr double MsPerStep = 0.2;

// er = 4, 0 S/m, 120 mm, the rows of the choice tables.
constexpr std::size_t Er4 = 2, Sigma0 = 0, Mm120 = 8;

SimulationState Prepared(std::size_t permittivity, std::size_t conductivity, std::size_t thickness,
                         SimulationState state = {})
{
    PrepareRun(state, PermittivityChoices[permittivity], ConductivityChoices[conductivity],
               ThicknessChoices[thickness]);
    return state;
}

// What the narration says without a window: every sentence in order, every
// description it gives, and where it stands.
struct Told {
    FieldNarration Narration;
    std::vector<std::string> Sentences;
    std::vector<std::string> Descriptions{FieldNarration().Description()};

    void Take()
    {
        for (Sentence& sentence : Narration.TakeAnnouncements())
            Sentences.push_back(std::move(sentence.Text));
        if (Descriptions.empty() || Descriptions.back() != Narration.Description())
            Descriptions.push_back(Narration.Description());
    }
    void RunStarted(const SimulationState& state) { Narration.RunStarted(state); Take(); }
    void StepTaken(const SimulationState& state) { Narration.StepTaken(state); Take(); }
    void RunEnded(const SimulationState& state) { Narration.RunEnded(state); Take(); }
    void Steps(SimulationState& state, int steps)
    {
        for (int i = 0; i < steps; ++i) {
            FDTD_OneIteration(state);
            StepTaken(state);
        }
    }
};

QAccessible::Role RoleOf(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->role() : QAccessible::NoRole;
}

QWidget* NoticeOf(TForm1& form)
{
    return form.findChild<QWidget*>("Announcement");
}

}  // namespace

class PictureWordsTest : public QObject {
    Q_OBJECT

private slots:
    void rolesForAssistiveTechnology();
    void runIsToldInTheNarrationsOrderAtThePacingsPace();
    void windowTellsEachRunToItsEnd();
    void nestedRunAndItsEndAreTold();
    void runEndedByAnErrorIsTold();
    void splitIsToldWhileItsPulsesAreOnScreen();
};

void PictureWordsTest::rolesForAssistiveTechnology()
{
    TForm1 form(1, 0);
    form.show();
    QWidget* notice = NoticeOf(form);
    QVERIFY(notice);
    QCOMPARE(RoleOf(form.Image1), QAccessible::Graphic);
    QCOMPARE(form.Image1->accessibleName(), QString("Elektricke pole podel mrizky: prubeh pole, obrys desky a osa"));
    QCOMPARE(RoleOf(notice), QAccessible::Notification);
    // Shown, as screen readers speak only a showing notification, yet nothing
    // to see or hit: a pixel in the corner, outside the image, painting nothing.
    QVERIFY(notice->isVisible());
    QVERIFY(!notice->geometry().intersects(form.Image1->geometry()));
    QVERIFY(notice->width() * notice->height() <= 1);
    QVERIFY(notice->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(notice->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form.Image1->accessibleDescription().toStdString(), FieldNarration().Description());
}

// A run of the core told through PictureWords on the test's clock: the window's
// announcements are the narration's sentences in order, at least the pacing's
// gap apart, the first the slab's at once; the description is always one the
// narration gave, rewritten at most once a gap during the run and to the last
// at its end; the end, held back by the gap, follows without another step.
void PictureWordsTest::runIsToldInTheNarrationsOrderAtThePacingsPace()
{
    // Long enough for the pulse to meet both faces and leave the grid.
    constexpr int Steps = 16000;
    QWidget window;
    auto* picture = new ImageControl(&window);
    double clock = 0;
    FieldNarration narration;
    NarrationLoop loop(narration);
    PictureWords words(picture, &window, loop, [&clock] { return clock; });
    // Only a shown window's notification appears.
    window.show();
    NoticeLog notices(words.Notice(), clock);
    std::vector<std::pair<double, std::string>> descriptions;
    const auto noteDescription = [&] {
        const std::string now = picture->accessibleDescription().toStdString();
        if (descriptions.empty() || descriptions.back().second != now)
            descriptions.emplace_back(clock, now);
    };

    SimulationState state = Prepared(Er4, Sigma0, Mm120);
    Told told;
    told.RunStarted(state);
    narration.RunStarted(state);
    words.Told();
    noteDescription();
    QVERIFY(!notices.Said.empty());
    QCOMPARE(notices.Said.front().second, told.Sentences.front());
    for (int step = 0; step < Steps; ++step) {
        clock += MsPerStep;
        FDTD_OneIteration(state);
        told.StepTaken(state);
        narration.StepTaken(state);
        words.Told();
        noteDescription();
    }
    const std::size_t describedDuringRun = descriptions.size();
    told.RunEnded(state);
    narration.RunEnded(state);
    words.Told();
    noteDescription();
    QCOMPARE(descriptions.back().second, told.Narration.Description());
    // What the pacing held back comes when its gap has passed, with no step.
    clock += AnnouncementPacing::MinimumGapMs;
    QTRY_VERIFY_WITH_TIMEOUT(notices.Said.back().second.find(told.Sentences.back()) != std::string::npos, 30000);

    QVERIFY2(notices.Said.size() >= 4, "the slab, its faces and the end");
    std::size_t next = 0;
    for (std::size_t i = 0; i < notices.Said.size(); ++i) {
        QVERIFY2(MadeOfSentences(notices.Said[i].second, told.Sentences, next), notices.Said[i].second.c_str());
        if (i > 0)
            QVERIFY(notices.Said[i].first - notices.Said[i - 1].first >= AnnouncementPacing::MinimumGapMs);
    }
    QVERIFY2(describedDuringRun >= 3, "the description follows the run");
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        QVERIFY2(std::find(told.Descriptions.begin(), told.Descriptions.end(), descriptions[i].second) !=
                     told.Descriptions.end(),
                 descriptions[i].second.c_str());
        if (i > 0 && i < describedDuringRun)
            QVERIFY2(descriptions[i].first - descriptions[i - 1].first >= AnnouncementPacing::MinimumGapMs,
                     qPrintable(QString("rewritten at %1 and %2 ms").arg(descriptions[i - 1].first).arg(descriptions[i].first)));
    }
}

// "Start" in the window: the run's start, every step and its end reach the
// narration; after the run the picture describes where the field stands and
// the end is announced.
void PictureWordsTest::windowTellsEachRunToItsEnd()
{
    constexpr int Steps = 3000;
    TForm1 form(Steps, 0);
    form.show();
    form.RadioButton3->click();   // er = 4
    form.RadioButton23->click();  // 120 mm
    QCOMPARE(ClickStart(form), QString());

    SimulationState state = Prepared(Er4, Sigma0, Mm120);
    Told told;
    told.RunStarted(state);
    told.Steps(state, Steps);
    told.RunEnded(state);
    QCOMPARE(form.Image1->accessibleDescription().toStdString(), told.Narration.Description());
    QTRY_VERIFY_WITH_TIMEOUT(
        NoticeOf(form)->accessibleName().toStdString().find(told.Sentences.back()) != std::string::npos, 30000);
}

// A "Start" during a run nests a run with its own start and end; the outer run
// then goes on to its end, and the narration hears it all in that order.
void PictureWordsTest::nestedRunAndItsEndAreTold()
{
    constexpr int Steps = 400;
    TForm1 form(Steps, 0);
    form.show();
    int outerStepsBefore = -1;
    QTimer::singleShot(0, &form, [&] {
        outerStepsBefore = StepsDone(TForm1Testing::Simulation(form));
        form.RadioButton3->click();   // er = 4
        form.Button1->click();
    });
    QCOMPARE(ClickStart(form), QString());
    QVERIFY(outerStepsBefore > 0);

    SimulationState state = Prepared(0, Sigma0, 0);
    Told told;
    told.RunStarted(state);
    told.Steps(state, outerStepsBefore);
    state = Prepared(Er4, Sigma0, 0, state);
    told.RunStarted(state);
    told.Steps(state, Steps);
    told.RunEnded(state);
    told.Steps(state, Steps - outerStepsBefore);
    told.RunEnded(state);
    QCOMPARE(StepsDone(TForm1Testing::Simulation(form)), StepsDone(state));
    QCOMPARE(form.Image1->accessibleDescription().toStdString(), told.Narration.Description());
    QTRY_VERIFY_WITH_TIMEOUT(
        NoticeOf(form)->accessibleName().toStdString().find(told.Sentences.back()) != std::string::npos, 30000);
}

// An error ends the run where it is raised: the narration hears the end there.
void PictureWordsTest::runEndedByAnErrorIsTold()
{
    TForm1 form(400, 0);
    form.show();
    // A field beyond the plot's pixel range: the first step's frame raises.
    TForm1Testing::Simulation(form).EField[2000] = 1e15;
    SimulationState state = TForm1Testing::Simulation(form);
    QCOMPARE(ClickStart(form), QString("Range check error"));

    state = Prepared(0, Sigma0, 0, state);
    Told told;
    told.RunStarted(state);
    told.Steps(state, 1);
    told.RunEnded(state);
    QCOMPARE(StepsDone(TForm1Testing::Simulation(form)), 1);
    QCOMPARE(form.Image1->accessibleDescription().toStdString(), told.Narration.Description());
    QTRY_VERIFY_WITH_TIMEOUT(
        NoticeOf(form)->accessibleName().toStdString().find(told.Sentences.back()) != std::string::npos, 30000);
}

// At the design pace the words keep up with the picture: at er = 4, 0 S/m,
// 120 mm the shares of the pulse's meeting with the slab are told within a
// second of the frame that shows the split (step 1500), while the reflected
// pulse is still on screen (it leaves the grid at step 3050).
void PictureWordsTest::splitIsToldWhileItsPulsesAreOnScreen()
{
    constexpr int SplitShown = 1500, ReflectionGone = 3050;
    TForm1 form(ReflectionGone + 200);
    form.show();
    form.RadioButton3->click();   // er = 4
    form.RadioButton23->click();  // 120 mm
    QElapsedTimer clock;
    qint64 splitAt = -1, goneAt = -1, toldAt = -1;
    QTimer afterEachStep;
    QObject::connect(&afterEachStep, &QTimer::timeout, [&] {
        const int steps = StepsDone(TForm1Testing::Simulation(form));
        if (splitAt < 0 && steps >= SplitShown)
            splitAt = clock.elapsed();
        if (goneAt < 0 && steps >= ReflectionGone)
            goneAt = clock.elapsed();
        if (toldAt < 0 && NoticeOf(form)->accessibleName().contains("-33 %"))
            toldAt = clock.elapsed();
    });
    afterEachStep.start(0);
    clock.start();
    QCOMPARE(ClickStart(form), QString());
    afterEachStep.stop();
    qInfo("split shown at %lld ms, told at %lld ms, the reflection gone at %lld ms", splitAt, toldAt, goneAt);
    QVERIFY(splitAt >= 0 && goneAt >= 0);
    QVERIFY2(toldAt >= 0, "the shares were not told during the run");
    QVERIFY(toldAt - splitAt <= 1000);
    QVERIFY(toldAt < goneAt);
}

QTEST_MAIN(PictureWordsTest)
#include "picture_words_test.moc"
