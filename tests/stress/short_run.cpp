// The program's life in brief, for the memory checkers: the window opens on
// whatever platform Qt is given, "Start" runs a short run and a second one
// after it, and closing the window ends the event loop as it does for a user.
#include "main_window.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

constexpr int ShortRunSteps = 200;

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle("Windows");
    TForm1 form(ShortRunSteps, 0);
    form.show();
    QTimer::singleShot(0, &form, [&form] {
        form.Button1->click();
        form.RadioButton3->click();
        form.Button1->click();
        form.close();
    });
    return app.exec();
}
