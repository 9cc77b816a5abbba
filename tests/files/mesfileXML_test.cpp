// The XML variant of the document: the element tree written, what reads back (values,
// missing values, texts, pages, parameters, models, settings), and what a bad file gives.
#include "boitesVerrou.h"
#include "documentFichier.h"

#include "files/mesfileXML.h"
#include "files/reglagesfichier.h"
#include "numerics/constmes.h"
#include "numerics/derivee.h"
#include "numerics/fichierAtomique.h"
#include "numerics/noeudxml.h"
#include "numerics/paramanimation.h"
#include "numerics/qstringprint.h"
#include "numerics/reglagesCalcul.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class Xml : public FichierTest
{
protected:
    void SetUp() override
    {
        FichierTest::SetUp();
        for (size_t i = 1; i < ParamAnimation.size(); ++i)
            ParamAnimation[i] = &animations[i];
    }
    void TearDown() override
    {
        ParamAnimation.fill(nullptr);
        NbreParamAnim = 0;
        NbreParamGlb = 0;
        ReglagesCalcul.NbreDerivee = 5;
        FichierTest::TearDown();
    }

    bool LitXML(const QString &fichier) { return FichierMesuriel.LitXML(fichier, true); }
    bool Relit(const QString &fichier)
    {
        ResetDocument();
        memo.lignes.clear();
        return LitXML(fichier);
    }
    static QString Fixture(const char *nom)
    {
        return QStringLiteral(MESURIEL_FIXTURES "/mxml/") + QString::fromLatin1(nom);
    }

    static QDomElement Racine(const QString &fichier)
    {
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(Octets(fichier)));
        return doc.documentElement();
    }
    static QStringList Enfants(const QDomElement &e)
    {
        QStringList noms;
        for (QDomElement f = e.firstChildElement(); !f.isNull(); f = f.nextSiblingElement())
            noms.append(f.tagName() + (f.hasAttribute("Page") ? " " + f.attribute("Page") : QString()));
        return noms;
    }
    static QList<QDomElement> Elements(const QDomElement &parent, const QString &nom)
    {
        QList<QDomElement> l;
        for (QDomElement f = parent.firstChildElement(nom); !f.isNull(); f = f.nextSiblingElement(nom))
            l.append(f);
        return l;
    }
    // x (s) and y (m) on two pages, y with typed uncertainties.
    static void DocumentDeuxPages()
    {
        const CodeGrandeur x = Exp("x", Variable, "s");
        const CodeGrandeur y = Exp("y", Variable, "m");
        grandeurs[y]->fonct.expression = u"hauteur"_s;
        Page({x, y}, {{0, 1.5}, {0.5, 2}});
        (*pages[1]->IncertVar[y])[0] = 0.1;
        (*pages[1]->IncertVar[y])[1] = 0.2;
        Page({x, y}, {{1, 3}, {2, 4}, {3, 5}});
        for (int r = 0; r < 3; ++r)
            (*pages[2]->IncertVar[y])[r] = 0.5;
    }

    std::array<TparamAnimation, 7> animations;
    std::map<int, TAlphaColor> couleurs;
    TgardeCouleursModele gardeCouleurs{{[this](int i) { return couleurs.contains(i) ? couleurs.at(i) : 0u; },
                                        [this](int i, TAlphaColor c) { couleurs[i] = c; }}};
    TgardeHorlogeXML horloge{[] { return 45000.25; }};
};

TEST_F(Xml, TwoMeasuredVariablesGiveTheirElementsPageByPage)
{
    DocumentDeuxPages();
    MemoValeurs().Ajoute(u"z = 2*x"_s);
    // A computed quantity is not written: it comes back from the memo.
    auto *z = new Tgrandeur;
    z->init(u"z"_s, {}, u"2*x"_s, Variable);
    z->fonct.genreC = g_fonction;
    AjouteGrandeur(z);
    ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("d.mxml")));
    EXPECT_TRUE(
        Octets(chemin("d.mxml")).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Mesuriel>\n  <SOURCE>"));

    const QDomElement racine = Racine(chemin("d.mxml"));
    const QList<QDomElement> v = Elements(racine, "VARIABLE");
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].attribute("Nom"), "x");
    EXPECT_EQ(Enfants(v[0]), (QStringList{"Unite", "Precision", "Format", "Signif", "GenreCalcul", "Description",
                                          "Controle", "Valeur 1", "Valeur 2"}));
    EXPECT_EQ(Enfants(v[1]), (QStringList{"Unite", "Precision", "Format", "Signif", "GenreCalcul", "Description",
                                          "Valeur 1", "ValIncert 1", "Valeur 2", "ValIncert 2"}));
    EXPECT_EQ(v[1].firstChildElement("Unite").text(), "m");
    EXPECT_EQ(v[1].firstChildElement("GenreCalcul").text(), "0");
    EXPECT_EQ(v[1].firstChildElement("Description").text(), "hauteur");
    EXPECT_EQ(v[1].firstChildElement("Valeur").text(), "1.5 2");
    EXPECT_EQ(v[1].firstChildElement("ValIncert").text(), "0.1 0.2");
    EXPECT_EQ(racine.firstChildElement("SOURCE").firstChildElement("Date").text(), "45000,25");
    EXPECT_EQ(racine.firstChildElement("Memo").text(), "\"z = 2*x\"");

    ASSERT_TRUE(Relit(chemin("d.mxml")));
    ASSERT_EQ(NbreGrandeurs, 2);
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(grandeurs[0]->nomUnite(), "s");
    EXPECT_EQ(Colonne(2, 1), (std::vector<double>{3, 4, 5}));
    EXPECT_EQ(Colonne(1, 1, true), (std::vector<double>{0.1, 0.2}));
    EXPECT_EQ(memo.lignes, QStringList{"z = 2*x"});
    EXPECT_FALSE(LectureEnCours);
}

