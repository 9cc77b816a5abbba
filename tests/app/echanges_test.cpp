// What the program writes reads back whole, through every pair of a writer and a reader a
// user has: "Exporter CSV" then "Ouvrir", the tab-separated text export then "Ouvrir",
// "Copier tableau" then "Coller document" or "Coller page", the copied table saved as text,
// the native and the XML files. Random documents (seeded) of one or several pages, Greek and
// accented names and the names u, e and E, units with prefixes, powers of ten, parentheses
// and typed carets, uncertainties, texts with blanks, quotes, separators and line breaks and
// texts that read as numbers, dates, a missing value or a section tag, dates, times, empty
// cells and quantities with no value on a page; texts that begin with every character a
// writer or a reader gives a meaning to; and the fixed cases that failed: the uncertainty
// columns of the copied table, a unit with a power of ten, uncertainties far below their
// values, the uncertainties of a text.
#include "grandeurs_fixture.h"

#include "app/cellulesValeurs.h"
#include "files/pertesLecture.h"
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/qstringprint.h"
#include "numerics/uniteker.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gmock/gmock.h>

#include <cmath>
#include <random>

using namespace Qt::StringLiterals;

namespace echanges {

constexpr double Manque = std::numeric_limits<double>::quiet_NaN();

// The pairs of a writer and a reader.
enum class Tpaire : std::uint8_t { Csv, TexteTab, CopieDocument, CopiePage, Txt, Natif, Xml };

const char *nomPaire(Tpaire p)
{
    switch (p) {
    case Tpaire::Csv: return "Exporter CSV, Ouvrir";
    case Tpaire::TexteTab: return "Texte (Tab), Ouvrir";
    case Tpaire::CopieDocument: return "Copier tableau, Coller document";
    case Tpaire::CopiePage: return "Copier tableau, Coller page";
    case Tpaire::Txt: return "Copier tableau, texte enregistré, Ouvrir";
    case Tpaire::Natif: return "fichier natif";
    default: return "XML";
    }
}

// What a pair keeps of a document, beyond names, units, values and texts.
struct Tgarde
{
    bool toutesPages = false;  // every page (else the current one, the first)
    bool incertitudes = false; // the uncertainties
    bool formats = false;      // dates, date-times and times read as such
    // What becomes of TAB and line ends in texts: kept; each a blank (the tab-separated
    // forms); line ends "?" (the native file, whose save names them first).
    enum : std::uint8_t { Gardes, Blancs, Interrogation } sauts = Gardes;
    // The format of a quantity with no value on the pages kept (a table has no place for it).
    bool formatSansValeur = false;
    // The reader says the units that no unit of the program reads (the table readers).
    bool unitesDites = true;
    // The copied table writes a unit with a power of ten in front (10⁻⁷ J) as the grid shows
    // it, with a prefix where one exists (nJ) and its numbers scaled to it: the same values.
    bool commeAffichees = false;
};

Tgarde garde(Tpaire p, bool incertitudesMontrees)
{
    switch (p) {
    case Tpaire::Csv: return {false, false, true, Tgarde::Gardes};
    case Tpaire::TexteTab: return {false, false, true, Tgarde::Blancs};
    case Tpaire::CopieDocument: return {false, incertitudesMontrees, true, Tgarde::Blancs, false, true, true};
    case Tpaire::CopiePage: return {true, incertitudesMontrees, true, Tgarde::Blancs, false, true, true};
    case Tpaire::Txt: return {false, incertitudesMontrees, true, Tgarde::Blancs, false, true, true};
    case Tpaire::Natif: return {true, true, true, Tgarde::Interrogation, true, false};
    default: return {true, true, true, Tgarde::Gardes, true, false};
    }
}

QString nombre(double v) { return std::isnan(v) ? u"—"_s : QString::number(v, 'g', 17); }

// The quantities whose unit is written with a power of ten in front (10⁻⁷ J, 1E-2 m).
QStringList NomsAPuissance()
{
    QStringList noms;
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
        int32_t p = 0;
        if (uniteker::PuissanceEnTete(grandeurs[c]->nomUnite(), p) > 0)
            noms << grandeurs[c]->nom;
    }
    return noms;
}

