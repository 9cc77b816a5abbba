// Writing the native file: the sections of a small document line by line, the name and
// the coding on disk, the rows kept and dropped, and a save that cannot be made.
#include "documentFichier.h"

#include "files/reglagesfichier.h"
#include "numerics/constmes.h"
#include "numerics/fichierAtomique.h"
#include "numerics/ligneswin.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

class EcritWin : public FichierTest
{
protected:
    // x (s) and y (m), three rows.
    void DocumentXY()
    {
        x = Exp("x", Variable, "s");
        y = Exp("y", Variable, "m");
        Page({x, y}, {{0.1, 2.5}, {0.2, 3}, {0.3, 3.5}});
    }
    CodeGrandeur x = 0, y = 0;
};

TEST_F(EcritWin, SmallDocumentHoldsExactlyItsSections)
{
    DocumentXY();
    ModifFichier = true;
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("essai.mw3")));
    const QStringList attendu = {
        "ORBELINE MESURIEL WINDOWS 1.0",
        "£2 NOM VAR", "x", "y",
        "£2 GENRE VAR", "0", "0",
        "£2 UNITE VAR", "s", "m",
        "£2 FORMAT VAR", "0", "0",
        "£2 PRECISION VAR", "4", "4",
        "£2 SIGNIF VAR", "", "",
        "£1 TRIGO", "0",
        "£2 ACQUISITION", "CLAVIER", "",
        "£1 PAGE COMMENT", "",
        "&3 VALEUR VAR", "0,1 2,5 ", "0,2 3 ", "0,3 3,5 ",
        "&2 OPTIONS", "1", "1"};
    EXPECT_EQ(Lignes(chemin("essai.mw3")), attendu);
    EXPECT_FALSE(ModifFichier);
    // The recovery copy holds the same document in its working form.
    EXPECT_EQ(Lignes(NomFichierTravail), attendu);
}

// A save killed before its rename left its temporary under the program's own name, with no
// writer holding it: the next save or read of the document removes it. The files of the user
// beside the document stay, however much their names look like temporaries.
TEST_F(EcritWin, StaleTemporariesOfTheDocumentAreRemovedAtTheNextSaveOrRead)
{
    DocumentXY();
    const QString perime = DebutTemporaire(chemin("essai.mw3")) + QStringLiteral("Ab12cD.tmp");
    const QStringList gardes = {chemin("essai.mw3.Ab12cD"), chemin("essai.mw3.copie1"), chemin("essai.mw3.Copie2"),
                                chemin("essai.mw3.backup"), DebutTemporaire(chemin("autre.mw3")) + QStringLiteral("Ab12cD.tmp")};
    for (const QString &nom : gardes + QStringList{perime})
        Ecrit(nom, "ORBELINE MESURIEL WINDOWS 1.0\n");
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("essai.mw3")));
    EXPECT_FALSE(QFileInfo::exists(perime));
    for (const QString &nom : gardes)
        EXPECT_TRUE(QFileInfo::exists(nom)) << nom.toStdString();
    const QString perimeLu = DebutTemporaire(chemin("essai.mw3")) + QStringLiteral("Zz9999.tmp");
    Ecrit(perimeLu, "x");
    ResetDocument();
    ASSERT_TRUE(Lit(chemin("essai.mw3")));
    EXPECT_FALSE(QFileInfo::exists(perimeLu));
    for (const QString &nom : gardes)
        EXPECT_TRUE(QFileInfo::exists(nom)) << nom.toStdString();
}

// The program killed while it wrote the recovery copy left its temporary in the recovery
// folder: the next save that writes the copy removes it, and nothing else.
TEST_F(EcritWin, StaleTemporariesOfTheRecoveryCopyAreRemovedAtTheNextSave)
{
    DocumentXY();
    const QString perime = DebutTemporaire(NomFichierTravail) + QStringLiteral("Ab12cD.tmp");
    const QString autre = NomFichierTravail + QStringLiteral(".backup");
    const QString ressemblant = NomFichierTravail + QStringLiteral(".Ab12cD");
    Ecrit(perime, "ORBELINE MESURIEL WINDOWS 1.0\n");
    Ecrit(autre, "x");
    Ecrit(ressemblant, "x");
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("essai.mw3")));
    EXPECT_FALSE(QFileInfo::exists(perime));
    EXPECT_TRUE(QFileInfo::exists(autre));
    EXPECT_TRUE(QFileInfo::exists(ressemblant));
}

