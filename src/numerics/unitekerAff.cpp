// Unit texts for display: a unit for a power of ten, powers of ten, prefixes and the
// LaTeX (siunitx) forms. Display never raises: it runs while painting.
#include "numerics/reglagesCalcul.h"
#include "numerics/uniteker.h"

#include "numerics/affichenombre.h"
#include "numerics/entiers.h"
#include "numerics/mesutil.h"

#include <QStringList>

using namespace Qt::StringLiterals;

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr char16_t Degre = u'\u00B0';

QString exposant(int64_t n, bool latex)
{
    const int e = static_cast<int>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
    if (e == 0)
        return {};
    if (!latex)
        return ChiffresEnExposant(e);
    const QString chiffres = QString::number(e);
    return chiffres.size() == 1 ? u'^' + chiffres : QStringLiteral("^{") + chiffres + u'}';
}

QString puissanceDix(const QString &s, int32_t n, bool latex)
{
    if (n == 0)
        return s;
    if (n == 1)
        return QStringLiteral("10 ") + s;
    if (!latex)
        return QStringLiteral("10") + exposant(n, false) + u' ' + s;
    // Without a unit after it, no product sign: "10^3", never "10^3\cdot " printed "10³·".
    if (s.isEmpty())
        return QStringLiteral("10") + exposant(n, true);
    return QStringLiteral("10") + exposant(n, true) + QStringLiteral("\\cdot ") + s;
}

bool prefixeExiste(int32_t n)
{
    return n >= -18 && n <= 18 && (n % 3 == 0 || n == -2 || n == -1 || n == 2);
}

// Prefix letter of a power of ten; null when there is none.
QChar lettrePrefixe(int32_t n)
{
    switch (n) {
    case 2: return u'h';
    case -1: return u'd';
    case -2: return u'c';
    default:
        if (n == 0 || n % 3 != 0 || n < -18 || n > 18)
            return {};
        return CarPrefixe[static_cast<CoefUnite>(static_cast<int>(CoefUnite::nulle) + n / 3)];
    }
}

// siunitx prefix macro of a power of ten, with its trailing space; empty when there is none.
QString macroPrefixe(int32_t n)
{
    static constexpr std::array<const char16_t *, 16> multiples{
        u"\\zepto ", u"\\atto ", u"\\femto ", u"\\pico ", u"\\nano ", u"\\micro ", u"\\milli ", nullptr,
        u"\\kilo ", u"\\mega ", u"\\giga ", u"\\tera ", u"\\peta ", u"\\exa ", u"\\zetta ", u"\\yotta "};
    switch (n) {
    case -2: return QStringLiteral("\\centi ");
    case -1: return QStringLiteral("\\deci ");
    case 2: return QStringLiteral("\\hecto ");
    default:
        if (n % 3 != 0 || n < -21 || n > 24 || multiples[n / 3 + 7] == nullptr)
            return {};
        return QString::fromUtf16(multiples[n / 3 + 7]);
    }
}

QString nomPrefixe(QString s, int32_t n, bool latex)
{
    const bool varianteLatex = latex && prefixeExiste(n);
    if (s.size() > 2 && s.startsWith(u"1/"))
        return puissanceDix(s.mid(1), n, latex);
    // Hours, years, degrees, °C take no prefix ("mh", "kan", "m°" read as other units): a factor.
    if (s.isEmpty() || uniteker::SymboleSansPrefixe(s))
        return puissanceDix(s, n, latex);
    if (const int32_t prefixe = uniteker::PrefixeEnTete(s); prefixe != 0) {
        n += prefixe;
        s.remove(0, 1);
    }
    if (n == 0)
        return s;
    if (!varianteLatex) {
        const QChar lettre = lettrePrefixe(n);
        return lettre.isNull() ? puissanceDix(s, n, latex) : lettre + s;
    }
    if (n == 1)
        return QStringLiteral("10 ") + s;
    const QString macro = macroPrefixe(n);
    return macro.isEmpty() ? puissanceDix(s, n, latex) : macro + s;
}

// s with the power of ten n as a prefix, or as a factor for a unit that takes no prefix.
QString prefixeOuFacteur(const QString &s, int32_t n, bool latex, bool sansPrefixe)
{
    return sansPrefixe ? puissanceDix(s, n, latex) : nomPrefixe(s, n, latex);
}

