#include "app/cellulesValeurs.h"

#include "files/celluleTableur.h"
#include "files/mesfileTableur.h"
#include "files/texteFichier.h"

#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/entiers.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"
#include "numerics/saisienombre.h"

#include <cmath>
#include <limits>
#include <vector>
#include "numerics/nan.h"

namespace {

constexpr int ColonneMaxi = 255;

// A page of the document, by number; nullptr when there is none.
Tpage *pageNumero(int p) { return p >= 1 && p <= NbrePages ? pages[p] : nullptr; }


// Column of the k-th quantity (k from 1).
int colonneValeur(int k, bool incert) { return incert ? 2 * k - 1 : k; }

// The experimental quantities hold the user's own numbers: the data were typed, read from a
// file or pasted.
bool donneesSaisies()
{
    return ModeAcquisition == AcqClavier || ModeAcquisition == AcqFichier || ModeAcquisition == AcqClipBoard;
}

bool estSaisie(const Tgrandeur &g) { return g.fonct.genreC == g_experimentale && donneesSaisies(); }

// Durations, dates, times and degrees-minutes are written in their own form, which the
// format reads; the number evaluator would refuse them.
bool formatSansEchelle(TnombreFormat f) { return f == fLongueDuree || f == fDateTime || f == fDate || f == fTime; }

bool formatTexte(TnombreFormat f) { return formatSansEchelle(f) || f == fDegreMinute; }

void remetEchelle(Tunite &u)
{
    u.PuissAff = 0;
    u.CoeffAff = 1.0;
}

int divisionEntiere(int a, int b) { return int(std::floor(double(a) / b)); }

// Typed numbers and units given as text are shown as they are, save in a unit that carries
// a power of ten of its own ("10⁻⁷ J"), which the cells' own "·10⁴" would double: those are
// scaled as the computed columns are, and an entry is read in the unit the heading shows.
bool echelonnable(Tgrandeur &g, bool saisie)
{
    if (!g.Correct || g.UnitePart || g.fonct.genreC == g_texte || formatSansEchelle(g.FormatU))
        return false;
    return (!saisie && !g.UniteDonnee) || g.FacteurDix(0);
}

// The power of ten shown as a prefix of the unit for values up to d in absolute value. In
// the default format only for a unit that carries a power of ten, which the cells' own
// "·10⁴" would then double: the prefix that brings the values between 1 and 999 instead.
void Echelle(Tunite &u, double d, bool texteUnite)
{
    if (!(d > 0) || !std::isfinite(d) || (texteUnite && u.nomUnite().isEmpty()))
        return;
    int puiss = 0;
    if (u.FormatU == fDefaut) {
        puiss = u.PuissanceValeur(d, 0);
    } else {
        puiss = 3 * VersEntier<int>(std::floor(std::log10(d * 1.001) / 3)).value_or(0);
        if (puiss != 0 && u.puissance != 0)
            puiss = 3 * divisionEntiere(puiss + u.puissance, 3) - u.puissance;
    }
    u.PuissAff = puiss;
    u.CoeffAff = std::pow(10.0, -puiss);
}

// A number typed in a scaled column, in the unit of its heading, back in the quantity's.
double sansEchelle(const Tunite &u, double v)
{
    return u.PuissAff >= 0 ? v * std::pow(10.0, u.PuissAff) : v / std::pow(10.0, -u.PuissAff);
}

// The largest finite absolute value of a column's n first rows (0 when none).
double maxAbsolu(const TVecteur &v, int n)
{
    double d = 0;
    const int fin = std::min<int>(n, int(v.size()));
    for (int i = 0; i < fin; ++i)
        if (std::isfinite(v[i]))
            d = std::max(d, std::fabs(v[i]));
    return d;
}

double valeurColonne(const PVecteur &v, int ligne)
{
    return v && ligne >= 0 && ligne < int(v->size()) ? (*v)[ligne] : NaN;
}

// The blank entry row of typed data follows the page's rows.
bool ligneBlanche() { return ModeAcquisition == AcqClavier; }

// Row `ligne` of the page is shown: one of its rows, or the blank entry row, which shows
// what was already typed in it.
bool ligneMontree(const Tpage &page, int ligne)
{
    const int n = page.nmes();
    return ligne >= 0 && (ligne < n || (ligne == n && ligneBlanche() && n < NmesMaxAbsolu));
}

// An entry read whole as the quantity's format reads it: through the number evaluator,
// whose printed value replaces s and is the value stored, or directly for the formats
// written in their own form. EGetFloatError, naming the text, when it does not read.
double litSaisie(QString &s, TnombreFormat format, bool incertitude)
{
    const TnombreFormat f = incertitude ? fDefaut : format;
    const double v = LitSaisie(s, f);
    if (formatTexte(f))
        return v;
    EvalueChaine(s);
    return GetFloat(s);
}

// The characters a cell takes: none filtered for texts, nor for durations, dates and times,
// which are typed with their own separators.
QStringView saisieNombre(const Tgrandeur &g, bool incertitude)
{
    if (g.fonct.genreC == g_texte)
        return {};
    return CaracteresSaisie(incertitude ? fDefaut : g.FormatU);
}

bool valeurExperimentale(const Tpage &page, int ligne)
{
    for (int k = 0; k < NbreVariabExp; ++k)
        if (!std::isnan(valeurColonne(page.ValeurVar[indexVariabExp[k]], ligne)))
            return true;
    return false;
}

// No experimental Constante is missing on page p.
bool constantesCompletes(int p)
{
    const Tpage *page = pageNumero(p);
    if (page == nullptr)
        return false;
    for (int k = 0; k < NbreConstExp; ++k)
        if (std::isnan(page->ValeurConst[indexConstExp[k]]))
            return false;
    return true;
}

// The largest finite absolute value that `valeur` reads on the pages (0 when none).
template <class F>
double maxAbsoluPages(F valeur)
{
    double d = 0;
    PourChaquePage([&](const Tpage &p) {
        if (const double v = valeur(p); std::isfinite(v))
            d = std::max(d, std::fabs(v));
    });
    return d;
}

} // namespace