TEST_F(Xml, WriteReadWriteGivesTheSameBytes)
{
    DocumentDeuxPages();
    const CodeGrandeur c = Exp("m", Constante, "kg");
    pages[1]->ValeurConst[c] = 0.25;
    pages[2]->ValeurConst[c] = NaN;
    NbreParam = 1;
    Parametres[1]->nom = u"a"_s;
    pages[1]->ValeurParam[1] = 2;
    MemoValeurs().Ajoute(u"v = dx/dt"_s);
    MemoValeurs().Ajoute(u"'note"_s);
    TexteModele = {u"y = a*x"_s};
    NbreModele = 1;
    pages[2]->Debut[1] = 1;
    pages[2]->Fin[1] = 2;
    couleurs[1] = 0xFF112233;
    NbreParamAnim = 1;
    animations[1].nomA = u"a"_s;
    animations[1].PasA = 0.5;
    ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("a.mxml")));
    const QByteArray premier = Octets(chemin("a.mxml"));
    // Attributes in the order of their names, whatever the process; a CR kept as a reference.
    EXPECT_TRUE(premier.contains("<PARAMETRE Index=\"1\" Nom=\"a\">"));
    EXPECT_TRUE(premier.contains("<FIN Index=\"1\" Page=\"2\">2</FIN>"));
    EXPECT_TRUE(premier.contains("<Memo>\"v = dx/dt\"&#13;'note</Memo>"));
    ASSERT_TRUE(Relit(chemin("a.mxml")));
    NbreModele = 1; // the models are compiled from the model text after an open
    ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("b.mxml")));
    EXPECT_EQ(Octets(chemin("b.mxml")), premier);
}

TEST_F(Xml, MemoLinesReadBackQuotedOrNotAndEmptyLinesAreDropped)
{
    Exp("t");
    Page({0}, {{1}});
    for (const QString &l : {u"v = dx/dt"_s, u""_s, u"'dit \"oui\""_s, u"x-->3.2"_s})
        MemoValeurs().Ajoute(l);
    ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("m.mxml")));
    EXPECT_TRUE(Octets(chemin("m.mxml")).contains("<Memo>\"v = dx/dt\""));
    ASSERT_TRUE(Relit(chemin("m.mxml")));
    EXPECT_EQ(memo.lignes, (QStringList{"v = dx/dt", "'dit \"oui\"", "x"}));

    // Literal CRs, which the XML parser turns into LF, and &#13; give the same lines.
    ASSERT_TRUE(Relit(Fixture("memo_cr.mxml")));
    EXPECT_EQ(memo.lignes, (QStringList{"x=2*t", "v = dx/dt", "y=3"}));
}

TEST_F(Xml, MissingValuesStayInPlaceAndTextsComeBack)
{
    const CodeGrandeur x = Exp("x");
    const CodeGrandeur y = Exp("y");
    const CodeGrandeur nom = Exp("nom");
    grandeurs[nom]->fonct.genreC = g_texte;
    MajIndexGrandeurs();
    const CodeGrandeur c = Exp("c", Constante);
    Page({x, y}, {{1, 10}, {NaN, 20}, {3, 30}, {4, 40}, {NaN, 50}});
    for (auto [i, t] : {std::pair{0, u"a b"_s}, {1, u""_s}, {2, u"\"c\""_s}, {3, u""_s}, {4, u"e"_s}})
        pages[1]->setTexteVar(nom, i, t);
    pages[1]->ValeurConst[c] = NaN;
    NbreParam = 1;
    Parametres[1]->nom = u"a"_s;
    pages[1]->ValeurParam[1] = NaN;
    ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("n.mxml")));
    ASSERT_TRUE(Relit(chemin("n.mxml")));
    ASSERT_EQ(pages[1]->nmes(), 5);
    EXPECT_THAT(Colonne(1, 0), testing::ElementsAre(1, EstNaN(), 3, 4, EstNaN()));
    EXPECT_EQ(Colonne(1, 1), (std::vector<double>{10, 20, 30, 40, 50}));
    EXPECT_EQ(grandeurs[2]->fonct.genreC, g_texte);
    EXPECT_EQ(NbreVariabTexte, 1);
    for (auto [i, t] : {std::pair{0, u"a b"_s}, {1, u""_s}, {2, u"\"c\""_s}, {3, u""_s}, {4, u"e"_s}})
        EXPECT_EQ(pages[1]->getTexteVar(2, i), t) << i;
    EXPECT_THAT(pages[1]->ValeurConst[3], EstNaN());
    EXPECT_THAT(pages[1]->ValeurParam[1], EstNaN());
}

TEST_F(Xml, UncertaintiesFillTheRowsOfTheValuesAndNeverChangeTheirCount)
{
    ASSERT_TRUE(LitXML(Fixture("nan.mxml")));
    ASSERT_EQ(pages[1]->nmes(), 6); // the longest Variable; y's missing rows are NaN
    EXPECT_THAT(Colonne(1, 0), testing::ElementsAre(1, EstNaN(), 3, 4, EstNaN(), 6));
    EXPECT_THAT(Colonne(1, 0, true), testing::ElementsAre(0.1, 0.2, EstNaN(), 0.4, 0.5, 0.6));
    EXPECT_THAT(Colonne(1, 1), testing::ElementsAre(10, 20, 30, EstNaN(), EstNaN(), EstNaN()));
    EXPECT_THAT(Colonne(1, 1, true), testing::ElementsAre(1, EstNaN(), EstNaN(), EstNaN(), EstNaN(), EstNaN()));
    EXPECT_THAT(pages[1]->ValeurConst[2], EstNaN());
    EXPECT_THAT(pages[1]->ValeurParam[1], EstNaN());
}

