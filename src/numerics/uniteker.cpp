// The unit object: construction, arithmetic, comparisons, angles and derived names.
#include "numerics/uniteker.h"

#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fmath.h"
#include "numerics/mesutil.h"
#include "numerics/reglagesCalcul.h"

#include <limits>

Tunite::Tunite()
{
    Init();
}

void Tunite::Init()
{
    FnomUnite.clear();
    nom.clear();
    puissance = 0;
    PuissAff = 0;
    CoeffAff = 1;
    sansDim = tuVide;
    Dimension.fill(0);
    DimensionPart.fill(0);
    Correct = true;
    Adaptable = false;
    UniteDonnee = false;
    UniteImposee = false;
    PrefixeImpose = false;
    isCelsius = false;
    FormatU = fDefaut;
    PrecisionU = ReglagesCalcul.Precision;
}

void Tunite::setUniteComplet(const QString &nu, int32_t p, int32_t d1, int32_t d2, int32_t d3,
                             int32_t d4, int32_t d5, int32_t d6, int32_t d7)
{
    FnomUnite = nu;
    puissance = p;
    Dimension = {d1, d2, d3, d4, d5, d6, d7};
    UniteDonnee = true;
    UnitePart = false;
    isCelsius = false;
}

void Tunite::RecopieUnite(const Tunite &U)
{
    FnomUnite = U.FnomUnite;
    puissance = U.puissance;
    sansDim = U.sansDim;
    Dimension = U.Dimension;
    DimensionPart = U.DimensionPart;
    Correct = U.Correct;
    Adaptable = U.Adaptable;
    UniteDonnee = U.UniteDonnee;
    UniteImposee = U.UniteImposee;
    PrefixeImpose = U.PrefixeImpose;
    isCelsius = U.isCelsius;
}

void Tunite::Assign(const Tunite &U)
{
    RecopieUnite(U);
    nom = U.nom;
}

QString Tunite::getUniteLatex() const
{
    return FUniteLatex.isEmpty() ? ExposantVersLatex(FnomUnite) : FUniteLatex;
}

// --- arithmetic
// The power of ten, the seven SI exponents and the seven special-unit exponents are handled
// as one vector of 15 wide integers, so that an overflow of a 32-bit exponent (a power of a
// power in a formula) is caught as a unit error instead of wrapping.

std::array<int64_t, 15> Tunite::exposants() const
{
    std::array<int64_t, 15> e;
    e[0] = puissance;
    for (int i = 0; i < NbreUniteDeBase; ++i)
        e[1 + i] = Dimension[i];
    for (int i = 0; i < NbreUnitePart; ++i)
        e[8 + i] = DimensionPart[i];
    return e;
}

void Tunite::affecteExposants(const std::array<int64_t, 15> &e)
{
    for (int64_t v : e)
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            setErreurUnite();
    puissance = static_cast<int32_t>(e[0]);
    for (int i = 0; i < NbreUniteDeBase; ++i)
        Dimension[i] = static_cast<int32_t>(e[1 + i]);
    for (int i = 0; i < NbreUnitePart; ++i)
        DimensionPart[i] = static_cast<int32_t>(e[8 + i]);
}

namespace {

std::array<int64_t, 15> combine(const std::array<int64_t, 15> &a, const std::array<int64_t, 15> &b,
                                int signe)
{
    std::array<int64_t, 15> r;
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = a[i] + signe * b[i];
    return r;
}

// Kind of a product: the kind of whichever operand alone has one.
TuniteSansDim sansDimProduit(TuniteSansDim a, TuniteSansDim b)
{
    if (b == tuVide)
        return a;
    return a == tuVide ? b : tuVide;
}

// u holds kelvins, of degrees Celsius (celsius) or not.
bool kelvins(const Tunite &u, bool celsius)
{
    return u.Dimension[_kelvin] != 0 && u.isCelsius == celsius;
}

// The kelvins of a product or quotient are degrees Celsius when they come from Celsius
// temperatures alone: a rate of a temperature in °C is in °C/s, of the same size as K/s but
// in the user's unit. Kelvins of both kinds stay kelvins.
bool celsiusProduit(const Tunite &a, const Tunite &b, int64_t kelvinsResultat)
{
    return kelvinsResultat != 0 && (kelvins(a, true) || kelvins(b, true)) && !kelvins(a, false) &&
           !kelvins(b, false);
}

} // namespace