// Two running programs: the one that holds the recovery copy's lock writes it; the other
// saves its file whole and leaves that copy alone.
TEST_F(EcritWin, TheRecoveryCopyOfAnotherRunningProgramIsLeftAlone)
{
    QLockFile autre(NomFichierTravail + QStringLiteral(".verrou"));
    ASSERT_TRUE(autre.tryLock(0));
    Ecrit(NomFichierTravail, "la copie de l'autre programme\n");
    // The temporary of the copy the other program is writing stays too.
    TfichierAtomique enCours(NomFichierTravail);
    ASSERT_TRUE(enCours.Ouvre());
    DocumentXY();
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("essai.mw3")));
    EXPECT_EQ(Lignes(chemin("essai.mw3")).value(0), "ORBELINE MESURIEL WINDOWS 1.0");
    EXPECT_EQ(Octets(NomFichierTravail), "la copie de l'autre programme\n");
    EXPECT_TRUE(QFileInfo::exists(enCours.NomTemporaire()));
}

TEST_F(EcritWin, NameGetsTheNativeExtensionAndKeepsAnExistingOne)
{
    DocumentXY();
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("essai.txt")));
    EXPECT_TRUE(QFileInfo::exists(chemin("essai.mw3")));
    EXPECT_FALSE(QFileInfo::exists(chemin("essai.txt")));
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("ANCIEN.MW3")));
    EXPECT_TRUE(QFileInfo::exists(chemin("ANCIEN.MW3")));
    EXPECT_FALSE(QFileInfo::exists(chemin("ANCIEN.mw3")));
}

TEST_F(EcritWin, MemoLinesLoseTheirResultAndGreekLettersTakeTheirFileBytes)
{
    const CodeGrandeur rho = Exp(u"ρ"_s);
    Page({rho}, {{1}});
    memo.lignes = {u"v = dx/dt --> 2,5 m/s"_s, u"'τ = 2"_s, QString(), QString()};
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("grec.mw3")));
    const QList<QByteArray> l = Octets(chemin("grec.mw3")).split('\n');
    EXPECT_EQ(l[2], QByteArray("\x8D")); // ρ on disk
    const qsizetype memoTag = l.indexOf(QByteArray("\xA3" "2 MEMO GRANDEURS"));
    ASSERT_GE(memoTag, 0); // trailing empty lines are not stored
    EXPECT_EQ(l[memoTag + 1], QByteArray("v = dx/dt "));
    EXPECT_EQ(l[memoTag + 2], QByteArray("'\x8F = 2")); // τ on disk
}

