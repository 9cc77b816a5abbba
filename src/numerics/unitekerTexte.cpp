// Reading a unit from its text, and the table of known units.
#include "numerics/uniteker.h"

#include "numerics/mesutil.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

using Table = std::initializer_list<Tunite>;

Tunite entree(const char16_t *texte, int32_t p, TdimensionBase d)
{
    Tunite u;
    u.setUniteComplet(QString::fromUtf16(texte), p, d[0], d[1], d[2], d[3], d[4], d[5], d[6]);
    return u;
}

template <size_t N>
std::array<Tunite, N> tableau(Table t)
{
    std::array<Tunite, N> r;
    std::copy(t.begin(), t.end(), r.begin());
    return r;
}

std::array<Tunite, 36> construitStandard()
{
    //                     m   kg  s   A   K  mol cd
    return tableau<36>({
        entree(u"m", 0, {1, 0, 0, 0, 0, 0, 0}),
        entree(u"A", 0, {0, 0, 0, 1, 0, 0, 0}),
        entree(u"g", -3, {0, 1, 0, 0, 0, 0, 0}),
        entree(u"K", 0, {0, 0, 0, 0, 1, 0, 0}),
        entree(u"mol", 0, {0, 0, 0, 0, 0, 1, 0}),
        entree(u"cd", 0, {0, 0, 0, 0, 0, 0, 1}),
        entree(u"H", 0, {2, 1, -2, -2, 0, 0, 0}),
        entree(u"mol/L", 3, {-3, 0, 0, 0, 0, 1, 0}),
        entree(u"F", 0, {-2, -1, 4, 2, 0, 0, 0}),
        entree(u"N", 0, {1, 1, -2, 0, 0, 0, 0}),
        entree(u"\u03A9", 0, {2, 1, -3, -2, 0, 0, 0}),
        entree(u"S", 0, {-2, -1, 3, 2, 0, 0, 0}),
        entree(u"T", 0, {0, 1, -2, -1, 0, 0, 0}),
        entree(u"V", 0, {2, 1, -3, -1, 0, 0, 0}),
        entree(u"Hz", 0, {0, 0, -1, 0, 0, 0, 0}),
        entree(u"s", 0, {0, 0, 1, 0, 0, 0, 0}),
        entree(u"Pa", 0, {-1, 1, -2, 0, 0, 0, 0}),
        entree(u"J", 0, {2, 1, -2, 0, 0, 0, 0}),
        entree(u"W", 0, {2, 1, -3, 0, 0, 0, 0}),
        entree(u"C", 0, {0, 0, 1, 1, 0, 0, 0}),
        entree(u"Wb", 0, {2, 1, -2, -1, 0, 0, 0}),
        entree(u"lm", 0, {0, 0, 0, 0, 0, 0, 1}),
        entree(u"N/m", 0, {0, 1, -2, 0, 0, 0, 0}),
        entree(u"J/K", 0, {2, 1, -2, 0, -1, 0, 0}),
        entree(u"J/kg.K", 0, {2, 0, -2, 0, -1, 0, 0}),
        entree(u"V/m", 0, {1, 1, -3, -1, 0, 0, 0}),
        entree(u"S/m", 0, {-3, -1, 3, 2, 0, 0, 0}),
        entree(u"W/m.K", 0, {1, 1, -3, 0, -1, 0, 0}),
        entree(u"C.m", 0, {1, 0, 1, 1, 0, 0, 0}),
        entree(u"\u03A9m", 0, {3, 1, -3, -2, 0, 0, 0}),
        entree(u"N.m", 0, {2, 1, -2, 0, 0, 0, 0}),
        entree(u"A/m", 0, {-1, 0, 0, 1, 0, 0, 0}),
        entree(u"1", 0, {0, 0, 0, 0, 0, 0, 0}),
        entree(u"Bq", 0, {0, 0, -1, 0, 0, 0, 0}),
        entree(u"Pl", 0, {-1, 1, -1, 0, 0, 0, 0}),
        entree(u"S.m2.mol-1", 0, {0, -1, 3, 2, 0, -1, 0}),
    });
}

Tunite avecGenre(Tunite u, TuniteSansDim genre)
{
    u.sansDim = genre;
    return u;
}

Tunite avecPartie(Tunite u, TunitePart partie)
{
    u.DimensionPart[partie] = 1;
    return u;
}

