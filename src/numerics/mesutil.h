#pragma once
// Shared enumerations, prefix tables, character sets, the state of the document's file and
// the application's folders. Every part of the program reads these.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>

// --- Enumerations (values in this order; files store their ordinal numbers)

enum TnombreFormat : uint8_t {
    fDefaut, fExponent, fFixed, fLongueDuree, fDateTime, fDate, fTime, fDegreMinute, fBinary, fHexa
};
enum TligneRappel : uint8_t { lrXdeY, lrReticule, lrEquivalence, lrTangente };
enum Tgraduation : uint8_t { gLin, gLog, gdB };
enum TmodeAcquisition : uint8_t {
    AcqClavier, AcqFichier, AcqCan, AcqClipBoard, AcqBitMap, AcqSimulation, AcqVideo, AcqSon,
    AcqChrono, AcqCourbes, AcqArduino, AcqOscilloArduino
};
inline constexpr int NbreModeAcquisition = AcqOscilloArduino + 1;

// SI prefixes; nulle is no prefix, zero and infini bound the range. Scoped, since the
// value names carry no prefix of their own.
enum class CoefUnite : uint8_t {
    zero, yocto, zepto, atto, femto, pico, nano, micro, milli, nulle,
    kilo, mega, giga, tera, peta, exa, zetta, yotta, infini
};
inline constexpr int NbreCoefUnite = static_cast<int>(CoefUnite::infini) + 1;

enum class TLanguagePstCirc : uint8_t { fr, en };

// A constant table indexed by CoefUnite.
template <class T>
struct TtableCoef
{
    std::array<T, NbreCoefUnite> v;
    constexpr const T &operator[](CoefUnite c) const { return v[static_cast<size_t>(c)]; }
};

inline constexpr TtableCoef<QChar> CarPrefixe{{
    u'0', u'y', u'z', u'a', u'f', u'p', u'n', u'\u00B5', u'm', u' ',
    u'k', u'M', u'G', u'T', u'P', u'E', u'Z', u'Y', u'\u00EC'}};
inline constexpr TtableCoef<int> PuissPrefixe{{
    -27, -24, -21, -18, -15, -12, -9, -6, -3, 0, 3, 6, 9, 12, 15, 18, 21, 24, 27}};
inline constexpr TtableCoef<double> ValeurPrefixe{{
    1e-27, 1e-24, 1e-21, 1e-18, 1e-15, 1e-12, 1e-9, 1e-6, 1e-3, 1,
    1e3, 1e6, 1e9, 1e12, 1e15, 1e18, 1e21, 1e24, 1e27}};
inline constexpr TtableCoef<QStringView> ChaineExpPrefixe{{
    u"E-27", u"E-24", u"E-21", u"E-18", u"E-15", u"E-12", u"E-9", u"E-6", u"E-3", u"",
    u"E+3", u"E+6", u"E+9", u"E+12", u"E+15", u"E+18", u"E+21", u"E+24", u"E+27"}};

// Keyword of each data source in the native file, indexed by TmodeAcquisition.
inline constexpr std::array<QStringView, NbreModeAcquisition> NomAcquisition{
    u"CLAVIER", u"FICHIER", u"EXTERNE", u"PRESSE-PAPIER", u"RS232", u"SIMULATION",
    u"VIDEO", u"SON", u"CHRONOPHOTO", u"COURBES", u"ARDUINO", u"OSCILLOARDUINO"};

// --- Character sets: test membership with e.g. CarNombre.contains(c)
inline constexpr QStringView CarNombre = u"+,-.0123456789Ee";
inline constexpr QStringView CarSeparateur = u"\t ,;";
inline constexpr QStringView Majuscules = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr QStringView Minuscules = u"abcdefghijklmnopqrstuvwxyz";
// Every character the number reader reads: operators, digits, the letters of pi and of every
// prefix it takes after a number (atto, zepto, yocto, zetta, yotta too). Not the blank, which
// it skips: "1 5" would be 15.
inline constexpr QStringView CarSaisieNombre =
    u"\b\t\r()*+,-./0123456789EGIMPTYZ^aefikmnpyz\u00B5\u03C0\u03A0";
inline constexpr QStringView CarPrefixeNombre = u"EGMPTYZafkmnpyz\u00B5";
inline constexpr QStringView CarPrefixeUnite = u"EGMPTacdfhkmnp\u00B5";
// Besides the letters, the characters allowed in a quantity name.
inline constexpr QStringView CarNom = u"0123456789\"%'";

