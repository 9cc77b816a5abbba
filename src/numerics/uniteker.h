#pragma once
// Physical units: the unit object carried by every quantity, its arithmetic, the parser of
// unit texts with the table of known units, the display of a unit for a power of ten (plain
// or LaTeX) and the text of a value with its unit.
#include <QString>

#include <array>
#include <cstdint>

enum TnombreFormat : uint8_t; // numerics/mesutil.h
enum Tgraduation : uint8_t;   // numerics/mesutil.h

// The seven SI base units, index of Tunite::Dimension.
enum TuniteDeBase { _metre, _kilogramme, _seconde, _ampere, _kelvin, _mole, _candela };
// Kind of a dimensionless unit.
enum TuniteSansDim { tuVide, tuDegre, tuRadian, tuDecibel, tuTour, tuPourCent, tuppm };
// Units kept apart from SI for display only, index of Tunite::DimensionPart.
enum TunitePart { _jour, _heure, _minute, _tour, _degre, _ua, _an };

inline constexpr int NbreUniteDeBase = _candela + 1;
inline constexpr int NbreUnitePart = _an + 1;
using TdimensionBase = std::array<int32_t, NbreUniteDeBase>;
using TdimensionPart = std::array<int32_t, NbreUnitePart>;

// Symbols of the base units and of the special units, in the order of their enumerations.
inline constexpr std::array<const char16_t *, NbreUniteDeBase> SymboleBase{
    u"m", u"kg", u"s", u"A", u"K", u"mol", u"cd"};
inline constexpr std::array<const char16_t *, NbreUnitePart> SymbolePart{
    u"j", u"h", u"min", u"tr", u"\u00B0", u"ua", u"an"};

// Superscript digits ⁰…⁹ in order, and the superscript signs, of unit texts.
inline constexpr QStringView ChiffreExposant =
    u"\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079";
inline constexpr char16_t MoinsExposant = u'\u207B';
inline constexpr char16_t PlusExposant = u'\u207A';

// While true (during a LaTeX export), unit and value texts come out in siunitx form.
inline bool ModeLatex = false;

// A physical unit: exponents of the SI base units, a power of ten relative to the coherent
// SI unit ("g" is kilogram with -3), a dimensionless kind and display settings. A plain
// class, base of the quantities and of the unit calculator of formulas.
class Tunite
{
public:
    Tunite(); // calls Init

    // --- construction and copies
    void Init();
    void setUniteComplet(const QString &nu, int32_t p, int32_t d1, int32_t d2, int32_t d3,
                         int32_t d4, int32_t d5, int32_t d6, int32_t d7);
    void RecopieUnite(const Tunite &U); // the unit itself, not its name nor display settings
    void Assign(const Tunite &U);       // RecopieUnite and the name
    void imposeNomUnite(const QString &nu) { FnomUnite = nu; }

    // --- the unit text (writing it parses it; EUniteError on a text it cannot read)
    const QString &nomUnite() const { return FnomUnite; }
    void setNomUnite(const QString &texte);
    QString UniteLatex() const { return getUniteLatex(); }
    QString getUniteLatex() const;

    // --- arithmetic ('+' product / '-' quotient; '*' power / '/' root)
    void PlusUnite(const Tunite &U0);
    void MoinsUnite(const Tunite &U0);
    void InverseUnite();
    void AdUnite(char op, const Tunite &Ug, const Tunite &Ud);
    void MulUnite(char op, const Tunite &U0, int32_t puiss);
    void PuissUnite(char op, int32_t puiss);

    // --- comparisons and errors
    bool UniteEgale(const Tunite &U) const; // same kind and SI exponents
    void VerifUniteEgale(const Tunite &u1, const Tunite &u2);
    [[noreturn]] void setErreurUnite();

    // --- angles (document's angle unit: AngleEnDegre)
    void assignAngle();
    bool isAngle() const;
    void setRadianDegre();

    // --- names
    QString nomIncertitude() const;
    void UniteDerivee(Tunite &ux, Tunite &uy, Tgraduation gx, Tgraduation gy);
    void VerifTaux(const Tunite &grandeurY, const Tunite &grandeurX);