// The document as compared: its Variables (name, unit, kind, format) and the pages kept,
// one line each, so that a difference shows as the line it is; the quantities named in sans
// left out. The quantities named in `enSI` are compared by their unit without its power of
// ten and their values in SI units, to 12 digits.
QStringList Instantane(const Tgarde &g, const QStringList &sans = {}, const QStringList &enSI = {})
{
    QStringList l;
    const int nPages = g.toutesPages ? NbrePages : std::min(NbrePages, 1);
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
        const Tgrandeur &q = *grandeurs[c];
        if (q.genreG != Variable || sans.contains(q.nom))
            continue;
        const bool texte = q.fonct.genreC == g_texte;
        bool valeur = g.formatSansValeur;
        for (int p = 1; p <= nPages && !valeur && !texte; ++p)
            for (int i = 0; i < pages[p]->nmes() && !valeur; ++i)
                valeur = !std::isnan((*pages[p]->ValeurVar[c])[i]);
        const int format = g.formats && !texte && valeur ? int(q.FormatU) : 0;
        const QString unite = enSI.contains(q.nom) ? uniteker::SansPrefixe(q.nomUnite()).toString() : q.nomUnite();
        l << u"%1 [%2] %3 %4"_s.arg(q.nom, unite, texte ? u"texte"_s : u"nombre"_s).arg(format);
    }
    for (int p = 1; p <= nPages; ++p) {
        const Tpage &page = *pages[p];
        l << u"page %1 : %2 lignes"_s.arg(p).arg(page.nmes());
        for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
            const Tgrandeur &q = *grandeurs[c];
            if (q.genreG != Variable || sans.contains(q.nom))
                continue;
            QStringList v, u;
            for (int i = 0; i < page.nmes(); ++i) {
                if (q.fonct.genreC == g_texte) {
                    QString t = page.getTexteVar(c, i);
                    for (QChar &ch : t)
                        if (g.sauts == Tgarde::Blancs && (ch == u'\t' || ch == u'\r' || ch == u'\n'))
                            ch = u' ';
                        else if (g.sauts == Tgarde::Interrogation && (ch == u'\r' || ch == u'\n'))
                            ch = u'?';
                    v << u'«' + t + u'»';
                    continue;
                }
                const double x = page.ValeurVar[c] && i < int(page.ValeurVar[c]->size()) ? (*page.ValeurVar[c])[i] : Manque;
                const double ux = page.IncertVar[c].valeur(std::size_t(i));
                if (enSI.contains(q.nom)) {
                    const double si = std::pow(10.0, q.puissance);
                    v << (std::isnan(x) ? u"—"_s : QString::number(x * si, 'g', 12));
                    u << (std::isnan(ux) ? u"—"_s : QString::number(ux * si, 'g', 12));
                    continue;
                }
                v << nombre(x);
                u << nombre(ux);
            }
            l << q.nom + u" : "_s + v.join(u' ');
            if (g.incertitudes && q.fonct.genreC != g_texte)
                l << u"u("_s + q.nom + u") : "_s + u.join(u' ');
        }
    }
    return l;
}

// --- the random documents

const QStringList Noms{u"t"_s,  u"x"_s,     u"θ"_s,      u"λ"_s,     u"Δt"_s,      u"vitesse"_s, u"énergie"_s,
                       u"Ω"_s,  u"ρ2"_s,    u"α"_s,      u"masse"_s, u"σ"_s,       u"Uc"_s,      u"ψ"_s,
                       u"hauteur"_s, u"débit"_s, u"température"_s, u"ζ"_s, u"u"_s, u"e"_s, u"E"_s};
// Units as typed: prefixes, powers of ten as the grid shows them or typed, carets,
// parentheses.
const QStringList Unites{u""_s,       u"s"_s,          u"m"_s,       u"km/h"_s,         u"mmol/L"_s,
                         u"10⁻⁷ J"_s, u"10⁻⁵ m.kg.s⁻¹"_s, u"m/s^2"_s, u"kg/m^3"_s,       u"kΩ"_s,
                         u"°C"_s,     u"µs"_s,         u"g/cm3"_s,   u"10^-3 mol"_s,    u"1E-2 m"_s,
                         u"10⁴ Pa"_s, u"hPa"_s,        u"°"_s,       u"10^3 m"_s,       u"J/(kg.K)"_s};
const QStringList Textes{u""_s,
                         u"Ω 5 µm ± 2 %"_s,
                         u"pluie"_s,
                         u"Le Puy"_s,
                         u"dit \"oui\""_s,
                         u"a;b,c"_s,
                         u"ligne\nsur deux"_s,
                         u"tab\tici"_s,
                         u"=SOMME(A1:A2)"_s,
                         u"-3 essais"_s,
                         u"élève « ÉTÉ »"_s,
                         u"  blancs  "_s,
                         u"'cité"_s,
                         u"007"_s,
                         u"1e3"_s,
                         u"12/03/2024"_s,
                         u"NaN"_s,
                         u"-2,5"_s,
                         u"&co"_s,
                         u"&4 VARIAB_TEXTE"_s,
                         u"&3 INCERT"_s};

enum class Tsorte : std::uint8_t { Nombre, Texte, Date, DateHeure, Heure };

// A value of few digits (every writer writes it whole) or, now and then, a missing one.
double valeur(std::mt19937 &g, Tsorte s, bool manquePermis)
{
    if (manquePermis && g() % 7 == 0)
        return Manque;
    switch (s) {
    case Tsorte::Date: return 45000 + double(g() % 2000);
    case Tsorte::DateHeure: return 45000 + double(g() % 2000) + double(g() % 64) / 64;
    case Tsorte::Heure: return double(g() % 64) / 64;
    default: break;
    }
    const int chiffres = int(g() % 999) + 1;
    const int exposant = int(g() % 9) - 5;
    const bool negatif = g() % 4 == 0;
    return (u"%1%2e%3"_s.arg(negatif ? u"-"_s : QString()).arg(chiffres).arg(exposant)).toDouble();
}