// --- the variables grid

TcolonneVariab ColonneVariab(int c, bool incert)
{
    TcolonneVariab col;
    if (c < 1 || c > ColonneMaxi)
        return col;
    const int k = incert ? (c + 1) / 2 : c;
    if (k > NbreVariab || grandeurs[indexVariab[k - 1]] == nullptr)
        return col;
    col.code = indexVariab[k - 1];
    col.incertitude = incert && c % 2 == 0;
    return col;
}

int ColonnesGrilleVariab(bool incert) { return NbreVariab * (incert ? 2 : 1) + 1; }

int LignesGrilleVariab()
{
    const Tpage *page = PageCourante();
    const int n = page != nullptr ? page->nmes() : 0;
    const int blanche = ligneBlanche() && n < NmesMaxAbsolu ? 1 : 0;
    return std::max(n + 2 + blanche, 3);
}

void PermisVariab(bool incert, TsetColonnes &permises, int &derniereCol)
{
    permises.reset();
    derniereCol = 0;
    const Tpage *page = PageCourante();
    for (int k = 1; k <= NbreVariab; ++k) {
        Tgrandeur &g = *grandeurs[indexVariab[k - 1]];
        const int c = colonneValeur(k, incert);
        remetEchelle(g);
        const TgenreCalcul calcul = g.fonct.genreC;
        const bool saisie = estSaisie(g);
        if (c <= ColonneMaxi && calcul == g_texte)
            permises.set(c);
        else if (c <= ColonneMaxi && (calcul == g_equation || saisie)) {
            permises.set(c);
            if (incert && g.IncertCalc.expression.isEmpty() && c + 1 <= ColonneMaxi)
                permises.set(c + 1);
        }
        if (saisie)
            derniereCol = c;
        if (!echelonnable(g, saisie) || page == nullptr || !page->ValeurVar[indexVariab[k - 1]])
            continue;
        Echelle(g, maxAbsolu(*page->ValeurVar[indexVariab[k - 1]], page->nmes()), true);
    }
}

QString TexteVariab(int c, int r, bool incert)
{
    if (NbreVariab == 0 || r < 0)
        return {};
    if (c == 0) {
        if (r == 0)
            return QStringLiteral("Nom");
        if (r == 1)
            return QStringLiteral("Unité");
        return QString::number(r - 2);
    }
    const TcolonneVariab col = ColonneVariab(c, incert);
    if (col.code == grandeurInconnue)
        return {};
    Tgrandeur &g = *grandeurs[col.code];
    if (r == 0)
        return col.incertitude ? g.nomIncertitude() : g.nom;
    if (r == 1)
        return g.NomAff(g.PuissAff);
    const Tpage *page = PageCourante();
    const int ligne = r - 2;
    if (page == nullptr || !ligneMontree(*page, ligne))
        return {};
    if (g.fonct.genreC == g_texte)
        return col.incertitude ? QString() : page->getTexteVar(col.code, ligne);
    if (col.incertitude)
        return FormatPuissanceDix(ligne >= 0 ? page->IncertVar[col.code].valeur(std::size_t(ligne)) : NaN, g.CoeffAff);
    return g.formatNombre(valeurColonne(page->ValeurVar[col.code], ligne), g.CoeffAff);
}