    // --- display (never raises)
    QString NomAff(int32_t puissValeur);
    // The text for values divided by 10^puissValeur carries a power of ten of its own
    // ("10⁻⁴ J", "10³ g.cm²/s²"), where no prefix writes it.
    bool FacteurDix(int32_t puissValeur);
    // The one rule of every display of values with their unit (grids, results, axes, LaTeX):
    // the power of ten by which values up to `grandeur` (in absolute value) are shown. p, the
    // power the values call for (a multiple of 3), unless the unit's text would then carry a
    // power of ten of its own beside the value's ("10³ 10⁻⁷ J", "10⁻⁴ J"): then the power
    // that keeps the number between 1 and 999 and writes the unit with a prefix ("mJ"). p
    // where no prefix writes it.
    int32_t PuissanceValeur(double grandeur, int32_t p);
    // Percent, ppm and decibels take no prefix ("m%" reads back as metre·percent, "k%" and
    // "kdB" not at all), nor does a unit holding one (dB/m), nor one whose text begins with a
    // symbol that takes none (h, min, j, an, °, tr, °C, Å: "mh" would be a metre-hour): their
    // values are written in the unit itself with their own digits (0,167 h), the power of ten
    // in the number.
    bool SansPrefixe() const;
    // The power by which values are shown divided so that the unit's text carries no power of
    // ten of its own ("J" for a unit written "10⁻⁷ J": 7); 0 when its text carries none.
    int32_t PuissanceSansFacteur();
    // The unit of an axis label: "(unit)" or "/unit"; under ModeLatex, with the unit in \si,
    // ready for the document as it is.
    QString UniteAxe(double exposant);

    // --- values with their unit (NaN gives an empty text)
    QString formatValeurEtUnite(double nombre);
    // Under ModeLatex, math text with $ around it, the name escaped and the unit in \SI.
    QString formatNomEtUnite(double nombre, bool ecart);
    QString formatNombre(double nombre, double coeff) const;
    QString FormatPente(double x) const;
    // name=value unit; under ModeLatex, text ready for the document as it is (name in math,
    // unit in \si).
    QString FormatPenteUnite(double x);

    QString FUniteLatex;      // explicit LaTeX form; empty: derived from the text
    TdimensionBase Dimension; // exponent of each SI base unit (special units included)
    int32_t puissance;        // power of ten relative to the coherent SI unit
    TuniteSansDim sansDim;
    QString nom;              // name of the quantity carrying the unit
    int32_t PuissAff;         // power of ten chosen for display by the owner
    double CoeffAff;          // display coefficient
    bool Correct;
    bool Adaptable;           // takes the unit of the other operand (a bare number)
    bool UniteDonnee;         // given as a non-empty text rather than computed
    bool UnitePart = false;   // the current text was built from special units
    bool PrefixeImpose;       // the text denotes a known unit of the table
    bool UniteImposee;        // shown as written, with only a power-of-ten factor in front
    TnombreFormat FormatU;
    int32_t PrecisionU;
    TdimensionPart DimensionPart; // exponent of each special unit, for display
    // Its kelvins are degrees Celsius: °C itself, and what products, quotients and powers
    // make of it (°C/s), shown with °C and never with K.
    bool isCelsius;

protected:
    QString FnomUnite;

private:
    bool sansPrefixeGenre() const; // percent, ppm, decibels, or a typed text holding one
    void affecteExposants(const std::array<int64_t, 15> &e); // checked: unit error on overflow
    std::array<int64_t, 15> exposants() const;
    void lit(); // the parser proper, on FnomUnite
    Tunite litFacteur(qsizetype &pos, bool &inverse);
    void verifiePrefixeImpose();
    QString texteParties(bool latex) const;
    QString texteBase(bool latex) const;
    // A text as written (typed, or imposed) for values divided by 10^puissValeur: its power
    // of ten in front ("10⁻⁷ J", "1E-2 m") and the value's make one, written as a prefix
    // where the text takes one ("mJ", "mm/s"), else as one factor. A text without a power
    // in front stands as it is for 0.
    QString texteEcrit(int32_t puissValeur, bool latex) const;
};