// An uncertainty of two digits, or missing.
double incertitude(std::mt19937 &g)
{
    if (g() % 5 == 0)
        return Manque;
    return (u"%1e%2"_s.arg(int(g() % 90) + 10).arg(int(g() % 5) - 4)).toDouble();
}

// A document of 1 to 3 pages and 2 to 5 Variables, the first numeric and never missing (a
// row always holds a number), maybe one text column and one of dates or times. The first
// row of the first page is whole (a column of only missing values says nothing of dates)
// but where a whole column of a page is left empty.
void DocumentAleatoire(std::mt19937 &g)
{
    ResetDocument();
    ModeAcquisition = AcqClavier;
    QStringList noms = Noms;
    std::shuffle(noms.begin(), noms.end(), g);
    const int n = 2 + int(g() % 4);
    std::vector<Tsorte> sortes(std::size_t(n), Tsorte::Nombre);
    if (g() % 2 == 0)
        sortes[1 + g() % std::size_t(n - 1)] = Tsorte::Texte;
    if (g() % 2 == 0)
        sortes[1 + g() % std::size_t(n - 1)] = Tsorte(2 + g() % 3);
    for (int k = 0; k < n; ++k) {
        const CodeGrandeur c = AjouteExperimentale(noms[k], Variable);
        Tgrandeur &q = *grandeurs[c];
        switch (sortes[std::size_t(k)]) {
        case Tsorte::Texte: q.fonct.genreC = g_texte; break;
        case Tsorte::Date: q.FormatU = fDate; break;
        case Tsorte::DateHeure: q.FormatU = fDateTime; break;
        case Tsorte::Heure: q.FormatU = fTime; break;
        default: LitUniteSaisie(q, Unites[int(g() % Unites.size())]); break;
        }
    }
    MajIndexGrandeurs();
    const int nPages = 1 + int(g() % 3);
    for (int p = 0; p < nPages; ++p) {
        AjoutePage();
        Tpage &page = *pages[pageCourante];
        const int lignes = 1 + int(g() % 6);
        page.SetNmes(lignes);
        for (int k = 0; k < n; ++k) {
            const bool vide = k > 0 && g() % 8 == 0; // no value on this page
            for (int i = 0; i < lignes; ++i) {
                if (sortes[std::size_t(k)] == Tsorte::Texte) {
                    QString t = Textes[int(g() % Textes.size())];
                    if (t.isEmpty() && p == 0 && i == 0)
                        t = Textes[1];
                    page.setTexteVar(CodeGrandeur(k), i, vide ? QString() : t);
                    continue;
                }
                if (vide) {
                    (*page.ValeurVar[k])[i] = Manque;
                    continue;
                }
                (*page.ValeurVar[k])[i] = valeur(g, sortes[std::size_t(k)], k > 0 && (p > 0 || i > 0));
                if (sortes[std::size_t(k)] == Tsorte::Nombre)
                    (*page.IncertVar[k])[i] = incertitude(g);
            }
        }
        page.affecteVariableP(false);
    }
    pageCourante = 1;
}

class Echanges : public ProgrammeDemarre
{
protected:
    void SetUp() override
    {
        ProgrammeDemarre::SetUp();
        dialogues = std::make_unique<TServiceDialogueScripte>(); // over the start-up's service
        FormatDateCourte = u"dd/MM/yyyy"_s;
        SeparateurDecimal = u',';
    }
    void TearDown() override
    {
        SeparateurDecimal = separateurAvant;
        dialogues.reset();
        ProgrammeDemarre::TearDown();
    }

    QString fichier(const QString &nom) const { return dossier.filePath(nom); }

    // "Copier tableau" of page p, as the grid shows it.
    static QString copie(int p, bool incert)
    {
        pageCourante = p;
        TsetColonnes permises;
        int derniere = 0;
        PermisVariab(incert, permises, derniere);
        return CopieTableau(incert);
    }
    static bool colle(const QString &texte, bool page)
    {
        QGuiApplication::clipboard()->setText(texte);
        return page ? FichierMesuriel.AjoutePressePapier() : FichierMesuriel.LitPressePapier();
    }