void Tunite::PlusUnite(const Tunite &U0)
{
    Correct = Correct && U0.Correct;
    if (!Correct)
        return;
    const auto e = combine(exposants(), U0.exposants(), 1);
    isCelsius = celsiusProduit(*this, U0, e[1 + _kelvin]);
    affecteExposants(e);
    Adaptable = Adaptable || U0.Adaptable;
    sansDim = sansDimProduit(sansDim, U0.sansDim);
}

void Tunite::MoinsUnite(const Tunite &U0)
{
    Correct = Correct && U0.Correct;
    if (!Correct)
        return;
    const auto e = combine(exposants(), U0.exposants(), -1);
    isCelsius = celsiusProduit(*this, U0, e[1 + _kelvin]);
    affecteExposants(e);
    Adaptable = Adaptable || U0.Adaptable;
    if (U0.sansDim != tuVide)
        sansDim = tuVide;
}

void Tunite::InverseUnite()
{
    if (!Correct)
        return;
    affecteExposants(combine({}, exposants(), -1));
    sansDim = tuVide;
}

void Tunite::AdUnite(char op, const Tunite &Ug, const Tunite &Ud)
{
    Correct = Ug.Correct && Ud.Correct;
    if (!Correct)
        return;
    // Ug or Ud may be this very object: read everything before writing.
    const bool produit = op == '+';
    const TuniteSansDim kind = produit ? sansDimProduit(Ug.sansDim, Ud.sansDim)
                                       : (Ud.sansDim == tuVide ? Ug.sansDim : tuVide);
    const bool adaptable = Ug.Adaptable || Ud.Adaptable;
    const auto e = combine(Ug.exposants(), Ud.exposants(), produit ? 1 : -1);
    const bool celsius = celsiusProduit(Ug, Ud, e[1 + _kelvin]);
    affecteExposants(e);
    isCelsius = celsius;
    sansDim = kind;
    Adaptable = adaptable;
    UniteImposee = false;
    PrefixeImpose = false;
}

namespace {

// e raised to puiss ('*') or its puiss-th root ('/'); false when a root is not exact on the
// first `verifies` values (the others are divided as they come).
bool eleve(std::array<int64_t, 15> &e, char op, int32_t puiss, size_t verifies)
{
    for (size_t i = 0; i < e.size(); ++i) {
        if (op != '/')
            e[i] *= puiss;
        else if (i < verifies && e[i] % puiss != 0)
            return false;
        else
            e[i] /= puiss;
    }
    return true;
}

} // namespace

void Tunite::MulUnite(char op, const Tunite &U0, int32_t puiss)
{
    Correct = Correct && U0.Correct;
    if (!Correct)
        return;
    if (op == '/' && puiss == 0)
        setErreurUnite();
    auto e = U0.exposants();
    const TuniteSansDim kind = puiss == 1 ? U0.sansDim : tuVide;
    const bool adaptable = Adaptable || U0.Adaptable;
    const bool celsius = U0.isCelsius;
    if (!eleve(e, op, puiss, e.size()))
        setErreurUnite();
    affecteExposants(e);
    isCelsius = celsius && Dimension[_kelvin] != 0;
    sansDim = kind;
    Adaptable = adaptable;
}

