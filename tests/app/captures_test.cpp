// Images of the main window and the preferences dialog as a user sees them, written to
// captures/ of the build tree.
#include "programme_fixture.h"

#include "app/options.h"
#include "app/valeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "document/modele/pages.h"

#include <QFileInfo>

namespace {

TEST_F(FenetreDemarree, ImagesOfTheWindowAndOfThePreferences)
{
    // The fixture is used here without the Aide subclass, so the window is started by hand, as
    // that subclass's SetUp does.
    demarre();
    fenetre->resize(962, 574);
    // Pending events are handled so that the new size is in effect before the first image is
    // taken.
    QCoreApplication::processEvents();
    EXPECT_FALSE(capture(fenetre.get(), QStringLiteral("fenetre_grandeurs")).isNull());
    FValeurs->Feuillets->setCurrentWidget(FValeurs->ExpSheet);
    capture(fenetre.get(), QStringLiteral("fenetre_expressions"));
    // Three pages: the page bar shows.
    for (int i = 0; i < 2; ++i) {
        AjoutePage();
        pages[pageCourante]->SetNmes(10);
    }
    pages[pageCourante]->CommentaireP = QStringLiteral("Essai à 20 °C");
    fenetre->WMMesMaj(TtypeMaj::NouvellePage);
    capture(fenetre.get(), QStringLiteral("fenetre_pages"));
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    capture(fenetre.get(), QStringLiteral("fenetre_graphe"));
    // The File menu is opened at the origin so that it can be captured, then hidden so it is not
    // left open during the preferences images.
    fenetre->FileItem->popup({0, 0});
    capture(fenetre->FileItem, QStringLiteral("menu_fichier"));
    fenetre->FileItem->hide();
    ASSERT_NE(OptionsDlg, nullptr);
    OptionsDlg->show();
    // One image per tab of the preferences: options_0, options_1, and so on.
    for (int i = 0; i < OptionsDlg->PageControl->count(); ++i) {
        OptionsDlg->PageControl->setCurrentIndex(i);
        capture(OptionsDlg, QStringLiteral("options_%1").arg(i));
    }
    OptionsDlg->hide();
    // Only the first image is checked on disk.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(MESURIEL_CAPTURES "/fenetre_grandeurs.png")));
}

} // namespace