    // The document written by the pair's writer and read back by its reader.
    bool allerRetour(Tpaire paire, bool incert)
    {
        switch (paire) {
        case Tpaire::Csv: {
            const QString f = fichier(u"doc.csv"_s);
            FichierMesuriel.EcritTableur(f);
            ResetDocument();
            return FichierMesuriel.LitCSV(f, true);
        }
        case Tpaire::TexteTab: {
            const QString f = fichier(u"export.txt"_s);
            FichierMesuriel.EcritTableur(f);
            ResetDocument();
            return FichierMesuriel.LitTableur(f);
        }
        case Tpaire::Txt: {
            // The copied table saved by the user as a text file, opened as a table.
            const QString f = fichier(u"doc.txt"_s);
            QFile texte(f);
            if (!texte.open(QIODevice::WriteOnly) || texte.write(copie(1, incert).toUtf8()) < 0)
                return false;
            texte.close();
            ResetDocument();
            return FichierMesuriel.LitTableur(f);
        }
        case Tpaire::CopieDocument: {
            const QString texte = copie(1, incert);
            ResetDocument();
            return colle(texte, false);
        }
        case Tpaire::CopiePage: {
            QStringList textes;
            for (int p = 1; p <= NbrePages; ++p)
                textes << copie(p, incert);
            ResetDocument();
            for (const QString &t : textes)
                if (!colle(t, true))
                    return false;
            return true;
        }
        case Tpaire::Natif: {
            const QString f = fichier(u"doc.mw3"_s);
            if (!FichierMesuriel.EcritWin(f))
                return false;
            ResetDocument();
            NomFichierDonnees = f;
            return FichierMesuriel.LitWin();
        }
        default: {
            const QString f = fichier(u"doc.mxml"_s);
            if (!FichierMesuriel.EcritXML(f))
                return false;
            ResetDocument();
            return FichierMesuriel.LitXML(f, true);
        }
        }
    }

    std::unique_ptr<TServiceDialogueScripte> dialogues;
    QChar separateurAvant = SeparateurDecimal;
    QTemporaryDir temporaire;
    QDir dossier{temporaire.path()};
};

// The values of a Variable in the coherent SI unit, its power of ten applied.
std::vector<double> ValeursSI(const QString &nom, int p = 1)
{
    const CodeGrandeur c = IndexNomGrandeur(nom);
    std::vector<double> v;
    if (c == grandeurInconnue || pages[p]->ValeurVar[c] == nullptr)
        return v;
    for (int i = 0; i < pages[p]->nmes(); ++i)
        v.push_back((*pages[p]->ValeurVar[c])[i] * std::pow(10.0, grandeurs[c]->puissance));
    return v;
}

// The table copied with the uncertainties shown heads them "u(t)", "u(x)": pasted as a
// document or as a page, they are the uncertainties of t and x again, and no quantity "u".
TEST_F(Echanges, TheCopiedUncertaintiesPasteBackAsUncertainties)
{
    ResetDocument();
    ModeAcquisition = AcqClavier;
    LitUniteSaisie(*grandeurs[AjouteExperimentale(u"t"_s, Variable)], u"s"_s);
    LitUniteSaisie(*grandeurs[AjouteExperimentale(u"x"_s, Variable)], u"m"_s);
    AjoutePage();
    Tpage &p = *pages[1];
    p.SetNmes(3);
    const std::vector<std::vector<double>> valeurs{{0, 0.5, 1}, {1.25, 2.5, 3.75}, {0.01, 0.01, 0.02}, {0.1, Manque, 0.3}};
    for (int i = 0; i < 3; ++i) {
        (*p.ValeurVar[0])[i] = valeurs[0][std::size_t(i)];
        (*p.ValeurVar[1])[i] = valeurs[1][std::size_t(i)];
        (*p.IncertVar[0])[i] = valeurs[2][std::size_t(i)];
        (*p.IncertVar[1])[i] = valeurs[3][std::size_t(i)];
    }
    p.affecteVariableP(false);
    const QString texte = copie(1, true);
    ASSERT_TRUE(texte.startsWith(u"t\tu(t)\tx\tu(x)\r\n"_s)) << texte.toStdString();
    const Tgarde tout{true, true, true, Tgarde::Blancs};
    const QStringList attendu = Instantane(tout);
    for (const bool page : {false, true}) {
        SCOPED_TRACE(page ? "Coller page" : "Coller document");
        ResetDocument();
        ASSERT_TRUE(colle(texte, page));
        EXPECT_EQ(Instantane(tout), attendu);
        EXPECT_EQ(IndexNomGrandeur(u"u"_s), grandeurInconnue);
    }
    EXPECT_TRUE(dialogues->vus.empty());
}