std::array<Tunite, 19> construitUsuelles()
{
    Tunite celsius = entree(u"\u00B0C", 0, {0, 0, 0, 0, 1, 0, 0});
    celsius.isCelsius = true;
    Tunite angstrom = entree(u"\u00C5", -10, {1, 0, 0, 0, 0, 0, 0});
    angstrom.UniteImposee = true;
    const TdimensionBase rien{};
    const TdimensionBase temps{0, 0, 1, 0, 0, 0, 0};
    return tableau<19>({
        entree(u"L", -3, {3, 0, 0, 0, 0, 0, 0}),
        avecGenre(entree(u"rad", 0, rien), tuRadian),
        celsius,
        entree(u"bar", 5, {-1, 1, -2, 0, 0, 0, 0}),
        avecGenre(entree(u"dB", 0, rien), tuDecibel),
        avecGenre(entree(u"\u00B0", 0, rien), tuDegre),
        avecPartie(entree(u"h", 0, temps), _heure),
        entree(u"t", 3, {0, 1, 0, 0, 0, 0, 0}),
        avecGenre(entree(u"tr", 0, rien), tuTour),
        avecGenre(entree(u"%", 0, rien), tuPourCent),
        entree(u"Pl", 0, {-1, 1, -1, 0, 0, 0, 0}),
        entree(u"\u0192", 0, {-1, 0, 0, 0, 0, 0, 0}),
        avecPartie(entree(u"ua", 0, {1, 0, 0, 0, 0, 0, 0}), _ua),
        avecPartie(entree(u"j", 0, temps), _jour),
        avecPartie(entree(u"heure", 0, temps), _heure),
        avecPartie(entree(u"jour", 0, temps), _jour),
        avecGenre(entree(u"ppm", 0, rien), tuppm),
        avecPartie(entree(u"an", 0, temps), _an),
        angstrom,
    });
}

} // namespace

const std::array<Tunite, 36> &TableUnitesStandard()
{
    static const std::array<Tunite, 36> table = construitStandard();
    return table;
}

const std::array<Tunite, 19> &TableUnitesUsuelles()
{
    static const std::array<Tunite, 19> table = construitUsuelles();
    return table;
}

const Tunite &TableUniteNulle()
{
    static const Tunite nulle = entree(u"", 0, {});
    return nulle;
}

namespace {

constexpr QStringView CarDebutUnite = u"ACFHJKLNPSTVWbcdghlmrst\u00B0\u00C5\u03A9";
constexpr QStringView SeparateurFacteur = u" *.";
constexpr char16_t MuGrec = u'\u03BC';

bool estLettreAscii(QChar c)
{
    return Majuscules.contains(c) || Minuscules.contains(c);
}

// The minute, a special unit of the display ("t/min") that files and users write too: read
// as such, never refused, so that what is computed from it keeps its unit (°C/min).
const Tunite &uniteMinute()
{
    static const Tunite minute = avecPartie(entree(u"min", 0, {0, 0, 1, 0, 0, 0, 0}), _minute);
    return minute;
}

// First entry with this text, standard units first, then the minute.
const Tunite *chercheTable(QStringView texte)
{
    for (const Tunite &u : UnitesStandard)
        if (u.nomUnite() == texte)
            return &u;
    for (const Tunite &u : UnitesUsuelles)
        if (u.nomUnite() == texte)
            return &u;
    if (uniteMinute().nomUnite() == texte)
        return &uniteMinute();
    return nullptr;
}

// Longest symbol of the tables, in letters: a longer run of letters cannot be one symbol, so
// the scan of a factor never looks further (a long unit text costs its length, not its square).
qsizetype longueurSymboleMax()
{
    static const qsizetype longueur = [] {
        qsizetype l = 0;
        for (const Tunite &u : UnitesStandard)
            l = std::max(l, u.nomUnite().size());
        for (const Tunite &u : UnitesUsuelles)
            l = std::max(l, u.nomUnite().size());
        return l;
    }();
    return longueur;
}

// Blanks: runs are folded to one blank, which is kept only where it separates two factors
// ("m s" is a metre times a second, not a millisecond); any other blank is dropped.
// Built in one pass: removing blanks in place costs the square of the length.
QString normaliseBlancs(const QString &texte)
{
    static constexpr QStringView operateurs = u"/*.^+-\u207A\u207B";
    const QString s = texte.simplified();
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u' ' && i > 0 && i < s.size() - 1) {
            const QChar suivant = s[i + 1];
            const bool debutFacteur = suivant.isLetter() || suivant == u'\u00B0' || suivant == u'%';
            if (!debutFacteur || operateurs.contains(s[i - 1]))
                continue;
        }
        r.append(s[i]);
    }
    return r;
}

