/*
 * Implements the quantity table and what hangs on it. Uncertainty columns allocate their rows
 * lazily: copies share one state and the first real write makes `taille` NaN rows. Outside links
 * watch a per-quantity token that is renewed when the quantity leaves the table, and then fall
 * back to a lookup by name. Compilation fixes a quantity's genre, dependencies and unit, then
 * restores properties from a remembered quantity of the same name. Parameters get table codes on
 * demand, 101..110 for the page model and 112..121 for the global one.
 */
#include "document/formules/grandeurs.h"

#include "document/formules/affichage.h"
#include "document/formules/compileUnite.h"
#include "document/formules/document.h"
#include "numerics/exceptions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include "numerics/nan.h"

namespace {

void ajouteIndex(int &nbre, TindexGrandeurs &liste, CodeGrandeur code)
{
    liste[nbre++] = code;
}

} // namespace

// --- the quantity

// --- uncertainty columns

ColonneIncert ColonneIncert::Nouvelle(std::size_t taille)
{
    // Only the row count is stored; `v` stays empty until `operator*` is first used.
    ColonneIncert c;
    c.etat_ = std::make_shared<Etat>();
    c.etat_->taille = taille;
    return c;
}

TVecteur &ColonneIncert::operator*() const
{
    // Const, yet it fills the shared state, so every copy of the column sees the new rows.
    if (etat_->v.empty())
        etat_->v.assign(etat_->taille, NaN);
    return etat_->v;
}

std::span<const double> ColonneIncert::lignes() const
{
    // Rows of the largest page, NaN: what any column never written reads.
    static const TVecteur aucune(std::size_t(NmesMaxAbsolu) + 1, NaN);
    if (enMemoire())
        return etat_->v;
    // An unwritten column that fits in the shared block reads it without allocating. A longer one
    // is made in memory here.
    return {taille() <= aucune.size() ? aucune.data() : (**this).data(), taille()};
}

void ColonneIncert::ecrit(std::size_t debut, std::span<const double> valeurs) const
{
    // An all-NaN write into an unwritten column changes nothing, so it is skipped. The caller must
    // keep `debut + valeurs.size()` within `taille()`.
    if (!etat_ || (!enMemoire() && std::ranges::all_of(valeurs, [](double x) { return std::isnan(x); })))
        return;
    std::ranges::copy(valeurs, (**this).begin() + std::ptrdiff_t(debut));
}

void ColonneIncert::redimensionne(std::size_t taille) const
{
    if (!etat_)
        return;
    etat_->taille = taille;
    // Rows not yet in memory stay free; only the count changes.
    if (!etat_->v.empty())
        etat_->v.resize(taille, NaN);
}

void ColonneIncert::remplitNaN(std::size_t debut, std::size_t fin) const
{
    if (!enMemoire() || debut >= fin)
        return;
    // Both ends are clamped to the rows in memory: with 100 rows, `remplitNaN(90, 200)` sets rows
    // 90..99.
    std::fill(etat_->v.begin() + std::ptrdiff_t(std::min(debut, etat_->v.size())),
              etat_->v.begin() + std::ptrdiff_t(std::min(fin, etat_->v.size())), NaN);
}

// --- quantities

Tgrandeur::Tgrandeur() : valCourante(NaN)
{
    // A new quantity starts as experimental data whose formula points back to it.
    fonct.genreC = g_experimentale;
    fonct.addrY = this;
}

namespace {
TavantLiberation avantLiberation = nullptr;
} // namespace

// Returns the previous hook so a `Tgarde` can put it back.
TavantLiberation InstalleAvantLiberation(TavantLiberation f) { return std::exchange(avantLiberation, f); }

Tgrandeur::~Tgrandeur()
{
    // Runs first in the destructor, while every member is still alive.
    if (avantLiberation != nullptr)
        avantLiberation(this);
}

void Tgrandeur::init(const QString &N, const QString &U, const QString &E, TgenreGrandeur Agenre)
{
    Init();
    nom = N;
    fonct.expression = E;
    fonct.addrY = this;
    genreG = Agenre;
    if (!U.isEmpty())
        setNomUnite(U);
}