// A save to the native file of texts that it gives back changed asks first, naming the
// characters, what each becomes and where they stand: Yes writes the XML document, which
// keeps them; No the native file with its replacements; Cancel nothing. Texts it holds (Greek
// letters, accents, superscripts) ask nothing, nor does a save as XML.
TEST_F(EcritWin, TextsTheNativeFileCannotHoldAskForTheXmlFormat)
{
    const QString question = u"Le format .mw3 ne peut pas garder ces caractères, qu'il remplace : "
                             u"« Θ→Ω » (significations), « ≈→? →→? » (mémo).\n"
                             u"Enregistrer au format XML (.mxml), qui les garde ?\n"
                             u"(Non : enregistrer au format .mw3 avec ces remplacements)"_s;
    const struct
    {
        TreponseDialogue reponse;
        bool ecrit;
        TmethodeFichier methode;
        const char *nom;
        QStringList memoRelu;
    } cas[] = {
        {TreponseDialogue::Oui, true, TmethodeFichier::EcritXML, "oui.mxml", {u"'g ≈ 9,81"_s, u"'ρ = 2,5 m/s² → ≈ é"_s}},
        {TreponseDialogue::Non, true, TmethodeFichier::EcritWin, "non.mw3", {u"'g ? 9,81"_s, u"'ρ = 2,5 m/s² ? ? é"_s, {}}},
        {TreponseDialogue::Annuler, false, TmethodeFichier::EcritWin, "annuler.mw3", {}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        ResetDocument();
        DocumentXY();
        grandeurs[y]->fonct.expression = u"angle Θ"_s;
        memo.lignes = {u"'g ≈ 9,81"_s, u"'ρ = 2,5 m/s² → ≈ é"_s};
        dialogues.vus.clear();
        dialogues.reponses = {c.reponse};
        const QString nom = chemin(QString::fromLatin1(c.nom));
        const std::optional<TchoixFichier> choix = ChoixFormatNatif(ChoixEnregistrementSous(nom.left(nom.lastIndexOf(u'.'))));
        ASSERT_EQ(dialogues.vus.size(), 1u);
        EXPECT_EQ(dialogues.vus[0].genre, TServiceDialogueScripte::QuestionAnnuler_);
        EXPECT_EQ(dialogues.vus[0].message, question);
        ASSERT_EQ(choix.has_value(), c.ecrit);
        if (!choix)
            continue;
        EXPECT_EQ(choix->methode, c.methode);
        EXPECT_EQ(choix->nom, nom);
        ASSERT_TRUE(c.methode == TmethodeFichier::EcritWin ? FichierMesuriel.EcritWin(choix->nom)
                                                            : FichierMesuriel.EcritXML(choix->nom));
        ResetDocument();
        memo.lignes.clear();
        NomFichierDonnees = choix->nom;
        ASSERT_TRUE(c.methode == TmethodeFichier::EcritWin ? FichierMesuriel.LitWin()
                                                            : FichierMesuriel.LitXML(choix->nom, true));
        EXPECT_EQ(memo.lignes, c.memoRelu);
        EXPECT_EQ(grandeurs[y]->fonct.expression, c.methode == TmethodeFichier::EcritWin ? u"angle Ω"_s : u"angle Θ"_s);
    }
    EXPECT_FALSE(QFileInfo::exists(chemin("annuler.mw3")));
    EXPECT_FALSE(QFileInfo::exists(chemin("oui.mw3")));

    // Nothing to ask.
    ResetDocument();
    DocumentXY();
    grandeurs[y]->fonct.expression = u"hauteur ρ²"_s;
    memo.lignes = {u"'Δt ≤ 5 µs, ⁴He, à côté"_s};
    dialogues.vus.clear();
    EXPECT_TRUE(CaracteresNonTenusWin().empty());
    for (const TchoixFichier &choix : {ChoixEnregistrementSous(chemin("rien")), ChoixEnregistrement(chemin("rien.mxml"))}) {
        const std::optional<TchoixFichier> retenu = ChoixFormatNatif(choix);
        ASSERT_TRUE(retenu.has_value());
        EXPECT_EQ(retenu->methode, choix.methode);
        EXPECT_EQ(retenu->nom, choix.nom);
    }
    grandeurs[y]->fonct.expression = u"≈"_s; // an XML save asks nothing
    EXPECT_TRUE(ChoixFormatNatif(ChoixEnregistrement(chemin("rien.mxml"))).has_value());
    EXPECT_TRUE(dialogues.vus.empty());
}

// A graph's settings name quantities, some in plain lines (the statistics' and Fourier's
// choices): a name such a line cannot hold is said too, as what the graphs' settings lose.
TEST_F(EcritWin, NamesTheGraphsSettingsCannotHoldAreSaid)
{
    DocumentXY();
    const TgardeSectionReglages stat(CleStatistique, {.ecrit = [] {
                                                           EcritSousSectionWin(2, u"X"_s);
                                                           EcritLigneWin(u"θ"_s);
                                                           EcritChaineWin(u"ω"_s);
                                                       }});
    const TcaracteresLieux perdus = CaracteresNonTenusWin();
    ASSERT_EQ(perdus.size(), 1u);
    EXPECT_EQ(perdus[0].lieu, constmes::LieuReglages);
    EXPECT_EQ(perdus[0].caracteres, u"θ"_s);
}

// Names that the file's coding makes one (Φ and ρ, Θ and Ω, Ξ and ω, κ and k, Π2 and τ2):
// the question says what each character becomes and which name the file holds instead; No
// writes a file that opens again with every quantity, its column and the formulas that name
// it (the memo and the uncertainty formulas, written in plain lines, then lose nothing), and
// so does the recovery copy.
TEST_F(EcritWin, NamesTheCodingWouldMakeOneAreWrittenApart)
{
    const struct
    {
        const char16_t *change, *garde, *relu;
    } cas[] = {{u"Φ", u"ρ", u"Phi2"}, {u"Θ", u"Ω", u"Theta2"}, {u"Ξ", u"ω", u"Xi2"}, {u"κ", u"k", u"kappa2"},
               {u"Π2", u"τ2", u"Pi22"}};
    for (const auto &c : cas) {
        const QString change = QString::fromUtf16(c.change), garde = QString::fromUtf16(c.garde);
        const QString relu = QString::fromUtf16(c.relu);
        SCOPED_TRACE(change.toStdString());
        ResetDocument();
        const CodeGrandeur a = Exp(change), b = Exp(garde);
        Page({a, b}, {{1, 2}, {3, 4}});
        memo.lignes = {u"s = %1 + 2*%2_m"_s.arg(change, garde), u"d = %1'"_s.arg(change)};
        grandeurs[a]->IncertCalc.expression = u"0.01*%1"_s.arg(change); // a plain line of the file
        dialogues.vus.clear();
        dialogues.reponses = {TreponseDialogue::Non};
        const std::optional<TchoixFichier> choix = ChoixFormatNatif(ChoixEnregistrementSous(chemin("grec")));
        ASSERT_TRUE(choix.has_value());
        ASSERT_EQ(dialogues.vus.size(), 1u);
        const QString premier = change.left(1);
        EXPECT_EQ(dialogues.vus[0].message,
                  u"Le format .mw3 ne peut pas garder ces caractères, qu'il remplace : « %1→%2 » (noms des grandeurs).\n"
                  u"Noms changés pour rester distincts : %3→%4.\n"
                  u"Enregistrer au format XML (.mxml), qui les garde ?\n"
                  u"(Non : enregistrer au format .mw3 avec ces remplacements)"_s.arg(premier, RelueWin(premier, true), change, relu));
        ASSERT_TRUE(FichierMesuriel.EcritWin(choix->nom));
        for (const QString &fichier : {choix->nom, NomFichierTravail}) {
            ResetDocument();
            memo.lignes.clear();
            dialogues.vus.clear();
            ASSERT_TRUE(Lit(fichier)) << ErreurFichier.toStdString();
            ASSERT_EQ(NbreGrandeurs, 2);
            EXPECT_EQ(grandeurs[0]->nom, relu);
            EXPECT_EQ(grandeurs[1]->nom, garde);
            EXPECT_EQ(Colonne(1, 0), (std::vector<double>{1, 3}));
            EXPECT_EQ(Colonne(1, 1), (std::vector<double>{2, 4}));
            EXPECT_EQ(memo.lignes, (QStringList{u"s = %1 + 2*%2_m"_s.arg(relu, garde), u"d = %1'"_s.arg(relu), {}}));
            EXPECT_EQ(grandeurs[0]->IncertCalc.expression, u"0.01*%1"_s.arg(relu));
        }
    }
}

// A Greek name in an uncertainty formula, which the file writes in its plain coding: the
// quantity is written under a name every line keeps, so that the formula read back names it
// and gives the same uncertainties; a Greek name that no such formula holds keeps its letter.
TEST_F(EcritWin, AGreekNameOfAnUncertaintyFormulaReadsBackAndComputes)
{
    const CodeGrandeur rho = Exp(u"ρ"_s), x = Exp("x"), theta = Exp(u"θ"_s);
    Page({rho, x, theta}, {{2, 1, 5}, {4, 3, 6}});
    grandeurs[x]->IncertCalc.expression = u"0.5*ρ"_s;
    MajIndexGrandeurs();
    pages[1]->RecalculP();
    const std::vector<double> attendu = Colonne(1, x, true);
    ASSERT_EQ(attendu, (std::vector<double>{1, 2}));
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("incertitude.mw3")));
    ResetDocument();
    ASSERT_TRUE(Lit(chemin("incertitude.mw3"))) << ErreurFichier.toStdString();
    ASSERT_EQ(NbreGrandeurs, 3);
    const QString nomRho = grandeurs[0]->nom;
    EXPECT_EQ(RelueWin(nomRho, false), nomRho);
    EXPECT_EQ(grandeurs[2]->nom, u"θ"_s);
    EXPECT_EQ(grandeurs[1]->IncertCalc.expression, u"0.5*"_s + nomRho);
    pages[1]->RecalculP();
    EXPECT_EQ(Colonne(1, 1, true), attendu);
}