TEST_F(Xml, PageCommentsActiveFlagsFormatsAndMeaningsSurvive)
{
    const CodeGrandeur x = Exp("x");
    grandeurs[x]->FormatU = fFixed;
    grandeurs[x]->AffSignif = true;
    grandeurs[x]->PrecisionU = 6;
    Page({x}, {{1}});
    pages[1]->CommentaireP = u"titre « essai »"_s;
    Page({x}, {{2}});
    pages[2]->Active = false;
    ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("p.mxml")));
    ASSERT_TRUE(Relit(chemin("p.mxml")));
    EXPECT_EQ(pages[1]->CommentaireP, u"titre « essai »"_s);
    EXPECT_TRUE(pages[1]->Active);
    EXPECT_FALSE(pages[2]->Active);
    EXPECT_EQ(grandeurs[0]->FormatU, fFixed);
    EXPECT_TRUE(grandeurs[0]->AffSignif);
    EXPECT_EQ(grandeurs[0]->PrecisionU, 6);
}

// The native file keeps a name, a unit and a meaning on one line: an XML document holding
// a line break in one of them is read with a blank in its place, said, and then comes back
// from the native file as read. A name with a blank is one no formula reads: that is said too.
TEST_F(Xml, LineBreaksOfNamesUnitsAndMeaningsBecomeBlanks)
{
    const CodeGrandeur x = Exp("x");
    grandeurs[x]->fonct.expression = u"ligne 1\nligne 2"_s;
    LitUniteSaisie(*grandeurs[x], u"unité\nlibre"_s);
    const CodeGrandeur y = Exp("y");
    grandeurs[y]->nom = u"y\r\nz"_s;
    Page({x, y}, {{1, 2}});
    ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("l.mxml")));
    ASSERT_TRUE(Relit(chemin("l.mxml")));
    ASSERT_EQ(NbreGrandeurs, 2);
    EXPECT_EQ(grandeurs[0]->fonct.expression, u"ligne 1 ligne 2"_s);
    EXPECT_EQ(grandeurs[0]->nomUnite(), u"unité libre"_s);
    EXPECT_EQ(grandeurs[1]->nom, u"y z"_s);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message,
              u"Retour à la ligne remplacé par un blanc : x\nRetour à la ligne remplacé par un blanc : y z\n"_s +
                  constmes::NomsHorsFormules.arg(u"y z"_s));
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("l.mw3")));
    ResetDocument();
    ASSERT_TRUE(Lit(chemin("l.mw3")));
    EXPECT_EQ(grandeurs[0]->fonct.expression, u"ligne 1 ligne 2"_s);
    EXPECT_EQ(grandeurs[0]->nomUnite(), u"unité libre"_s);
    EXPECT_EQ(grandeurs[1]->nom, u"y z"_s);
}

TEST_F(Xml, EveryElementKindOfTheFixtureIsRead)
{
    QString graphe, fourier, grapheParam;
    {
        const TgardeSectionReglages g(CleGrapheVar, {.litXML = [&](const QDomElement &e) { graphe = e.text(); }});
        const TgardeSectionReglages f(CleFourier, {.litXML = [&](const QDomElement &e) { fourier = e.text(); }});
        const TgardeSectionReglages p(CleGrapheParam,
                                      {.litXML = [&](const QDomElement &e) { grapheParam = e.text(); }});
        ASSERT_TRUE(LitXML(Fixture("complet.mxml")));
    }

    EXPECT_EQ(ModeAcquisition, AcqFichier);
    EXPECT_TRUE(AngleEnDegre);
    EXPECT_EQ(ReglagesCalcul.NbreDerivee, 7);
    EXPECT_EQ(memo.lignes, (QStringList{"v = dx/dt", "'commentaire"}));
    ASSERT_EQ(NbreGrandeurs, 4);
    ASSERT_EQ(NbrePages, 2);
    const Tgrandeur &t = *grandeurs[0];
    EXPECT_EQ(t.nomUnite(), "s");
    EXPECT_EQ(t.PrecisionU, 3);
    EXPECT_EQ(t.FormatU, fFixed);
    EXPECT_TRUE(t.AffSignif);
    EXPECT_EQ(t.fonct.expression, "temps");
    EXPECT_EQ(grandeurs[1]->IncertCalc.expression, "0.01");
    EXPECT_EQ(Colonne(1, 0), (std::vector<double>{0, 0.5, 1}));
    EXPECT_THAT(Colonne(1, 1), testing::ElementsAre(1.25, EstNaN(), 0.002));
    EXPECT_EQ(Colonne(1, 1, true), (std::vector<double>{0.1, 0.2, 0.3}));
    EXPECT_EQ(Colonne(2, 1), (std::vector<double>{3, 4}));
    EXPECT_EQ(pages[1]->getTexteVar(2, 0), "a");
    EXPECT_EQ(pages[1]->getTexteVar(2, 1), "");
    EXPECT_EQ(pages[1]->getTexteVar(2, 2), "b c");
    EXPECT_EQ(pages[2]->getTexteVar(2, 1), "e");
    EXPECT_EQ(grandeurs[3]->genreG, Constante);
    EXPECT_EQ(grandeurs[3]->nomUnite(), "kg");
    EXPECT_EQ(pages[1]->ValeurConst[3], 0.25);
    EXPECT_EQ(pages[1]->IncertConst[3], 0.01);
    EXPECT_THAT(pages[2]->ValeurConst[3], EstNaN());
    EXPECT_EQ(pages[1]->CommentaireP, u"première"_s);
    EXPECT_FALSE(pages[2]->Active);
    EXPECT_EQ(NbreParam, 1);
    EXPECT_EQ(Parametres[1]->nom, "a");
    EXPECT_EQ(Parametres[1]->nomUnite(), "m/s");
    EXPECT_EQ(pages[2]->ValeurParam[1], 3.5);
    EXPECT_EQ(pages[2]->incertParam[1], 0.2);
    EXPECT_EQ(NbreParamGlb, 1);
    EXPECT_EQ(ParametresGlb[1]->nom, "k");
    EXPECT_EQ(ParametresGlb[1]->nomUnite(), "N/m");
    EXPECT_EQ(ParametresGlb[1]->valCourante, 12);
    EXPECT_EQ(ParametresGlb[1]->IncertCourante, 0.5);
    EXPECT_EQ(TexteModele, QStringList{"x = a*t"});
    EXPECT_EQ(couleurs[1], 0xFF0000FFu);
    EXPECT_EQ(couleurs[-1], 0xFF00FF00u);
    EXPECT_EQ(pages[1]->Fin[1], 2);
    EXPECT_EQ(pages[2]->Fin[1], 1);
    EXPECT_EQ(NbreParamAnim, 1);
    EXPECT_EQ(animations[1].nomA, "a");
    EXPECT_EQ(animations[1].PasA, 0.1);
    EXPECT_TRUE(animations[1].Active);
    EXPECT_EQ(graphe.trimmed(), "t");
    EXPECT_EQ(fourier.trimmed(), "2");
    EXPECT_EQ(grapheParam.trimmed(), "k");
}