// Sets u's unit text as typed by the user; false when the parser cannot read it (the text
// is then kept as written and the unit marked incorrect).
bool LitUniteSaisie(Tunite &u, const QString &texte);

// Both units correct, with the same power of ten and SI exponents.
bool UnitesIdentiques(const Tunite &u1, const Tunite &u2);

// A temperature on the Celsius scale, whose zero is 273.15 K: °C alone, whatever its power
// of ten. Its rates and products (°C/s) are of the size of the kelvin's: no zero of their own.
bool TemperatureCelsius(const Tunite &u);

// Known units (first match in index order wins everywhere). Built on first use, so that
// they are ready for the static initialisation of any file that includes this header.
const std::array<Tunite, 36> &TableUnitesStandard();
const std::array<Tunite, 19> &TableUnitesUsuelles();
const Tunite &TableUniteNulle();
inline const std::array<Tunite, 36> &UnitesStandard = TableUnitesStandard();
inline const std::array<Tunite, 19> &UnitesUsuelles = TableUnitesUsuelles();
inline const Tunite &UniteNulle = TableUniteNulle(); // empty text, no dimension

// --- texts of units (plain, or LaTeX under ModeLatex)
QString TexteExposant(int32_t n);                       // superscripts: -2 gives ⁻²
QString TextePuissanceDix(const QString &s, int32_t n); // "10⁻⁴ " + s
QString NomPrefixe(const QString &s, int32_t n);        // s with n as an SI prefix if one exists
QString ExposantVersLatex(const QString &s);            // m⁻² gives m^{-2}
// A unit text (display or LaTeX form) as the argument of siunitx's \\si and \\SI: prefix
// macros, \\cdot and powers pass; letters, digits and . / ( ) - + pass; · and blanks are
// products; Greek letters are their commands; anything else prints as typed and runs
// nothing. The result is ASCII without % & #, unchanged by the LaTeX character forms.
QString UniteSi(const QString &unite);
QString CommandeSi(const QString &unite); // "\\si{…}" of UniteSi: a unit alone in the document

// A value in one of the display formats (NaN gives an empty text).
QString FormatValeur(double valeur, TnombreFormat format, int32_t precision);

namespace uniteker {
// Power of a prefix letter of unit texts (micro: µ or Greek μ); 0 for another character.
int32_t PuissancePrefixe(QChar c);
// s begins with a prefix letter followed by a letter that can begin a unit symbol ("km").
bool CommenceParPrefixe(QStringView s);
// The power of the prefix letter s begins with: a prefix letter before a unit symbol ("km",
// "µs"), in a symbol that is not a unit of its own that would read as a prefix and another
// unit: an entry of the tables ("cd", "Pl") or a unit outside them ("ft" is the foot, not
// femto-tonnes). 0 for none.
int32_t PrefixeEnTete(QStringView s);
// The power of ten in front of a stored unit text ("10⁻⁷ J", "10³ m", "1E-2 m"): its
// exponent into p and the position of the unit after it and its blank; 0 for none, -1 for one
// that does not read.
qsizetype PuissanceEnTete(QStringView texte, int32_t &p);
// The unit text without its power of ten in front nor its prefix letter ("cm" gives "m",
// "mmol/L" gives "mol/L", "10⁻⁷ J" gives "J"): two units a prefix or a factor apart give the
// same text.
QStringView SansPrefixe(QStringView s);
// A written unit takes a prefix for a power of ten: its first symbol (after its own prefix)
// stands alone before the end or a "/" (J, m/s, mol/L; not N.m, whose prefix would read as a
// factor of its own, nor m², whose prefix the square would take), and is a unit that takes
// one (not °C, h, Å, %, nor the number 1).
bool PrendPrefixe(QStringView s);
// The first symbol of a unit text (after its power of ten in front) is one that no prefix
// letter may precede: a special unit (h, min, j, an, ua), an angle in degrees or turns, °C,
// Å, %, ppm, dB, or the 1 of "1/h". A text beginning with a prefix of its own (km/h) takes one.
bool SymboleSansPrefixe(QStringView s);
} // namespace uniteker