// Symbol of a base unit; the kelvin of a Celsius unit is written °C.
QString symboleBase(int i, bool celsius)
{
    return celsius && i == _kelvin ? u"\u00B0C"_s : QString::fromUtf16(SymboleBase[i]);
}

// The text of a unit of the table, its kelvins written °C for a Celsius unit: J/°C, °C.
QString texteTable(const Tunite &u, bool celsius)
{
    QString texte = u.nomUnite();
    if (celsius)
        texte.replace(u'K', u"\u00B0C"_s);
    return texte;
}

QString texteGenre(TuniteSansDim genre)
{
    switch (genre) {
    case tuDegre: return QString(QChar(Degre));
    case tuRadian: return QStringLiteral("rad");
    case tuDecibel: return QStringLiteral("dB");
    case tuTour: return QStringLiteral("tr");
    case tuPourCent: return QStringLiteral("%");
    default: return {};
    }
}

// Sum of powers of ten, kept far from the integer limits (the display of an absurd power
// stays a text, never an overflow).
int32_t somme(int64_t a, int64_t b)
{
    return static_cast<int32_t>(std::clamp<int64_t>(a + b, -1000000000, 1000000000));
}

// Numerator and denominator of a unit written from its symbols.
class Fraction
{
public:
    explicit Fraction(bool latex) : latex_(latex) {}

    void ajoute(const QString &symbole, int64_t e)
    {
        if (e > 0) {
            numerateur_ << symbole + (e > 1 ? exposant(e, latex_) : QString());
        } else if (e < 0 && denominateur_.isEmpty()) {
            // Alone, the first divisor is written as a quotient: /h, /s².
            denominateur_ << symbole + (e < -1 ? exposant(-e, latex_) : QString());
            premier_ = symbole + exposant(e, latex_);
            quotient_ = true;
        } else if (e < 0) {
            if (quotient_)
                denominateur_[0] = premier_;
            quotient_ = false;
            denominateur_ << symbole + exposant(e, latex_);
        }
    }

    QString texte() const
    {
        if (quotient_)
            return (numerateur_.isEmpty() ? QStringLiteral("1") : numerateur_.join(u'.')) + u'/' +
                   denominateur_[0];
        return (numerateur_ + denominateur_).join(u'.');
    }

private:
    bool latex_;
    QStringList numerateur_, denominateur_;
    QString premier_; // the first divisor in product form
    bool quotient_ = false;
};

} // namespace

QString TexteExposant(int32_t n)
{
    return exposant(n, ModeLatex);
}

QString TextePuissanceDix(const QString &s, int32_t n)
{
    return puissanceDix(s, n, ModeLatex);
}

QString NomPrefixe(const QString &s, int32_t n)
{
    return nomPrefixe(s, n, ModeLatex);
}

QString ExposantVersLatex(const QString &s)
{
    QString r;
    bool groupe = false;
    auto ouvre = [&] {
        if (!groupe)
            r += QStringLiteral("^{");
        groupe = true;
    };
    for (QChar c : s) {
        if (const qsizetype k = ChiffreExposant.indexOf(c); k >= 0) {
            ouvre();
            r += QChar(char16_t(u'0' + k));
        } else if (c == PlusExposant || c == MoinsExposant) {
            ouvre();
            if (c == MoinsExposant)
                r += u'-';
        } else {
            if (groupe)
                r += u'}';
            groupe = false;
            r += c;
        }
    }
    if (groupe)
        r += u'}';
    return r;
}

