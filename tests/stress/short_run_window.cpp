// The program as shipped, but with short runs: for the tests that need a run
// to end while they watch.
#include "main_window.h"

#include <QApplication>

namespace {

constexpr int ShortRunSteps = 30000;

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle("Windows");
    TForm1 form(ShortRunSteps, 0);
    form.show();
    return app.exec();
}
