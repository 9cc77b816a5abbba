// The variables graph's settings in the native document file: written after the
// "GRAPHE VAR" tag line and read back, through the file's writer and reader.
#include "graphe_fixture.h"

#include "document/reglagesAjustement.h"
#include "files/mesfile.h"
#include "graph/graphkerCurseur.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerEquivalence.h"
#include "numerics/affichenombre.h"
#include "numerics/exceptions.h"
#include "numerics/ligneswin.h"
#include "numerics/paramanimation.h"

#include <QAbstractButton>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

namespace {

class ConfigGraphe : public GrapheVues
{
protected:
    void SetUp() override
    {
        GrapheVues::SetUp();
        // Each test writes into this temporary folder, so the check fails early if it could not be
        // created.
        ASSERT_TRUE(dossier.isValid());
        // The decimal separator is set to a comma before anything is written, so every round trip
        // below runs with a comma separator.
        SeparateurDecimal = u',';
        t = variable("t", "s");
        x = variable("x", "m");
        y = variable("y", "m");
        indexe();
        // Three pages of four rows each, with t = i, x = 2i and y = 3i. The test on cursors counts
        // one written block per page, so it depends on these three pages.
        for (int k = 0; k < 3; ++k) {
            Tpage &p = page(4);
            remplit(p, t, [](int i) { return double(i); });
            remplit(p, x, [](int i) { return 2.0 * i; });
            remplit(p, y, [](int i) { return 3.0 * i; });
        }
        // Coordinate 1 plots x against t. Coordinate 2 plots y against t on world 2, which the
        // first test reads back as iMondeC 2.
        coordonnee(1, "t", "x");
        coordonnee(2, "t", "y", 2);
    }
    // The file lives in the fixture's temporary folder, so each test starts without a file from an
    // earlier run.
    QString chemin() const { return dossier.filePath(QStringLiteral("graphe.mw3")); }
    void ecrit()
    {
        TFichierMesuriel f;
        // ASSERT_TRUE in a void helper ends only this helper on failure. The calling test carries
        // on, and its later checks on the file then fail.
        ASSERT_TRUE(f.EcritWin(chemin()));
    }
    bool relit()
    {
        // The document is reset before reading, so every value checked afterwards must have come
        // from the file. LitWin takes no path and reads the file named by NomFichierDonnees.
        ResetDocument();
        NomFichierDonnees = chemin();
        TFichierMesuriel f;
        return f.LitWin();
    }
    // The lines of the saved file's graph section, its tag line excluded.
    QStringList section() const
    {
        // Failing to open the file is recorded as a test failure, and the function still returns
        // whatever lines it collected.
        QFile f(chemin());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lignes;
        bool dedans = false;
        // Lines are collected after one ending in "0 GRAPHE VAR", up to the next line starting
        // with '£' (the next section's header). If no tag line is found, the result is empty.
        for (QByteArray l : f.readAll().split('\n')) {
            const QString s = QString::fromLatin1(l).trimmed();
            if (s.endsWith(QStringLiteral("0 GRAPHE VAR")))
                dedans = true;
            else if (dedans && s.startsWith(QChar(0xA3)))
                break;
            else if (dedans)
                lignes.append(s);
        }
        return lignes;
    }
    // The n value lines after the sub-section header cle.
    static QStringList valeurs(const QStringList &lignes, const QString &cle)
    {
        // A header has the form "&n NAME". section(' ', 1) keeps everything after the first space,
        // so "&1 Y" matches "Y" but not "YY".
        for (int i = 0; i < lignes.size(); ++i)
            if (lignes[i].startsWith(u'&') && lignes[i].section(u' ', 1) == cle) {
                // For "&22 OPTIONS", mid(1) gives "22 OPTIONS", and its first word gives n = 22.
                const int n = lignes[i].mid(1).section(u' ', 0, 0).toInt();
                // mid clamps at the end of the list, so a header announcing more lines than remain
                // returns only the lines that exist. A missing header gives an empty list.
                return lignes.mid(i + 1, n);
            }
        return {};
    }
    // Reads a GRAPHE VAR section given as its lines, then the line that ends it.
    void litSection(QStringList lignes)
    {
        // The appended '£' line gives the reader the end of the section. The check after LitConfig
        // shows the reader stopped on exactly that line.
        lignes.append(QStringLiteral("£1 PAGE COMMENT"));
        QByteArray texte;
        for (const QString &l : lignes)
            texte += VersWindows1252(l) + '\n';
        ChargeTravailWin(texte);
        // LitLigneWin loads the first header into LigneWin. LitConfig starts from that current
        // line.
        LitLigneWin();
        graphe().LitConfig();
        EXPECT_TRUE(LigneWin.startsWith(QChar(0xA3))) << LigneWin.toStdString();
    }
    QTemporaryDir dossier;
    // These codes are assigned in SetUp, once the three variables exist.
    CodeGrandeur t = 0, x = 0, y = 0;
};

TEST_F(ConfigGraphe, LesPlagesFixesEtLesNomsReviennent)
{
    TgrapheVariab &g = graphe();
    g.useDefaut = true;
    for (int m = 0; m <= 3; ++m) {
        g.monde[m].minDefaut = -1.5 - m;
        g.monde[m].maxDefaut = 10.25 + m;
    }
    g.MiniTemps = 0.5;
    g.MaxiTemps = 7.5;
    ReglagesGraphe.EchelleVecteur = 0.06;
    g.coordonnee[2].couleur = 0xFF123456;
    g.coordonnee[2].Motif = mLosange;
    ecrit();
    const QStringList options = valeurs(section(), QStringLiteral("OPTIONS"));
    // The writer always emits 22 OPTIONS values. The loop below checks some of them by their
    // 1-based position in the sub-section.
    ASSERT_EQ(options.size(), 22);
    struct Tvaleur { int ligne; const char *texte; };
    for (const Tvaleur v : {Tvaleur{3, "0"}, {10, "-1"}, {11, "0"}, {12, "0"}, {13, "6"}, {15, "1"}, {21, "25"}})
        EXPECT_EQ(options[v.ligne - 1], v.texte) << v.ligne;

    // These values are changed after writing, so the checks that follow prove they were restored
    // from the file rather than kept in memory.
    g.monde[1].maxDefaut = 0;
    g.coordonnee[1].nomY.clear();
    ASSERT_TRUE(relit());
    EXPECT_TRUE(g.useDefaut);
    for (int m = 0; m <= 3; ++m) {
        EXPECT_DOUBLE_EQ(g.monde[m].minDefaut, -1.5 - m);
        EXPECT_DOUBLE_EQ(g.monde[m].maxDefaut, 10.25 + m);
    }
    EXPECT_DOUBLE_EQ(g.MiniTemps, 0.5);
    EXPECT_DOUBLE_EQ(g.MaxiTemps, 7.5);
    EXPECT_EQ(g.coordonnee[1].nomY, "x");
    EXPECT_EQ(g.coordonnee[2].nomY, "y");
    EXPECT_EQ(g.coordonnee[2].iMondeC, 2);
    EXPECT_EQ(g.coordonnee[2].couleur, 0xFF123456u);
    EXPECT_EQ(g.coordonnee[2].Motif, mLosange);
    EXPECT_EQ(g.coordonnee[2].codeY, IndexNom("y"));
    EXPECT_TRUE(g.configCharge);
    EXPECT_DOUBLE_EQ(ReglagesGraphe.EchelleVecteur, 0.06);
}

// A coordinate without quantities in the middle does not drop the last one.
TEST_F(ConfigGraphe, UneCoordonneeIncompleteAuMilieuNeFaitPasPerdreLaDerniere)
{
    // Coordinate 2 gets a y that no variable has. Only complete coordinates are written, so the Y
    // sub-section holds just "x" and "y". On reading, coordinate 3's quantities land in slot 2.
    coordonnee(2, "t", "inconnue");
    coordonnee(3, "x", "y");
    ecrit();
    EXPECT_EQ(valeurs(section(), "Y"), QStringList({"x", "y"}));
    ASSERT_TRUE(relit());
    EXPECT_EQ(graphe().coordonnee[2].nomX, "x");
    EXPECT_EQ(graphe().coordonnee[2].nomY, "y");
}

TEST_F(ConfigGraphe, LeReticuleDeDonneesEcritUnCurseurParPageQueLaLectureSaute)
{
    // The data crosshair writes one "&17 CURSEUR" block per page, three here. Reading skips those
    // blocks and comes back with the standard tool, while the settings after them are still read.
    graphe().curseur = curReticuleData;
    ecrit();
    const QStringList lignes = section();
    EXPECT_EQ(lignes.filter(QStringLiteral("&17 CURSEUR")).size(), 3);
    ASSERT_TRUE(relit());
    EXPECT_EQ(graphe().curseur, curSelect);
    EXPECT_EQ(graphe().coordonnee[2].nomY, "y");
}

TEST_F(ConfigGraphe, OptionsCourtesOuLongues)
{
    TgrapheVariab &g = graphe();
    ReglagesGraphe.TaillePoint = 4;
    ReglagesGraphe.ReperePage = SPcouleur;
    g.useDefaut = false;
    // Five values: the first five settings, the others kept.
    litSection({"&5 OPTIONS", "5", "1", "0", "4", "7", "&1 Y", "x"});
    EXPECT_EQ(g.OptionGraphe, (TsetOptionGraphe{OgQuadrillage, OgOrthonorme}));
    EXPECT_EQ(g.OptionModele, (TsetOptionModele{OmEchelle}));
    EXPECT_EQ(ReglagesGraphe.TaillePoint, 7);
    EXPECT_FALSE(g.useDefaut);
    EXPECT_EQ(g.coordonnee[1].nomY, "x");
    // Three values: the next sub-section is still read.
    litSection({"&3 OPTIONS", "0", "0", "0", "&1 Y", "y"});
    EXPECT_EQ(g.coordonnee[1].nomY, "y");
    // Twenty-six values also set how pages are told apart.
    QStringList longue{"&26 OPTIONS"};
    // Twenty-six values, the 23rd being "1.5". The final "1" makes ReperePage SPmotif where it was
    // SPcouleur.
    for (int i = 1; i <= 25; ++i)
        longue.append(i == 23 ? QStringLiteral("1.5") : QStringLiteral("0"));
    longue.append(QStringLiteral("1"));
    litSection(longue);
    EXPECT_EQ(ReglagesGraphe.ReperePage, SPmotif);
}

TEST_F(ConfigGraphe, LectureDesValeurs)
{
    TgrapheVariab &g = graphe();
    // A very light colour reads back black; an unknown name gives no code.
    litSection({"&2 X", "t", "t", "&2 Y", "x", "absente", "&2 Couleur", "16777215", "255"});
    EXPECT_EQ(g.coordonnee[1].couleur, 0xFF000000u);
    EXPECT_EQ(g.coordonnee[2].couleur, 0xFF0000FFu);
    EXPECT_EQ(g.coordonnee[1].codeY, x);
    EXPECT_EQ(g.coordonnee[2].codeY, grandeurInconnue);
    // A MONDE announcing more lines than it holds ends at the next header.
    litSection({"&3 MONDE", "2", "3", "&1 Y", "y"});
    EXPECT_EQ(g.coordonnee[1].iMondeC, 2);
    EXPECT_EQ(g.coordonnee[2].iMondeC, 3);
    EXPECT_EQ(g.coordonnee[1].nomY, "y");
    // Values beyond six coordinates are read and ignored.
    litSection({"&7 LIGNE", "0", "1", "2", "3", "0", "1", "2"});
    EXPECT_EQ(g.coordonnee[6].Ligne, LiModele);
}

TEST_F(ConfigGraphe, UnEntierMalFormeDonneLErreurDuLecteur)
{
    // A value with characters after its digits, and the value 12, both make LitConfig throw the
    // reader's Exception rather than go on.
    ChargeTravailWin("&1 MONDE\n1x\n");
    LitLigneWin();
    EXPECT_THROW(graphe().LitConfig(), Exception);
    ChargeTravailWin("&1 MONDE\n12\n");
    LitLigneWin();
    EXPECT_THROW(graphe().LitConfig(), Exception);
}

// The fixture document opened and saved again keeps its graph settings.
TEST_F(ConfigGraphe, UnDocumentOuvertPuisEnregistreGardeSesReglages)
{
    ResetDocument();
    NomFichierDonnees = QStringLiteral(MESURIEL_FIXTURES "/complet.mw3");
    TFichierMesuriel f;
    ASSERT_TRUE(f.LitWin());
    EXPECT_EQ(graphe().coordonnee[2].nomX, "x");
    EXPECT_EQ(graphe().OptionGraphe, (TsetOptionGraphe{OgQuadrillage, OgPolaire}));
    ecrit();
    const QStringList lignes = section();
    ASSERT_FALSE(lignes.isEmpty());
    // The first OPTIONS value written back is "3" for the options read from the file, the same
    // pair that was just checked after loading.
    EXPECT_EQ(valeurs(lignes, "OPTIONS").value(0), "3");
}

} // namespace