// --- State of the document and of its reading, at the start. The options are grouped by
// their owner: numerics/reglagesCalcul.h, document/reglagesAjustement.h,
// files/mesfile.h (ReglagesFichiers), graph/graphkerDefs.h (ReglagesGraphe) and
// app/reglagesProgramme.h.
inline bool TriDonnees = false;                       // this document's rows are never sorted
inline TmodeAcquisition ModeAcquisition = AcqClavier; // where this document's data came from
inline bool LectureEnCours = false;                   // a file is being read
inline bool AjoutEnCours = false;                     // data are being appended
inline bool ModifFichier = false;                     // the document changed since it was saved
inline bool ErreurCompileAffichee = false;
// The last compilation of the expressions memo failed or asked for a missing parameter
// value; the main window clears it before reading a file and reads it after.
inline bool ErreurExpressions = false;
inline int32_t NbreParamAnim = 0;
// The animated parameters 1..6 (slot 0 unused), created by the main variables graph.
class TparamAnimation;
inline std::array<TparamAnimation *, 7> ParamAnimation{};
inline QString ErreurFichier;

// --- Application folders and files. Folders end with '/'.
inline QString RepHome;      // the user's home folder
inline QString RepDocuments; // Documents/Mesuriel, created when missing
inline QString RepIni;       // same as RepDocuments
inline QString NomFichierIni;
inline QString NomFichierTravail;
inline QString NomFichierBitmap;
inline QString FichierAidePdf;
inline QString FichierAideHtml;
inline QString RepExemples;
inline QString RepArduino;

// --- Lists of names
// A list of quantity names, where constants appear as "Cte:" + name and a separator
// item of 16 underscores may split the list.
class TstrListe : public QStringList
{
public:
    using QStringList::QStringList;
    // Index of the first item equal to s once an item holding "Cte:" has lost its first
    // four characters; for the separator item, the index before it; -1 when none matches.
    int MyIndexOf(const QString &s) const;
};
inline const QString SeparateurListe = QStringLiteral("________________");

// --- Colours: 32-bit $AARRGGBB values
using TAlphaColor = quint32;
inline constexpr TAlphaColor Noir = 0xFF000000;
// A background whose red + green + blue is below 512 becomes beige ($FFF5F5DC).
void CouleurFondClaire(TAlphaColor &couleur);
// A line colour whose red + green + blue is above 256 becomes maroon ($FF800000).
void CouleurTraitFoncee(TAlphaColor &couleur);
// Name of the colour for LaTeX's xcolor; "black" for every colour without a name.
QString NomCouleurLatex(TAlphaColor couleur);

// --- Characters of names and their LaTeX forms
// Set by CarLatexTexte when the character it converted was a superscript.
inline bool ExposantLatex = false;
QString CarLatexMath(QChar c);
QString CarLatexTexte(QChar c);
QString ChaineLatexMath(const QString &s);
// Runs of superscripts become "$^{" ... "}$": m² gives m$^{2}$.
QString ChaineLatexTexte(const QString &s);
// A name as typed, for math mode: the characters LaTeX reads as commands (\\ { } $ _ ^ ~)
// printed as such, then ChaineLatexMath. A name read from a file may hold anything.
QString NomLatexMath(const QString &nom);
bool isLettre(QChar c);
// An ASCII letter or digit: what any file system and TeX take in a name unquoted.
bool EstAlphanumeriqueAscii(QChar c);
bool isCaractereNom(QChar c);
// An empty or blank line, or one whose first character after the spaces is ' or ;.
bool isCommentaire(const QString &ligne);
// Drops the first four characters of a text that holds "Cte:".
QString EnleveCte(const QString &s);
// Deletes every character below '!' or above 'z'.
void FiltreAscii(QString &s);
// The count written right after the tag character of a section line ("£12 VALEUR" gives
// 12); 0 when the text up to the first blank is not a whole number.
int NbreLignesSection(const QString &ligne);

// Builds the folders and file names above from the current environment and creates the
// data folder. Runs once before main(); tests may call it again after changing HOME.
void ConstruitChemins();

// Writes the bytes in place of the file, only once they are all written (every document,
// table, export and preferences writer goes through it). False when the file could not be written;
// EMesuriel erFichierProtege, the file left as it was, when the user protected it (FichierProtege).
bool EcritAtomique(const QString &nom, const QByteArray &octets);
// The whole file into octets (every reader that takes a file at once goes through it).
// False when the file could not be read.
bool ChargeFichier(const QString &nom, QByteArray &octets);