TEST_F(Xml, WrongRootIsReportedOnceAndReadsNothing)
{
    EXPECT_FALSE(LitXML(Fixture("racine.mxml")));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, constmes::erPasFichierXML);
    EXPECT_TRUE(ErreurFichier.isEmpty());
    EXPECT_EQ(NbreGrandeurs, 0);
    EXPECT_EQ(NbrePages, 0);
    EXPECT_FALSE(LectureEnCours);
}

// The reader lets the file go, with the lock that a save of it waits on, before any box it
// shows, however long the box stays open: not a document of the program's, names changed.
TEST_F(Xml, TheFileIsLetGoBeforeAnyMessage)
{
    const struct
    {
        const char *cas;
        QByteArray texte;
        bool lu;
        QString message;
    } cas[] = {
        {"not a document", "<Autre><VARIABLE Nom=\"a\"/></Autre>", false, constmes::erPasFichierXML},
        {"names changed",
         "<Mesuriel><VARIABLE Nom=\"a\"><Valeur Page=\"1\">1 2</Valeur></VARIABLE>"
         "<VARIABLE Nom=\"a\"><Valeur Page=\"1\">3 4</Valeur></VARIABLE></Mesuriel>",
         true, u"Noms changés pour rester distincts : a→a2."_s},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.cas);
        Ecrit(chemin("f.mxml"), c.texte);
        TboitesVerrou boites(chemin("f.mxml"));
        EXPECT_EQ(Relit(chemin("f.mxml")), c.lu) << ErreurFichier.toStdString();
        EXPECT_EQ(boites.messages, std::vector<QString>{c.message});
        EXPECT_EQ(boites.libre, std::vector<bool>{true});
    }
}

TEST_F(Xml, BadFilesGiveTheReadErrorAndLeaveTheDocumentAsItWas)
{
    MemoValeurs().Ajoute(u"avant"_s);
    const std::pair<QString, QByteArray> cas[] = {
        {"malforme", Octets(Fixture("malforme.mxml"))},
        {"nombre",
         "<Mesuriel><Memo>x</Memo><VARIABLE Nom=\"t\"><Valeur Page=\"1\">1 deux</Valeur></VARIABLE></Mesuriel>"},
        {"constante", "<Mesuriel><CONSTANTE Nom=\"c\"><Valeur Page=\"1\">abc</Valeur></CONSTANTE></Mesuriel>"},
        {"absent", {}},
        // Nested deeper than the tree can be built.
        {"profond", "<Mesuriel>" + QByteArray("<a>").repeated(200000) + QByteArray("</a>").repeated(200000)
                        + "</Mesuriel>"},
        // Entities that expand a few bytes into gigabytes.
        {"expansion", "<!DOCTYPE Mesuriel [<!ENTITY a \"" + QByteArray("a").repeated(100) + "\">"
                          "<!ENTITY b \"" + QByteArray("&a;").repeated(100) + "\">"
                          "<!ENTITY c \"" + QByteArray("&b;").repeated(100) + "\">]>"
                          "<Mesuriel><Memo>&c;</Memo></Mesuriel>"},
        // A fault found only after whole pages and settings were read: nothing of them stays.
        {"fin", "<Mesuriel><Memo>x</Memo><VARIABLE Nom=\"t\"><Valeur Page=\"1\">1 2</Valeur></VARIABLE>"
                "<Graphe>t</Graphe></Mesuriel><PAGE/>"},
        {"ouvert", "<Mesuriel><VARIABLE Nom=\"t\"><Valeur Page=\"1\">1 2</Valeur></VARIABLE>"},
        {"racine", "<Autre><a></Autre>"},
    };
    bool grapheLu = false;
    const TgardeSectionReglages graphe(CleGrapheVar, {.litXML = [&](const QDomElement &) { grapheLu = true; }});
    for (const auto &[nom, octets] : cas) {
        grapheLu = false;
        const QString fichier = chemin(nom + ".mxml");
        if (!octets.isEmpty())
            Ecrit(fichier, octets);
        EXPECT_FALSE(LitXML(fichier)) << nom.toStdString();
        EXPECT_EQ(ErreurFichier, constmes::erLectureFichier) << nom.toStdString();
        EXPECT_FALSE(LectureEnCours);
        EXPECT_EQ(NbreGrandeurs, 0);
        EXPECT_EQ(NbrePages, 0);
        EXPECT_EQ(memo.lignes, QStringList{"avant"});
        EXPECT_FALSE(grapheLu) << nom.toStdString();
    }
    // A Mesuriel document that gives no page.
    Ecrit(chemin("vide.mxml"), "<Mesuriel><Memo>x=1</Memo></Mesuriel>");
    EXPECT_FALSE(LitXML(chemin("vide.mxml")));
    EXPECT_EQ(ErreurFichier, constmes::erDonneesFichier);
    EXPECT_EQ(memo.lignes, QStringList{"avant"});
    EXPECT_TRUE(dialogues.vus.empty());
}