bool EditableVariab(int c, int r, bool incert, const TsetColonnes &permises)
{
    if (r < 2 || c < 1 || c > ColonneMaxi || !permises.test(c))
        return false;
    const TcolonneVariab col = ColonneVariab(c, incert);
    const Tpage *page = PageCourante();
    if (col.code == grandeurInconnue || page == nullptr || r - 2 > page->nmes())
        return false;
    const TgenreCalcul calcul = grandeurs[col.code]->fonct.genreC;
    return calcul == g_experimentale || calcul == g_equation || calcul == g_texte;
}

QStringView SaisieNombreVariab(int c, bool incert)
{
    const TcolonneVariab col = ColonneVariab(c, incert);
    return col.code == grandeurInconnue ? CarSaisieNombre : saisieNombre(*grandeurs[col.code], col.incertitude);
}

TeditionVariab EditeVariab(int c, int r, const QString &s, bool incert, int derniereCol, int lignesGrille)
{
    TeditionVariab edition;
    const TcolonneVariab col = ColonneVariab(c, incert);
    Tpage *page = PageCourante();
    const int ligne = r - 2;
    if (r < 2 || col.code == grandeurInconnue || page == nullptr || ligne > page->nmes())
        return edition;
    Tgrandeur &g = *grandeurs[col.code];
    const TgenreCalcul calcul = g.fonct.genreC;
    if (calcul == g_texte) {
        if (!col.incertitude) {
            page->setTexteVar(col.code, ligne, s);
            ModifFichier = true;
            edition.faite = true; // nothing is computed from a text: no refresh
        }
        return edition;
    }
    if (calcul != g_experimentale && calcul != g_equation)
        return edition;
    const QString actuel = TexteVariab(c, r, incert);
    double v = NaN;
    if (!s.isEmpty()) {
        QString lu = s;
        if (s == actuel)
            return edition; // the text shown typed again
        v = litSaisie(lu, g.FormatU, col.incertitude);
        if (lu == actuel)
            return edition; // the value shown, written another way
        if (const PVecteur &colonne = col.incertitude ? page->IncertVar[col.code] : page->ValeurVar[col.code];
            colonne && ligne < int(colonne->size()))
            (*colonne)[ligne] = sansEchelle(g, v);
        ModifFichier = true;
    }
    if (!col.incertitude && donneesSaisies() && c >= derniereCol && valeurExperimentale(*page, ligne)) {
        ModifFichier = true;
        if (r == lignesGrille - 1 && page->nmes() < NmesMaxAbsolu) {
            page->SetNmes(page->nmes() + 1);
            edition.ligneAjoutee = true;
        }
        edition.ligneSuivante = r + 1;
    } else if (s.isEmpty())
        return edition; // an empty entry that completes no row changes nothing
    page->calculLigne(ligne);
    // Derivatives, smoothings and other column functions read the whole column: they
    // follow the typed value before the grid shows the row again.
    page->calculGlb();
    edition.faite = true;
    edition.majGenerale = true;
    edition.code = col.incertitude      ? TtypeMaj::ValeurEditee
                   : edition.ligneAjoutee ? TtypeMaj::LignesModifiees
                                          : TtypeMaj::ValeursRecalculees;
    return edition;
}

