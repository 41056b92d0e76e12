#include "command_line.h"
#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (const std::optional<int> exitStatus = HandleCommandLine(argc, argv))
        return *exitStatus;
    // A fixed style, so the designed layout does not depend on the desktop's
    // theme; set before the application, so that -style still overrides it.
    QApplication::setStyle("Windows");
    QApplication app(argc, argv);
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
