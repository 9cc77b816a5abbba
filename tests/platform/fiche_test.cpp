#include "platform/fiche.h"

#include <QDialog>
#include <QMainWindow>
#include <gtest/gtest.h>

TEST(CentreFiche, CentresOverTheMainWindow)
{
    QMainWindow principale;
    principale.setGeometry(100, 50, 801, 600);
    QDialog fiche;
    fiche.resize(200, 101);
    CentreFiche(&fiche);
    EXPECT_EQ(fiche.pos(), QPoint(100 + 300, 50 + 249));
    fiche.resize(1000, 700); // larger than the main window: goes up and left
    CentreFiche(&fiche);
    EXPECT_EQ(fiche.pos(), QPoint(100 - 99, 50 - 50));
}
