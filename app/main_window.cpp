#include "main_window.h"

#include "image_control.h"
#include "plot_image.h"
#include "run_depth.h"
#include "x11_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <cstdlib>
#include <exception>

namespace {

// Positions and sizes in pixels, relative to the parent.
struct Place { int Left, Top, Width, Height; };

// The designed outer size is 1036 x 714; this is the client area inside a
// typical frame, and it holds every control.
constexpr int ClientWidth = 1028, ClientHeight = 680;

// The window's background, Windows' button-face grey.
constexpr QColor ButtonFace(240, 240, 240);

struct GroupDesign {
    const char* Name;
    QGroupBox* TForm1::*Member;
    const char* Caption;
    Place At;
};

// The captions of the radio buttons are those of the choice tables, row by row.
struct RadioDesign {
    const char* Name;
    QRadioButton* TForm1::*Member;
    Place At;
};

constexpr GroupDesign PermittivityGroup{"GroupBox1", &TForm1::GroupBox1, "Epsilon er desky", {272, 616, 289, 41}};
constexpr std::array<RadioDesign, 5> PermittivityRadios{{
    {"RadioButton1", &TForm1::RadioButton1, {16, 16, 49, 17}},
    {"RadioButton2", &TForm1::RadioButton2, {64, 16, 49, 17}},
    {"RadioButton3", &TForm1::RadioButton3, {120, 16, 49, 17}},
    {"RadioButton4", &TForm1::RadioButton4, {168, 16, 49, 17}},
    {"RadioButton5", &TForm1::RadioButton5, {216, 16, 113, 17}},
}};

constexpr GroupDesign ConductivityGroup{"GroupBox2", &TForm1::GroupBox2, "Vodivost desky S/m", {576, 624, 345, 41}};
constexpr std::array<RadioDesign, 9> ConductivityRadios{{
    {"RadioButton6", &TForm1::RadioButton6, {16, 16, 49, 17}},
    {"RadioButton7", &TForm1::RadioButton7, {48, 16, 49, 17}},
    {"RadioButton8", &TForm1::RadioButton8, {80, 16, 49, 17}},
    {"RadioButton9", &TForm1::RadioButton9, {112, 16, 49, 17}},
    {"RadioButton10", &TForm1::RadioButton10, {144, 16, 33, 17}},
    {"RadioButton11", &TForm1::RadioButton11, {176, 16, 49, 17}},
    {"RadioButton12", &TForm1::RadioButton12, {216, 16, 57, 17}},
    {"RadioButton13", &TForm1::RadioButton13, {256, 16, 41, 17}},
    {"RadioButton14", &TForm1::RadioButton14, {296, 16, 113, 17}},
}};

constexpr GroupDesign ThicknessGroup{"GroupBox3", &TForm1::GroupBox3, "Sila desky mm", {32, 560, 545, 41}};
constexpr std::array<RadioDesign, 10> ThicknessRadios{{
    {"RadioButton15", &TForm1::RadioButton15, {16, 16, 49, 17}},
    {"RadioButton16", &TForm1::RadioButton16, {48, 16, 49, 17}},
    {"RadioButton17", &TForm1::RadioButton17, {88, 16, 49, 17}},
    {"RadioButton18", &TForm1::RadioButton18, {144, 16, 49, 17}},
    {"RadioButton19", &TForm1::RadioButton19, {200, 16, 33, 17}},
    {"RadioButton20", &TForm1::RadioButton20, {256, 16, 49, 17}},
    {"RadioButton21", &TForm1::RadioButton21, {312, 16, 57, 17}},
    {"RadioButton22", &TForm1::RadioButton22, {376, 16, 41, 17}},
    {"RadioButton23", &TForm1::RadioButton23, {424, 16, 113, 17}},
    {"RadioButton24", &TForm1::RadioButton24, {480, 16, 113, 17}},
}};

void Arrange(QWidget* control, const char* name, Place at)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(at.Left, at.Top, at.Width, at.Height);
}