QString UniteSi(const QString &s)
{
    static const QStringList macros = {u"yocto"_s, u"zepto"_s, u"atto"_s,  u"femto"_s, u"pico"_s,  u"nano"_s,
                                       u"micro"_s, u"milli"_s, u"centi"_s, u"deci"_s,  u"deca"_s,  u"hecto"_s,
                                       u"kilo"_s,  u"mega"_s,  u"giga"_s,  u"tera"_s,  u"peta"_s,  u"exa"_s,
                                       u"zetta"_s, u"yotta"_s, u"cdot"_s,  u"degree"_s, u"percent"_s};
    auto lettre = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    auto chiffre = [](QChar c) { return c >= u'0' && c <= u'9'; };
    QString r;
    // A product between two units, never twice, nor at the start or before a quotient.
    auto produit = [&r] {
        if (!r.isEmpty() && !r.endsWith(u'.') && !r.endsWith(u'/') && !r.endsWith(u' '))
            r += u'.';
    };
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        if (c == u'\\') {
            qsizetype j = i + 1;
            while (j < n && lettre(s[j]))
                ++j;
            const QString nom = s.mid(i + 1, j - i - 1);
            if (macros.contains(nom)) {
                r += u'\\' + nom + u' ';
                i = j < n && s[j] == u' ' ? j + 1 : j;
            } else {
                r += QStringLiteral("\\text{\\textbackslash}");
                ++i;
            }
            continue;
        }
        if (c == u'^') {
            // ^2, ^{-12}: a power; any other ^ is a character.
            if (i + 1 < n && chiffre(s[i + 1])) {
                r += s.mid(i, 2);
                i += 2;
                continue;
            }
            qsizetype j = i + 2;
            if (i + 1 < n && s[i + 1] == u'{') {
                if (j < n && (s[j] == u'-' || s[j] == u'+'))
                    ++j;
                const qsizetype debut = j;
                while (j < n && chiffre(s[j]))
                    ++j;
                if (j > debut && j < n && s[j] == u'}') {
                    r += s.mid(i, j + 1 - i);
                    i = j + 1;
                    continue;
                }
            }
            r += QStringLiteral("\\text{\\textasciicircum}");
            ++i;
            continue;
        }
        if (ChiffreExposant.contains(c) || c == PlusExposant || c == MoinsExposant) {
            qsizetype j = i;
            while (j < n && (ChiffreExposant.contains(s[j]) || s[j] == PlusExposant || s[j] == MoinsExposant))
                ++j;
            r += ExposantVersLatex(s.mid(i, j - i));
            i = j;
            continue;
        }
        ++i;
        const char16_t u = c.unicode();
        if (lettre(c) || chiffre(c) || QStringView(u"./()-+").contains(c)) {
            r += c;
            continue;
        }
        switch (u) {
        case u' ': case u'\t': case u'\u00A0': case u'\u202F': case u'\u2009': case u'\u00B7': case u'\u22C5':
        case u'*':
            produit();
            continue;
        case u'%': r += QStringLiteral("\\percent "); continue;
        case Degre: r += QStringLiteral("\\degree "); continue;
        case u'{': r += QStringLiteral("\\text{\\{}"); continue;
        case u'}': r += QStringLiteral("\\text{\\}}"); continue;
        case u'$': r += QStringLiteral("\\text{\\$}"); continue;
        case u'_': r += QStringLiteral("\\text{\\_}"); continue;
        case u'~': r += QStringLiteral("\\text{\\textasciitilde}"); continue;
        case u'&': r += QStringLiteral("\\text{\\char38}"); continue;
        case u'#': r += QStringLiteral("\\text{\\char35}"); continue;
        default: break;
        }
        if (u < 0x7F) { // the other ASCII signs, printed as they are
            if (u > 0x20)
                r += QStringLiteral("\\text{") + c + u'}';
            continue;
        }
        // Greek letters and signs by their math commands; letters with accents as text; the
        // rest, which no font of the document holds, dropped.
        const QString m = CarLatexMath(c);
        if (m.startsWith(u'\\'))
            r += m.endsWith(u' ') ? m : m + u' ';
        else if (!m.isEmpty() && m.front().unicode() >= 0xA0)
            r += QStringLiteral("\\text{") + m + u'}';
        else
            r += m;
    }
    while (r.endsWith(u'.'))
        r.chop(1);
    return r;
}

QString CommandeSi(const QString &unite) { return QStringLiteral("\\si{") + UniteSi(unite) + u'}'; }

// The special units first, then the SI units that they do not already account for: the
// metre beyond the astronomical units, the second beyond the days, hours, minutes and years
// (so "ua.m" is written as such instead of failing).
QString Tunite::texteParties(bool latex) const
{
    Fraction f(latex);
    for (int i = 0; i < NbreUnitePart; ++i)
        f.ajoute(QString::fromUtf16(SymbolePart[i]), DimensionPart[i]);
    const int64_t temps = int64_t(DimensionPart[_jour]) + DimensionPart[_heure] +
                          DimensionPart[_minute] + DimensionPart[_an];
    for (int i = 0; i < NbreUniteDeBase; ++i) {
        int64_t e = Dimension[i];
        if (i == _metre)
            e -= DimensionPart[_ua];
        else if (i == _seconde)
            e -= temps;
        f.ajoute(symboleBase(i, isCelsius), e);
    }
    return f.texte();
}