// A quantity named u, a voltage whose uncertainties the copy heads "u(u)" or a text, and the
// uncertainties of t headed "u(t)" after it, paste back as they were, as a document and as a
// page after it; a text quantity gets no column of uncertainties in the copy.
TEST_F(Echanges, AQuantityNamedUAndATextCopyAndPasteBack)
{
    for (const bool texteU : {false, true}) {
        SCOPED_TRACE(texteU ? "u texte" : "u tension");
        ResetDocument();
        ModeAcquisition = AcqClavier;
        const CodeGrandeur u = AjouteExperimentale(u"u"_s, Variable);
        LitUniteSaisie(*grandeurs[u], texteU ? QString() : u"V"_s);
        LitUniteSaisie(*grandeurs[AjouteExperimentale(u"t"_s, Variable)], u"s"_s);
        const CodeGrandeur remarque = AjouteExperimentale(u"remarque"_s, Variable);
        grandeurs[texteU ? u : remarque]->fonct.genreC = g_texte;
        MajIndexGrandeurs();
        AjoutePage();
        Tpage &p = *pages[1];
        p.SetNmes(2);
        const double valeurs[2][4] = {{1.5, 0.1, 0, 0.01}, {2.5, Manque, 1, 0.02}};
        const QStringList textes{u"007"_s, u"essai"_s};
        for (int i = 0; i < 2; ++i) {
            (*p.ValeurVar[u])[i] = valeurs[i][0];
            (*p.IncertVar[u])[i] = valeurs[i][1];
            (*p.ValeurVar[1])[i] = valeurs[i][2];
            (*p.IncertVar[1])[i] = valeurs[i][3];
            p.setTexteVar(texteU ? u : remarque, i, textes[i]);
        }
        p.affecteVariableP(false);
        const QString texte = copie(1, true);
        EXPECT_TRUE(texte.startsWith(texteU ? u"u\tt\tu(t)\tremarque\tu(remarque)\r\n"_s
                                            : u"u\tu(u)\tt\tu(t)\tremarque\r\n"_s))
            << texte.toStdString();
        const Tgarde tout{true, true, true, Tgarde::Blancs};
        const QStringList attendu = Instantane(tout);
        ResetDocument();
        ASSERT_TRUE(colle(texte, false));
        ASSERT_TRUE(colle(texte, true));
        ASSERT_EQ(NbrePages, 2);
        QStringList lus = Instantane(tout);
        const qsizetype page2 = lus.indexOf(u"page 2 : 2 lignes"_s);
        ASSERT_GT(page2, 0);
        EXPECT_EQ(lus.mid(page2 + 1), attendu.mid(attendu.indexOf(u"page 1 : 2 lignes"_s) + 1)) << "Coller page";
        EXPECT_EQ(lus.mid(0, page2), attendu) << "Coller document";
    }
    EXPECT_TRUE(dialogues->vus.empty());
}

// A pasted page's column named like a quantity the document computes cannot be stored: the
// paste says so, and the other columns are read.
TEST_F(Echanges, APastedColumnNamedLikeAComputedQuantityIsSaid)
{
    ResetDocument();
    ModeAcquisition = AcqClavier;
    AjouteExperimentale(u"t"_s, Variable);
    AjouteExperimentale(u"v"_s, Variable);
    MajIndexGrandeurs();
    AjoutePage();
    pages[1]->SetNmes(1);
    (*pages[1]->ValeurVar[0])[0] = 0;
    (*pages[1]->ValeurVar[1])[0] = 1;
    GrandeurCalculee(u"a"_s, u"2*v"_s);
    ASSERT_TRUE(colle(u"t\ta\tv\r\n0,5\t7\t3\r\n"_s, true));
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(ValeursSI(u"t"_s, 2), (std::vector<double>{0.5}));
    EXPECT_EQ(ValeursSI(u"v"_s, 2), (std::vector<double>{3}));
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, u"Colonnes au nom d'une grandeur du document qui n'est pas une variable "
                                         u"expérimentale, non lues : « a »"_s);
}