namespace {

class ConfigGrapheXML : public ConfigGraphe
{
protected:
    QString cheminXML() const { return dossier.filePath(QStringLiteral("graphe.mxml")); }
    void ecritXML()
    {
        TFichierMesuriel f;
        ASSERT_TRUE(f.EcritXML(cheminXML()));
    }
    bool relitXML()
    {
        ResetDocument();
        TFichierMesuriel f;
        // The document is reset first, so only the XML file can restore the values checked
        // afterwards.
        return f.LitXML(cheminXML(), true);
    }
    // The "Graphe" element given as text, read on the graph.
    void litGraphe(const QString &xml)
    {
        QDomDocument d;
        // A parse failure ends this helper before LitConfigXML runs. On success the root element
        // "Graphe" goes straight to the graph's reader.
        ASSERT_TRUE(bool(d.setContent(xml)));
        graphe().LitConfigXML(d.documentElement());
    }
};

TEST_F(ConfigGrapheXML, AllerRetour)
{
    TgrapheVariab &g = graphe();
    ReglagesGraphe.ProjeteVecteur = true;
    auto texte = std::make_unique<TdessinText>(g);
    texte->TexteBrut = QStringLiteral("chute libre");
    g.DessinTexts.Add(std::move(texte));
    g.DessinLines.Add(std::make_unique<TdessinLine>(g));
    // Equivalence made with 1.5 as its first argument on page 2, which the round trip must bring
    // back with ve = 1.5.
    g.Equivalences[2].push_back(std::make_shared<Tequivalence>(1.5, 3, 2, &g));
    pages[2]->ModeleCalcule = true;
    ecritXML();
    // These settings are undone after writing, so the read must restore each one. Page 1's
    // ModeleCalcule stays false and shows the flag is kept per page.
    ReglagesGraphe.ProjeteVecteur = false;
    g.DessinTexts.clear();
    g.DessinLines.clear();
    g.ResetEquivalence();
    ASSERT_TRUE(relitXML());
    EXPECT_TRUE(ReglagesGraphe.ProjeteVecteur);
    ASSERT_EQ(g.DessinTexts.size(), 1u);
    EXPECT_EQ(g.DessinTexts[0]->TexteBrut, "chute libre");
    EXPECT_EQ(g.DessinLines.size(), 1u);
    ASSERT_EQ(g.Equivalences[2].size(), 1u);
    EXPECT_DOUBLE_EQ(g.Equivalences[2][0]->ve, 1.5);
    EXPECT_TRUE(pages[2]->ModeleCalcule);
    EXPECT_FALSE(pages[1]->ModeleCalcule);
    EXPECT_EQ(g.coordonnee[2].nomY, "y");
    EXPECT_EQ(g.coordonnee[2].codeY, y);
}

TEST_F(ConfigGrapheXML, GraduationDuMondeDeLIndexEtPlagesParDefaut)
{
    TgrapheVariab &g = graphe();
    g.useDefaut = true;
    // The graduation is applied to world 2, the COORD's Index, and not to world 1 named by its
    // MONDE element. An element without "MinD" leaves useDefaut unchanged.
    litGraphe("<Graphe><COORD Index=\"2\"><X>t</X><Y>y</Y><MONDE>1</MONDE><GRADUATION>1</GRADUATION></COORD>"
              "</Graphe>");
    EXPECT_EQ(g.monde[2].Graduation, gLog);
    EXPECT_EQ(g.coordonnee[2].iMondeC, 1);
    EXPECT_TRUE(g.useDefaut); // no "MinD": as it was
    // A DEFAULT block with Index 1 sets useDefautX along with world 1's default range.
    litGraphe("<Graphe><DEFAUT Index=\"1\"><MinD>-2</MinD><MaxD>8</MaxD></DEFAUT></Graphe>");
    EXPECT_TRUE(g.useDefautX);
    EXPECT_DOUBLE_EQ(g.monde[1].minDefaut, -2);
    EXPECT_DOUBLE_EQ(g.monde[1].maxDefaut, 8);
}

// The older name of a marked point's node loads; pages the document lacks are passed over.
TEST_F(ConfigGrapheXML, AncienNoeudDePointMarque)
{
    TgrapheVariab &g = graphe();
    // The "Index" node on page 3 adds one equivalence there. The node for page 9 adds nothing,
    // because the document has only three pages.
    litGraphe("<Graphe><Index Page=\"3\"/><Tangente Page=\"9\"/></Graphe>");
    EXPECT_EQ(g.Equivalences[3].size(), 1u);
    EXPECT_TRUE(g.Equivalences[9].empty());
}

} // namespace

