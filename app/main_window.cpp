#include "main_window.h"

#include "image_control.h"
#include "picture_words.h"
#include "run_depth.h"
#include "x11_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// The window's members that hold the designed controls of each group, in the
// design's order.
constexpr std::array<QRadioButton* TForm1::*, 5> PermittivityMembers{
    &TForm1::RadioButton1, &TForm1::RadioButton2, &TForm1::RadioButton3, &TForm1::RadioButton4,
    &TForm1::RadioButton5};
constexpr std::array<QRadioButton* TForm1::*, 9> ConductivityMembers{
    &TForm1::RadioButton6, &TForm1::RadioButton7, &TForm1::RadioButton8, &TForm1::RadioButton9,
    &TForm1::RadioButton10, &TForm1::RadioButton11, &TForm1::RadioButton12, &TForm1::RadioButton13,
    &TForm1::RadioButton14};
constexpr std::array<QRadioButton* TForm1::*, 10> ThicknessMembers{
    &TForm1::RadioButton15, &TForm1::RadioButton16, &TForm1::RadioButton17, &TForm1::RadioButton18,
    &TForm1::RadioButton19, &TForm1::RadioButton20, &TForm1::RadioButton21, &TForm1::RadioButton22,
    &TForm1::RadioButton23, &TForm1::RadioButton24};

void Arrange(QWidget* control, const char* name, Place at)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(at.Left, at.Top, at.Width, at.Height);
}

template <typename Control>
Control* Create(QWidget* parent, const char* name, const QString& caption, Place at)
{
    auto* control = new Control(caption, parent);
    Arrange(control, name, at);
    return control;
}

// A designed text in the program's language.
QString Translated(const char* text)
{
    return QString::fromUtf8(Tr(text));
}

// A control with the design's caption, in the program's language.
template <typename Control>
Control* Create(QWidget* parent, const ControlDesign& design)
{
    return Create<Control>(parent, design.Name, Translated(design.Caption), design.At);
}

// A group box with one radio button per choice, the first one checked. The
// buttons join a button group under their row number in the choice table.
template <std::size_t N>
QButtonGroup* CreateChoiceGroup(TForm1& form, const ChoiceGroupDesign& group, QGroupBox* TForm1::*box,
                                const std::array<QRadioButton* TForm1::*, N>& radios)
{
    Q_ASSERT(group.Radios.size() == N);
    form.*box = Create<QGroupBox>(&form, group.Box);
    auto* buttons = new QButtonGroup(&form);
    for (std::size_t row = 0; row < N; ++row) {
        const RadioDesign& radio = group.Radios[row];
        form.*radios[row] =
            Create<QRadioButton>(form.*box, radio.Name, QString::fromLatin1(group.RadioCaption(row)), radio.At);
        buttons->addButton(form.*radios[row], static_cast<int>(row));
    }
    buttons->button(0)->setChecked(true);
    return buttons;
}

}  // namespace

void UseLanguage(Language language)
{
    SetLanguage(language);
    QLocale::setDefault(QLocale(QString::fromLatin1(InfoOf(language).Tag)));
}

