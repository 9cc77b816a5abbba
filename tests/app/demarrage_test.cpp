// The program's start-up, run offscreen: every service is the program's own, and what the
// services are for works end to end.
#include "programme_fixture.h"

#include "app/mesMain.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "files/memovaleurs.h"
#include "files/mesfileXML.h"
#include "graph/graphker.h"
#include "graph/graphkerDefs.h"
#include "graph/graphkerEchelle.h"
#include "graph/graphkerPaintBox.h"
#include "numerics/constmes.h"
#include "numerics/dialogueScripte.h"
#include "platform/bureau.h"
#include "platform/bureauScripte.h"
#include "platform/dialoguesQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

// The function installed in a hook, read through a guard that puts it back.
template <class Garde, class F>
F installee()
{
    const Garde garde(nullptr);
    const F *f = garde.precedent().template target<F>();
    return f ? *f : nullptr;
}

TEST_F(ProgrammeDemarre, FoldersAreBuiltInTheHomeGiven)
{
    const QString documents = QDir(home.path()).filePath(QStringLiteral("Documents/Mesuriel/"));
    EXPECT_EQ(RepHome, home.path() + u'/');
    EXPECT_EQ(RepDocuments, documents);
    EXPECT_EQ(RepIni, documents);
    EXPECT_EQ(NomFichierIni, documents + QStringLiteral("mesurielM.ini"));
    EXPECT_EQ(NomFichierTravail, documents + QStringLiteral("mesWinMac.mw3"));
    EXPECT_TRUE(QFileInfo(documents).isDir());
}

TEST_F(ProgrammeDemarre, EveryServiceIsTheProgramsOwn)
{
    EXPECT_NE(pages[0], nullptr); // the document started
    EXPECT_NE(dynamic_cast<TServiceDialogueQt *>(&ServiceDialogue()), nullptr);
    EXPECT_NE(dynamic_cast<TServiceBureauQt *>(&ServiceBureau()), nullptr);
    EXPECT_EQ(&MemoValeurs(), &MemoProgramme());
    using Taffiche = void (*)(const QString &);
    EXPECT_EQ((installee<TgardeAfficheMessageDiffere, Taffiche>()), &MontreMessageDiffere);
    using Tcherche = bool (*)(const TCourbe &, bool, TcolonnesDerivees &);
    EXPECT_EQ((installee<TgardeChercheColonnesDerivees, Tcherche>()), &ColonnesDeriveesDocument);
    using Tmaj = void (*)(TtypeMaj);
    EXPECT_EQ((installee<TgardeMajGenerale, Tmaj>()), &MajGenerale);
    // The XML variant reads and writes the graph's model colours.
    const TcouleursModele &couleurs = CouleursModele();
    ASSERT_TRUE(couleurs.couleur && couleurs.fixe);
    EXPECT_EQ(couleurs.couleur(-2), ReglagesGraphe.CouleurModele[-2]);
    couleurs.fixe(3, 0xFF123456);
    EXPECT_EQ(ReglagesGraphe.CouleurModele[3], 0xFF123456u);
}

TEST_F(ProgrammeDemarre, FakeDesktopAndFileChoiceLastAsLongAsTheirGuards)
{
    TServiceBureau *bureau = &ServiceBureau();
    TServiceDialogue *dialogues = &ServiceDialogue();
    {
        TServiceBureauScripte fauxBureau;
        TServiceDialogueScripte fauxDialogues;
        fauxDialogues.noms = {QStringLiteral("/donnees/essai.mw3")};
        EXPECT_TRUE(OuvreFichier(QStringLiteral("/donnees/rapport.pdf")));
        EXPECT_EQ(fauxBureau.fichiers, QStringList{QStringLiteral("/donnees/rapport.pdf")});
        EXPECT_EQ(NomFichierOuvrir({QStringLiteral("Ouvrir"), RepDocuments, {}, {}}), QStringLiteral("/donnees/essai.mw3"));
        ASSERT_EQ(fauxDialogues.demandes.size(), 1u);
        EXPECT_EQ(fauxDialogues.demandes[0].fichier.dossier, RepDocuments);
    }
    EXPECT_EQ(&ServiceBureau(), bureau);
    EXPECT_EQ(&ServiceDialogue(), dialogues);
    EXPECT_NE(dynamic_cast<TServiceBureauQt *>(&ServiceBureau()), nullptr);
    EXPECT_NE(dynamic_cast<TServiceDialogueQt *>(&ServiceDialogue()), nullptr);
}

// A step of 0.001 typed for an axis of length 1 asks for 1000 ticks: the scaling finds it
// while the graph paints, and the message box opens after the paint.
TEST_F(ProgrammeDemarre, ABadAxisStepTypedWhileAGraphPaintsReachesTheMessageBoxAfterThePaint)
{
    TServiceDialogueScripte dialogues;
    TPaintBox boite;
    boite.resize(600, 300);
    TgrapheMes g(&boite);
    g.AjouteCourbe(std::make_shared<TVecteur>(TVecteur{0, 1}), std::make_shared<TVecteur>(TVecteur{0, 1}), 1, 2,
                   nullptr, nullptr, 1);
    g.LimiteFenetre = QRectF(0, 0, 600, 300);
    g.HautCarac = 16;
    g.LargCarac = 8;
    g.AutoTick = false; // the steps are the user's
    for (Tmonde *w : {&g.monde[0], &g.monde[1]}) {
        w->defini = true;
        w->mini = 0;
        w->maxi = 1;
        w->deltaAxe = 0.25;
    }
    g.monde[0].deltaAxe = 0.001;
    std::size_t pendantPeinture = 99;
    boite.OnPaint = [&](Tcanvas &) {
        g.ChercheMonde();
        pendantPeinture = dialogues.vus.size();
    };
    boite.grab();
    EXPECT_EQ(pendantPeinture, 0u); // no box while painting
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].genre, TServiceDialogueScripte::Erreur_);
    EXPECT_EQ(dialogues.vus[0].message, constmes::erNombreGraduations);
    EXPECT_TRUE(g.monde[0].autoTick); // the step is automatic again
}

} // namespace
