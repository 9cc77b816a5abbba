/*
 * Holds one page's measurements and keeps them consistent. It stores per-code columns of values,
 * smoothed values, uncertainties, row texts and Fourier buffers, along with the row count and
 * capacity, the active marks and the sort. It also loads the page into the global quantities and
 * formats fitted parameters. Columns are shared vectors, so a quantity's valeur fields point
 * straight at the page's storage. affecteConstParam and affecteVariableP must run before formulas
 * read a page, because the quantities are global and hold only the loaded page's values. SetNmes
 * grows every column together, and Tri builds a permutation that deplaceLignes applies to each
 * column in one pass.
 */
#include "document/modele/pages.h"

#include "document/formules/affichage.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/mesutil.h"
#include "numerics/statcalc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include "numerics/nan.h"

namespace {

// Source of Identite: the constructor pre-increments it, so the first page gets 1, and it never
// decreases, so no identity is handed out twice in a run.
std::uint64_t pagesCreees = 0;

PVecteur nouvelleColonne(int taille)
{
    // Every new column reads NaN, so a row never written counts as missing.
    return std::make_shared<TVecteur>(taille, NaN);
}

// "Npoints" is the row count of the page loaded, an exact count: formulas that name it read
// it as they read a constant of the page.
void chargeNombrePoints(int n)
{
    if (Tgrandeur *g = grandeurs[cNpoints]; g != nullptr) {
        g->valCourante = n;
        g->IncertCourante = 0;
    }
}

void remplitNaN(const PVecteur &v, int debut, int fin)
{
    // An unallocated column is left alone; fin is cut to the vector's size and debut raised to 0,
    // so the bounds never write outside it.
    if (!v)
        return;
    const int f = std::min<int>(fin, int(v->size()));
    for (int i = std::max(debut, 0); i < f; ++i)
        (*v)[i] = NaN;
}

// Rows of `source` in the order `ordre` gives, written back in place (ordre[j] >= j when
// rows are dropped, any permutation otherwise).
template <class Vecteur, class Valeur>
void reordonne(Vecteur &v, const std::vector<int> &ordre, int fin, Valeur vide)
{
    // Row j takes copie[ordre[j]], or vide when that index lies beyond the copy; rows n..fin-1
    // become vide. Example: ordre {0,2,3}, fin 5 gives rows 0,1,2 the old rows 0,2,3 and empties
    // rows 3 and 4.
    const int n = int(ordre.size());
    // The copy comes first because, under a permutation, a later row may read a source row already
    // overwritten.
    Vecteur copie(v.begin(), v.begin() + std::min<int>(fin, int(v.size())));
    for (int j = 0; j < n && j < int(v.size()); ++j)
        v[j] = ordre[j] < int(copie.size()) ? copie[ordre[j]] : vide;
    for (int j = n; j < fin && j < int(v.size()); ++j)
        v[j] = vide;
}

} // namespace

Tpage::Tpage()
    : Identite(++pagesCreees),
      Stat(std::make_unique<TcalculStatistique>()),
      Stat2(std::make_unique<TStatistiqueDeuxVar>())
{
    // One active mark per row of capacity (NmesMax+1, 1025 at the default), all active.
    FPointActif.assign(NmesMax + 1, true);
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i)
        AjouteGrandeurP(i);
    for (int m = 1; m <= NbreIntervalles; ++m) {
        X_inter[m] = NaN;
        Y_inter[m] = NaN;
    }
    // Last, once the columns exist: parameters become NaN, intervals empty (Fin −1) and the row
    // count 0.
    ResetP();
}

Tpage::~Tpage() = default;

TVecteur &Tpage::Theorique(int m) const
{
    // m is clamped to 1..NbreIntervalles, so an out-of-range index reads the first or last model's
    // column; the column is made on first use, hence the mutable array.
    PVecteur &v = ValeurTheorique[std::clamp(m, 1, int(NbreIntervalles))];
    if (!v)
        v = nouvelleColonne(NmesMax + 1);
    return *v;
}

// --- storage per quantity code

