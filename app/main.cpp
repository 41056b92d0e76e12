#include "command_line.h"
#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    const CommandLine line = HandleCommandLine(argc, argv);
    if (line.ExitStatus)
        return *line.ExitStatus;
    // The language asked for, or Czech, whatever LANG says.
    UseLanguage(line.Chosen);
    // A fixed style, so the designed layout does not depend on the desktop's
    // theme. Given as Qt's style override, so that -style still replaces it:
    // a style set before QApplication is dropped without being freed when
    // -style replaces it (seen by LeakSanitizer, Qt 6.4).
    qputenv("QT_STYLE_OVERRIDE", "Windows");
    // The desktop entry's name, the window's app id under Wayland, by which
    // the desktop gives the window the entry's name and icon. (Under X11 the
    // entry's StartupWMClass names the window's class, fdtd_slab.)
    QGuiApplication::setDesktopFileName(QStringLiteral(FDTD_DESKTOP_ID));
    QApplication app(argc, argv);
    TForm1 Form1(StepsPerRun, line.StepsPerSecond);
    Form1.show();
    return app.exec();
}
