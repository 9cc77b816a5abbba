// Entry point of the GUI test programs: one QApplication for the whole program.
#include <QApplication>
#include <gtest/gtest.h>

// Test discovery runs the program without the tests' environment: default to offscreen
// (the sanitizers' settings are built in by sanitizers.cpp).
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Mesuriel"));
    QApplication::setApplicationName(QStringLiteral("MesurielTests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