bool Tpage::AjouteGrandeurP(CodeGrandeur index)
{
    // Only Variables get columns and only Constantes get values; other kinds merely lose their
    // text list. The result is always true.
    const Tgrandeur *g = grandeurs[index];
    if (g != nullptr && g->genreG == Variable) {
        ValeurVar[index] = nouvelleColonne(NmesMax + 1);
        IncertVar[index] = ColonneIncert::Nouvelle(std::size_t(NmesMax) + 1);
        // Not smoothed is marked by sharing the same vector, which GenereLisseP tests by pointer
        // equality.
        ValeurLisse[index] = ValeurVar[index];
        FFTreel[index].reset();
        FFTimag[index].reset();
        FFTampl[index].reset();
        FenetreFourier[index].reset();
    } else if (g != nullptr && g->genreG == Constante) {
        ValeurConst[index] = NaN;
        IncertConst[index] = NaN;
        TexteConst[index].clear();
    }
    FTexteVar[index].reset();
    iRaie1[index] = 1;
    return true;
}

// The constant's value and text are not touched here; SupprimeGrandeurP clears them for the slot
// it empties.
void Tpage::LibereGrandeurP(CodeGrandeur index)
{
    LibereFourierP(index);
    ValeurLisse[index].reset();
    ValeurVar[index].reset();
    IncertVar[index].reset();
    FTexteVar[index].reset();
}

void Tpage::LibereLisseP(CodeGrandeur index)
{
    // Drops smoothing by aliasing the raw column again; the separate smoothed vector goes once
    // nothing else shares it.
    ValeurLisse[index] = ValeurVar[index];
}

void Tpage::GenereLisseP(CodeGrandeur index)
{
    // A separate column is made only while it still aliases the raw one, so a second call keeps
    // the smoothed values already there.
    if (ValeurLisse[index] == ValeurVar[index])
        ValeurLisse[index] = nouvelleColonne(NmesMax + 1);
}

void Tpage::NewFourierP(CodeGrandeur index)
{
    // The buffers are made once and reused; the quantity's valeurR/A/I are pointed at this page's
    // buffers on every call.
    if (!FFTreel[index]) {
        FFTreel[index] = nouvelleColonne(NmesMax + 1);
        FFTimag[index] = nouvelleColonne(NmesMax + 1);
        FFTampl[index] = nouvelleColonne(NmesMax + 1);
        FenetreFourier[index] = nouvelleColonne(NmesMax + 1);
    }
    if (Tgrandeur *g = grandeurs[index]) {
        g->valeurR = FFTreel[index];
        g->valeurA = FFTampl[index];
        g->valeurI = FFTimag[index];
    }
}

void Tpage::LibereFourierP(CodeGrandeur index)
{
    FFTreel[index].reset();
    FFTimag[index].reset();
    FFTampl[index].reset();
    FenetreFourier[index].reset();
}

void Tpage::TransfereVariabP(CodeGrandeur a, CodeGrandeur b)
{
    // Exchanges pointers and values between codes a and b; nothing is copied, so both codes keep
    // whole, valid storage.
    std::swap(FFTreel[a], FFTreel[b]);
    std::swap(FFTimag[a], FFTimag[b]);
    std::swap(FFTampl[a], FFTampl[b]);
    std::swap(FenetreFourier[a], FenetreFourier[b]);
    std::swap(IncertVar[a], IncertVar[b]);
    std::swap(ValeurVar[a], ValeurVar[b]);
    std::swap(ValeurLisse[a], ValeurLisse[b]);
    std::swap(ValeurConst[a], ValeurConst[b]);
    std::swap(IncertConst[a], IncertConst[b]);
    std::swap(FTexteVar[a], FTexteVar[b]);
    std::swap(TexteConst[a], TexteConst[b]);
}