namespace {

// A number as shown, its power of ten written as a plain exponent ("1,000·10⁴" gives
// "1,000E4"): the digits shown, in a form every table reader takes.
QString exposantSimple(const QString &affiche)
{
    const qsizetype p = affiche.indexOf(QStringLiteral("\u00B710"));
    if (p < 0)
        return affiche;
    QString t = affiche.left(p) + u'E';
    for (const QChar c : QStringView(affiche).sliced(p + 3)) {
        if (c == MoinsExposant)
            t += u'-';
        else if (const qsizetype k = ChiffreExposant.indexOf(c); k >= 0)
            t += QChar(char16_t(u'0' + k));
        else
            return affiche; // no power of ten of ours
    }
    return t;
}

// A text as the CSV export writes it (no formula for a spreadsheet), in one TAB-separated cell.
QString celluleTexte(const QString &texte) { return CelluleTexteTabulee(texte); }

// A value as the copy of the table writes it: what the cell shows, in a form the program's
// paste and a spreadsheet read back to that value. Dates and times with '/' and ':';
// durations, angles in degrees and minutes, binary and hexadecimal words as plain numbers;
// a number whose digits shown would read back infinite with all its digits; a text as the
// table exports write it (no formula for a spreadsheet, no TAB or line end to part its cells).
QString texteCopie(int c, int r, bool incert)
{
    const QString affiche = TexteVariab(c, r, incert);
    const TcolonneVariab col = ColonneVariab(c, incert);
    const Tpage *page = PageCourante();
    if (r < 2 || affiche.isEmpty() || col.code == grandeurInconnue || page == nullptr)
        return affiche;
    const Tgrandeur &g = *grandeurs[col.code];
    if (g.fonct.genreC == g_texte)
        return celluleTexte(affiche);
    if (col.incertitude)
        return NombreTableur(exposantSimple(affiche), page->IncertVar[col.code].valeur(std::size_t(r - 2)) * g.CoeffAff,
                             SeparateurDecimal);
    const double v = valeurColonne(page->ValeurVar[col.code], r - 2);
    switch (g.FormatU) {
    case fDate: return EcritDateHeureCourte(v, true, false);
    case fTime: return EcritDateHeureCourte(v, false, true);
    case fDateTime: return EcritDateHeureCourte(v, true, true);
    case fLongueDuree:
    case fDegreMinute:
        return ReelVersChaine(v).replace(u'.', SeparateurDecimal);
    case fBinary:
    case fHexa: {
        // The 16-bit word shown.
        const auto n = ArrondiEntier<int64_t>(v);
        return n ? QString::number(*n & 0xFFFF) : affiche;
    }
    default: return NombreTableur(exposantSimple(affiche), v * g.CoeffAff, SeparateurDecimal);
    }
}

} // namespace

QString CopieTableau(bool incert)
{
    const Tpage *page = PageCourante();
    const int colonnes = ColonnesGrilleVariab(incert);
    const int lignes = (page != nullptr ? page->nmes() : 0) + 2;
    QString texte;
    // A text has no uncertainty: its grid column of them is not copied.
    std::vector<int> copiees;
    for (int c = 1; c < colonnes; ++c)
        if (const TcolonneVariab col = ColonneVariab(c, incert);
            !(col.incertitude && col.code != grandeurInconnue && grandeurs[col.code]->fonct.genreC == g_texte))
            copiees.push_back(c);
    for (int r = 0; r < lignes; ++r) {
        if (r > 0)
            texte += QStringLiteral("\r\n");
        for (size_t j = 0; j < copiees.size(); ++j) {
            if (j > 0)
                texte += u'\t';
            texte += texteCopie(copiees[j], r, incert);
        }
    }
    // The texts of a text column after the rows, as the text tables hold them: the paste
    // reads the column back as texts from there; the cells of the rows are for a spreadsheet.
    for (int c = 1; page != nullptr && c < colonnes; ++c)
        if (const TcolonneVariab col = ColonneVariab(c, incert);
            col.code != grandeurInconnue && !col.incertitude && grandeurs[col.code]->fonct.genreC == g_texte)
            texte += QStringLiteral("\r\n") + SectionTextes(col.code, *page, QStringLiteral("\r\n"));
    return texte;
}

// --- the parameters grid

TcolonneParam ColonneParam(int c, bool incert)
{
    TcolonneParam col;
    if (c < 1 || c > ColonneMaxi)
        return col;
    const int k = incert ? (c + 1) / 2 : c;
    if (k <= NbreConst) {
        col.code = indexConst[k - 1];
        col.g = grandeurs[col.code];
    } else if (k - NbreConst <= NbreParam) {
        col.parametre = k - NbreConst;
        col.code = MaxGrandeurs + col.parametre;
        col.g = Parametres[col.parametre];
    }
    if (col.g == nullptr)
        return {};
    col.incertitude = incert && c % 2 == 0;
    return col;
}

int ColonnesGrilleParam(bool incert)
{
    const int n = NbreConst + NbreParam;
    return n >= 1 ? n * (incert ? 2 : 1) + 1 : 1;
}

int LignesGrilleParam() { return NbrePages + 2; }