namespace {

// The older annotation records of a native file reach the graph, and a document saved in the
// XML variant keeps them.
TEST_F(ConfigGrapheXML, TextesEtLignesDuFichierSontGardes)
{
    // A 15-value DESSIN block yields one text with the label "vitesse", and a 14-value block
    // yields one line. The "&1 Y" after them is still read, so the reader kept its place in the
    // section.
    litSection({"&15 DESSIN", "1.5", "2.5", "10", "20", "12", "1 2 0 0 0 16711680", "255", "0", "0", "1", "0", "1",
                "0", "3", "vitesse", "&14 DESSIN", "0.5", "4", "10", "20", "0", "1", "255", "0", "0", "0", "0", "0",
                "0", "0", "&1 Y", "x"});
    TgrapheVariab &g = graphe();
    ASSERT_EQ(g.DessinTexts.size(), 1u);
    ASSERT_EQ(g.DessinLines.size(), 1u);
    EXPECT_EQ(g.coordonnee[1].nomY, "x");
    ecritXML();
    g.DessinTexts.clear();
    g.DessinLines.clear();
    ASSERT_TRUE(relitXML());
    ASSERT_EQ(g.DessinTexts.size(), 1u);
    EXPECT_EQ(g.DessinTexts[0]->TexteBrut, "vitesse");
    EXPECT_EQ(g.DessinLines.size(), 1u);
}

TEST_F(ConfigGrapheXML, LAnimationRevient)
{
    std::array<TparamAnimation, 3> animations;
    const auto avant = ParamAnimation;
    // Slots 1 and 2 of the global ParamAnimation are pointed at local parameters. Slot 0 is left
    // as it was.
    for (std::size_t i = 1; i < 3; ++i)
        ParamAnimation[i] = &animations[i];
    animations[2].nomA = QStringLiteral("k");
    animations[2].FinA = 7.5;
    NbreParamAnim = 2;
    fenetre->AnimationBtn->setChecked(true);
    ecritXML();
    QFile f(cheminXML());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QDomDocument d;
    ASSERT_TRUE(bool(d.setContent(&f)));
    const QDomElement a = d.documentElement().firstChildElement(QStringLiteral("Graphe")).firstChildElement(
        QStringLiteral("ANIMATION"));
    ASSERT_FALSE(a.isNull());
    // With the animation button checked, the written ANIMATION element marks manual rather than
    // time-based animation. It holds one ParamAnim per counted parameter.
    EXPECT_EQ(a.firstChildElement(QStringLiteral("AnimationTemporelle")).text(), "0");
    EXPECT_EQ(a.firstChildElement(QStringLiteral("AnimationManuelle")).text(), "1");
    EXPECT_EQ(a.elementsByTagName(QStringLiteral("ParamAnim")).size(), 2);

    // Parameters, count, button and panel are all cleared before reading, so each check below
    // shows a value restored from the file.
    animations[2] = TparamAnimation();
    NbreParamAnim = 0;
    fenetre->AnimationBtn->setChecked(false);
    fenetre->PanelAnimation->hide();
    ASSERT_TRUE(relitXML());
    EXPECT_EQ(NbreParamAnim, 2);
    EXPECT_EQ(animations[2].nomA, "k");
    EXPECT_DOUBLE_EQ(animations[2].FinA, 7.5);
    EXPECT_TRUE(fenetre->AnimationBtn->isChecked());
    EXPECT_FALSE(fenetre->PanelAnimation->isHidden());
    // The global pointers are put back because the local array dies with the test, and later tests
    // would otherwise follow pointers into freed stack memory.
    ParamAnimation = avant;
    NbreParamAnim = 0;
}

} // namespace