void Tpage::SupprimeGrandeurP(CodeGrandeur index)
{
    LibereGrandeurP(index);
    // dernier is the last code in use, or index itself when index lies beyond it. Example:
    // NbreGrandeurs 5 and index 2 move codes 3 and 4 down to 2 and 3, then empty slot 4.
    const int dernier = std::max<int>(NbreGrandeurs - 1, index);
    for (CodeGrandeur c = index; c < dernier; ++c) {
        ValeurVar[c] = std::move(ValeurVar[c + 1]);
        ValeurLisse[c] = std::move(ValeurLisse[c + 1]);
        FFTreel[c] = std::move(FFTreel[c + 1]);
        FFTimag[c] = std::move(FFTimag[c + 1]);
        FFTampl[c] = std::move(FFTampl[c + 1]);
        FenetreFourier[c] = std::move(FenetreFourier[c + 1]);
        IncertVar[c] = std::move(IncertVar[c + 1]);
        ValeurConst[c] = ValeurConst[c + 1];
        IncertConst[c] = IncertConst[c + 1];
        TexteConst[c] = std::move(TexteConst[c + 1]);
        FTexteVar[c] = std::move(FTexteVar[c + 1]);
        iRaie1[c] = iRaie1[c + 1];
    }
    // Slot dernier holds moved-from pointers after the shift; the constant needs explicit NaN
    // because LibereGrandeurP leaves constants alone.
    LibereGrandeurP(dernier);
    ValeurConst[dernier] = NaN;
    IncertConst[dernier] = NaN;
    TexteConst[dernier].clear();
}

// --- rows

void Tpage::redimensionne(PVecteur &v) const
{
    // New entries read NaN; an unallocated column stays unallocated.
    if (v)
        v->resize(NmesMax + 1, NaN);
}

int Tpage::SetNmes(int NewNmes)
{
    // The count is cut to 0..NmesMaxAbsolu. On growth the capacity becomes a power of two covering
    // it: 1500 rows on a 1024 capacity gives 2048, capped at NmesMaxAbsolu.
    NewNmes = std::clamp(NewNmes, 0, NmesMaxAbsolu);
    if (NewNmes > NmesMax) {
        const int ancien = NmesMax;
        NmesMax = int(std::min<int64_t>(PuissanceDeDeuxSup(NewNmes), NmesMaxAbsolu));
        for (int m = 1; m <= NbreIntervalles; ++m)
            redimensionne(ValeurTheorique[m]);
        for (CodeGrandeur c = 0; c <= grandeurInconnue; ++c) {
            if (!ValeurVar[c])
                continue;
            // A separate smoothed column would keep its old length, so smoothing is dropped and
            // ValeurLisse shares the grown column.
            LibereLisseP(c);
            redimensionne(ValeurVar[c]);
            IncertVar[c].redimensionne(std::size_t(NmesMax) + 1);
            redimensionne(FFTreel[c]);
            redimensionne(FFTimag[c]);
            redimensionne(FFTampl[c]);
            redimensionne(FenetreFourier[c]);
        }
        FPointActif.resize(NmesMax + 1, true);
        for (int i = ancien; i <= NmesMax; ++i)
            FPointActif[i] = true;
        // Raised only on growth, the one branch that resizes columns.
        changeAdresse = true;
    } else if (NewNmes < Fnmes) {
        // Rows beyond the count read NaN, so that a later growth shows no old value.
        for (CodeGrandeur c = 0; c <= grandeurInconnue; ++c) {
            // Only rows NewNmes..Fnmes-1 are cleared; growth within capacity needs no clearing,
            // since those rows already read NaN.
            remplitNaN(ValeurVar[c], NewNmes, Fnmes);
            IncertVar[c].remplitNaN(std::size_t(NewNmes), std::size_t(Fnmes));
        }
    }
    // Stored in every branch, including growth within the current capacity.
    Fnmes = NewNmes;
    return Fnmes;
}

QString Tpage::getTexteVar(CodeGrandeur indexV, int indexP) const
{
    const auto &liste = FTexteVar[indexV];
    // Text lists grow lazily, so an absent list or an index past its end reads as empty.
    if (!liste || indexP < 0 || indexP >= liste->size())
        return {};
    return (*liste)[indexP];
}

