// A document whose quantity bears a name the formulas keep for a value of their own (j, pi)
// opens, from the File menu, with that quantity renamed (j2, pi2), and everything the file
// set that named it names the new name: the graph still plots it, the Fourier and statistics
// choices and the model line still name it.
#include "modeles_fixture.h"

#include "files/mesfile.h"
#include "numerics/constmes.h"
#include "numerics/qstringprint.h"
#include "views/graphfft.h"
#include "views/optStat.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

class NomsLus : public ModelisationInstallee
{
protected:
    void SetUp() override
    {
        ModelisationInstallee::SetUp();
        fourier = std::make_unique<TgardeSectionReglages>(CleFourier, SectionFourier());
        stat = std::make_unique<TgardeSectionReglages>(CleStatistique, SectionReglagesStat());
        ASSERT_TRUE(dossier.isValid());
        demarre();
    }
    void TearDown() override
    {
        stat.reset();
        fourier.reset();
        ModelisationInstallee::TearDown();
    }

    // The document t, nom, x of five rows written to chemin: the graph plots nom against t
    // and x on the right axis; the Fourier window, the statistics and the model name nom.
    static void ecrit(const QString &nom, const QString &chemin)
    {
        ResetDocument();
        const CodeGrandeur t = AjouteExperimentale(QStringLiteral("t"), Variable);
        const CodeGrandeur y = AjouteExperimentale(nom, Variable);
        const CodeGrandeur x = AjouteExperimentale(QStringLiteral("x"), Variable);
        MajIndexGrandeurs();
        AjoutePage();
        Tpage &p = *PageCourante();
        p.SetNmes(5);
        for (int i = 0; i < 5; ++i) {
            (*p.ValeurVar[t])[i] = i;
            (*p.ValeurVar[y])[i] = i * i;
            (*p.ValeurVar[x])[i] = 10 - i;
        }
        TgrapheMes &g = *GrapheVariab;
        for (int k = 1; k <= 6; ++k)
            g.coordonnee[k].nomX = g.coordonnee[k].nomY = QString();
        g.coordonnee[1].nomX = QStringLiteral("t");
        g.coordonnee[1].nomY = nom;
        g.coordonnee[2].nomX = QStringLiteral("t");
        g.coordonnee[2].nomY = QStringLiteral("x");
        g.coordonnee[2].iMondeC = 2;
        TexteModele = {nom + QStringLiteral("=a*t+b")};
        FGrapheFFT->ListeY = {nom};
        CreeStatOptDlg().NomStat = nom;
        const bool ok = chemin.endsWith(u"mxml") ? FichierMesuriel.EcritXML(chemin) : FichierMesuriel.EcritWin(chemin);
        ASSERT_TRUE(ok) << chemin.toStdString();
        ResetDocument();
        FGrapheFFT->ListeY.clear();
        StatOptDlg->NomStat.clear();
        ModifFichier = false;
    }

    QTemporaryDir dossier{QDir::home().filePath(QStringLiteral("noms-XXXXXX"))};
    std::unique_ptr<TgardeSectionReglages> fourier, stat;
};

TEST_F(NomsLus, WhatNamedAReservedNameNamesItsNewName)
{
    for (const char *ancien : {"j", "pi"})
        for (const char *extension : {"mw3", "mxml"}) {
            const QString nom = QString::fromUtf8(ancien), nouveau = nom + u'2';
            const QString chemin = dossier.filePath(nom + u'.' + QLatin1String(extension));
            SCOPED_TRACE(chemin.toStdString());
            ASSERT_NO_FATAL_FAILURE(ecrit(nom, chemin));
            dialogues->vus.clear();
            dialogues->noms = {chemin};
            fenetre->FileOpenItem->trigger();
            ASSERT_EQ(NomFichierDonnees, chemin);
            const CodeGrandeur code = IndexNom(nouveau);
            ASSERT_TRUE(EstUtilisateur(code));
            ASSERT_FALSE(dialogues->vus.empty());
            EXPECT_EQ(dialogues->vus.front().message, constmes::NomReserveRenomme.arg(nom, nouveau));

            const TgrapheMes &g = *GrapheVariab;
            EXPECT_EQ(g.coordonnee[1].nomY, nouveau);
            fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
            peint();
            ASSERT_FALSE(g.courbes.empty());
            EXPECT_EQ(g.courbes.front()->varY, grandeurs[code]); // not x, the only other ordinate
            EXPECT_EQ(g.monde[2].Axe, grandeurs[IndexNom(QStringLiteral("x"))]);
            EXPECT_EQ(FGrapheFFT->ListeY, QStringList{nouveau});
            EXPECT_EQ(StatOptDlg->NomStat, nouveau);
            EXPECT_EQ(TexteModele, QStringList{nouveau + QStringLiteral("=a*t+b")});
        }
}

} // namespace
