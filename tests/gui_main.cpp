// Entry point of the GUI test programs: one QApplication for the whole program.
#include "commun/etatGlobal.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The keyboard's modifiers as the application last saw them. Qt's test keys leave those of
// their last event: a click on Ctrl+V leaves Ctrl held for the tests that follow, which a key
// let go of without modifiers puts right (commun/etatGlobal.h).
bool gardeModificateurs()
{
    return etatGlobal::garde([] { return QGuiApplication::queryKeyboardModifiers(); },
                             [](Qt::KeyboardModifiers avant) {
                                 if (avant == Qt::NoModifier && QGuiApplication::queryKeyboardModifiers() != avant) {
                                     QWidget recepteur;
                                     QTest::keyRelease(&recepteur, Qt::Key_Shift);
                                 }
                             });
}

} // namespace

// Test discovery runs the program without the tests' environment: default to offscreen
// (the sanitizers' settings are built in by sanitizers.cpp).
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Mesuriel"));
    QApplication::setApplicationName(QStringLiteral("MesurielTests"));
    gardeModificateurs();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