void Tunite::PuissUnite(char op, int32_t puiss)
{
    if (!Correct)
        return;
    if (op == '/' && puiss == 0)
        setErreurUnite();
    auto e = exposants();
    if (!eleve(e, op, puiss, 1 + NbreUniteDeBase)) // special units divided without check
        setErreurUnite();
    affecteExposants(e);
    isCelsius = isCelsius && Dimension[_kelvin] != 0;
    if (puiss != 1)
        sansDim = tuVide;
}

// --- comparisons and errors

bool Tunite::UniteEgale(const Tunite &U) const
{
    return sansDim == U.sansDim && Dimension == U.Dimension;
}

bool UnitesIdentiques(const Tunite &u1, const Tunite &u2)
{
    return u1.Correct && u2.Correct && u1.puissance == u2.puissance &&
           u1.Dimension == u2.Dimension;
}

bool TemperatureCelsius(const Tunite &u)
{
    constexpr TdimensionBase kelvin{0, 0, 0, 0, 1, 0, 0};
    return u.isCelsius && u.Dimension == kelvin && u.DimensionPart == TdimensionPart{};
}

void Tunite::VerifUniteEgale(const Tunite &u1, const Tunite &u2)
{
    if (!u1.Correct || !u2.Correct)
        setErreurUnite();
    if (u1.Adaptable || u2.Adaptable) {
        RecopieUnite(u1.Adaptable ? u2 : u1);
        Adaptable = true;
        return;
    }
    if (u1.puissance != u2.puissance || u1.Dimension != u2.Dimension)
        setErreurUnite();
    RecopieUnite(u1);
}

bool LitUniteSaisie(Tunite &u, const QString &texte)
{
    try {
        u.setNomUnite(texte);
    } catch (const EUniteError &) {
        u.Correct = false;
    }
    return u.Correct;
}

void Tunite::setErreurUnite()
{
    Correct = false;
    throw EUniteError(constmes::erUniteIncorrecte);
}

// --- angles

void Tunite::assignAngle()
{
    Assign(AngleEnDegre ? UnitesUsuelles[5] : UnitesUsuelles[1]);
}

bool Tunite::isAngle() const
{
    return sansDim == tuDegre || sansDim == tuRadian || Dimension == TdimensionBase{};
}

void Tunite::setRadianDegre()
{
    // The degree sign of "°C" is not an angle: only a "°" standing alone is replaced.
    const QString ancien = AngleEnDegre ? QStringLiteral("rad") : QStringLiteral("\u00B0");
    const QString nouveau = AngleEnDegre ? QStringLiteral("\u00B0") : QStringLiteral("rad");
    for (qsizetype i = FnomUnite.indexOf(ancien); i >= 0; i = FnomUnite.indexOf(ancien, i + 1)) {
        const qsizetype fin = i + ancien.size();
        if (!AngleEnDegre && fin < FnomUnite.size() && FnomUnite[fin] == u'C')
            continue;
        FnomUnite.replace(i, ancien.size(), nouveau);
        break;
    }
    if (UniteDonnee || UniteImposee)
        return;
    if (sansDim == tuDegre && !AngleEnDegre)
        sansDim = tuRadian;
    else if (sansDim == tuRadian && AngleEnDegre)
        sansDim = tuDegre;
}

// --- names

QString Tunite::nomIncertitude() const
{
    if (ModeLatex)
        return QStringLiteral("$u(") + NomLatexMath(nom) + QStringLiteral(")$");
    return QStringLiteral("u(") + nom + u')';
}

namespace {

// The text is taken as the unit only when it reads back to the same unit: a text that the
// parser cannot read, or reads differently (a second "/" applies to every later factor, "/s"
// where the unit is per hour), leaves the computed unit as it is.
bool relitIdentique(const QString &texte, const Tunite &u)
{
    try {
        Tunite t;
        t.setNomUnite(texte);
        return t.puissance == u.puissance && t.Dimension == u.Dimension && t.sansDim == u.sansDim
               && t.DimensionPart == u.DimensionPart;
    } catch (const EUniteError &) {
        return false;
    }
}

template <class Test>
bool dansUnitesStandard(Test test)
{
    for (const Tunite &e : UnitesStandard)
        if (test(e))
            return true;
    return false;
}

} // namespace