void Tpage::setTexteVar(CodeGrandeur indexV, int indexP, const QString &Value)
{
    // A negative index is ignored; the list is padded with empty strings up to indexP, so indexP 3
    // on no list gives four entries, the last one set.
    if (indexP < 0)
        return;
    auto &liste = FTexteVar[indexV];
    if (!liste)
        liste = std::make_unique<QStringList>();
    while (liste->size() <= indexP)
        liste->append(QString());
    (*liste)[indexP] = Value;
}

bool Tpage::getPointActif(int index) const
{
    if (Numero == 0) { // on the spare page, row i stands for page i+1
        // An index outside the pages reads as active.
        if (index + 1 > NbrePages || index < 0)
            return true;
        return pages[index + 1]->Active;
    }
    // A row outside the marks reads as active, so no caller drops a row it cannot address.
    if (index < 0 || index >= int(FPointActif.size()))
        return true;
    return FPointActif[index];
}

void Tpage::setPointActif(int index, bool Value)
{
    // Writes outside the marks are dropped.
    if (index >= 0 && index < int(FPointActif.size()))
        FPointActif[index] = Value;
}

bool Tpage::ligneNaN(CodeGrandeur code, int ligne) const
{
    // Codes outside the user range, or without a column, never count as NaN; ligne must lie within
    // the column's capacity.
    if (code < 0 || code >= grandeurInconnue || !ValeurVar[code])
        return false;
    return std::isnan((*ValeurVar[code])[ligne]);
}

// One pass over every column: the rows kept move up in order, the freed rows at the end
// become NaN (empty texts, active marks set).
void Tpage::deplaceLignes(const std::vector<int> &gardees, int lignesAvant)
{
    for (CodeGrandeur c = 0; c <= grandeurInconnue; ++c) {
        if (ValeurVar[c])
            reordonne(*ValeurVar[c], gardees, lignesAvant, NaN);
        if (IncertVar[c].enMemoire())
            reordonne(*IncertVar[c], gardees, lignesAvant, NaN);
        if (FTexteVar[c]) {
            const auto taille = FTexteVar[c]->size();
            reordonne(*FTexteVar[c], gardees, lignesAvant, QString());
            while (FTexteVar[c]->size() > taille) // the list keeps its length
                FTexteVar[c]->removeLast();
        }
    }
    // The marks are copied first for the same reason as the columns; freed rows become active.
    std::vector<bool> marques(FPointActif);
    for (int j = 0; j < lignesAvant && j < int(FPointActif.size()); ++j)
        FPointActif[j] = j < int(gardees.size()) ? marques[gardees[j]] : true;
    // Only the count changes: capacity stays, and the rows past the new count read NaN.
    Fnmes = int(gardees.size());
}

bool Tpage::Tri()
{
    // Returns false without work unless a sort was asked for and TriDonnees is not set.
    if (!TriAfaire || TriDonnees)
        return false;
    // Resolves indexTri from its name before it is used as the key.
    AffecteGrandeurTri();
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
        if (!ValeurVar[c])
            continue;
        // Smoothed and Fourier columns are let go before the key check: after a sort they would no
        // longer match the rows.
        LibereLisseP(c);
        LibereFourierP(c);
    }
    // The request is cleared even when the key proves unusable, so it is not tried again.
    TriAfaire = false;
    if (!EstUtilisateur(indexTri) || !ValeurVar[indexTri])
        return false;
    // Shell sort of (key, row) pairs, gaps 1, 4, 13, 40...: a NaN key compares false
    // both ways, so nothing moves past it.
    const TVecteur &cle = *ValeurVar[indexTri];
    const int n = Fnmes;
    std::vector<int> ordre(n);
    std::iota(ordre.begin(), ordre.end(), 0);
    // Gap start: for n 100, h goes 1, 4, 13, 40 (40 is not below 33), then passes run at 40, 13, 4
    // and 1.
    int h = 1;
    while (h < n / 3)
        h = 3 * h + 1;
    for (; h >= 1; h /= 3) {
        for (int i = h; i < n; ++i) {
            const int ligne = ordre[i];
            int k = i;
            // Only the permutation moves; keys are read through ordre, and equal keys do not swap
            // within a pass.
            while (k >= h && cle[ordre[k - h]] > cle[ligne]) {
                ordre[k] = ordre[k - h];
                k -= h;
            }
            ordre[k] = ligne;
        }
    }
    // Columns are rewritten only when the permutation is not the identity.
    bool deplace = false;
    for (int j = 0; j < n && !deplace; ++j)
        deplace = ordre[j] != j;
    if (deplace)
        deplaceLignes(ordre, n);
    return deplace;
}

