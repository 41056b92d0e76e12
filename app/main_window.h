#pragma once

#include "language.h"
#include "run_control.h"
#include "run_pace.h"
#include "simulation.h"
#include "window_design.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

class ImageControl;
class PictureWords;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The program speaks `language` from now on: the texts (Tr) and Qt's default
// locale, which the windows made afterwards take, and which Qt's AT-SPI bridge
// gives assistive technology as the application's locale.
void UseLanguage(Language language);

// The program's one window: the field plot, "Start" and "Konec", and three groups
// of radio buttons choosing the slab's permittivity, conductivity and thickness.
// Its title, buttons, group boxes, the picture's name, its error messages and
// words are in the program's language when it is made (the radio buttons'
// captions are notation, the same in every language); so is its locale.
// "Start" runs the simulation step by step, redrawing the field after each step
// and handling pending window events between two steps, at the run's pace.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // The program always runs StepsPerRun steps a run; tests run fewer. A pace
    // of 0 steps per second runs as fast as the machine allows.
    explicit TForm1(int stepsPerRun = StepsPerRun, int stepsPerSecond = DesignStepsPerSecond);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void Button1Click();
    void Button2Click();

public:
    QPushButton* Button1;
    QPushButton* Button2;
    ImageControl* Image1;
    QGroupBox* GroupBox1;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5;
    QGroupBox* GroupBox2;
    QRadioButton *RadioButton6, *RadioButton7, *RadioButton8, *RadioButton9, *RadioButton10,
        *RadioButton11, *RadioButton12, *RadioButton13, *RadioButton14;
    QGroupBox* GroupBox3;
    QRadioButton *RadioButton15, *RadioButton16, *RadioButton17, *RadioButton18, *RadioButton19,
        *RadioButton20, *RadioButton21, *RadioButton22, *RadioButton23, *RadioButton24;
private:
    friend struct TForm1Testing;

    // The runs in progress, their steps, frames, words and pace: the same as
    // the page's. The program's one simulation lives in them, as long as the
    // window.
    RunControl Runs;

    // The plot bitmap the runs draw into (read only here).
    QImage PlotBitmap;

    void FormCreate();
    void Ukaz_Pole();
    // Handles the window's events until the pace allows the next step.
    void WaitForPace();

    // Which choice of each group is checked: the button's id is its row in the choice table.
    QButtonGroup* PermittivityButtons;
    QButtonGroup* ConductivityButtons;
    QButtonGroup* ThicknessButtons;

    // What the picture shows, in words, for assistive technology.
    PictureWords* Words;

    QTimer PaceWait;              // wakes the run when its next step is due
    bool CloseRequested = false;  // a close during a run waits for its last step
};
