// Entry point of the GUI test programs: one QApplication for the whole program.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Mesuriel"));
    QApplication::setApplicationName(QStringLiteral("MesurielTests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