// Units that hold a power of ten no prefix writes, as computed from grams and centimetres
// (the energy in 10⁻⁷ J, the momentum in 10⁻⁵ m.kg.s⁻¹), or as the grid shows a column with
// a power of ten of its own: "Exporter CSV" writes them as they are and "Copier tableau" as
// the grid shows them, the CSV import and the paste read them with their factor, and the
// native file of the document read back holds the same unit text, read again with it.
TEST_F(Echanges, UnitsWithAPowerOfTenReadBackWithTheirFactor)
{
    struct Cas
    {
        const char *paire;
        TnombreFormat format; // of the computed quantities: Fixe gives the grid's own power
    };
    const Cas cas[] = {
        {"Copier tableau", fDefaut},
        {"Copier tableau", fFixed},
        {"Exporter CSV", fDefaut},
        {"Exporter CSV", fFixed},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(u"%1, format %2"_s.arg(QLatin1String(c.paire)).arg(int(c.format)).toStdString());
        ResetDocument();
        ModeAcquisition = AcqFichier;
        LitUniteSaisie(*grandeurs[AjouteExperimentale(u"m"_s, Variable)], u"g"_s);
        LitUniteSaisie(*grandeurs[AjouteExperimentale(u"v"_s, Variable)], u"cm/s"_s);
        AjoutePage();
        Tpage &page = *pages[1];
        page.SetNmes(2);
        (*page.ValeurVar[0])[0] = 250;
        (*page.ValeurVar[0])[1] = 500;
        (*page.ValeurVar[1])[0] = 120;
        (*page.ValeurVar[1])[1] = 40;
        page.affecteVariableP(false);
        const CodeGrandeur ec = GrandeurCalculee(u"Ec"_s, u"0.5*m*v^2"_s);
        const CodeGrandeur p = GrandeurCalculee(u"p"_s, u"m*v"_s);
        ASSERT_EQ(grandeurs[ec]->nomUnite(), u"10⁻⁷ J"_s);
        ASSERT_EQ(grandeurs[p]->nomUnite(), u"10⁻⁵ m.kg.s⁻¹"_s);
        grandeurs[ec]->FormatU = grandeurs[p]->FormatU = c.format;
        const std::vector<double> ecSI = ValeursSI(u"Ec"_s), pSI = ValeursSI(u"p"_s);
        QString uniteEc = grandeurs[ec]->nomUnite(), uniteP = grandeurs[p]->nomUnite(); // as written
        if (QLatin1String(c.paire) == QLatin1String("Copier tableau")) {
            const QString texte = copie(1, false);
            const QStringList montrees = texte.split(u"\r\n"_s).value(1).split(u'\t');
            ASSERT_EQ(montrees.size(), 4);
            uniteEc = montrees[2];
            uniteP = montrees[3];
            EXPECT_TRUE(uniteP.startsWith(u"10"_s)) << uniteP.toStdString(); // no prefix names it
            ResetDocument();
            ASSERT_TRUE(colle(texte, false));
        } else {
            const QString f = fichier(u"energie.csv"_s);
            FichierMesuriel.EcritTableur(f);
            ResetDocument();
            ASSERT_TRUE(FichierMesuriel.LitCSV(f, true));
        }
        for (int fois = 0; fois < 2; ++fois) {
            EXPECT_EQ(grandeurs[IndexNomGrandeur(u"Ec"_s)]->nomUnite(), uniteEc);
            EXPECT_EQ(grandeurs[IndexNomGrandeur(u"p"_s)]->nomUnite(), uniteP);
            EXPECT_TRUE(grandeurs[IndexNomGrandeur(u"p"_s)]->Correct);
            EXPECT_THAT(ValeursSI(u"Ec"_s), testing::Pointwise(testing::DoubleNear(1e-12), ecSI));
            EXPECT_THAT(ValeursSI(u"p"_s), testing::Pointwise(testing::DoubleNear(1e-12), pSI));
            // The document read back, saved natively and read again.
            const QString f = fichier(u"energie.mw3"_s);
            ASSERT_TRUE(FichierMesuriel.EcritWin(f));
            ResetDocument();
            NomFichierDonnees = f;
            ASSERT_TRUE(FichierMesuriel.LitWin());
        }
    }
    EXPECT_TRUE(dialogues->vus.empty());
}

// A page copied from a document whose x is in mm, pasted as a page into one whose x is in m:
// the values go into the quantity's unit, uncertainties too.
TEST_F(Echanges, APageCopiedInAnotherUnitPastesBackInTheQuantitysUnit)
{
    auto document = [](const QString &unite) {
        ResetDocument();
        ModeAcquisition = AcqClavier;
        LitUniteSaisie(*grandeurs[AjouteExperimentale(u"x"_s, Variable)], unite);
        AjoutePage();
        Tpage &p = *pages[1];
        p.SetNmes(2);
        (*p.ValeurVar[0])[0] = 1500;
        (*p.ValeurVar[0])[1] = 25;
        (*p.IncertVar[0])[0] = 2;
        p.affecteVariableP(false);
    };
    document(u"mm"_s);
    const QString texte = copie(1, true);
    document(u"m"_s);
    ASSERT_TRUE(colle(texte, true));
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(ValeursSI(u"x"_s, 2), (std::vector<double>{1.5, 0.025}));
    EXPECT_EQ(pages[2]->IncertVar[0].valeur(0), 0.002);
    EXPECT_TRUE(dialogues->vus.empty());
}

// The Variables whose unit no unit of the program reads, as a table reader says them: "name
// (unit)" between « ».
QStringList UnitesIllisibles()
{
    QStringList noms;
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
        if (grandeurs[c]->genreG == Variable && !grandeurs[c]->Correct && !grandeurs[c]->nomUnite().isEmpty())
            noms << u"« %1 (%2) »"_s.arg(grandeurs[c]->nom, grandeurs[c]->nomUnite());
    return noms;
}

// The Variables of the current page that hold no value there: a CSV file cannot give them
// back, and its reader says so.
QStringList SansValeur()
{
    QStringList noms;
    const Tpage &p = *pages[pageCourante];
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
        bool vide = grandeurs[c]->genreG == Variable;
        for (int i = 0; vide && i < p.nmes(); ++i)
            vide = grandeurs[c]->fonct.genreC == g_texte ? p.getTexteVar(c, i).isEmpty()
                                                          : std::isnan((*p.ValeurVar[c])[i]);
        if (vide)
            noms << u"« "_s + grandeurs[c]->nom + u" »"_s;
    }
    return noms;
}

