// The program as shipped, but with short runs: for the tests that need a run
// to end while they watch. At the program's own pace, so that a run is still
// going a few seconds after "Start" while a test looks at it from outside.
#include "main_window.h"

#include <QApplication>

namespace {

constexpr int ShortRunSteps = 30000;

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle("Windows");
    TForm1 form(ShortRunSteps);
    form.show();
    return app.exec();
}