// A computed unit from its kind and base units: positive exponents first, then negative.
QString Tunite::texteBase(bool latex) const
{
    QStringList facteurs;
    if (const QString genre = texteGenre(sansDim); !genre.isEmpty())
        facteurs << genre;
    for (int i = 0; i < NbreUniteDeBase; ++i)
        if (Dimension[i] > 0)
            facteurs << symboleBase(i, isCelsius) +
                            (Dimension[i] > 1 ? exposant(Dimension[i], latex) : QString());
    for (int i = 0; i < NbreUniteDeBase; ++i)
        if (Dimension[i] < 0)
            facteurs << symboleBase(i, isCelsius) + exposant(Dimension[i], latex);
    return facteurs.join(u'.');
}

QString Tunite::NomAff(int32_t puissValeur)
{
    const bool latex = ModeLatex;
    UnitePart = false;
    if (FnomUnite == u"1")
        return puissanceDix({}, puissValeur, latex);
    int32_t facteur = 0;
    const bool facteurEnTete = uniteker::PuissanceEnTete(FnomUnite, facteur) > 0;
    if (UniteDonnee && puissValeur == 0 && !facteurEnTete)
        return latex ? UniteLatex() : FnomUnite;
    if (UniteImposee || (UniteDonnee && puissValeur == 0))
        return texteEcrit(puissValeur, latex);
    if (!Correct)
        return puissanceDix(UniteDonnee ? FnomUnite : QString(), puissValeur, latex);
    const int32_t p = somme(puissance, puissValeur);
    const bool sansPrefixe = sansPrefixeGenre();
    if (DimensionPart != TdimensionPart{}) {
        // A typed text keeps its own power of ten ("km/h"): only a computed one is replaced.
        if (!UniteDonnee)
            FnomUnite = texteParties(false);
        UnitePart = true;
        return prefixeOuFacteur(texteParties(latex), p, latex, sansPrefixe);
    }
    if (Dimension == TdimensionBase{}) {
        if (!UniteDonnee && sansDim != tuppm)
            FnomUnite = texteGenre(sansDim);
        return prefixeOuFacteur(FnomUnite, puissValeur, latex, sansPrefixe);
    }
    // A unit typed by its name keeps it (lm, Bq, N.m, µL), never the first of its dimension
    // (cd, Hz, J, mm³).
    if (UniteDonnee) {
        const QStringView nomTape = uniteker::SansPrefixe(FnomUnite);
        auto nomme = [&](const Tunite &u) {
            return u.nomUnite() == nomTape && u.Dimension == Dimension && u.sansDim == sansDim;
        };
        const auto s = std::find_if(UnitesStandard.begin(), UnitesStandard.end(), nomme);
        const auto e = std::find_if(UnitesUsuelles.begin(), UnitesUsuelles.end(), nomme);
        const Tunite *u = s != UnitesStandard.end() ? &*s : e != UnitesUsuelles.end() ? &*e : nullptr;
        if (u != nullptr)
            return nomPrefixe(texteTable(*u, isCelsius), p - u->puissance, latex);
    }
    // A pure power of the metre, with a prefix: cm³, mm² (not dB/m, whose dB would be lost).
    const int32_t e = Dimension[_metre];
    const bool metreSeul = std::all_of(Dimension.begin() + 1, Dimension.end(), [](int32_t d) { return d == 0; });
    if (!sansPrefixe && metreSeul && e != 0 && e != 1 && p % e == 0 && prefixeExiste(p / e))
        return nomPrefixe(QStringLiteral("m"), p / e, latex) + exposant(e, latex);
    if (sansDim == tuVide) {
        for (const Tunite &u : UnitesStandard)
            if (u.Dimension == Dimension)
                return nomPrefixe(texteTable(u, isCelsius), p - u.puissance, latex);
        // Rates per second of a known unit: m/s², °C/s, mmol/L s⁻¹.
        for (size_t i = 0; i < 35; ++i) {
            const Tunite &u = UnitesStandard[i];
            if (u.FnomUnite == u"Hz")
                continue;
            const int64_t d = int64_t(Dimension[_seconde]) - u.Dimension[_seconde];
            TdimensionBase autres = Dimension;
            autres[_seconde] = u.Dimension[_seconde];
            if ((d != -1 && d != -2) || autres != u.Dimension)
                continue;
            const QString texte = nomPrefixe(texteTable(u, isCelsius), p - u.puissance, latex);
            if (!u.FnomUnite.contains(u'/'))
                return texte + QStringLiteral("/s") + (d == -2 ? exposant(2, latex) : QString());
            return texte + QStringLiteral(" s") + exposant(d, latex);
        }
    }
    if (!UniteDonnee) {
        // Stored in plain form, whatever the display asks for.
        FnomUnite = texteBase(false);
        if (!latex)
            return puissanceDix(FnomUnite, p, false);
        if (prefixeExiste(p) && !sansPrefixe)
            return nomPrefixe(texteBase(true), p, true);
        return ExposantVersLatex(puissanceDix(FnomUnite, p, true));
    }
    return texteEcrit(puissValeur, latex);
}