// --- loading and reading

void Tpage::affecteConstParam()
{
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
        // Every code below NbreGrandeurs must hold a quantity; it is dereferenced unchecked.
        Tgrandeur &g = *grandeurs[i];
        if (g.genreG != Constante)
            continue;
        g.valCourante = ValeurConst[i];
        g.IncertCourante = IncertConst[i];
    }
    chargeNombrePoints(Fnmes);
    for (int k = 1; k <= NbreParam; ++k) {
        Tgrandeur *p = Parametres[k];
        if (p == nullptr)
            continue;
        // An inverted parameter stores the inverse of what formulas read: ValeurParam 0.5 loads 2,
        // while the uncertainty is copied unchanged.
        p->valCourante = ParamInverse[k] ? 1 / ValeurParam[k] : ValeurParam[k];
        p->IncertCourante = incertParam[k];
    }
    MessageErreurCalcul.clear();
}

void Tpage::affecteVariableP(bool lisse)
{
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
        Tgrandeur &g = *grandeurs[i];
        if (g.genreG != Variable)
            continue;
        // Quantities point at this page's shared columns, not at copies; with no smoothing, both
        // choices are the same vector.
        g.valeur = lisse ? ValeurLisse[i] : ValeurVar[i];
        g.ValIncert = IncertVar[i];
        g.valeurR = FFTreel[i];
        g.valeurA = FFTampl[i];
        g.valeurI = FFTimag[i];
    }
    // Global counts follow the page just loaded.
    NmesCourant = Fnmes;
    NbreFFTCourant = NbreFFT;
    chargeNombrePoints(Fnmes);
}

double Tpage::ValeurParametre(CodeGrandeur i) const
{
    // User codes read constants; codes 101..110 read parameters 1..10, so 103 is parameter 3;
    // anything else is NaN.
    if (EstUtilisateur(i))
        return ValeurConst[i];
    if (i >= 101 && i <= 110)
        return ValeurParam[i - 100];
    return NaN;
}

double Tpage::PrecisionParametre(CodeGrandeur i) const
{
    if (EstUtilisateur(i))
        return IncertConst[i];
    if (i >= 101 && i <= 110)
        return EcartTypeParam[i - 100];
    return NaN;
}

bool Tpage::isIncertitudeDefinie(CodeGrandeur i) const
{
    const Tgrandeur &g = *grandeurs[i];
    const bool mesure = g.genreG == Variable || g.genreG == Constante;
    // An experimental measure with an uncertainty formula counts as defined, whatever is stored.
    if (mesure && g.fonct.genreC == g_experimentale && !g.IncertCalc.expression.isEmpty())
        return true;
    if (g.genreG == Variable) {
        // With no uncertainty column, only an empty page counts as defined; otherwise a single NaN
        // row makes the answer false.
        if (!IncertVar[i].enMemoire())
            return Fnmes == 0;
        for (int r = 0; r < Fnmes; ++r)
            if (std::isnan(IncertVar[i].valeur(std::size_t(r))))
                return false;
        return true;
    }
    if (g.genreG == Constante)
        return !std::isnan(IncertConst[i]);
    return false;
}

QString Tpage::TitrePage() const
{
    // With a single page the title carries no page number.
    if (NbrePages == 1)
        return CommentaireP;
    return QStringLiteral("N°") + QString::number(Numero) + u' ' + CommentaireP;
}

