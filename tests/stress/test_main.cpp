// The window tests run on Qt's offscreen platform unless told otherwise, with
// the widget style the program sets.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle("Windows");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
