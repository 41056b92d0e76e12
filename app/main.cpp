#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // A fixed style, so the designed layout does not depend on the desktop's theme.
    QApplication::setStyle("Windows");
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
