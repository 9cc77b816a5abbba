#pragma once
// The lines and cells of a text table: which line is a row of numbers or a program's name,
// the weather-station words of a header written on two lines, and a cell read as a number,
// a date or a time.
#include "numerics/mesutil.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>

// --- characters
enum : std::uint8_t { cNombre = 1, cDateHeure = 2, cSeparateur = 4 };

// Classes of the ASCII characters: those of a number, '/' and ':' of dates and times, the
// separators.
inline constexpr std::array<std::uint8_t, 128> ClassesCaracteres = [] {
    std::array<std::uint8_t, 128> t{};
    for (qsizetype i = 0; i < CarNombre.size(); ++i)
        t[CarNombre[i].unicode()] |= cNombre;
    for (qsizetype i = 0; i < CarSeparateur.size(); ++i)
        t[CarSeparateur[i].unicode()] |= cSeparateur;
    t['/'] |= cDateHeure;
    t[':'] |= cDateHeure;
    return t;
}();

inline std::uint8_t ClasseCaractere(QChar c)
{
    return c.unicode() < 128 ? ClassesCaracteres[c.unicode()] : 0;
}

// --- lines
// A row of values: numbers, dates and times, a prefix letter right after a digit ("5m"),
// separators, and at least one digit. With pur, no date, time or prefix letter.
bool LigneNombre(QStringView ligne, bool pur = false);
// The name of a program ("…\MESURE.EXE") that some instruments put in their header.
bool LigneExe(QStringView ligne);

// --- the weather-station headers, whose columns are named on two lines
// The word reduced to the characters of a name, then abridged when it is a word of the
// table ("TEMPERATURE" gives T, "EXTERIEURE" ext); *connu tells it was.
QString MotMeteo(QStringView mot, bool *connu = nullptr);
// The unit of an abridged word: V m/s, T °C, P hPa, Hum %; empty for any other.
QString UniteMeteo(const QString &abrege);

// --- titles
// The position of the ')' that closes the '(' at position ouvre of t, parentheses inside
// counted ("J/(kg.K)"); -1 when none closes it.
qsizetype ParentheseFermante(QStringView t, qsizetype ouvre);
// A column's title "u(X)", or "u(X) (unit)", as the copy of the table heads the
// uncertainties of X (blanks allowed around each part): X, and the unit (empty without one)
// in *unite; empty for any other title. Whether the column is X's uncertainties or a
// quantity u in the unit X (a voltage "u(V)") is the reader's choice: X must head a column
// before it.
QString IncertitudeTitre(QStringView titre, QString *unite = nullptr);
// A bare "(unit)" that blanks alone part from the title before it (the last of titres) is
// that title's unit, not a column of its own: "Temps (s)", and "u(x) (m)" after "u(x)".
bool UniteApresTitre(const QStringList &titres, QStringView champ);

// A column's title read as a name and a unit.
struct TchampEntete
{
    QString nom;
    QString unite;
    bool uniteTrouvee = false; // the title gave a unit (not "u(X)" alone)
    // "u(X)" or "u(X) (unit)": X, whose uncertainties the column holds when X heads a column
    // before it (the unit is then the text of the second parentheses).
    QString incertitudeDe;
    QString uniteIncertitude;
};
// How the readers take a title apart where they differ: the CSV import reads the titles
// other programs write, the text tables those the copy of the table writes.
struct TreglesTitre
{
    bool parentheseAppariee = true;  // the unit ends at the ')' that closes the first '(' ("J/(kg.K)"); else at the title's last ')'
    bool uniteVide = true;           // "x()" is x without a unit; else a name as written
    bool motsUnites = true;          // "Second", "Volt", "degrees" are units; "T(max)" is the name Tmax
    bool uniteIncertitude = false;   // "u(X) (unit)" is the name u in that unit
};
// "Temps(s)" gives Temps and s; a title without a unit in parentheses after a name is the
// name as written. "u(X)" gives u in the unit X, which a units line may still give (the
// unit of the uncertainties of X when X heads a column before it).
TchampEntete LitTitre(QString titre, const TreglesTitre &regles = {});

// --- cells
enum class Tcase : std::uint8_t { nombre, date, heure, dateHeure };

struct Tcellule
{
    double valeur;
    bool echec; // the cell held a text that is no number: NaN in its place
    Tcase genre;
};

// A cell of a row. A prefix letter that ends the number is its power of ten ("5k" reads
// 5000, as a typed number); a letter inside the digits ("4k7", "0x1p3") makes the cell no
// number (NaN, echec); other characters around the number are left out ("12 V" reads 12).
// An empty cell or "NAN" is missing. Dates and times are day numbers and fractions of a day.
Tcellule LitCellule(QStringView champ);

// The text of a number as a table shows it, or, when those digits read back past the largest
// finite value (1,798E308 for 1.7976931348623157E308), all its digits with the separator
// given: a finite value reads back finite.
QString NombreTableur(const QString &affiche, double x, QChar separateur);
