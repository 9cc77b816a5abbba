// What the user set for each curve of the variables graph stays as set through a fit, a trip
// to another tab and an edit of the data: a curve no model draws gets no line of its own,
// on screen or in the document saved.
#include "modeles_fixture.h"

#include "files/mesfile.h"
#include "app/grilleValeurs.h"
#include "app/valeurs.h"
#include "numerics/qstringprint.h"
#include "views/graphfft.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

class ReglagesCourbes : public ModelisationInstallee
{
protected:
    void SetUp() override
    {
        ModelisationInstallee::SetUp();
        ASSERT_TRUE(dossier.isValid());
        demarre();
        fenetre->resize(1000, 650);
    }
    void TearDown() override
    {
        ModelisationInstallee::TearDown();
        ModeAcquisition = modeAvant;
    }

    // A document of t, T and m_eau opened from the File menu: T(t) on the left axis with the
    // model T=a*t+b, m_eau(t) on the right axis as red crosses without line.
    void ouvre()
    {
        ResetDocument();
        const CodeGrandeur t = AjouteExperimentale(QStringLiteral("t"), Variable);
        const CodeGrandeur T = AjouteExperimentale(QStringLiteral("T"), Variable);
        const CodeGrandeur m = AjouteExperimentale(QStringLiteral("m_eau"), Variable);
        MajIndexGrandeurs();
        AjoutePage();
        Tpage &p = *PageCourante();
        p.SetNmes(11);
        for (int i = 0; i < 11; ++i) {
            (*p.ValeurVar[t])[i] = i;
            (*p.ValeurVar[T])[i] = 20 + 2 * i + 0.1 * std::sin(i);
            (*p.ValeurVar[m])[i] = 50 - i * i * 0.3;
        }
        TgrapheMes &g = *GrapheVariab;
        for (int k = 1; k <= 6; ++k)
            g.coordonnee[k] = TCoordonnee{};
        g.coordonnee[1].nomX = g.coordonnee[2].nomX = QStringLiteral("t");
        g.coordonnee[1].nomY = QStringLiteral("T");
        g.coordonnee[1].Trace = {trPoint};
        g.coordonnee[2].nomY = QStringLiteral("m_eau");
        g.coordonnee[2].iMondeC = 2;
        g.coordonnee[2].Trace = {trPoint};
        g.coordonnee[2].Ligne = LiDroite;
        g.coordonnee[2].Motif = mCroix;
        g.coordonnee[2].couleur = 0xFFFF0000;
        TexteModele = {QStringLiteral("T=a*t+b")};
        ModeAcquisition = AcqClavier; // values typed: the grid takes others
        const QString chemin = dossier.filePath(QStringLiteral("eau.mw3"));
        ASSERT_TRUE(FichierMesuriel.EcritWin(chemin));
        ResetDocument();
        ModifFichier = false;
        dialogues->noms = {chemin};
        fenetre->FileOpenItem->trigger();
        ASSERT_EQ(NomFichierDonnees, chemin);
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    }
    // The curves drawn for m_eau, painted as on screen.
    static std::vector<const TCourbe *> courbesEau()
    {
        peint();
        std::vector<const TCourbe *> r;
        for (const auto &c : GrapheVariab->courbes)
            if (c->varY != nullptr && c->varY->nom == u"m_eau")
                r.push_back(c.get());
        return r;
    }
    // m_eau is drawn as crosses only, and its coordinate is as the user set it.
    static void commeRegle(const char *etape)
    {
        SCOPED_TRACE(etape);
        const TCoordonnee &c = GrapheVariab->coordonnee[2];
        ASSERT_EQ(c.nomY, QStringLiteral("m_eau"));
        EXPECT_FALSE(c.Trace.contient(trLigne));
        EXPECT_EQ(c.Ligne, LiDroite);
        const auto courbes = courbesEau();
        ASSERT_FALSE(courbes.empty());
        for (const TCourbe *k : courbes)
            EXPECT_FALSE(k->trace.contient(trLigne)) << "curve of index " << k->IndexModele;
    }

    QTemporaryDir dossier{QDir::home().filePath(QStringLiteral("courbes-XXXXXX"))};
    TmodeAcquisition modeAvant = ModeAcquisition;
};

// Saved as XML, m_eau's coordinate holds the line and trace the user set.
void sauveCommeRegle(const QString &xml)
{
    ASSERT_TRUE(FichierMesuriel.EcritXML(xml));
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(f.readAll());
    const qsizetype eau = texte.indexOf(QStringLiteral("<Y>m_eau</Y>"));
    ASSERT_GE(eau, 0) << texte.toStdString();
    const qsizetype debut = texte.lastIndexOf(QStringLiteral("<COORD"), eau);
    const QString coord = texte.mid(debut, texte.indexOf(QStringLiteral("</COORD>"), eau) - debut);
    EXPECT_TRUE(coord.contains(QStringLiteral("<LIGNE>%1</LIGNE>").arg(int(LiDroite)))) << coord.toStdString();
    EXPECT_TRUE(coord.contains(QStringLiteral("<TRACE>%1</TRACE>").arg(TsetTrace{trPoint}.bits)))
        << coord.toStdString();
}

// After "Ajuster": a visit to the Fourier tab, whose spectra are computed, or a value of
// m_eau typed in the values grid, then back to the graph.
TEST_F(ReglagesCourbes, AFitThenATabTripOrAnEditLeaveACurveWithoutModelAsSet)
{
    const std::pair<const char *, std::function<void()>> cas[] = {
        {"Fourier",
         [this] {
             fenetre->WindowTab->setCurrentWidget(fenetre->FFTtab);
             FGrapheFFT->PaintBoxFrequence->PeintHorsEcran(); // the spectra, as the tab shows them
             ASSERT_TRUE(PageCourante()->FFTreel[IndexNom(QStringLiteral("T"))]);
         }},
        {"valeur",
         [this] {
             fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
             FValeurs->Feuillets->setCurrentWidget(FValeurs->VariabSheet);
             FValeurs->FeuilletsChange();
             TgrilleValeurs &grille = *FValeurs->GridVariab;
             const QModelIndex cellule = grille.model()->index(3, 2); // m_eau, row 3
             grille.setCurrentIndex(cellule);
             grille.edit(cellule);
             QLineEdit *editeur = grille.Editeur();
             ASSERT_NE(editeur, nullptr);
             editeur->selectAll();
             QTest::keyClicks(editeur, QStringLiteral("40"));
             QTest::keyClick(editeur, Qt::Key_Return);
             ASSERT_EQ((*PageCourante()->ValeurVar[IndexNom(QStringLiteral("m_eau"))])[3], 40);
         }},
    };
    for (const auto &[nom, etape] : cas) {
        SCOPED_TRACE(nom);
        ASSERT_NO_FATAL_FAILURE(ouvre());
        commeRegle("ouvert");
        QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
        ASSERT_TRUE(PageCourante()->ModeleCalcule);
        commeRegle("ajusté");
        ASSERT_NO_FATAL_FAILURE(etape());
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
        commeRegle("retour au graphe");
        capture(fenetre->GraphePanel, QStringLiteral("ajuste_") + QLatin1String(nom));
        ASSERT_NO_FATAL_FAILURE(sauveCommeRegle(dossier.filePath(QStringLiteral("eau.mxml"))));
    }
}

} // namespace