// An external entity is never fetched: its reference gives nothing.
TEST_F(Xml, ExternalEntitiesAreNotRead)
{
    Ecrit(chemin("secret.txt"), "secret");
    const QByteArray url = QUrl::fromLocalFile(chemin("secret.txt")).toEncoded();
    Ecrit(chemin("e.mxml"), "<!DOCTYPE Mesuriel [<!ENTITY e SYSTEM \"" + url + "\">]><Mesuriel>"
                            "<VARIABLE Nom=\"t\"><Description>a&e;b</Description><Valeur Page=\"1\">1</Valeur>"
                            "</VARIABLE></Mesuriel>");
    ASSERT_TRUE(LitXML(chemin("e.mxml")));
    EXPECT_EQ(grandeurs[0]->fonct.expression, u"ab"_s);
    EXPECT_EQ(Colonne(1, 0), (std::vector<double>{1}));
}

// A document larger than the pieces the save hands to the file: every value comes back, and
// a second save gives the same bytes.
TEST_F(Xml, ALargeDocumentComesBackWhole)
{
    const CodeGrandeur x = Exp("x");
    const CodeGrandeur y = Exp("y");
    Page({x, y}, {});
    Tpage &p = *pages[1];
    p.SetNmes(NmesMaxAbsolu);
    for (int i = 0; i < NmesMaxAbsolu; ++i) {
        (*p.ValeurVar[x])[i] = i * 0.125 - 1000;
        (*p.ValeurVar[y])[i] = i % 97 == 0 ? NaN : 1.0 / (i + 1);
    }
    const std::vector<double> xs = Colonne(1, x);
    const std::vector<double> ys = Colonne(1, y);
    ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("l.mxml")));
    const QByteArray premier = Octets(chemin("l.mxml"));
    ASSERT_GT(premier.size(), 3 << 20);
    ASSERT_TRUE(Relit(chemin("l.mxml")));
    ASSERT_EQ(pages[1]->nmes(), NmesMaxAbsolu);
    EXPECT_EQ(Colonne(1, x), xs);
    const std::vector<double> lus = Colonne(1, y);
    for (int i = 0; i < NmesMaxAbsolu; ++i) {
        if (std::isnan(ys[i]))
            ASSERT_TRUE(std::isnan(lus[i])) << i;
        else
            ASSERT_NEAR(lus[i], ys[i], 1e-14 * ys[i]) << i; // 15 digits
    }
    ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("l2.mxml")));
    EXPECT_TRUE(Octets(chemin("l2.mxml")) == premier);
}

TEST_F(Xml, ElementsPointingOutsideTheDocumentArePassedOver)
{
    ASSERT_TRUE(LitXML(Fixture("pages.mxml")));
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(Colonne(1, 0), (std::vector<double>{1, 2}));
    EXPECT_EQ(NbreParam, 0);
    EXPECT_TRUE(couleurs.empty());
    EXPECT_EQ(pages[1]->Fin[1], -1); // as a new page has it
    EXPECT_EQ(NbreParamAnim, 0);
    EXPECT_TRUE(std::isnan(animations[6].PasA));
    ASSERT_EQ(NbreGrandeurs, 2);
    EXPECT_EQ(grandeurs[1]->fonct.genreC, g_experimentale);
    EXPECT_EQ(grandeurs[1]->FormatU, fDefaut);
}

TEST_F(Xml, NewPagesComeOneAfterTheLastEvenWhenItIsEmpty)
{
    Ecrit(chemin("v.mxml"), "<Mesuriel><VARIABLE Nom=\"t\"><Valeur Page=\"1\"></Valeur>"
                            "<Valeur Page=\"2\">5</Valeur><Valeur Page=\"0\">4 3</Valeur></VARIABLE></Mesuriel>");
    ASSERT_TRUE(LitXML(chemin("v.mxml")));
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(Colonne(1, 0), (std::vector<double>{4, 3}));
    EXPECT_EQ(Colonne(2, 0), (std::vector<double>{5}));
}

// What the document cannot hold is read as far as it goes and said in one message: the
// pages numbered beyond 32, the rows beyond 131,072.
TEST_F(Xml, PagesAndRowsBeyondTheLimitsAreSaid)
{
    QByteArray b = "<Mesuriel><VARIABLE Nom=\"t\">";
    for (int p = 1; p <= 34; ++p)
        b += "<Valeur Page=\"" + QByteArray::number(p) + "\">" + QByteArray::number(p) + "</Valeur>";
    b += "<Valeur Page=\"1\">" + QByteArray("1 ").repeated(NmesMaxAbsolu + 5) + "</Valeur>";
    b += "</VARIABLE></Mesuriel>";
    Ecrit(chemin("grand.mxml"), b);
    ASSERT_TRUE(LitXML(chemin("grand.mxml")));
    EXPECT_EQ(NbrePages, 32);
    EXPECT_EQ(Colonne(32, 0), (std::vector<double>{32}));
    EXPECT_EQ(pages[1]->nmes(), NmesMaxAbsolu);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message,
              u"32 pages au maximum, non lues : 2\n131072 lignes au maximum par page, non lues : 5"_s);
}