TEST_F(Echanges, RandomDocumentsReadBackWholeThroughEveryPair)
{
    std::mt19937 g(20261217);
    const Tpaire paires[] = {Tpaire::Csv, Tpaire::TexteTab, Tpaire::CopieDocument, Tpaire::CopiePage,
                             Tpaire::Txt, Tpaire::Natif,    Tpaire::Xml};
    for (int d = 0; d < 60; ++d) {
        const unsigned graine = g();
        for (const Tpaire paire : paires) {
            std::mt19937 gd(graine);
            DocumentAleatoire(gd);
            const bool incert = gd() % 2 == 0;
            const Tgarde ce = garde(paire, incert);
            const QStringList vides = paire == Tpaire::Csv ? SansValeur() : QStringList();
            const QStringList illisibles = ce.unitesDites ? UnitesIllisibles() : QStringList();
            QStringList sans;
            for (const QString &v : vides)
                sans << v.mid(2, v.size() - 4);
            const QStringList enSI = ce.commeAffichees ? NomsAPuissance() : QStringList();
            const QStringList attendu = Instantane(ce, sans, enSI);
            if (paire == Tpaire::Natif && attendu != Instantane(garde(Tpaire::Xml, incert))) {
                EXPECT_FALSE(CaracteresNonTenusWin().empty()); // the save asks first
            }
            SCOPED_TRACE(u"document %1, %2, incertitudes %3"_s.arg(graine).arg(QLatin1String(nomPaire(paire)))
                             .arg(incert).toStdString());
            dialogues->vus.clear();
            ASSERT_TRUE(allerRetour(paire, incert)) << ErreurFichier.toStdString() << '\n'
                                                    << attendu.join(u'\n').toStdString();
            EXPECT_EQ(Instantane(ce, {}, enSI), attendu);
            // What a reader cannot give back, or reads as written without knowing it, it says:
            // nothing else.
            QStringList dits;
            if (!vides.isEmpty())
                dits << u"Colonnes sans aucune valeur, non lues : "_s + vides.join(u", "_s);
            if (!illisibles.isEmpty())
                dits << u"Unités non reconnues, gardées comme texte : "_s + illisibles.join(u", "_s);
            QStringList vus;
            for (const auto &vu : dialogues->vus)
                vus << vu.message;
            EXPECT_EQ(vus, dits.isEmpty() ? QStringList() : QStringList{dits.join(u'\n')});
        }
    }
}

// The characters that a writer or a reader of tables gives a meaning to at the start of a
// text: the section tag, the apostrophe that protects a text, quotes, a spreadsheet's formula
// signs, separators, blanks, line ends, the characters of numbers, dates and times (a
// spreadsheet's minus sign and no-break spaces too), a missing value's words, the parentheses
// of units, the titles of uncertainties.
const QStringList Debuts{u"&"_s, u"'"_s, u"\""_s, u"="_s, u"+"_s, u"-"_s, u"@"_s, u"\t"_s, u"\r"_s, u"\n"_s,
                         u" "_s, u","_s, u";"_s, u"."_s, u"0"_s, u"7"_s, u"E"_s, u"e"_s, u"/"_s, u":"_s,
                         u"\u2212"_s, u"\u00A0"_s, u"\u202F"_s, u"N"_s, u"I"_s, u"("_s, u")"_s, u"u("_s,
                         u"sigma_"_s, u"#"_s, u"«"_s, u"\\"_s};

// Documents whose text column, first or among the others, holds texts that begin with each of
// those characters, alone, before a word, a number or a section tag: every pair gives them
// back, with the other columns' values and uncertainties, and says nothing.
TEST_F(Echanges, TextsBeginningWithEveryMeaningfulCharacterReadBack)
{
    const Tpaire paires[] = {Tpaire::Csv, Tpaire::TexteTab, Tpaire::CopieDocument, Tpaire::CopiePage,
                             Tpaire::Txt, Tpaire::Natif,    Tpaire::Xml};
    for (const QString &debut : Debuts) {
        const QStringList textes{debut + u"co"_s, debut, debut + u"3 INCERT"_s, debut + u"4 VARIAB_TEXTE"_s,
                                 debut + u"1,5"_s, u"a"_s + debut};
        for (const bool premiere : {true, false}) {
            for (const Tpaire paire : paires) {
                const bool incert = paire != Tpaire::Csv;
                ResetDocument();
                ModeAcquisition = AcqClavier;
                const QStringList noms = premiere ? QStringList{u"Lieu"_s, u"t"_s, u"x"_s} : QStringList{u"t"_s, u"Lieu"_s, u"x"_s};
                for (const QString &nom : noms)
                    AjouteExperimentale(nom, Variable);
                const CodeGrandeur lieu = IndexNomGrandeur(u"Lieu"_s);
                grandeurs[lieu]->fonct.genreC = g_texte;
                MajIndexGrandeurs();
                for (int p = 0; p < 2; ++p) {
                    AjoutePage();
                    Tpage &page = *pages[pageCourante];
                    page.SetNmes(int(textes.size()));
                    for (int i = 0; i < page.nmes(); ++i) {
                        page.setTexteVar(lieu, i, textes[(i + p) % textes.size()]);
                        for (const QString &nom : {u"t"_s, u"x"_s}) {
                            const CodeGrandeur c = IndexNomGrandeur(nom);
                            (*page.ValeurVar[c])[i] = i + 0.5 * p + c;
                            (*page.IncertVar[c])[i] = 0.25;
                        }
                    }
                    page.affecteVariableP(false);
                }
                pageCourante = 1;
                // The native file's save names first the characters it cannot hold.
                if (paire == Tpaire::Natif && !CaracteresNonTenusWin().empty())
                    continue;
                const Tgarde ce = garde(paire, incert);
                const QStringList attendu = Instantane(ce);
                SCOPED_TRACE(u"« %1 », %2, %3"_s.arg(debut, QLatin1String(nomPaire(paire)))
                                 .arg(premiere ? u"textes en premier"_s : u"textes en second"_s)
                                 .toStdString());
                dialogues->vus.clear();
                ASSERT_TRUE(allerRetour(paire, incert)) << ErreurFichier.toStdString();
                EXPECT_EQ(Instantane(ce), attendu);
                EXPECT_TRUE(dialogues->vus.empty()) << dialogues->vus.front().message.toStdString();
            }
        }
    }
}