// The meaning of a text Variable goes in a section of its own, and comes back.
TEST_F(EcritWin, TheMeaningOfATextVariableIsKept)
{
    const CodeGrandeur t = Exp("t");
    const CodeGrandeur nom = Exp("nom");
    grandeurs[nom]->fonct.genreC = g_texte;
    grandeurs[nom]->fonct.expression = u"étiquette θ"_s;
    grandeurs[t]->fonct.expression = u"temps"_s;
    MajIndexGrandeurs();
    Tpage &p = Page({t}, {{1}, {2}});
    p.setTexteVar(nom, 0, u"a"_s);
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("texte.mw3")));
    const QStringList l = Lignes(chemin("texte.mw3"));
    EXPECT_EQ(l.mid(l.indexOf("£1 SIGNIF TV") + 1, 1), QStringList{u"étiquette \x8C"_s}); // θ's byte
    ResetDocument();
    ASSERT_TRUE(Lit(chemin("texte.mw3")));
    ASSERT_EQ(NbreGrandeurs, 2);
    EXPECT_EQ(grandeurs[1]->fonct.genreC, g_texte);
    EXPECT_EQ(grandeurs[1]->fonct.expression, u"étiquette θ"_s);
    EXPECT_EQ(grandeurs[0]->fonct.expression, u"temps"_s);
}