// The text constants of a native document (complet.mw3's lieu) are saved as XML and read
// back with their text on each page and their meaning.
TEST_F(Xml, TextConstantsAreWrittenAndReadBack)
{
    ASSERT_TRUE(Lit(QStringLiteral(MESURIEL_FIXTURES "/complet.mw3")));
    ASSERT_EQ(NbreConstTexte, 1);
    ASSERT_EQ(NbrePages, 2);
    pages[2]->TexteConst[indexConstTexte[0]] = u"<Saint-Étienne & \"Paris\">"_s;
    ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("c.mxml")));
    ASSERT_TRUE(Relit(chemin("c.mxml")));
    ASSERT_EQ(NbreConstTexte, 1);
    const CodeGrandeur lieu = indexConstTexte[0];
    EXPECT_EQ(grandeurs[lieu]->nom, u"lieu");
    EXPECT_EQ(grandeurs[lieu]->genreG, Constante);
    EXPECT_EQ(grandeurs[lieu]->fonct.expression, u"endroit");
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(pages[1]->TexteConst[lieu], u"Lyon");
    EXPECT_EQ(pages[2]->TexteConst[lieu], u"<Saint-Étienne & \"Paris\">"_s);
    EXPECT_EQ(NbreConstExp, 1); // the measured constant m stays one
}

// Texts of one character that Unicode counts as a blank (a narrow no-break space, NEL) are
// texts, not the layout between elements: a text constant and a text row come back.
TEST_F(Xml, TextsOfUnicodeBlanksComeBack)
{
    const CodeGrandeur lieu = Exp("lieu", Constante);
    grandeurs[lieu]->fonct.genreC = g_texte;
    const CodeGrandeur nom = Exp("nom");
    grandeurs[nom]->fonct.genreC = g_texte;
    MajIndexGrandeurs();
    const QString blancs[] = {u"\u202F"_s, u"\u0085"_s, u"\u00A0"_s};
    for (const QString &b : blancs) {
        ASSERT_TRUE(NouvellePage());
        pages[pageCourante]->TexteConst[lieu] = b;
        pages[pageCourante]->SetNmes(1);
        pages[pageCourante]->setTexteVar(nom, 0, b);
    }
    ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("b.mxml")));
    ASSERT_TRUE(Relit(chemin("b.mxml")));
    ASSERT_EQ(NbrePages, 3);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(pages[p]->TexteConst[indexConstTexte[0]], blancs[p - 1]) << p;
        EXPECT_EQ(pages[p]->getTexteVar(indexVariabTexte[0], 0), blancs[p - 1]) << p;
    }
}

// An earlier version wrote U+FFFE and U+FFFF as they stood in a text, which XML forbids: the
// document is read, each of them as "?", said once, also where the file's pieces cut one.
TEST_F(Xml, NonCharactersOfEarlierVersionsAreReadAsQuestionMarks)
{
    const QByteArray debut = "<Mesuriel><Memo>'a\xEF\xBF\xBE</Memo><!--";
    const QByteArray fin = "--><VARIABLE Nom=\"x\"><Description>b\xEF\xBF\xBF c\xEF\xBF\xBE" "d</Description>"
                           "<Valeur Page=\"1\">1 2</Valeur></VARIABLE></Mesuriel>";
    // The three bytes after "b" end the file's first piece of 64 KiB, or straddle its end, or
    // begin the next piece.
    const qsizetype avantB = fin.indexOf('b') + 1;
    for (const int coupe : {0, 1, 2, 3}) {
        SCOPED_TRACE(coupe);
        const qsizetype remplissage = (qsizetype(1) << 16) - 3 + coupe - avantB - debut.size();
        const QByteArray octets = debut + QByteArray(remplissage, 'a') + fin;
        Ecrit(chemin("ancien.mxml"), octets);
        dialogues.vus.clear();
        ASSERT_TRUE(Relit(chemin("ancien.mxml"))) << ErreurFichier.toStdString();
        EXPECT_EQ(memo.lignes, QStringList{"'a?"});
        EXPECT_EQ(grandeurs[0]->fonct.expression, u"b? c?d"_s);
        EXPECT_EQ(Colonne(1, 0), (std::vector<double>{1, 2}));
        ASSERT_EQ(dialogues.vus.size(), 1u);
        EXPECT_EQ(dialogues.vus[0].message, constmes::NonCaracteresLusXML);
    }
}

// Two names that only U+FFFE and U+FFFF told apart are both read "a?": the second is a
// quantity of its own, renamed and said, whose values never replace the first's.
TEST_F(Xml, NamesTheReadMakesEqualStayDistinct)
{
    Ecrit(chemin("ancien.mxml"), "<Mesuriel><VARIABLE Nom=\"a\xEF\xBF\xBE\"><Valeur Page=\"1\">1 2</Valeur></VARIABLE>"
                                 "<VARIABLE Nom=\"a\xEF\xBF\xBF\"><Valeur Page=\"1\">3 4</Valeur></VARIABLE>"
                                 "<CONSTANTE Nom=\"a\xEF\xBF\xBE\"><Valeur Page=\"1\">5</Valeur></CONSTANTE></Mesuriel>");
    ASSERT_TRUE(Relit(chemin("ancien.mxml"))) << ErreurFichier.toStdString();
    ASSERT_EQ(NbreGrandeurs, 3);
    EXPECT_EQ(grandeurs[0]->nom, u"a?"_s);
    EXPECT_EQ(grandeurs[1]->nom, u"a?2"_s);
    EXPECT_EQ(grandeurs[2]->nom, u"a?3"_s);
    EXPECT_EQ(Colonne(1, 0), (std::vector<double>{1, 2}));
    EXPECT_EQ(Colonne(1, 1), (std::vector<double>{3, 4}));
    EXPECT_EQ(pages[1]->ValeurConst[2], 5);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    const QStringList lignes = dialogues.vus[0].message.split(u'\n');
    EXPECT_TRUE(lignes.contains(constmes::NonCaracteresLusXML));
    EXPECT_TRUE(lignes.contains(u"Noms changés pour rester distincts : a?→a?2, a?→a?3."_s));
}