void Tgrandeur::SetUnite()
{
    switch (fonct.genreC) {
    case g_experimentale: {
        // x0 takes the unit of x: an initial value has the unit of its quantity.
        if (nom.size() >= 2 && nom.endsWith(u'0')) {
            // An experimental `v0` copies the unit of `v`, if `v` exists and is another quantity.
            const CodeGrandeur code = IndexNom(nom.left(nom.size() - 1));
            if (code != grandeurInconnue && grandeurs[code] != nullptr && grandeurs[code] != this)
                RecopieUnite(*grandeurs[code]);
        }
        return;
    }
    case g_forward:
    case g_texte:
        return;
    default:
        break;
    }
    if (fonct.genreC == g_diff2 && fonct.addrYp != nullptr)
        fonct.addrYp->Adaptable = true;
    Tunite calculee;
    // When the formula's unit cannot be worked out, the previous unit stays.
    if (!UniteArbre(fonct.calcul, calculee))
        return;
    Dimension = calculee.Dimension;
    puissance = calculee.puissance;
    DimensionPart = calculee.DimensionPart;
    sansDim = calculee.sansDim;
    // What is made of °C keeps °C: T*t is in s.°C, T/t in °C/s, never in kelvins.
    isCelsius = calculee.isCelsius;
    Correct = calculee.Correct;
    Adaptable = calculee.Adaptable;
    // A unit that is not imposed, or whose prefix is, is imposed as computed (or as `NomAff(0)`)
    // and is not adaptable. Otherwise the computed name is set as an imposed unit without an
    // imposed prefix.
    if (!calculee.UniteImposee || calculee.PrefixeImpose) {
        UniteImposee = calculee.UniteImposee;
        PrefixeImpose = calculee.PrefixeImpose;
        imposeNomUnite(calculee.UniteImposee ? calculee.nomUnite() : NomAff(0));
        Adaptable = false;
    } else {
        setNomUnite(calculee.nomUnite());
        UniteImposee = true;
        PrefixeImpose = false;
    }
    // The unit now comes from the formula, so `RestaureProprietes` may replace it.
    UniteDonnee = false;
}

bool Tgrandeur::CompileG(int &posErreur, int &LongErreur, int ordreEqua)
{
    // Before compiling, `depend` holds every user code.
    fonct.depend.reset();
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i)
        fonct.depend.set(i);
    fonct.addrY = this;
    if (!fonct.compileF(posErreur, LongErreur, false, ordreEqua))
        return false;
    fonct.genreFonction(genreG);
    // For a recurrence, the initial value becomes a dependency and the root's `varx`. The root is
    // made unique first so other holders of the tree keep their `varx`.
    if (fonct.genreC == g_euler) {
        const CodeGrandeur initiale = GrandeurInitiale(*this, nullptr, false, false);
        if (initiale != grandeurInconnue) {
            fonct.depend.set(initiale);
            if (fonct.calcul != nullptr) {
                RendUnique(fonct.calcul);
                fonct.calcul->varx = grandeurs[initiale];
            }
        }
    }
    // A unit written after the formula: 2*x_m/s. A comment (') or a second field (;)
    // after the unit is not part of it.
    const qsizetype souligne = fonct.expression.indexOf(u'_');
    if (souligne >= 0) {
        // `"2*x_m/s;note"` gives `"m/s"`: the text after the first `_`, cut at the first `'` or
        // `;`.
        QString unite = fonct.expression.mid(souligne + 1);
        for (QChar fin : {QChar(u'\''), QChar(u';')}) {
            const qsizetype k = unite.indexOf(fin);
            if (k >= 0)
                unite.truncate(k);
        }
        try {
            setNomUnite(unite);
        } catch (const EUniteError &) {
            // The formula stands; its unit stays marked incorrect (Correct false).
        }
    } else {
        UniteDonnee = false;
    }
    // Each derivative's unit is the quantity's unit divided by that of quantity 0. `y'` gets
    // `y/x`; for an order-2 equation, `y''` gets `y'/x`.
    if ((fonct.genreC == g_diff1 || fonct.genreC == g_diff2) && NbreGrandeurs > 0) {
        Tgrandeur &x = *grandeurs[0];
        const CodeGrandeur yp = DeriveeGrandeur(*this, x, false, false);
        if (yp != grandeurInconnue) {
            grandeurs[yp]->AdUnite('-', *this, x);
            if (fonct.genreC == g_diff2) {
                const CodeGrandeur ys = DeriveeGrandeur(*grandeurs[yp], x, false, false);
                if (ys != grandeurInconnue)
                    grandeurs[ys]->AdUnite('-', *grandeurs[yp], x);
            }
        }
    }
    // Runs after the unit is set, so a unit written in the formula (`UniteDonnee`) is not
    // overwritten.
    RestaureProprietes(*this);
    return true;
}