// A last row whose values are all missing keeps the uncertainties typed for it.
TEST_F(EcritWin, ALastRowOfMissingValuesKeepsItsUncertainties)
{
    const CodeGrandeur t = Exp("t");
    const CodeGrandeur u = Exp("u");
    Tpage &p = Page({t, u}, {{1, 2}, {NaN, NaN}, {NaN, NaN}});
    (*p.IncertVar[u])[1] = 0.5;
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("incert.mw3")));
    EXPECT_EQ(p.nmes(), 2);
    ResetDocument();
    ASSERT_TRUE(Lit(chemin("incert.mw3")));
    ASSERT_EQ(pages[1]->nmes(), 2);
    const std::vector<double> incert = Colonne(1, 1, true);
    EXPECT_TRUE(std::isnan(incert[0]));
    EXPECT_EQ(incert[1], 0.5);
    EXPECT_TRUE(std::isnan(Colonne(1, 1)[1]));
}

TEST_F(EcritWin, TrailingEmptyRowsAreDroppedFromFileAndPageHalfFilledKept)
{
    const CodeGrandeur t = Exp("t");
    const CodeGrandeur u = Exp("u");
    Tpage &p = Page({t, u}, {{1, 2}, {NaN, 3}, {NaN, NaN}, {NaN, NaN}});
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("vide.mw3")));
    const QStringList l = Lignes(chemin("vide.mw3"));
    const qsizetype v = l.indexOf("&2 VALEUR VAR");
    ASSERT_GE(v, 0);
    EXPECT_EQ(l[v + 1], "1 2 ");
    EXPECT_EQ(l[v + 2], "NAN 3 ");
    EXPECT_EQ(l[v + 3], "&2 OPTIONS");
    EXPECT_EQ(p.nmes(), 2);
}

// A page of a megabyte of rows is written by groups of rows and read by pieces: every row
// whole and in its place, each number as a value alone writes it, and read back the same.
TEST_F(EcritWin, RowsOfALongPageAreWrittenAndReadWhole)
{
    constexpr int n = 20000;
    DocumentXY();
    Tpage &p = *pages[1];
    p.SetNmes(n);
    for (int i = 0; i < n; ++i) {
        (*p.ValeurVar[x])[i] = i;
        (*p.ValeurVar[y])[i] = i % 3 == 0 ? NaN : std::ldexp(1.0 + i / 7.0, i % 64 - 32);
    }
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("long.mw3")));
    const QStringList l = Lignes(chemin("long.mw3"));
    const qsizetype valeurs = l.indexOf(QStringLiteral("&%1 VALEUR VAR").arg(n));
    ASSERT_GE(valeurs, 0);
    ASSERT_GT(l.size(), valeurs + n + 1);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(l[valeurs + 1 + i], affichenombre::Fichier((*p.ValeurVar[x])[i], u',') + u' '
                                          + affichenombre::Fichier((*p.ValeurVar[y])[i], u',') + u' ')
            << "row " << i;
    EXPECT_TRUE(l[valeurs + 1 + n].startsWith(u'&'));

    const std::vector<double> ecritesX = Colonne(1, x), ecritesY = Colonne(1, y);
    ResetDocument();
    ASSERT_TRUE(Lit(chemin("long.mw3")));
    ASSERT_EQ(pages[1]->nmes(), n);
    EXPECT_EQ(Colonne(1, 0), ecritesX);
    const std::vector<double> luesY = Colonne(1, 1);
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(std::isnan(ecritesY[i]) ? std::isnan(luesY[i])
                                            : affichenombre::Fichier(luesY[i], u',') == affichenombre::Fichier(ecritesY[i], u','))
            << "row " << i;
}

