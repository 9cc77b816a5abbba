// Every setting of the variables graph that a document file holds, written and read back through
// the native file and the XML variant, and the exact lines and elements the writers give them.
#include "graphe_fixture.h"

#include "document/reglagesAjustement.h"
#include "files/mesfile.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

namespace {

class ChampsGraphe : public GrapheVues
{
protected:
    void SetUp() override
    {
        GrapheVues::SetUp();
        // The temporary directory must exist before any file is written into it. A fatal failure
        // here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(dossier.isValid());
        // The global graph and fit settings are copied before any test changes them. TearDown puts
        // them back, so a case that changes a global does not carry that change into the next
        // test.
        reglagesGraphe = ReglagesGraphe;
        reglagesAjustement = ReglagesAjustement;
        variable("t", "s");
        variable("x", "m");
        variable("y", "m");
        // The variables are indexed before the pages are filled, because IndexNom below finds them
        // by name.
        indexe();
        // There are three pages of four rows each, with x = 2t and y = 3t for every row. For
        // example, row index 3 gives t = 3, x = 6 and y = 9.
        for (int k = 0; k < 3; ++k) {
            Tpage &p = page(4);
            remplit(p, IndexNom("t"), [](int i) { return double(i); });
            remplit(p, IndexNom("x"), [](int i) { return 2.0 * i; });
            remplit(p, IndexNom("y"), [](int i) { return 3.0 * i; });
        }
        coordonnee(1, "t", "x");
        // The second coordinate is y(t), and its last argument puts it on world 2. The native
        // MONDE line below writes 1 then 2 for the two coordinates.
        coordonnee(2, "t", "y", 2);
    }
    void TearDown() override
    {
        // The saved globals are restored before the base fixture tears down its own state.
        ReglagesGraphe = reglagesGraphe;
        ReglagesAjustement = reglagesAjustement;
        GrapheVues::TearDown();
    }
    QString chemin(bool xml) const
    {
        // There is one fixed path per format, so every write in a format goes to the same file,
        // and the next read in that format reads that file.
        return dossier.filePath(xml ? QStringLiteral("champs.mxml") : QStringLiteral("champs.mw3"));
    }
    // The document written in one format.
    void ecrit(bool xml)
    {
        TFichierMesuriel f;
        // Each writer returns whether it succeeded. xml picks EcritXML or EcritWin.
        ASSERT_TRUE(xml ? f.EcritXML(chemin(xml)) : f.EcritWin(chemin(xml)));
    }
    // The document written in one format: the file's bytes.
    void octetsEcrits(bool xml, QByteArray &octets)
    {
        // ASSERT_NO_FATAL_FAILURE is needed because the ASSERT inside ecrit only returns from
        // ecrit. Without it, a failed write would go on to open and read the file anyway.
        ASSERT_NO_FATAL_FAILURE(ecrit(xml));
        QFile fichier(chemin(xml));
        ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
        // The bytes are handed back through a parameter because gtest's ASSERT macros can only be
        // used in a function returning void.
        octets = fichier.readAll();
    }
    // The document written then read again in one format.
    void allerRetour(bool xml)
    {
        ASSERT_NO_FATAL_FAILURE(ecrit(xml));
        // The document is reset before reading, so the values checked afterwards come from the
        // file just written and not from memory.
        ResetDocument();
        // LitWin takes no path, so the native reader is pointed at the file through
        // NomFichierDonnees. LitXML gets the path directly.
        NomFichierDonnees = chemin(xml);
        TFichierMesuriel f;
        ASSERT_TRUE(xml ? f.LitXML(chemin(xml), true) : f.LitWin());
    }
    // QTemporaryDir deletes the directory and its files when the fixture is destroyed.
    QTemporaryDir dossier;
    TreglagesGraphe reglagesGraphe;
    TreglagesAjustement reglagesAjustement;
};

// One setting as a number: how it is read and set on the graph, the value written and the one
// it has when the file is read.
struct TcasChamp
{
    // This is the label shown by SCOPED_TRACE when a case fails.
    const char *nom;
    bool win, xml; // the formats that hold it
    // The getter returns a double, so one comparison covers enums, colours, bit sets, booleans and
    // plain numbers.
    double (*lit)(TgrapheVariab &);
    // For boolean settings, the setter treats any nonzero value as true.
    void (*fixe)(TgrapheVariab &, double);
    // valeur and autre always differ. Reading autre back, then valeur, shows that the file carries
    // the last value written and not something left over.
    double valeur, autre;
};

// These are captureless generic lambdas, which convert to the plain function pointers of
// TcasChamp. Cases whose getter ignores the graph test global settings that are written with the
// graph.
const TcasChamp CasChamps[] = {
    {"LIGNE", true, true, [](auto &g) { return double(g.coordonnee[2].Ligne); },
     [](auto &g, double v) { g.coordonnee[2].Ligne = Tligne(v); }, LiSpline, LiDroite},
    {"Couleur", true, true, [](auto &g) { return double(g.coordonnee[2].couleur); },
     [](auto &g, double v) { g.coordonnee[2].couleur = TAlphaColor(v); }, 0xFF123456u, 0xFF000000u},
    {"MOTIF", true, true, [](auto &g) { return double(g.coordonnee[2].Motif); },
     [](auto &g, double v) { g.coordonnee[2].Motif = Tmotif(v); }, mLosange, mCroix},
    {"TRACE", true, true, [](auto &g) { return double(g.coordonnee[2].Trace.bits); },
     [](auto &g, double v) { g.coordonnee[2].Trace.bits = quint16(v); }, 0b101, 0b10},
    {"MONDE", true, true, [](auto &g) { return double(g.coordonnee[2].iMondeC); },
     [](auto &g, double v) { g.coordonnee[2].iMondeC = int(v); }, 3, 2},
    {"GRADUATION", true, true, [](auto &g) { return double(g.monde[2].Graduation); },
     [](auto &g, double v) { g.monde[2].Graduation = Tgraduation(v); }, gLog, gLin},
    {"ZERO", true, true, [](auto &g) { return double(g.monde[2].zeroInclus); },
     [](auto &g, double v) { g.monde[2].zeroInclus = v != 0; }, 0, 1},
    {"MINIT", true, true, [](auto &g) { return g.MiniTemps; },
     [](auto &g, double v) {
         // The loop turns useDefaut off after every case, so the time bounds set it again together
         // with their value.
         g.useDefaut = true;
         g.MiniTemps = v;
     },
     0.25, 9},
    {"MAXIT", true, true, [](auto &g) { return g.MaxiTemps; },
     [](auto &g, double v) {
         g.useDefaut = true;
         g.MaxiTemps = v;
     },
     7.5, 0},
    {"OptGraphe", true, true, [](auto &g) { return double(g.OptionGraphe.bits); },
     [](auto &g, double v) { g.OptionGraphe.bits = quint8(v); }, 0b101, 0},
    {"OptModele", true, true, [](auto &g) { return double(g.OptionModele.bits); },
     [](auto &g, double v) { g.OptionModele.bits = quint8(v); }, 0b11, 0},
    {"SuperPage", true, true, [](auto &g) { return double(g.superposePage); },
     [](auto &g, double v) { g.superposePage = v != 0; }, 1, 0},
    {"Ellipse", true, true, [](auto &) { return double(ReglagesAjustement.TraceEllipse); },
     [](auto &, double v) { ReglagesAjustement.TraceEllipse = v != 0; }, 1, 0},
    {"Intersection", false, true, [](auto &) { return double(ReglagesGraphe.TraceIntersection); },
     [](auto &, double v) { ReglagesGraphe.TraceIntersection = v != 0; }, 1, 0},
    {"ProjeteVecteur", true, true, [](auto &) { return double(ReglagesGraphe.ProjeteVecteur); },
     [](auto &, double v) { ReglagesGraphe.ProjeteVecteur = v != 0; }, 1, 0},
    {"ProlongeVect", true, true, [](auto &) { return double(ReglagesGraphe.ProlongeVecteur); },
     [](auto &, double v) { ReglagesGraphe.ProlongeVecteur = v != 0; }, 1, 0},
    {"CouleurVitesseImposee", true, true, [](auto &) { return double(ReglagesGraphe.CouleurVitesseImposee); },
     [](auto &, double v) { ReglagesGraphe.CouleurVitesseImposee = v != 0; }, 0, 1},
    {"ReperePage", false, true, [](auto &) { return double(ReglagesGraphe.ReperePage); },
     [](auto &, double v) { ReglagesGraphe.ReperePage = TreperePage(v); }, SPmotif, SPcouleur},
    {"OrdreLissage", true, true, [](auto &) { return double(ReglagesGraphe.OrdreLissage); },
     [](auto &, double v) { ReglagesGraphe.OrdreLissage = int(v); }, 5, 3},
    {"PenWidth", true, true, [](auto &) { return double(ReglagesGraphe.WidthEcran); },
     [](auto &, double v) { ReglagesGraphe.WidthEcran = float(v); }, 3, 1},
    {"TaillePoint", true, false, [](auto &) { return double(ReglagesGraphe.TaillePoint); },
     [](auto &, double v) { ReglagesGraphe.TaillePoint = int(v); }, 7, 4},
    {"useDefaut", true, false, [](auto &g) { return double(g.useDefaut); },
     [](auto &g, double v) { g.useDefaut = v != 0; }, 1, 0},
    {"EchelleVecteur", true, false, [](auto &) { return ReglagesGraphe.EchelleVecteur; },
     [](auto &, double v) { ReglagesGraphe.EchelleVecteur = v; }, 0.12, 0.06},
    {"PasPoint", true, false, [](auto &g) { return double(g.PasPoint); },
     [](auto &g, double v) { g.PasPoint = int(v); }, 3, 1},
    {"AjusteOrigine", true, false, [](auto &) { return double(ReglagesAjustement.AjusteOrigine); },
     [](auto &, double v) { ReglagesAjustement.AjusteOrigine = v != 0; }, 1, 0},
    {"UseSelectVecteur", true, false, [](auto &) { return double(ReglagesGraphe.UseSelectVecteur); },
     [](auto &, double v) { ReglagesGraphe.UseSelectVecteur = v != 0; }, 1, 0},
    {"NbreVecteur", true, false, [](auto &) { return double(ReglagesGraphe.NbreVecteur); },
     [](auto &, double v) { ReglagesGraphe.NbreVecteur = int(v); }, 20, 32},
    {"EchelleAutoAnim", false, true, [](auto &g) { return double(g.EchelleAutoAnimation); },
     [](auto &g, double v) { g.EchelleAutoAnimation = v != 0; }, 1, 0},
};

// For each format, every case it holds makes three round trips: valeur, autre, then valeur again.
// The last two reads must return the value just set.
TEST_F(ChampsGraphe, ChaqueReglageRevientParLesDeuxFormats)
{
    for (const bool xml : {false, true})
        for (const TcasChamp &c : CasChamps) {
            // A case absent from this format is skipped. For example, Intersection exists only in
            // XML and TaillePoint only in the native file.
            if (!(xml ? c.xml : c.win))
                continue;
            SCOPED_TRACE(std::string(c.nom) + (xml ? " XML" : " natif"));
            TgrapheVariab &g = graphe();
            c.fixe(g, c.valeur);
            // The setter and getter are checked to agree before any file is involved, so a later
            // mismatch can only come from writing or reading.
            ASSERT_EQ(c.lit(g), c.valeur);
            ASSERT_NO_FATAL_FAILURE(allerRetour(xml));
            c.fixe(graphe(), c.autre);
            ASSERT_NO_FATAL_FAILURE(allerRetour(xml));
            // The value written first is gone: the second file holds the other one.
            EXPECT_EQ(c.lit(graphe()), c.autre);
            c.fixe(graphe(), c.valeur);
            ASSERT_NO_FATAL_FAILURE(allerRetour(xml));
            EXPECT_EQ(c.lit(graphe()), c.valeur);
            // autre is put back and useDefaut cleared, so the next case starts from the same graph
            // state.
            c.fixe(graphe(), c.autre);
            graphe().useDefaut = false;
        }
}

// The lines of the native section, as the format has them.
TEST_F(ChampsGraphe, LesLignesNativesDuFormat)
{
    TgrapheVariab &g = graphe();
    g.useDefaut = true;
    // Worlds 0 to 3 get defaults of -m and 10 + m. Only world 1 is logarithmic and only world 2
    // excludes zero. So MINI reads 0, -1, -2, -3, MAXI reads 10 to 13, GRADUATION reads 0, 1, 0
    // and ZERO reads 1, 1, 0.
    for (int m = 0; m <= 3; ++m) {
        g.monde[m].minDefaut = -m;
        g.monde[m].maxDefaut = 10 + m;
        g.monde[m].Graduation = m == 1 ? gLog : gLin;
        g.monde[m].zeroInclus = m != 2;
    }
    g.MiniTemps = 0.5;
    g.MaxiTemps = 7.25;
    g.coordonnee[1].Ligne = LiSpline;
    // Colours are written without their alpha byte. 0xFF0000FF becomes 255, and 0xFF123456 becomes
    // 0x123456, which is 1193046.
    g.coordonnee[1].couleur = 0xFF0000FF;
    g.coordonnee[2].couleur = 0xFF123456;
    g.coordonnee[2].Motif = mLosange;
    // Trace bits 0b11 are written as 3 for coordinate 1. Coordinate 2 keeps 0.
    g.coordonnee[1].Trace.bits = 0b11;
    g.OptionGraphe.bits = 0b101;
    g.OptionModele.bits = 0b10;
    g.superposePage = true;
    g.PasPoint = 2;
    TreglagesGraphe &r = ReglagesGraphe;
    r.OrdreLissage = 5;
    r.TaillePoint = 6;
    r.ProjeteVecteur = true;
    r.ProlongeVecteur = false;
    r.EchelleVecteur = 0.06;
    r.CouleurVitesseImposee = true;
    r.UseSelectVecteur = false;
    r.NbreVecteur = 32;
    r.WidthEcran = 2.4f;
    ReglagesAjustement.TraceEllipse = false;
    ReglagesAjustement.AjusteOrigine = true;
    QByteArray texte;
    ASSERT_NO_FATAL_FAILURE(octetsEcrits(false, texte));
    // The native section starts at its own header line. A document without it fails here rather
    // than comparing garbage.
    const qsizetype debut = texte.indexOf("0 GRAPHE VAR\n");
    ASSERT_GE(debut, 0);
    // The section ends at the first newline followed by the byte 0xA3 after its start. mid keeps
    // that newline, so the expected text ends in "\n" without the next section's first byte.
    const QByteArray section = texte.mid(debut, texte.indexOf('\n' + QByteArray("\xA3"), debut) + 1 - debut);
    // Each "&n NAME" line is followed by exactly n values, one per line. For example, "&2
    // TEMPSMINMAX" is followed by 0.5 and 7.25.
    EXPECT_EQ(section.toStdString(),
              "0 GRAPHE VAR\n"
              "&2 LIGNE\n2\n0\n"
              "&2 Couleur\n255\n1193046\n"
              "&2 MOTIF\n0\n4\n"
              "&2 X\nt\nt\n"
              "&2 Y\nx\ny\n"
              "&2 TRACE\n3\n0\n"
              "&2 MONDE\n1\n2\n"
              "&4 MAXI\n10\n11\n12\n13\n"
              "&4 MINI\n0\n-1\n-2\n-3\n"
              "&2 TEMPSMINMAX\n0.5\n7.25\n"
              "&3 GRADUATION\n0\n1\n0\n"
              "&3 ZERO\n1\n1\n0\n"
              "&22 OPTIONS\n5\n2\n0\n5\n6\n1\n1\n0\n1\n-1\n0\n0\n6\n0\n1\n2\n1\n1\n0\n32\n25\n2\n");
}

// The settings' elements of the XML variant, as the format has them.
TEST_F(ChampsGraphe, LesElementsXMLDuFormat)
{
    TgrapheVariab &g = graphe();
    g.useDefaut = true;
    g.MiniTemps = 0.5;
    g.MaxiTemps = 7.25;
    g.monde[2].Graduation = gLog;
    g.monde[2].zeroInclus = false;
    g.coordonnee[1].couleur = 0xFF0000FF;
    // LiModele on coordinate 2 comes out as LIGNE=1 in its COORD element.
    g.coordonnee[2].Ligne = LiModele;
    g.coordonnee[2].couleur = 0xFF123456;
    g.coordonnee[2].Motif = mLosange;
    g.coordonnee[2].Trace.bits = 0b11;
    g.OptionGraphe.bits = 0b101;
    g.OptionModele.bits = 0b10;
    g.EchelleAutoAnimation = true;
    TreglagesGraphe &r = ReglagesGraphe;
    r.TraceIntersection = true;
    r.ProjeteVecteur = false;
    r.ProlongeVecteur = true;
    r.CouleurVitesseImposee = false;
    r.ReperePage = SPmotif;
    r.OrdreLissage = 5;
    // A pen width of 2.6 is written as the whole number 3 in PenWidth.
    r.WidthEcran = 2.6f;
    ReglagesAjustement.TraceEllipse = true;
    QByteArray octets;
    ASSERT_NO_FATAL_FAILURE(octetsEcrits(true, octets));
    QDomDocument d;
    // bool(...) turns the parse result into a test condition, whatever type setContent returns.
    ASSERT_TRUE(bool(d.setContent(octets)));
    const QDomElement graphe = d.documentElement().firstChildElement(QStringLiteral("Graphe"));
    ASSERT_FALSE(graphe.isNull());
    // The children up to the first default range, each as name=text, COORD's with its own.
    QStringList vus;
    // Walking stops at the first DEFAUT element, so the default ranges and anything after them are
    // left out of the comparison.
    for (QDomElement e = graphe.firstChildElement(); !e.isNull() && e.tagName() != u"DEFAUT";
         e = e.nextSiblingElement()) {
        QString texte = e.tagName() + u'=';
        // A leaf element gives "name=text". An element with children gives "name=" followed by "
        // child=text" for each child, which is why each COORD line begins "COORD= ".
        if (e.firstChildElement().isNull())
            texte += e.text();
        else
            for (QDomElement f = e.firstChildElement(); !f.isNull(); f = f.nextSiblingElement())
                texte += u' ' + f.tagName() + u'=' + f.text();
        vus << texte;
    }
    // GRADUATION and ZERO sit inside each COORD and follow that coordinate's world. Coordinate 2,
    // on world 2, shows the log scale and ZERO=0 set on monde[2].
    EXPECT_EQ(vus.join(u'\n').toStdString(),
              "COORD= LIGNE=0 Couleur=255 MOTIF=0 X=t Y=x TRACE=0 MONDE=1 GRADUATION=0 ZERO=1\n"
              "COORD= LIGNE=1 Couleur=1193046 MOTIF=4 X=t Y=y TRACE=3 MONDE=2 GRADUATION=1 ZERO=0\n"
              "UseDefault=1\n"
              "MINIT=0.5\n"
              "MAXIT=7.25\n"
              "EchelleAutoAnim=1\n"
              "OPTIONS= OptGraphe=5 OptModele=2 SuperPage=0 Ellipse=1 Intersection=1 ProjeteVecteur=0 "
              "ProlongeVect=1 CouleurVitesseImposee=0 ReperePage=1 OrdreLissage=5 PenWidth=3");
}

} // namespace
