#include "platform/clavier.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// A key clicked with Ctrl and Shift in a test leaves them as the keyboard's state until the
// test ends, and not beyond it: the test that follows finds no modifier held.
TEST(EtatTouches, ModifiersOfATestEndWithIt)
{
    QLineEdit champ;
    QTest::keyClick(&champ, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(ToucheShift());
}

TEST(EtatTouches, OffscreenHoldsNoModifier)
{
    EXPECT_EQ(EtatTouches(), TShiftState());
    EXPECT_FALSE(ToucheShift());
}