// Whether a document's rows are never sorted is its own: kept in its file, and read as the
// file says, or as the preference for a file of an earlier version that does not say it.
TEST_F(Xml, TheNeverSortedFlagIsTheDocumentsOwn)
{
    DocumentDeuxPages();
    TriDonnees = true;
    ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("tri.mxml")));
    EXPECT_EQ(Racine(chemin("tri.mxml")).firstChildElement("OPTIONS").firstChildElement("TriDonnees").text(), "1");
    TriDonnees = false;
    ASSERT_TRUE(Relit(chemin("tri.mxml")));
    EXPECT_TRUE(TriDonnees);
    Ecrit(chemin("ancien.mxml"), "<Mesuriel><VARIABLE Nom=\"t\"><Valeur Page=\"1\">1 2</Valeur></VARIABLE></Mesuriel>");
    for (const bool preference : {false, true}) {
        ReglagesFichiers.DataTrie = preference;
        TriDonnees = !preference;
        ASSERT_TRUE(Relit(chemin("ancien.mxml")));
        EXPECT_EQ(TriDonnees, preference);
    }
}

// A hand-edited file marks measured quantities as computed: those that no line of the memo
// computes are read as measured with their values, and said; those it computes stay computed.
// Saved again, the document reads back, also when no quantity is measured.
TEST_F(Xml, QuantitiesMarkedComputedWithoutFormulaAreReadAsMeasured)
{
    Ecrit(chemin("main.mxml"),
          "<Mesuriel><Memo>\"v = 2*x\"</Memo>"
          "<VARIABLE Nom=\"x\"><GenreCalcul>1</GenreCalcul><Valeur Page=\"1\">1 2 3</Valeur></VARIABLE>"
          "<VARIABLE Nom=\"v\"><GenreCalcul>1</GenreCalcul><Valeur Page=\"1\">2 4 6</Valeur></VARIABLE>"
          "<CONSTANTE Nom=\"k\"><GenreCalcul>2</GenreCalcul><Valeur Page=\"1\">5</Valeur></CONSTANTE>"
          "</Mesuriel>");
    ASSERT_TRUE(Relit(chemin("main.mxml")));
    EXPECT_EQ(grandeurs[IndexNom(u"x"_s)]->fonct.genreC, g_experimentale);
    EXPECT_EQ(grandeurs[IndexNom(u"k"_s)]->fonct.genreC, g_experimentale);
    EXPECT_EQ(grandeurs[IndexNom(u"v"_s)]->fonct.genreC, g_fonction);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, constmes::CalculeesSansFormule.arg(u"x, k"_s));
    SupprimeGrandeursCalculees(); // what the first compilation does
    ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("main2.mxml")));
    ASSERT_TRUE(Relit(chemin("main2.mxml")));
    EXPECT_EQ(Colonne(1, IndexNom(u"x"_s)), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(pages[1]->ValeurConst[IndexNom(u"k"_s)], 5);

    // Pages without a measured quantity: their PAGE elements give them.
    ResetDocument();
    ASSERT_TRUE(NouvellePage() && NouvellePage());
    pages[2]->CommentaireP = u"deuxième"_s;
    ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("pages.mxml")));
    ASSERT_TRUE(Relit(chemin("pages.mxml"))) << ErreurFichier.toStdString();
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(pages[2]->CommentaireP, u"deuxième"_s);
}

// A document of 130 Variables keeps 100 and says so, as the CSV import does.
TEST_F(Xml, QuantitiesBeyondTheTableAreSaid)
{
    QByteArray b = "<Mesuriel>";
    for (int i = 0; i < 130; ++i)
        b += "<VARIABLE Nom=\"x" + QByteArray::number(i) + "\"><Valeur Page=\"1\">" + QByteArray::number(i)
           + "</Valeur></VARIABLE>";
    b += "</Mesuriel>";
    Ecrit(chemin("large.mxml"), b);
    ASSERT_TRUE(LitXML(chemin("large.mxml")));
    EXPECT_EQ(NbreGrandeurs, MaxGrandeurs);
    EXPECT_EQ(Colonne(1, 99), (std::vector<double>{99}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"100 grandeurs au maximum, colonnes non lues : 30"_s);
}

// A save killed before its rename left its temporary under the program's own name: the next
// save or read removes it alone; "d.mxml.Ab12cD" and the like are the user's.
TEST_F(Xml, StaleTemporariesAreRemovedAtTheNextSaveOrRead)
{
    Exp("t");
    Page({0}, {{1}});
    const QString perime = DebutTemporaire(chemin("d.mxml")) + QStringLiteral("Ab12cD.tmp");
    const QStringList gardes = {chemin("d.mxml.Ab12cD"), chemin("d.mxml.old"), chemin("d.mxml.Draft1"),
                                DebutTemporaire(chemin("e.mxml")) + QStringLiteral("Ab12cD.tmp")};
    for (const QString &nom : gardes + QStringList{perime})
        Ecrit(nom, "<Mesuriel/>");
    ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("d.mxml")));
    EXPECT_FALSE(QFileInfo::exists(perime));
    for (const QString &nom : gardes)
        EXPECT_TRUE(QFileInfo::exists(nom)) << nom.toStdString();
    const QString perimeLu = DebutTemporaire(chemin("d.mxml")) + QStringLiteral("Zz9999.tmp");
    Ecrit(perimeLu, "x");
    ASSERT_TRUE(Relit(chemin("d.mxml")));
    EXPECT_FALSE(QFileInfo::exists(perimeLu));
    for (const QString &nom : gardes)
        EXPECT_TRUE(QFileInfo::exists(nom)) << nom.toStdString();
}