// "Copier tableau" with the uncertainties shown writes each with its two digits, far below
// its column's values or not: pasted back, the same uncertainties (5.9·10⁻¹⁸ was written
// 0.000000000000000005).
TEST_F(Echanges, CopiedUncertaintiesKeepTheirDigits)
{
    ResetDocument();
    ModeAcquisition = AcqClavier;
    LitUniteSaisie(*grandeurs[AjouteExperimentale(u"P"_s, Variable)], u"PPa"_s);
    AjoutePage();
    Tpage &p = *pages[1];
    std::vector<double> incertitudes;
    for (int e = -24; e <= 4; ++e)
        for (const double m : {1.9, 5.9, 9.9})
            incertitudes.push_back(m * std::pow(10.0, e));
    p.SetNmes(int(incertitudes.size()));
    for (int i = 0; i < p.nmes(); ++i) {
        (*p.ValeurVar[0])[i] = 1000 + i;
        (*p.IncertVar[0])[i] = incertitudes[std::size_t(i)];
    }
    p.affecteVariableP(false);
    const QString texte = copie(1, true);
    for (const bool page : {false, true}) {
        SCOPED_TRACE(page ? "Coller page" : "Coller document");
        ResetDocument();
        ASSERT_TRUE(colle(texte, page));
        const Tpage &lue = *pages[NbrePages];
        ASSERT_EQ(lue.nmes(), int(incertitudes.size()));
        for (int i = 0; i < lue.nmes(); ++i)
            EXPECT_NEAR(lue.IncertVar[0].valeur(std::size_t(i)) / incertitudes[std::size_t(i)], 1, 1e-12)
                << incertitudes[std::size_t(i)] << " copiée « "
                << texte.split(u"\r\n"_s).value(i + 2).toStdString() << " »";
    }
    EXPECT_TRUE(dialogues->vus.empty());
}

// A column "u(Lieu)" after a column of texts Lieu, which has no uncertainty: what it holds
// is not read, counted and said, pasted as a document or as a page; an empty one, as older
// copies wrote it, says nothing.
TEST_F(Echanges, UncertaintiesOfATextColumnAreSaid)
{
    const QString section = u"\r\n&3 VARIAB_TEXTE\r\nLieu\r\nParis\r\nLyon"_s;
    for (const bool page : {false, true}) {
        SCOPED_TRACE(page ? "Coller page" : "Coller document");
        ResetDocument();
        if (page) {
            ModeAcquisition = AcqClavier;
            AjouteExperimentale(u"t"_s, Variable);
            grandeurs[AjouteExperimentale(u"Lieu"_s, Variable)]->fonct.genreC = g_texte;
            MajIndexGrandeurs();
            AjoutePage();
            pages[1]->SetNmes(1);
            (*pages[1]->ValeurVar[0])[0] = 0;
        }
        dialogues->vus.clear();
        ASSERT_TRUE(colle(u"t\tLieu\tu(Lieu)\r\n0\tParis\t0,5\r\n1\tLyon\tx\r\n"_s + section, page));
        const Tpage &lue = *pages[NbrePages];
        EXPECT_EQ(lue.getTexteVar(IndexNomGrandeur(u"Lieu"_s), 1), u"Lyon"_s);
        EXPECT_EQ(ValeursSI(u"t"_s, NbrePages), (std::vector<double>{0, 1}));
        ASSERT_EQ(dialogues->vus.size(), 1u);
        EXPECT_EQ(dialogues->vus[0].message, u"Colonnes d'incertitudes d'une grandeur texte, non lues : « u(Lieu) »"_s);
        EXPECT_EQ(NonStockes().cellules, 2);
        dialogues->vus.clear();
        ASSERT_TRUE(colle(u"t\tLieu\tu(Lieu)\r\n0\tParis\t\r\n1\tLyon\t\r\n"_s + section, true));
        EXPECT_TRUE(dialogues->vus.empty()) << dialogues->vus.front().message.toStdString();
    }
}

} // namespace echanges
