#pragma once

#include "simulation.h"
#include "window_design.h"

#include <QImage>
#include <QWidget>

class ImageControl;
class PictureWords;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The program's one window: the field plot, "Start" and "Konec", and three groups
// of radio buttons choosing the slab's permittivity, conductivity and thickness.
// "Start" runs the simulation step by step, redrawing the field after each step
// and handling pending window events between two steps.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // The program always runs StepsPerRun steps a run; tests run fewer.
    explicit TForm1(int stepsPerRun = StepsPerRun);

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
    QImage PlotBitmap;

    // The program's one simulation; it lives as long as the window.
    SimulationState Simulation;

private:
    void FormCreate();
    void Ukaz_Pole();

    // Which choice of each group is checked: the button's id is its row in the choice table.
    QButtonGroup* PermittivityButtons;
    QButtonGroup* ConductivityButtons;
    QButtonGroup* ThicknessButtons;

    // What the picture shows, in words, for assistive technology.
    PictureWords* Words;

    const int RunSteps;
    int RunsInProgress = 0;       // a "Start" during a run nests a run inside it
    bool CloseRequested = false;  // a close during a run waits for its last step
};