// A document saved by another user than its owner (here the administrator) stays its owner's,
// with its permissions, in either format.
TEST_F(Xml, ASavedDocumentStaysItsOwners)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    Exp("t");
    Page({0}, {{1}});
    for (const QString &nom : {chemin("eleve.mxml"), chemin("eleve.mw3")}) {
        SCOPED_TRACE(nom.toStdString());
        Ecrit(nom, "ancien");
        const QByteArray natif = QFile::encodeName(nom);
        ASSERT_EQ(::chown(natif.constData(), 1234, 1234), 0);
        ASSERT_EQ(::chmod(natif.constData(), 0640), 0);
        ASSERT_TRUE(nom.endsWith(u".mxml") ? FichierMesuriel.EcritXML(nom) : FichierMesuriel.EcritWin(nom));
        struct stat s {};
        ASSERT_EQ(::stat(natif.constData(), &s), 0);
        EXPECT_EQ(s.st_uid, 1234u);
        EXPECT_EQ(s.st_gid, 1234u);
        EXPECT_EQ(s.st_mode & 07777, 0640u);
        EXPECT_NE(Octets(nom), "ancien");
    }
}

TEST_F(Xml, Latin1DeclarationIsHonoured)
{
    ASSERT_TRUE(LitXML(Fixture("latin1.mxml")));
    EXPECT_EQ(grandeurs[0]->fonct.expression, u"durée"_s);
}

TEST_F(Xml, PrecisionGlobalParametersAndParametersGraphReadBack)
{
    const CodeGrandeur t = Exp("t", Variable, "s");
    grandeurs[t]->PrecisionU = 7;
    Page({t}, {{1}});
    NbreParamGlb = 2;
    ParametresGlb[2]->nom = u"k"_s;
    ParametresGlb[2]->setNomUnite(u"N/m"_s);
    ParametresGlb[2]->valCourante = 3.5;
    ParametresGlb[2]->IncertCourante = 0.25;
    bool existe = true;
    QString lu;
    {
        const TgardeSectionReglages g(
            CleGrapheParam, {.existe = [&] { return existe; },
                             .ecritXML = [](QDomElement &e) { ecritEntXML(e, u"Echelle"_s, 3); },
                             .litXML = [&](const QDomElement &e) { lu = e.firstChildElement("Echelle").text(); }});
        ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("g.mxml")));
        existe = false;
        ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("sans.mxml")));
        ASSERT_TRUE(Relit(chemin("g.mxml")));
    }
    EXPECT_EQ(lu, "3");
    EXPECT_EQ(grandeurs[0]->PrecisionU, 7);
    EXPECT_EQ(NbreParamGlb, 2);
    EXPECT_EQ(ParametresGlb[2]->nomUnite(), "N/m");
    EXPECT_EQ(ParametresGlb[2]->valCourante, 3.5);
    EXPECT_EQ(ParametresGlb[2]->IncertCourante, 0.25);
    // Without handlers the variables graph's element is written empty, the others not at all.
    EXPECT_EQ(Enfants(Racine(chemin("sans.mxml"))).filter(QRegularExpression("^(Graphe|FOURIER|GrapheParam)")),
              QStringList{"Graphe"});
}

TEST_F(Xml, SimulationRangeIsAdjustedPageByPage)
{
    Ecrit(chemin("s.mxml"), "<Mesuriel><SOURCE><Acquisition>SIMULATION</Acquisition></SOURCE>"
                            "<VARIABLE Nom=\"t\"><Valeur Page=\"1\">0 10</Valeur></VARIABLE></Mesuriel>");
    ASSERT_TRUE(LitXML(chemin("s.mxml")));
    EXPECT_EQ(ModeAcquisition, AcqSimulation);
    EXPECT_EQ(MinSimulation, 0);
    EXPECT_EQ(MaxSimulation, 20);
    EXPECT_EQ(Colonne(1, 0), (std::vector<double>{0, 10}));
}

// A file that does not say its simulated abscissa is exponential has a linear one, whatever
// the document read before it had: one step beyond the last row is a difference, not a ratio.
TEST_F(Xml, SimulationReadAfterAnExponentialOneIsLinear)
{
    EcritLignes(chemin("log.mw3"), {"ORBELINE MESURIEL WINDOWS 1.0", "£2 NOM VAR", "t", "y", "£1 LOGBOX", "1",
                                    "£2 ACQUISITION", "SIMULATION", "", "£1 PAGE COMMENT", "", "&2 VALEUR VAR",
                                    "1 2", "4 3", "&2 OPTIONS", "1", "1"});
    ASSERT_TRUE(Lit(chemin("log.mw3")));
    ASSERT_TRUE(EchelleLogSimulation);
    ASSERT_EQ(MaxSimulation, 16);
    Ecrit(chemin("s.mxml"), "<Mesuriel><SOURCE><Acquisition>SIMULATION</Acquisition></SOURCE>"
                            "<VARIABLE Nom=\"t\"><Valeur Page=\"1\">1 4</Valeur></VARIABLE></Mesuriel>");
    ASSERT_TRUE(Relit(chemin("s.mxml")));
    EXPECT_FALSE(EchelleLogSimulation);
    EXPECT_EQ(MinSimulation, 1);
    EXPECT_EQ(MaxSimulation, 7);
}

TEST_F(Xml, ADocumentNamedAfterATableIsSavedAsXML)
{
    Exp("t");
    Page({0}, {{1}});
    const TchoixFichier choix = ChoixEnregistrement(chemin("essai.csv"));
    ASSERT_EQ(choix.methode, TmethodeFichier::EcritXML);
    EXPECT_EQ(choix.nom, chemin("essai.mxml"));
    ModifFichier = true;
    ASSERT_TRUE(FichierMesuriel.EcritXML(choix.nom));
    EXPECT_FALSE(ModifFichier);
    EXPECT_EQ(Racine(chemin("essai.mxml")).tagName(), "Mesuriel");
}

TEST_F(Xml, AFailedSaveKeepsTheOldFileAndTheModifiedMark)
{
    Exp("t");
    Page({0}, {{1}});
    ModifFichier = true;
    EXPECT_FALSE(FichierMesuriel.EcritXML(chemin("absent/d.mxml")));
    EXPECT_TRUE(ModifFichier);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"Erreur d'écriture du fichier "_s + chemin("absent/d.mxml"));
}

} // namespace