// The power of ten in front of a unit as the display writes it ("10⁻⁷ J", "10 m", "10⁻⁵"
// alone), or typed with a caret ("10^-7 J", stored with superscripts as every exponent is):
// its exponent into p, the position of the unit after its blank; -1 for no such factor.
qsizetype puissanceDixEnTete(QString &s, int32_t &p)
{
    qsizetype pos = 2;
    // After a caret, plain digits and signs; else only superscripts ("100 m" is no factor).
    const bool caret = pos < s.size() && s[pos] == u'^';
    if (caret)
        s.remove(pos, 1);
    const QStringView signes = caret ? QStringView(u"-+\u207B\u207A") : QStringView(u"\u207B\u207A");
    const qsizetype debut = pos;
    bool negatif = false;
    if (pos < s.size() && signes.contains(s[pos])) {
        negatif = s[pos] == u'-' || s[pos] == MoinsExposant;
        s[pos] = negatif ? QChar(MoinsExposant) : QChar(PlusExposant);
        ++pos;
    }
    int64_t valeur = 0;
    const qsizetype chiffres = pos;
    for (; pos < s.size() && pos - chiffres < 9; ++pos) {
        const char16_t c = s[pos].unicode();
        const qsizetype k = caret && c >= u'0' && c <= u'9' ? c - u'0' : ChiffreExposant.indexOf(QChar(c));
        if (k < 0)
            break;
        s[pos] = ChiffreExposant[k];
        valeur = valeur * 10 + k;
    }
    if (pos == chiffres && (caret || pos > debut))
        return -1; // a caret or a sign without digits
    if (pos < s.size() && s[pos] != u' ')
        return -1;
    p = pos == debut ? 1 : static_cast<int32_t>(negatif ? -valeur : valeur);
    return pos < s.size() ? pos + 1 : pos;
}

// "1E-2 m", the older form of a power of ten in front of a unit: its exponent into p, and the
// position of the unit after it and its blank; -1 without digits or beyond 32 bits.
qsizetype puissanceE(QStringView s, int32_t &p)
{
    qsizetype pos = 2;
    const bool negatif = pos < s.size() && s[pos] == u'-';
    if (pos < s.size() && (s[pos] == u'-' || s[pos] == u'+'))
        ++pos;
    const qsizetype debut = pos;
    int64_t valeur = 0;
    for (; pos < s.size() && s[pos].isDigit() && s[pos].unicode() < 128; ++pos) {
        valeur = valeur * 10 + (s[pos].unicode() - u'0');
        if (valeur > std::numeric_limits<int32_t>::max())
            return -1;
    }
    if (pos == debut)
        return -1;
    p = static_cast<int32_t>(negatif ? -valeur : valeur);
    if (pos < s.size() - 1 && s[pos] == u' ')
        ++pos;
    return pos;
}

// The power of ten in front of a unit, in either form: its exponent into p and the position
// of the unit after it; 0 for none, -1 for one that does not read. The "10" form is stored
// with superscripts, as every exponent is.
qsizetype puissanceEnTete(QString &s, int32_t &p)
{
    if (s.startsWith(u"1E"))
        return puissanceE(s, p);
    if (s.startsWith(u"10"))
        return puissanceDixEnTete(s, p);
    return 0;
}

// The symbol at pos: the run of letters from there whole when it is a known unit, else its
// shortest head that is one; pos then stands after it. Nothing when no head is known.
const Tunite *litSymbole(QStringView s, qsizetype &pos)
{
    const qsizetype finMax = pos + longueurSymboleMax() + 1;
    qsizetype fin = pos + 1;
    while (fin < s.size() && fin < finMax && estLettreAscii(s[fin]))
        ++fin;
    const QStringView run = s.mid(pos, fin - pos);
    const Tunite *connue = chercheTable(run);
    qsizetype longueur = run.size();
    for (qsizetype l = 1; !connue && l < run.size(); ++l)
        if ((connue = chercheTable(run.left(l))))
            longueur = l;
    if (connue)
        pos += longueur;
    return connue;
}