QString Tunite::texteEcrit(int32_t puissValeur, bool latex) const
{
    int32_t facteur = 0;
    const qsizetype debut = std::max<qsizetype>(uniteker::PuissanceEnTete(FnomUnite, facteur), 0);
    if (debut == 0 && puissValeur == 0)
        return FnomUnite;
    const QString reste = FnomUnite.mid(debut);
    const int32_t n = somme(facteur, puissValeur);
    if (!sansPrefixeGenre() && uniteker::PrendPrefixe(reste) && prefixeExiste(somme(n, uniteker::PrefixeEnTete(reste))))
        return nomPrefixe(reste, n, latex);
    return puissanceDix(reste, n, latex);
}

bool Tunite::FacteurDix(int32_t puissValeur)
{
    const QString texte = NomAff(puissValeur);
    return texte.startsWith(u"10") || texte.startsWith(u"1E");
}

int32_t Tunite::PuissanceValeur(double grandeur, int32_t p)
{
    // A unit that takes no prefix shows readable values with their own digits (0,167 h).
    const bool lisible = std::isfinite(grandeur) && grandeur >= 1e-3 && grandeur < 1e4;
    if (lisible && SansPrefixe())
        return 0;
    if (!(grandeur > 0) || !std::isfinite(grandeur) || !FacteurDix(p))
        return p;
    const auto e = VersEntier<int32_t>(std::floor(std::log10(grandeur * 1.001)));
    if (!e)
        return p;
    // The three powers that keep the number between 1 and 999; first the one that brings the
    // unit's whole power to a multiple of 3, the steps of the prefixes.
    const int32_t aligne = *e - static_cast<int32_t>(((int64_t(*e) + puissance) % 3 + 3) % 3);
    for (const int32_t q : {aligne, *e, *e - 1, *e - 2})
        if (!FacteurDix(q))
            return q;
    // No prefix writes it (10⁻⁵ m.kg.s⁻¹): readable values keep the unit as it stands, so
    // that the grid, the axis and the results of one quantity show it with one power.
    return lisible && FacteurDix(0) ? 0 : p;
}

bool Tunite::sansPrefixeGenre() const
{
    if (sansDim == tuDecibel || sansDim == tuPourCent || sansDim == tuppm)
        return true;
    // A typed text whose kind a power took away ("dB²") still holds its symbol.
    return UniteDonnee && (FnomUnite.contains(u"dB") || FnomUnite.contains(u'%') || FnomUnite.contains(u"ppm"));
}

bool Tunite::SansPrefixe() const
{
    if (sansPrefixeGenre())
        return true;
    if (!Correct)
        return false;
    // Its plain text as shown, on a copy: the display rewrites a computed unit's text.
    Tunite copie(*this);
    const bool latex = std::exchange(ModeLatex, false);
    const bool sans = uniteker::SymboleSansPrefixe(copie.NomAff(0));
    ModeLatex = latex;
    return sans;
}

int32_t Tunite::PuissanceSansFacteur()
{
    if (!FacteurDix(0))
        return 0;
    int32_t facteur = 0;
    if (uniteker::PuissanceEnTete(FnomUnite, facteur) > 0 && !FacteurDix(-facteur))
        return -facteur;
    return FacteurDix(-puissance) ? 0 : -puissance;
}

QString Tunite::UniteAxe(double exposant)
{
    if (FormatU == fLongueDuree || FormatU == fDateTime || FormatU == fDate || FormatU == fTime)
        return {};
    // An axis factor that is not a positive number has no power of ten: the unit as such.
    QString texte = NomAff(ArrondiEntier(std::log10(exposant)).value_or(0));
    if (texte.isEmpty())
        return texte;
    if (ModeLatex)
        texte = CommandeSi(texte);
    return ReglagesCalcul.UniteParenthese ? u'(' + texte + u')' : u'/' + texte;
}