bool Tgrandeur::CompileIncertitude()
{
    // An empty uncertainty formula frees any previous tree and reports false.
    if (IncertCalc.expression.isEmpty()) {
        LibereElement(IncertCalc.calcul);
        return false;
    }
    IncertCalc.depend.reset();
    // Only codes 0..indexG start set: for quantity 3, codes 0..3.
    for (CodeGrandeur i = 0; i <= indexG && i < NbreGrandeurs; ++i)
        IncertCalc.depend.set(i);
    IncertCalc.addrY = this;
    int pos = 0;
    int longueur = 0;
    return IncertCalc.compileF(pos, longueur, false, 0);
}

QString Tgrandeur::axe(bool avecResidu, bool endB, double exposant, bool signification)
{
    // The meaning replaces the name only for experimental data that has one.
    signification = signification && AffSignif && fonct.genreC == g_experimentale && !fonct.expression.isEmpty();
    QString titre = signification ? fonct.expression : nom;
    if (avecResidu)
        titre.prepend(u'Δ');
    if (endB)
        return titre + QStringLiteral("/dB");
    return titre + UniteAxe(exposant);
}

QString Tgrandeur::TitreAff() const
{
    return AffSignif && !fonct.expression.isEmpty() ? fonct.expression : nom;
}

QString Tgrandeur::ValeurNum(bool isLatex) const
{
    return TexteSignif(valCourante, EcritureIncertaine(valCourante, IncertCourante), isLatex);
}

// --- links held outside the document

void TlienGrandeur::lie(Tgrandeur *g)
{
    g_ = g;
    vie_ = g != nullptr ? std::weak_ptr<const char>(g->vie_) : std::weak_ptr<const char>();
    nom_ = g != nullptr ? g->nom : QString();
}

// A replaced link looks its name up again at every read; an unknown name gives null through
// `GrandeurDeCode`.
Tgrandeur *TlienGrandeur::get() const
{
    return Remplacee() ? GrandeurDeCode(IndexNom(nom_)) : g_;
}

// --- registry

void EffaceParametres()
{
    // The parameter objects are kept; only their names and the count are reset.
    NbreParam = 0;
    for (int i = 1; i <= MaxParametres; ++i)
        if (Parametres[i] != nullptr)
            Parametres[i]->nom.clear();
}

void MemoriseGrandeur(CodeGrandeur code)
{
    Tgrandeur *g = grandeurs[code];
    // A new token makes outside links stop giving `g`. Any older remembered quantity of the same
    // name is dropped, so each name is remembered at most once.
    g->QuitteTable();
    std::erase_if(ListeGrandeursSauvees, [g](const auto &s) { return s->nom == g->nom; });
    ListeGrandeursSauvees.emplace_back(g);
}

void RestaureProprietes(Tgrandeur &g)
{
    // The first remembered quantity of the same name, other than `g` itself, is used once and then
    // erased.
    for (auto it = ListeGrandeursSauvees.begin(); it != ListeGrandeursSauvees.end(); ++it) {
        Tgrandeur &s = **it;
        if (s.nom != g.nom || &s == &g)
            continue;
        g.IncertCalc.expression = s.IncertCalc.expression;
        // The remembered current uncertainty is taken back only when no uncertainty formula is
        // given.
        if (g.IncertCalc.expression.isEmpty())
            g.IncertCourante = s.IncertCourante;
        // A unit the user wrote is kept; otherwise the remembered one is copied.
        if (!g.UniteDonnee)
            g.RecopieUnite(s);
        g.nomVarPosition = s.nomVarPosition;
        g.GenreMecanique = s.GenreMecanique;
        ListeGrandeursSauvees.erase(it);
        return;
    }
}

// --- lookups

CodeGrandeur IndexParam(CodeParam i)
{
    // Also stores the parameter in the table: parameter 3 gets code 103. `NumeroParam(103)` gives
    // 3 back.
    grandeurs[100 + i] = Parametres[i];
    return 100 + i;
}

CodeGrandeur IndexParamGlb(CodeParam i)
{
    // Global parameter 3 gets code 114, and `NumeroParamGlb` maps it back to 3.
    grandeurs[111 + i] = ParametresGlb[i];
    return 111 + i;
}

int NumeroParam(CodeGrandeur code)
{
    return code >= 101 && code <= 110 ? code - 100 : grandeurInconnue;
}

int NumeroParamGlb(CodeGrandeur code)
{
    return code >= 112 && code <= 121 ? code - 111 : grandeurInconnue;
}