// The exponent after a symbol, which is not the last character: [^][sign]digit, 1 without a
// digit. The caret goes with the exponent it announces, which becomes a superscript in the
// stored text: "m/s^2" is stored "m/s²", never "m/s^²", whose caret would be written too.
// Nothing when a caret or a sign ends the text.
std::optional<int32_t> litExposant(QString &s, qsizetype &pos)
{
    if (s[pos] == u'^') {
        s.remove(pos, 1);
        if (s.size() <= pos)
            return std::nullopt;
    }
    bool negatif = false;
    if (QStringView(u"-+\u207B\u207A").contains(s[pos])) {
        negatif = s[pos] == u'-' || s[pos] == MoinsExposant;
        if (s[pos] == u'-')
            s[pos] = MoinsExposant;
        else if (s[pos] == u'+')
            s[pos] = PlusExposant;
        if (++pos >= s.size())
            return std::nullopt;
    }
    int32_t exposant = 1;
    const char16_t c = s[pos].unicode();
    if (c >= u'0' && c <= u'9') {
        exposant = c - u'0';
        s[pos] = ChiffreExposant[exposant];
        ++pos;
    } else if (const qsizetype k = ChiffreExposant.indexOf(QChar(c)); k >= 0) {
        exposant = static_cast<int32_t>(k);
        ++pos;
    } else if (c == MoinsExposant || c == PlusExposant) {
        exposant = 0;
        ++pos;
    }
    return negatif ? -exposant : exposant;
}

} // namespace

namespace uniteker {

int32_t PuissancePrefixe(QChar c)
{
    switch (c.unicode()) {
    case u'E': return 18;
    case u'P': return 15;
    case u'T': return 12;
    case u'G': return 9;
    case u'M': return 6;
    case u'k': return 3;
    case u'h': return 2;
    case u'd': return -1;
    case u'c': return -2;
    case u'm': return -3;
    case u'\u00B5':
    case MuGrec: return -6;
    case u'n': return -9;
    case u'p': return -12;
    case u'f': return -15;
    case u'a': return -18;
    default: return 0;
    }
}

bool CommenceParPrefixe(QStringView s)
{
    return s.size() >= 2 && (CarPrefixeUnite.contains(s[0]) || s[0] == MuGrec) &&
           CarDebutUnite.contains(s[1]);
}

int32_t PrefixeEnTete(QStringView s)
{
    // Symbols outside the tables that the parser would read as a prefix before a unit of
    // theirs: the foot, the carat, the point or pint, the metric horsepower.
    static constexpr std::array<QStringView, 4> horsTables{u"ft", u"ct", u"pt", u"ch"};
    if (!CommenceParPrefixe(s))
        return 0;
    // The symbol after the letter begins with a unit-initial character, Ω or ° among them
    // ("mΩ" is a milliohm, not a metre before an ohm).
    qsizetype fin = 2;
    while (fin < s.size() && estLettreAscii(s[fin]))
        ++fin;
    const QStringView symbole = s.left(fin);
    if (chercheTable(symbole) != nullptr || std::find(horsTables.begin(), horsTables.end(), symbole) != horsTables.end())
        return 0;
    return PuissancePrefixe(s[0]);
}

qsizetype PuissanceEnTete(QStringView texte, int32_t &p)
{
    QString s = texte.toString();
    return puissanceEnTete(s, p);
}

QStringView SansPrefixe(QStringView s)
{
    int32_t p = 0;
    if (const qsizetype debut = PuissanceEnTete(s, p); debut > 0)
        s = s.mid(debut);
    return PrefixeEnTete(s) != 0 ? s.mid(1) : s;
}

bool PrendPrefixe(QStringView s)
{
    const qsizetype debut = PrefixeEnTete(s) != 0 ? 1 : 0;
    qsizetype fin = debut;
    while (fin < s.size() && (s[fin].isLetter() || s[fin] == u'\u00B0'))
        ++fin;
    if (fin == debut || (fin < s.size() && s[fin] != u'/'))
        return false;
    const Tunite *e = chercheTable(s.mid(debut, fin - debut));
    return e != nullptr && e->nomUnite() != u"1" && e->DimensionPart == TdimensionPart{} &&
           (e->sansDim == tuVide || e->sansDim == tuRadian) && !e->isCelsius && !e->UniteImposee;
}

bool SymboleSansPrefixe(QStringView s)
{
    int32_t p = 0;
    if (const qsizetype debut = PuissanceEnTete(s, p); debut > 0)
        s = s.mid(debut);
    if (s.isEmpty())
        return false;
    if (s.startsWith(u"1/") || s[0] == u'\u00B0' || s[0] == u'%')
        return true;
    if (PrefixeEnTete(s) != 0)
        return false;
    // A prefix letter reads as one only before a unit-initial letter: "mBq" would not read.
    if (!CarDebutUnite.contains(s[0]))
        return true;
    qsizetype fin = 1;
    while (fin < s.size() && estLettreAscii(s[fin]))
        ++fin;
    const Tunite *e = chercheTable(s.left(fin));
    return e != nullptr && (e->DimensionPart != TdimensionPart{} || e->UniteImposee || e->isCelsius ||
                            (e->sansDim != tuVide && e->sansDim != tuRadian));
}

} // namespace uniteker