TForm1::TForm1(int stepsPerRun, int stepsPerSecond)
    : Runs(PictureWords::SteadyClock(), stepsPerRun, stepsPerSecond)
{
    PictureWords::InstallRoles();
    setObjectName("Form1");
    setWindowTitle(Translated(WindowTitle));
    // The window's language for its controls and dialogs, whatever the
    // default locale is. (Assistive technology learns the language from the
    // default: Qt 6.4's AT-SPI bridge answers the application's GetLocale with
    // it and gives no locale per accessible object.)
    setLocale(QLocale(QString::fromLatin1(InfoOf(CurrentLanguage()).Tag)));
    // Metric stand-in for the designed "MS Sans Serif" 8 pt.
    QFont designFont("Liberation Sans");
    designFont.setPointSize(8);
    setFont(designFont);
    // Fixed light colours as well (the system's button face, black text, white
    // radio circles): a dark desktop scheme would darken the group over the image
    // and hide the unchecked circles.
    setPalette(QPalette(QColor(QRgb{FaceColour})));
    resize(ClientWidth, ClientHeight);
    // Growing is free; smaller, controls would lie outside the window.
    setMinimumSize(ClientWidth, ClientHeight);

    // Created in the designed order, which is also the stacking and tab order.
    Image1 = new ImageControl(this);
    Arrange(Image1, Image1Design.Name, Image1Design.At);
    Image1->setAccessibleName(Translated(Image1Design.Caption));
    Button1 = Create<QPushButton>(this, Button1Design);
    Button2 = Create<QPushButton>(this, Button2Design);
    PermittivityButtons = CreateChoiceGroup(*this, PermittivityGroup, &TForm1::GroupBox1, PermittivityMembers);
    ConductivityButtons = CreateChoiceGroup(*this, ConductivityGroup, &TForm1::GroupBox2, ConductivityMembers);
    ThicknessButtons = CreateChoiceGroup(*this, ThicknessGroup, &TForm1::GroupBox3, ThicknessMembers);
    // The thickness group lies over the image's bottom rows; an opaque group is
    // left out of the image's repaint after every frame.
    GroupBox3->setAutoFillBackground(true);

    // Last, so that the controls keep the designed order for assistive technology too.
    Words = new PictureWords(Image1, this, Runs.Words());
    PaceWait.setSingleShot(true);
    PaceWait.setTimerType(Qt::PreciseTimer);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    AdaptToX11(*this);
    FormCreate();
}

void TForm1::FormCreate()
{
    move(0, 0);
    // The runs' own bitmap, white until the first frame; read only, so that
    // nothing but the runs draws into it.
    PlotBitmap = QImage(reinterpret_cast<const uchar*>(Runs.PlotPixels()), PlotWidth, PlotHeight,
                        PlotWidth * static_cast<qsizetype>(sizeof(std::uint32_t)), QImage::Format_RGB32);
    Runs.ZeroFields();
}

// "Start": set the run up from the checked choices, then step and redraw. Window
// events are handled after every step, so the window stays responsive and a
// click may change a choice (for the next run), start a run inside this one, or
// end the program; where the pace holds the next step back, they are handled
// until it is due. A run inside this one takes the steps until it ends: this
// handler's loop goes on only once its own run is innermost again. An error
// ends the run at the step that raised it. Where the stack has no room for one
// more nested run, "Start" does nothing.
void TForm1::Button1Click()
{
    if (!RoomForNestedRun())
        return;
    const std::size_t runsOutside = Runs.RunsInProgress();
    RunControl::Outcome outcome = Runs.Start(static_cast<std::size_t>(PermittivityButtons->checkedId()),
                                             static_cast<std::size_t>(ConductivityButtons->checkedId()),
                                             static_cast<std::size_t>(ThicknessButtons->checkedId()));
    // A run that could not be set up never started: the run it interrupted goes on.
    if (outcome != RunControl::Outcome::Failed) {
        Words->Told();
        while (Runs.RunsInProgress() > runsOutside) {
            // One step, then the window's events, as between any two steps.
            outcome = Runs.Advance(0, 1);
            Ukaz_Pole();
            if (outcome == RunControl::Outcome::Failed)
                break;
            Words->Told();
            if (outcome == RunControl::Outcome::Waiting)
                WaitForPace();
            else
                QCoreApplication::processEvents();
        }
        Words->Told();
    }
    Image1->ShowLastFrame();
    if (outcome == RunControl::Outcome::Failed)
        QMessageBox::critical(this, windowTitle(), Translated(Runs.LastError().c_str()));
    if (CloseRequested && Runs.RunsInProgress() == 0)
        close();
}

void TForm1::WaitForPace()
{
    PaceWait.start(static_cast<int>(std::ceil(Runs.WaitMs())));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// "Konec": the program ends at once, in the middle of a run if there is one.
void TForm1::Button2Click()
{
    std::exit(0);
}

// The runs drew the frame off screen; the image copies the newest whole one
// when it next shows the picture, so a frame whose drawing failed is never
// copied.
void TForm1::Ukaz_Pole()
{
    if (Runs.PictureVersion() == 0)
        return;
    const RunControl::Frame frame = Runs.LastFrame();
    Image1->NewFrame(frame.Pixels, frame.PixelsPerRow, Runs.PictureVersion());
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (Runs.RunsInProgress() > 0) {
        CloseRequested = true;
        event->ignore();
    } else {
        event->accept();
    }
}