QString Tpage::ParamNum(int k) const
{
    if (k < 1 || k > NbreParam)
        return {};
    const double v = ValeurParam[k];
    // The uncertainty is shown only once the parameters are fitted.
    return TexteSignif(v, EcritureIncertaine(v, ParamAjustes ? incertParam[k] : NaN), false);
}

namespace {

// The power of ten of a result: the engineering one of its value, taken into the prefix of a
// unit that carries a power of its own (mW, never 10⁻⁴ W).
int exposantAffiche(Tgrandeur &P, double v)
{
    // No engineering exponent found means exponent 0.
    const int exposant = ExposantIngenieur(v).value_or(0);
    return P.Correct ? P.PuissanceValeur(std::abs(v), exposant) : exposant;
}

} // namespace

QString Tpage::ParamEtUnite(int k, int &exposant) const
{
    exposant = 0;
    if (k < 1 || k > NbreParam || Parametres[k] == nullptr)
        return {};
    Tgrandeur &P = *Parametres[k];
    const double v = ValeurParam[k];
    // Plain three digits when the unit is not known, the value is not finite or the unit's display
    // name is empty.
    if (!P.Correct || !std::isfinite(v) || Tunite(P).NomAff(0).isEmpty())
        return FormatChiffres(v, 3);
    exposant = exposantAffiche(P, v);
    const QString unite = P.NomAff(exposant);
    return FormatChiffres(SansExposant(v, exposant), 3) + u' ' + unite;
}

QString Tpage::ParamEtPrec(int k, bool avecPrecision) const
{
    if (k < 1 || k > NbreParam || Parametres[k] == nullptr)
        return {};
    Tgrandeur &P = *Parametres[k];
    const double v = ValeurParam[k];
    const double u = incertParam[k];
    // Example of a negligible case: v 5 and u 1e-9 give 1e-9·1e8 = 0.1 ≤ 5, so the text shows ±0.
    const bool utilisable = ParamAjustes && IncertitudeUtilisable(v, u);
    // Exact data leave an uncertainty below what seven digits show: it is known, and 0 to
    // those digits, not unknown.
    const bool negligeable = ParamAjustes && !utilisable && u >= 0 && u * 1e8 <= std::abs(v);
    EcritureSignif ecriture;
    if (negligeable)
        ecriture.exposant = exposantAffiche(P, v);
    if (utilisable) {
        // One more digit when the uncertainty starts with 1 or 2.
        const double puissanceU = std::floor(std::log10(u));
        const double premier = std::floor(SansExposant(u, int(puissanceU)));
        // For v 123.4 and u 0.52, puissanceU is −1 and n is 3+1 = 4; with a first uncertainty
        // digit of 1 or 2, n would be 5.
        double n = std::ceil(std::log10(std::abs(v))) - puissanceU;
        if (premier == 1 || premier == 2)
            n += 1;
        ecriture.chiffres = ChiffresUtiles(n);
        ecriture.exposant = exposantAffiche(P, v);
    }
    // The uncertainty shows two significant digits at most, and the value no more decimals
    // than it: a value smaller than its uncertainty keeps no digit that the clamp to three
    // digits would invent ("47 ±420", not "46,7 ±420,0").
    const double w = SansExposant(v, ecriture.exposant);
    const double us = SansExposant(u, ecriture.exposant);
    // A unit that takes no prefix keeps values up to 9999 whole (2500 an, never 2,50E3 an).
    if (std::abs(w) >= 1000 && std::isfinite(w))
        ecriture.chiffres = std::max(ecriture.chiffres, int(std::floor(std::log10(std::abs(w)))) + 1);
    int decimales = DecimalesSignif(w, ecriture.chiffres);
    if (utilisable)
        decimales = std::min(decimales, std::max(0, 1 - int(std::floor(std::log10(us)))));
    const auto fixe = [&](double x) {
        QString t = ReelVersChaineFixe(x, ecriture.chiffres, decimales);
        t.replace(u'.', SeparateurDecimal);
        return t;
    };
    QString texte = fixe(w);
    if (avecPrecision) {
        if (utilisable)
            texte += QStringLiteral(" ±") + (us >= 1000 ? ReelVersChaineFixe(std::nearbyint(us), 17, 0) : fixe(us));
        else if (negligeable)
            texte += QStringLiteral(" ±0"); // no digit of the value is uncertain
        else
            texte += QStringLiteral(" ??");
    }
    texte = u'(' + texte + u')';
    if (ModeLatex) { // ready for the document: the name in math, the unit through siunitx
        QString unite = P.Correct ? P.NomAff(ecriture.exposant) : QString();
        // With no known unit, the power of ten and "S.I." go inside the text.
        if (!P.Correct)
            texte += (ecriture.exposant != 0 ? QStringLiteral(" 10") + ChiffresEnExposant(ecriture.exposant) : QString())
                     + QStringLiteral(" S.I.");
        return u'$' + NomLatexMath(P.nom) + QStringLiteral("$=") + ChaineLatexTexte(texte)
               + (unite.isEmpty() ? QString() : u' ' + CommandeSi(unite));
    }
    if (P.Correct) {
        texte += u' ' + P.NomAff(ecriture.exposant);
    } else {
        if (ecriture.exposant != 0)
            texte += QStringLiteral("10") + ChiffresEnExposant(ecriture.exposant);
        texte += QStringLiteral(" S.I.");
    }
    return P.nom + u'=' + texte;
}