CodeGrandeur IndexNomGrandeur(const QString &nom)
{
    // An empty name matches nothing, not even a special quantity with an empty name.
    if (nom.isEmpty())
        return grandeurInconnue;
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i)
        if (grandeurs[i]->nom == nom)
            return i;
    // The row index and `Δt` are searched after the user quantities, so a user quantity with the
    // same name is found first.
    if (grandeurs[cIndice] != nullptr && grandeurs[cIndice]->nom == nom)
        return cIndice;
    if (grandeurs[cDeltaT] != nullptr && grandeurs[cDeltaT]->nom == nom)
        return cDeltaT;
    return grandeurInconnue;
}

CodeGrandeur IndexNom(const QString &nom)
{
    const CodeGrandeur code = IndexNomGrandeur(nom);
    // Parameters are searched last: a user quantity named like a parameter hides it.
    if (code != grandeurInconnue || nom.isEmpty())
        return code;
    for (int i = 1; i <= NbreParam; ++i)
        if (Parametres[i] != nullptr && Parametres[i]->nom == nom)
            return IndexParam(i);
    for (int i = 1; i <= NbreParamGlb; ++i)
        if (ParametresGlb[i] != nullptr && ParametresGlb[i]->nom == nom)
            return IndexParamGlb(i);
    return grandeurInconnue;
}

CodeGrandeur IndexValeurInitiale(const Tgrandeur &y)
{
    const CodeGrandeur code = IndexNom(y.nom + QStringLiteral("[0]"));
    // `y[0]` is preferred to `y0`.
    return code != grandeurInconnue ? code : IndexNom(y.nom + u'0');
}

void VideIndexGrandeurs()
{
    for (int *n : {&NbreVariab, &NbreVariabExp, &NbreVariabTexte, &NbreConst, &NbreConstExp,
                   &NbreConstTexte, &NbreConstGlb, &NbreDefinitionFiltre})
        *n = 0;
    for (TindexGrandeurs *l : {&indexVariab, &indexVariabExp, &indexVariabTexte, &indexConst,
                               &indexConstExp, &indexConstTexte, &indexConstGlb,
                               &indexDefinitionFiltre})
        l->fill(0);
}

void MajIndexGrandeurs()
{
    VideIndexGrandeurs();
    // Each list keeps table order. A Variable or Constante also goes into the sub-list of its way
    // of computation. Other genres such as `ParamGlb` appear in no list.
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur &g = *grandeurs[i];
        const TgenreCalcul calcul = g.fonct.genreC;
        switch (g.genreG) {
        case Variable:
            ajouteIndex(NbreVariab, indexVariab, i);
            if (calcul == g_experimentale) ajouteIndex(NbreVariabExp, indexVariabExp, i);
            if (calcul == g_texte) ajouteIndex(NbreVariabTexte, indexVariabTexte, i);
            if (calcul == g_definitionFiltre) ajouteIndex(NbreDefinitionFiltre, indexDefinitionFiltre, i);
            break;
        case Constante:
            ajouteIndex(NbreConst, indexConst, i);
            if (calcul == g_experimentale) ajouteIndex(NbreConstExp, indexConstExp, i);
            if (calcul == g_texte) ajouteIndex(NbreConstTexte, indexConstTexte, i);
            break;
        case ConstanteGlb:
            ajouteIndex(NbreConstGlb, indexConstGlb, i);
            break;
        default:
            break;
        }
    }
}

void CreeGrandeursSpeciales()
{
    struct Speciale {
        CodeGrandeur code;
        const char16_t *nom;
        const char16_t *unite;
        const char16_t *signification;
        TgenreGrandeur genre;
    };
    static constexpr Speciale speciales[] = {
        {cFrequence, u"f", u"Hz", u"Fréquence", Variable},
        {cMuette, u"i", u"", u"muette", Constante},
        {cIndice, u"i", u"", u"Indice de ligne", Variable},
        {cProvisoire, u"", u"", u"", ConstanteGlb},
        {cDeltaT, u"Δt", u"", u"", Constante},
        {cNpoints, u"Npoints", u"", u"Nombre de points", Constante},
    };
    for (const Speciale &s : speciales) {
        // Specials already present are kept, so a repeated call creates nothing.
        if (grandeurs[s.code] != nullptr)
            continue;
        auto *g = new Tgrandeur;
        g->init(QString::fromUtf16(s.nom), QString::fromUtf16(s.unite),
                QString::fromUtf16(s.signification), s.genre);
        grandeurs[s.code] = g;
    }
    // Every call gives the frequency a fresh column of `NmesMaxAbsolu` NaN rows.
    grandeurs[cFrequence]->valeur = std::make_shared<TVecteur>(NmesMaxAbsolu, NaN);
    grandeurProvisoire = grandeurs[cProvisoire];
}