void Tunite::UniteDerivee(Tunite &ux, Tunite &uy, Tgraduation gx, Tgraduation gy)
{
    auto partie = [](Tunite &u, Tgraduation g) -> QString {
        switch (g) {
        case gLog:
            u.RecopieUnite(UniteNulle);
            return QStringLiteral("dlog(") + u.nom + u')';
        case gdB:
            u.setNomUnite(QStringLiteral("dB"));
            return QStringLiteral("d(") + u.nom + u')';
        default:
            return u'd' + u.nom;
        }
    };
    const QString partieY = partie(uy, gy);
    nom = partieY + u'/' + partie(ux, gx);
    if (gx == gLog && gy == gdB) {
        // A level per decade: a decibel whose text is kept as it stands (the parser has no
        // word for a decade).
        RecopieUnite(UnitesUsuelles[4]);
        FnomUnite = constmes::dBDecade;
        UniteImposee = true;
        return;
    }
    AdUnite('-', uy, ux);
    if (gx != gLin || gy != gLin || ux.puissance != 0)
        return;
    const bool xConnu = dansUnitesStandard([&](const Tunite &e) { return ux.UniteEgale(e); });
    const bool yConnu = dansUnitesStandard(
        [&](const Tunite &e) { return !e.nomUnite().contains(u'/') && uy.UniteEgale(e); });
    if (!xConnu || !yConnu)
        return;
    QString texte = uy.nomUnite().isEmpty() ? QStringLiteral("1") : uy.nomUnite();
    if (!ux.nomUnite().isEmpty())
        texte += u'/' + ux.nomUnite();
    if (!relitIdentique(texte, *this))
        return;
    setNomUnite(texte);
    UniteImposee = true;
}

void Tunite::VerifTaux(const Tunite &grandeurY, const Tunite &grandeurX)
{
    if (!Correct || !grandeurY.Correct || !grandeurX.Correct || grandeurY.UniteEgale(grandeurX))
        return;
    if (UniteEgale(UnitesStandard[10]) || UniteEgale(UnitesStandard[18])) // ohm, watt
        return;
    const TdimensionBase &dx = grandeurX.Dimension;
    if (dx[_ampere] != 0)
        return;
    // X must be one base unit: m, m² or m³, or kg, s, K or mol alone.
    int base = -1;
    int32_t e = 1;
    if (dx[_metre] != 0) {
        for (int i = _kilogramme; i <= _mole; ++i)
            if (dx[i] != 0)
                return;
        if (dx[_metre] > 3)
            return;
        base = _metre;
        e = dx[_metre];
    } else {
        for (int i = _kilogramme; i <= _mole; ++i) {
            if (dx[i] == 0)
                continue;
            if (dx[i] != 1 || base >= 0)
                return;
            base = i;
        }
    }
    if (base < 0 || e < 1)
        return;
    const QString &texteY = grandeurY.nomUnite();
    if (texteY.contains(u'/') || texteY.contains(u'.') || grandeurY.puissance != 0)
        return;
    TdimensionBase attendu = grandeurY.Dimension;
    attendu[base] -= e;
    if (Dimension != attendu)
        return;
    // Y's text for this unit's own power of ten, so that the text reads back to the unit.
    Tunite y(grandeurY);
    // X in hours, days or years (or astronomical units) is named as typed, never per second.
    const QString symbole = grandeurX.DimensionPart == TdimensionPart{} ? QString::fromUtf16(SymboleBase[base])
                                                                         : grandeurX.nomUnite();
    QString texte = y.NomAff(puissance) + u'/' + symbole;
    if (e > 1)
        texte += TexteExposant(e);
    if (relitIdentique(texte, *this))
        setNomUnite(texte);
}