void Tpage::AffecteNbreFFT()
{
    // The spectrum window starts as the whole page, and NbreFFT as the largest power of two within
    // the row count.
    debutFFT = 0;
    finFFT = Fnmes - 1;
    FFTunePeriode = false;
    AllDataFFT = true;
    NbreFFT = int(PuissanceDeDeuxInf(Fnmes));
    PeriodeFFT = NaN;
    if (Fnmes >= 2 && NbreGrandeurs > 0 && ValeurVar[0]) {
        const TVecteur &x = *ValeurVar[0];
        const double n = Fnmes;
        // Mean step times the count: x from 0 to 9 over 10 rows gives a step of 1 and a period of
        // 10; with fewer than two rows the period stays NaN.
        PeriodeFFT = (x[Fnmes - 1] - x[0]) / (n - 1) * n;
    }
    Tgrandeur *f = grandeurs[cFrequence];
    if (f == nullptr || !f->valeur)
        return;
    TVecteur &frequences = *f->valeur;
    // Frequency k is k/PeriodeFFT, so a period of 10 gives 0, 0.1, 0.2 and so on; a NaN period
    // leaves NaN frequencies.
    for (int k = 0; k < NbreFFT && k < int(frequences.size()); ++k)
        frequences[k] = k / PeriodeFFT;
}

// --- sort quantity

void AffecteGrandeurTri()
{
    // With no quantities there is nothing to resolve.
    if (NbreGrandeurs == 0)
        return;
    if (nomGrandeurTri.isEmpty()) {
        indexTri = 0;
    } else {
        indexTri = IndexNomGrandeur(nomGrandeurTri);
        if (!EstUtilisateur(indexTri)) { // the row index cannot be a sort key
            indexTri = 0;
            nomGrandeurTri.clear();
        }
    }
    Tgrandeur *f = grandeurs[cFrequence];
    if (f == nullptr)
        return;
    // The frequency takes the sort quantity's unit inverted, after both flags are cleared.
    f->RecopieUnite(*grandeurs[indexTri]);
    f->UniteDonnee = false;
    f->UniteImposee = false;
    f->InverseUnite();
}

void Tpage::ResetP()
{
    ParamAjustes = false;
    Active = true;
    // With rows present, SetNmes(0) sets them to NaN but keeps the capacity; columns and constants
    // are not touched.
    SetNmes(0);
    finFFT = -1;
    debutFFT = 0;
    FFTunePeriode = false;
    TriAfaire = false;
    CommentaireP.clear();
    ModifiedP = false;
    for (int k = 1; k <= MaxParametres; ++k)
        ValeurParam[k] = NaN;
    for (int m = 1; m <= NbreIntervalles; ++m) {
        Debut[m] = 0;
        Fin[m] = -1;
    }
    TexteResultatModele.clear();
}
