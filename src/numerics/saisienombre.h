#pragma once
// Number entry: what the user types wherever a number is asked (cells, dialogs, axis
// limits) is read by one small evaluator that accepts ',' or '.', + - * / ^, parentheses,
// pi and a trailing SI prefix letter. ChaineVersReel is the conversion of every file reader.
#include <QString>

#include "numerics/mesutil.h" // TnombreFormat

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>

class QDateTime;

// Evaluates an entry such as "2.5k", "3*pi/2", "(1+2)^2", "4,7µ"; raises EGetFloatError.
double GetFloat(const QString &s);
// Reads a text written in a display format (durations, dates, times, degrees-minutes-seconds).
double GetFloatFormat(const QString &s, TnombreFormat format);
// A text typed in a field of that format, read whole: its value, or EGetFloatError whose
// message names the text refused (the field then keeps its value).
double LitSaisie(const QString &s, TnombreFormat format = fDefaut);
// The printable characters that the reader of a format reads, which a field of that format
// lets through; empty for the formats that read any text (durations, dates, times).
QStringView CaracteresSaisie(TnombreFormat format);
// Replaces a non-empty text by its value; unchanged when GetFloat raises.
void EvalueChaine(QString &s);
// A date and time as the program stores it: days since 30 December 1899, the time as a fraction.
double JoursDepuis1899(const QDateTime &t);
// Locale-independent conversion: either decimal separator, "NAN", "INF", "-INF";
// raises EGetFloatError (erNombreMalEcrit) on a text that is not a number.
double ChaineVersReel(const QString &s);
// A trailing prefix letter becomes its exponent text: "2k" -> "2E+3".
void PrefixeVersExposant(QString &s);
// Deletes every character whose code is at most 32.
void SupprimeEspaces(QString &s);

namespace saisienombre {
// The conversions behind ChaineVersReel, on 8-bit text, for the line and XML readers.
// False when the text is not a number.
bool lireReel(const char *debut, const char *fin, double &x);
bool lireEntier(const char *debut, const char *fin, int &n);
// The number [-]digits[.digits] that begins [debut, fin), read as std::from_chars reads it,
// without its cost when its digits and decimals are few (at most 2^53, 22 decimals): its end,
// or nullptr when the caller must read it with from_chars (more digits, an exponent, no digit
// on one side of the point).
const char *lireDebutDecimal(const char *debut, const char *fin, double &x);

// The value of the n digits (1 to 8) that begin the eight characters of mot, the first one in
// its lowest byte: moved to the top of the word (the bytes after them fall out, zeros lead),
// then joined in pairs, fours and eights by three multiplications. Taking '0' away from the
// bytes after the digits may borrow from the next ones, never from the digits before them.
inline std::uint64_t valeurHuitChiffres(std::uint64_t mot, int n)
{
    mot = (mot - 0x3030303030303030) << (8 * (8 - n));
    mot = mot * 10 + (mot >> 8);
    return (((mot & 0x000000FF000000FF) * (100 + (1000000ULL << 32)))
            + (((mot >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))))
           >> 32;
}

// The value of the k digits (0 to 19) from q, read eight characters at a time.
inline std::uint64_t valeurChiffres(const char *q, int k)
{
    static constexpr std::uint64_t dix[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    std::uint64_t m = 0, mot;
    for (; k >= 8; k -= 8, q += 8) {
        std::memcpy(&mot, q, 8);
        m = m * 100000000 + valeurHuitChiffres(mot, 8);
    }
    if (k > 0) {
        std::memcpy(&mot, q, 8);
        m = m * dix[k] + valeurHuitChiffres(mot, k);
    }
    return m;
}

// The number digits[.digits] whose characters the caller has checked: `entiers` digits from
// debut, then, when decimales > 0, a point and `decimales` digits. Its value, the one that
// std::from_chars reads, without a pass over its characters one by one; false when from_chars
// must read it (more than 19 digits, or above 2^53). It reads by eight characters at once: up
// to 8 bytes past the number's end must be readable. Inline: a row reader calls it per field.
inline bool lireDecimalConnu(const char *debut, int entiers, int decimales, double &x)
{
    static constexpr double puissances[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                     1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
    static constexpr std::uint64_t dix[] = {1ULL,
                                     10ULL,
                                     100ULL,
                                     1000ULL,
                                     10000ULL,
                                     100000ULL,
                                     1000000ULL,
                                     10000000ULL,
                                     100000000ULL,
                                     1000000000ULL,
                                     10000000000ULL,
                                     100000000000ULL,
                                     1000000000000ULL,
                                     10000000000000ULL,
                                     100000000000000ULL,
                                     1000000000000000ULL,
                                     10000000000000000ULL,
                                     100000000000000000ULL,
                                     1000000000000000000ULL,
                                     10000000000000000000ULL};
    if constexpr (FLT_EVAL_METHOD != 0 || std::endian::native != std::endian::little)
        return false; // double operations rounded more than once, or words of another order
    if (entiers < 1 || decimales < 0 || entiers + decimales > 19)
        return false;
    const std::uint64_t m = valeurChiffres(debut, entiers) * dix[decimales] + valeurChiffres(debut + entiers + 1, decimales);
    if (m > (std::uint64_t(1) << 53))
        return false;
    // As lireDebutDecimal: m and 10^decimales are exact doubles, their quotient rounded once.
    x = double(m) / puissances[decimales];
    return true;
}
} // namespace saisienombre