void PermisParam(bool incert, TsetColonnes &permises)
{
    permises.reset();
    for (int k = 1; k <= NbreConst; ++k) {
        const CodeGrandeur code = indexConst[k - 1];
        Tgrandeur &g = *grandeurs[code];
        const int c = colonneValeur(k, incert);
        remetEchelle(g);
        const TgenreCalcul calcul = g.fonct.genreC;
        if (c <= ColonneMaxi && calcul == g_texte)
            permises.set(c);
        else if (c <= ColonneMaxi && (calcul == g_experimentale || calcul == g_equation)) {
            permises.set(c);
            if (incert && c + 1 <= ColonneMaxi)
                permises.set(c + 1);
        }
        if (!echelonnable(g, calcul == g_experimentale))
            continue;
        Echelle(g, maxAbsoluPages([code](const Tpage &p) { return p.ValeurConst[code]; }), true);
    }
    for (int j = 1; j <= NbreParam; ++j) {
        if (Parametres[j] == nullptr)
            continue;
        Tgrandeur &g = *Parametres[j];
        remetEchelle(g);
        Echelle(g, maxAbsoluPages([j](const Tpage &p) { return p.ValeurParam[j]; }), false);
    }
}

QString TexteParam(int c, int r, bool incert)
{
    if (r < 0)
        return {};
    if (c == 0) {
        if (r == 0)
            return QStringLiteral("Page");
        return r == 1 ? QString() : QString::number(r - 1);
    }
    const TcolonneParam col = ColonneParam(c, incert);
    if (col.g == nullptr)
        return {};
    Tgrandeur &g = *col.g;
    if (r == 0)
        return col.incertitude ? g.nomIncertitude() : g.nom;
    if (r == 1)
        return g.NomAff(g.PuissAff);
    const Tpage *page = pageNumero(r - 1);
    if (page == nullptr)
        return {};
    if (col.parametre > 0) {
        const int j = col.parametre;
        return col.incertitude ? FormatPuissanceDix(page->incertParam[j], g.CoeffAff)
                               : g.formatNombre(page->ValeurParam[j], g.CoeffAff);
    }
    if (g.fonct.genreC == g_texte)
        return col.incertitude ? QString() : page->TexteConst[col.code];
    return col.incertitude ? FormatPuissanceDix(page->IncertConst[col.code], g.CoeffAff)
                           : g.formatNombre(page->ValeurConst[col.code], g.CoeffAff);
}

bool EditableParam(int c, int r, bool incert, const TsetColonnes &permises)
{
    if (r < 2 || c < 1 || c > ColonneMaxi || !permises.test(c) || pageNumero(r - 1) == nullptr)
        return false;
    const TcolonneParam col = ColonneParam(c, incert);
    return col.g != nullptr && col.parametre == 0;
}

QStringView SaisieNombreParam(int c, bool incert)
{
    const TcolonneParam col = ColonneParam(c, incert);
    return col.g == nullptr ? CarSaisieNombre : saisieNombre(*col.g, col.incertitude);
}

TeditionParam EditeParam(int c, int r, const QString &s, bool incert)
{
    TeditionParam edition;
    const TcolonneParam col = ColonneParam(c, incert);
    const int p = r - 1;
    Tpage *page = pageNumero(p);
    if (r < 2 || col.g == nullptr || col.parametre > 0 || page == nullptr || s.isEmpty() ||
        s == TexteParam(c, r, incert))
        return edition;
    Tgrandeur &g = *col.g;
    const CodeGrandeur code = col.code;
    const TgenreCalcul calcul = g.fonct.genreC;
    if (calcul == g_texte) {
        if (!col.incertitude) {
            page->TexteConst[code] = s;
            page->ValeurConst[code] = 0;
            ModifFichier = true;
            edition.faite = true;
        }
        return edition;
    }
    double v = NaN;
    if (calcul == g_experimentale) {
        QString lu = s;
        v = litSaisie(lu, g.FormatU, col.incertitude);
    } else if (calcul == g_equation) {
        // Only blanks: the value becomes missing. Another error is the reader's to show.
        if (!s.trimmed().isEmpty())
            v = LitSaisie(s, col.incertitude ? fDefaut : g.FormatU);
    } else
        return edition;
    ModifFichier = true;
    edition.faite = true;
    v = sansEchelle(g, v);
    if (col.incertitude) {
        page->IncertConst[code] = v;
        g.IncertPage[p] = v;
    } else {
        const bool manquante = std::isnan(page->ValeurConst[code]);
        page->ValeurConst[code] = v;
        g.valeurPage[p] = v;
        if (manquante && constantesCompletes(p) && ErreurExpressions) {
            edition.recompile = true;
            return edition;
        }
    }
    if (constantesCompletes(p)) {
        page->RecalculP();
        if (Tpage *courante = PageCourante(); courante != nullptr && courante != page) {
            courante->affecteConstParam();
            courante->affecteVariableP(false);
        }
        edition.redessine = true;
    }
    edition.majGenerale = true;
    return edition;
}
