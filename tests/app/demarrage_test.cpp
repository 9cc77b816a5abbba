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
#include "numerics/dialogue.h"
#include "numerics/dialogueScripte.h"
#include "numerics/uniteker.h"
#include "platform/bureau.h"
#include "platform/bureauScripte.h"
#include "platform/dialoguesQt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QTimer>
#include <QTreeView>
#include <QDir>
#include <QFileInfo>

#include <memory>
#include <utility>

namespace {

// The function installed in a hook, read through a guard that puts it back.
template <class Garde, class F>
F installee()
{
    const Garde garde(nullptr);
    const F *f = garde.precedent().template target<F>();
    return f ? *f : nullptr;
}

// The tests run in the C locale: the interface is French all the same, in the dates of the
// values and in the sizes and dates of the file dialogs, which Qt writes in the system's; the
// sizes with the decimal separator of the program's numbers, a point as the C locale has it.
TEST_F(ProgrammeDemarre, TheInterfaceIsFrenchWhateverTheSystemsLocale)
{
    ASSERT_NE(QLocale::system().language(), QLocale::French);
    const QDateTime quand(QDate(2026, 12, 15), QTime(14, 5));
    EXPECT_EQ(FormatValeur(QDate(1899, 12, 30).daysTo(quand.date()), fDate, 0), QStringLiteral("15/12/2026"));
    EXPECT_EQ(FormatDateCourte, QStringLiteral("dd/MM/yyyy"));

    QFile gros(QDir(RepDocuments).filePath(QStringLiteral("gros.dat")));
    ASSERT_TRUE(gros.open(QIODevice::WriteOnly));
    gros.write(QByteArray(2'000'000, 'x'));
    ASSERT_TRUE(gros.setFileTime(quand, QFileDevice::FileModificationTime));
    gros.close();
    QString taille, date;
    auto *attente = new QTimer;
    QObject::connect(attente, &QTimer::timeout, [&, attente] {
        auto *dialogue = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *vue = dialogue ? dialogue->findChild<QTreeView *>() : nullptr;
        if (vue == nullptr)
            return;
        const QAbstractItemModel &m = *vue->model();
        for (int r = 0; r < m.rowCount(vue->rootIndex()); ++r)
            if (m.index(r, 0, vue->rootIndex()).data().toString() == QStringLiteral("gros.dat")) {
                taille = m.index(r, 1, vue->rootIndex()).data().toString();
                date = m.index(r, 3, vue->rootIndex()).data().toString();
            }
        if (taille.isEmpty())
            return;
        attente->stop();
        attente->deleteLater();
        dialogue->show();
        dialogue->resize(900, 500);
        dialogue->setViewMode(QFileDialog::Detail);
        const QImage image = dialogue->grab().toImage();
        QDir().mkpath(QStringLiteral(MESURIEL_CAPTURES));
        image.save(QStringLiteral(MESURIEL_CAPTURES "/dialogueFichiers.png"));
        dialogue->reject();
    });
    attente->start(5);
    TdemandeFichier demande;
    demande.dossier = RepDocuments;
    const QChar separateurAvant = std::exchange(SeparateurDecimal, u'.');
    EXPECT_TRUE(NomFichierOuvrir(demande).isEmpty());
    SeparateurDecimal = separateurAvant;
    EXPECT_EQ(taille, QStringLiteral("1.91 Mio"));
    EXPECT_EQ(date, QStringLiteral("15/12/2026 14:05"));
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