TEST_F(EcritWin, UncertaintiesOfLongPagesAreWrittenAndTextVariablesAreGenre19)
{
    const CodeGrandeur t = Exp("t");
    const CodeGrandeur nom = Exp("nom");
    grandeurs[nom]->fonct.genreC = g_texte;
    MajIndexGrandeurs();
    ASSERT_TRUE(NouvellePage());
    Tpage &p = *pages[1];
    p.SetNmes(200);
    for (int i = 0; i < 200; ++i)
        (*p.ValeurVar[t])[i] = i;
    (*p.IncertVar[t])[199] = 0.5;
    p.setTexteVar(nom, 0, u"début"_s);
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("long.mw3")));
    const QStringList l = Lignes(chemin("long.mw3"));
    const qsizetype genre = l.indexOf("£2 GENRE VAR");
    EXPECT_EQ(l.mid(genre + 1, 2), QStringList({"0", "19"}));
    const qsizetype textes = l.indexOf("&200 TEXTE VAR");
    ASSERT_GE(textes, 0);
    EXPECT_EQ(l[textes + 1], u"début"_s);
    const qsizetype incert = l.indexOf("&200 INCERT VAR");
    ASSERT_GE(incert, 0);
    EXPECT_EQ(l[incert + 1], "NAN ");
    EXPECT_EQ(l[incert + 200], "0,5 ");
}

TEST_F(EcritWin, SettingsSectionsComeFromTheirOwnersWhenTheyExist)
{
    DocumentXY();
    bool statistiques = false;
    const TgardeSectionReglages graphe(CleGrapheVar, {{}, [] {
                                                          EcritSousSectionWin(1, u"X"_s);
                                                          EcritLigneWin(u"t"_s);
                                                      }, [] {}});
    const TgardeSectionReglages stat(CleStatistique, {[&] { return statistiques; },
                                                      [] { EcritSousSectionWin(0, u"Y"_s); }, [] {}});
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("reglages.mw3")));
    const QStringList l = Lignes(chemin("reglages.mw3"));
    const qsizetype g = l.indexOf("£0 GRAPHE VAR");
    ASSERT_GE(g, 0);
    EXPECT_EQ(l.mid(g + 1, 3), QStringList({"&1 X", "t", "£1 PAGE COMMENT"}));
    EXPECT_FALSE(l.contains("£0 STATISTIQUE"));
    EXPECT_FALSE(l.contains("£0 FOURIER"));
}

// Root passes over file permissions; the test gives that up for its own process (the rights
// come back after the test: commun/etatGlobal.h).
void SansDroitsSurLesFichiers()
{
    __user_cap_header_struct entete{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct donnees[2]{};
    if (syscall(SYS_capget, &entete, donnees) != 0)
        return;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        donnees[0].effective &= ~(1u << cap);
    syscall(SYS_capset, &entete, donnees);
}

TEST_F(EcritWin, SaveIntoReadOnlyFolderKeepsOldFileAndModifiedMark)
{
    DocumentXY();
    const QString sousDossier = chemin("protege");
    ASSERT_TRUE(QDir().mkdir(sousDossier));
    const QString cible = sousDossier + "/essai.mw3";
    Ecrit(cible, "ancien\n");
    ASSERT_TRUE(QFile::setPermissions(sousDossier, QFile::ReadOwner | QFile::ExeOwner));
    SansDroitsSurLesFichiers();
    ModifFichier = true;
    EXPECT_FALSE(FichierMesuriel.EcritWin(cible));
    EXPECT_EQ(Octets(cible), QByteArray("ancien\n"));
    EXPECT_TRUE(ModifFichier);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"Erreur d'écriture du fichier "_s + cible);
    QFile::setPermissions(sousDossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