void Tunite::setNomUnite(const QString &texte)
{
    FnomUnite = normaliseBlancs(texte);
    UniteImposee = false;
    PrefixeImpose = false;
    puissance = 0;
    Correct = true;
    Dimension.fill(0);
    DimensionPart.fill(0);
    sansDim = tuVide;
    isCelsius = false;
    UniteDonnee = !FnomUnite.isEmpty();
    if (FnomUnite.isEmpty())
        return;
    if (const Tunite *connue = chercheTable(FnomUnite)) {
        RecopieUnite(*connue);
        return;
    }
    lit();
    verifiePrefixeImpose();
}

// The factors of the text after its power of ten, separated by " ", "*" or "."; a "/"
// makes its factor and every later one up to a blank a divisor. Exponent digits and signs are
// turned into superscripts in the stored text as they are read, their caret dropped.
void Tunite::lit()
{
    QString &s = FnomUnite;
    qsizetype pos = puissanceEnTete(s, puissance);
    if (pos < 0)
        setErreurUnite();
    bool inverse = false;
    while (pos < s.size()) {
        PlusUnite(litFacteur(pos, inverse));
        if (pos < s.size() - 1 && SeparateurFacteur.contains(s[pos])) {
            // A blank closes the divisor: "mmol/L s⁻¹" is (mmol/L)·s⁻¹, as it is displayed.
            if (s[pos] == u' ')
                inverse = false;
            ++pos;
        }
    }
}

// One factor at pos: [/][prefix] symbol [^][sign]digit; pos then stands after it.
Tunite Tunite::litFacteur(qsizetype &pos, bool &inverse)
{
    QString &s = FnomUnite;
    Tunite facteur;
    if (s[pos] == u'/') {
        inverse = true;
        ++pos;
    }
    if (pos >= s.size())
        setErreurUnite();
    if (uniteker::CommenceParPrefixe(QStringView(s).mid(pos))) {
        facteur.puissance = uniteker::PuissancePrefixe(s[pos]);
        ++pos;
    }
    const Tunite *connue = litSymbole(s, pos);
    if (connue == nullptr)
        setErreurUnite();
    facteur.PlusUnite(*connue);
    if (pos >= s.size()) {
        if (inverse)
            facteur.InverseUnite();
        return facteur;
    }
    const std::optional<int32_t> exposant = litExposant(s, pos);
    if (!exposant)
        setErreurUnite();
    facteur.PuissUnite('*', inverse ? -*exposant : *exposant);
    return facteur;
}

// A text read factor by factor that has the dimension of a known unit.
void Tunite::verifiePrefixeImpose()
{
    auto marque = [this](const Tunite &e, bool exceptionKg) {
        PrefixeImpose = true;
        if (FnomUnite != e.nomUnite() && !(exceptionKg && FnomUnite == u"kg"))
            UniteImposee = true;
    };
    for (const Tunite &e : UnitesStandard)
        if (UniteEgale(e))
            return marque(e, true);
    for (const Tunite &e : UnitesUsuelles)
        if (UniteEgale(e))
            return marque(e, false);
}
