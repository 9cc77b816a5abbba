#include "app/mesMain.h"

#include <QTimer>
#include <gtest/gtest.h>

TEST(FenetrePrincipale, ShowsItsTitleAndClosingItEndsTheProgram)
{
    TFMesurielMain fenetre;
    fenetre.show();
    EXPECT_EQ(fenetre.windowTitle(), QStringLiteral("Mesuriel"));
    QTimer::singleShot(0, &fenetre, &QWidget::close);
    EXPECT_EQ(QApplication::exec(), 0); // closing the last window ends the event loop
    EXPECT_FALSE(fenetre.isVisible());
}