// A group box with one radio button per choice, the first one checked. The
// buttons join a button group under their row number in the choice table.
template <typename Choice, std::size_t N>
QButtonGroup* CreateChoiceGroup(TForm1& form, const GroupDesign& group,
                                const std::array<RadioDesign, N>& radios,
                                const std::array<Choice, N>& choices)
{
    auto* box = new QGroupBox(QString::fromLatin1(group.Caption), &form);
    Arrange(box, group.Name, group.At);
    form.*group.Member = box;
    auto* buttons = new QButtonGroup(&form);
    for (std::size_t row = 0; row < N; ++row) {
        auto* radio = new QRadioButton(QString::fromLatin1(choices[row].Caption), box);
        Arrange(radio, radios[row].Name, radios[row].At);
        form.*radios[row].Member = radio;
        buttons->addButton(radio, static_cast<int>(row));
    }
    buttons->button(0)->setChecked(true);
    return buttons;
}

}  // namespace

TForm1::TForm1(int stepsPerRun) : RunSteps(stepsPerRun)
{
    setObjectName("Form1");
    setWindowTitle("Vlna jdouci skrz desku - 1D FDTD");
    // Metric stand-in for the designed "MS Sans Serif" 8 pt.
    QFont designFont("Liberation Sans");
    designFont.setPointSize(8);
    setFont(designFont);
    // Fixed light colours as well (the system's button face, black text, white
    // radio circles): a dark desktop scheme would darken the group over the image
    // and hide the unchecked circles.
    setPalette(QPalette(ButtonFace));
    resize(ClientWidth, ClientHeight);
    // Growing is free; smaller, controls would lie outside the window.
    setMinimumSize(ClientWidth, ClientHeight);

    // Created in the designed order, which is also the stacking and tab order.
    Image1 = new ImageControl(this);
    Arrange(Image1, "Image1", {8, 8, 1017, 601});
    Button1 = new QPushButton("Start", this);
    Arrange(Button1, "Button1", {32, 624, 75, 25});
    Button2 = new QPushButton("Konec", this);
    Arrange(Button2, "Button2", {128, 624, 75, 25});
    PermittivityButtons = CreateChoiceGroup(*this, PermittivityGroup, PermittivityRadios, PermittivityChoices);
    ConductivityButtons = CreateChoiceGroup(*this, ConductivityGroup, ConductivityRadios, ConductivityChoices);
    ThicknessButtons = CreateChoiceGroup(*this, ThicknessGroup, ThicknessRadios, ThicknessChoices);
    // The thickness group lies over the image's bottom rows; an opaque group is
    // left out of the image's repaint after every frame.
    GroupBox3->setAutoFillBackground(true);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    AdaptToX11(*this);
    FormCreate();
}

void TForm1::FormCreate()
{
    move(0, 0);
    PlotBitmap = QImage(PlotWidth, PlotHeight, QImage::Format_RGB32);
    PlotBitmap.fill(Qt::white);
    Simulation.EField.fill(0);
    Simulation.HField.fill(0);
}

// "Start": set the run up from the checked choices, then step and redraw. Window
// events are handled between two steps, so the window stays responsive and a
// click may change a choice (for the next run), start a run inside this one, or
// end the program. An error ends the run at the step that raised it. Where the
// stack has no room for one more nested run, "Start" does nothing.
void TForm1::Button1Click()
{
    if (!RoomForNestedRun())
        return;
    ++RunsInProgress;
    QString error;
    try {
        PrepareRun(Simulation, PermittivityChoices[PermittivityButtons->checkedId()],
                   ConductivityChoices[ConductivityButtons->checkedId()],
                   ThicknessChoices[ThicknessButtons->checkedId()]);
        for (int step = 0; step < RunSteps; ++step) {
            FDTD_OneIteration(Simulation);
            Ukaz_Pole();
            QCoreApplication::processEvents();
        }
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }
    Image1->ShowLastFrame();
    --RunsInProgress;
    if (!error.isEmpty())
        QMessageBox::critical(this, windowTitle(), error);
    if (CloseRequested && RunsInProgress == 0)
        close();
}

// "Konec": the program ends at once, in the middle of a run if there is one.
void TForm1::Button2Click()
{
    std::exit(0);
}

// Draws the frame off screen and copies it into the image; a frame whose drawing
// fails is not copied.
void TForm1::Ukaz_Pole()
{
    DrawFieldPlot(PlotBitmap, Simulation);
    Image1->CopyFrom(PlotBitmap);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (RunsInProgress > 0) {
        CloseRequested = true;
        event->ignore();
    } else {
        event->accept();
    }
}
