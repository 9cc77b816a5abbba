// Values written with their unit, and the ten display formats of a value.
#include "numerics/reglagesCalcul.h"
#include "numerics/uniteker.h"

#include "numerics/affichenombre.h"
#include "numerics/entiers.h"
#include "numerics/mesutil.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr QChar PointMedian(0x00B7);

// The separator of the texts of this unit: "." in LaTeX, the display one otherwise.
QChar separateur()
{
    return ModeLatex ? QChar(u'.') : SeparateurDecimal;
}

// A value that no integer can hold (an infinity, 1e30 seconds): shown as a number.
QString horsEntier(double x)
{
    return FormatChiffres(x, ReglagesCalcul.Precision);
}

// x divided by 10^p, by a division for a positive p and a product otherwise.
double sansPuissance(double x, int32_t p)
{
    return p >= 0 ? x / std::pow(10.0, p) : x * std::pow(10.0, -p);
}

QString deuxChiffres(int64_t n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// x in the general notation, an exponent "E" written as ·10 with superscripts.
QString generale(double x, int chiffres, QChar sep)
{
    QString t = affichenombre::Generale(x, chiffres, 0, sep);
    if (const qsizetype i = t.indexOf(u'E'); i >= 0)
        t = t.left(i) + PointMedian + QStringLiteral("10") +
            TexteExposant(QStringView(t).mid(i + 1).toInt());
    return t;
}

// Zeros appended to the text of x until it shows `chiffres` significant digits (leading
// zeros do not count): 1.5 with 4 digits gives 1.500; 12 stays 12, but 10.02 with 3 digits
// gives 10.0, not 10, which would read as a whole number.
void completeZeros(QString &t, double x, int chiffres, QChar sep)
{
    if (t.contains(PointMedian))
        return;
    int n = 0;
    for (QChar c : t)
        if (c.isDigit() && (n > 0 || c != u'0'))
            ++n;
    if (n >= chiffres)
        return;
    if (!t.contains(sep)) {
        bool ok = false;
        const double lu = t.toDouble(&ok);
        // Whole as far as one more digit would tell (2.00003 with 4 digits is 2): it stays
        // whole; otherwise its zeros are digits of the value.
        const double ecart = std::fabs(std::fabs(lu) - std::fabs(x));
        if (!ok || !std::isfinite(x) || x == 0 ||
            ecart < 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(x))) - chiffres))
            return;
        t += sep;
    }
    t += QString(chiffres - n, u'0');
}

// The digits a value below 1000 needs to be read without a power of ten: 20 % with one
// digit is 20 %, not 2·10¹ %. Larger values keep the precision (and their power of ten).
int chiffresLisibles(double x, int chiffres)
{
    const double a = std::fabs(x);
    if (!(a >= 1) || !(a < 1000))
        return chiffres;
    const int entiers = a >= 100 ? 3 : a >= 10 ? 2 : 1;
    return std::max(chiffres, entiers);
}

QString fixe(double x, int decimales, QChar sep)
{
    if (!std::isfinite(x))
        return FormatChiffres(x, 1);
    decimales = std::clamp(decimales, 0, 30);
    char buf[400];
    const auto fin = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimales).ptr;
    QString t = QString::fromLatin1(buf, fin - buf);
    if (t.startsWith(u'-') && std::all_of(t.begin() + 1, t.end(), [](QChar c) { return c == u'0' || c == u'.'; }))
        t.remove(0, 1); // no "-0.00"
    return t.replace(u'.', sep);
}

// A number and its unit for the LaTeX document: \SI, or \num without a unit, so that
// siunitx writes the decimal marker of the text around it.
QString nombreSi(const QString &nombre, const QString &unite)
{
    if (unite.isEmpty())
        return QStringLiteral("\\num{") + nombre + u'}';
    return QStringLiteral("\\SI{") + nombre + QStringLiteral("}{") + UniteSi(unite) + u'}';
}

QString dureeLongue(double x)
{
    const auto arrondi = ArrondiEntier<int64_t>(x);
    if (!arrondi)
        return horsEntier(x);
    const int64_t n = *arrondi < 0 ? -*arrondi : *arrondi;
    const int64_t jours = n / 86400, h = n % 86400 / 3600, m = n % 3600 / 60, s = n % 60;
    const QString t = jours >= 1 ? QString::number(jours) + QStringLiteral("j ") + deuxChiffres(h) + u':' +
                                       deuxChiffres(m)
                                 : deuxChiffres(h) + u':' + deuxChiffres(m) + u':' + deuxChiffres(s);
    return *arrondi < 0 ? u'-' + t : t;
}

QString degreMinute(double x)
{
    auto degres = VersEntier<int64_t>(x);
    if (!degres)
        return horsEntier(x);
    const double f = std::fabs(x - std::trunc(x));
    QString minutes;
    if (f != 0) {
        // Rounded to the second first, so that 59.9999' never shows as 59'60".
        int64_t secondes = static_cast<int64_t>(std::nearbyint(f * 3600));
        if (secondes == 3600) {
            *degres += x < 0 ? -1 : 1;
            secondes = 0;
        }
        minutes = QString::number(secondes / 60) + u'\'';
        if (secondes % 60 > 0)
            minutes += QString::number(secondes % 60) + u'"';
    }
    // The sign belongs to the whole angle: -0.5 is -0°30'.
    const QString signe = x < 0 && *degres == 0 ? QStringLiteral("-") : QString();
    return signe + QString::number(*degres) + QChar(0x00B0) + minutes;
}

// The value rounded to an integer, as a 16-bit word.
std::optional<uint16_t> mot(double x)
{
    const auto n = ArrondiEntier<int64_t>(x);
    if (!n)
        return std::nullopt;
    return static_cast<uint16_t>(static_cast<uint64_t>(*n) & 0xFFFF);
}

QString binaire(double x, int bits)
{
    const auto m = mot(x);
    if (!m)
        return horsEntier(x);
    bits = std::clamp(bits, 0, 64);
    QString t;
    for (int i = bits - 1; i >= 0; --i)
        t += (i < 16 && ((*m >> i) & 1)) ? u'1' : u'0';
    return t;
}

QString hexadecimal(double x, int bits)
{
    const auto m = mot(x);
    if (!m)
        return horsEntier(x);
    const unsigned valeur = bits >= 16 ? *m : *m & ((1u << std::max(bits, 0)) - 1);
    const int quartets = 1 + (bits > 4) + (bits > 8) + (bits > 12);
    static constexpr char16_t chiffres[] = u"0123456789ABCDEF";
    QString t;
    for (int k = quartets - 1; k >= 0; --k)
        t += QChar(chiffres[(valeur >> (4 * k)) & 0xF]);
    return t + u'h';
}

// Time of day with its seconds, in the locale's order and separator.
QString formatHeure(const QLocale &locale)
{
    QString f = locale.timeFormat(QLocale::ShortFormat);
    if (const qsizetype i = f.indexOf(QStringLiteral("mm")); i > 0 && !f.contains(u's'))
        f.insert(i + 2, f[i - 1] + QStringLiteral("ss"));
    return f;
}

// A date-time as a number of days since 30 December 1899, the fraction being the time.
QString dateHeure(double x, TnombreFormat format)
{
    const double jours = std::floor(x);
    const auto j = VersEntier<int64_t>(jours);
    if (!j)
        return horsEntier(x);
    QDate date = QDate(1899, 12, 30).addDays(*j);
    if (!date.isValid())
        return horsEntier(x);
    auto secondes = static_cast<int>(std::nearbyint((x - jours) * 86400));
    if (secondes >= 86400) {
        date = date.addDays(1);
        secondes -= 86400;
    }
    const QTime heure = QTime(0, 0).addSecs(secondes);
    const QLocale locale;
    const QString texteDate = locale.toString(date, QLocale::ShortFormat);
    const QString texteHeure = locale.toString(heure, formatHeure(locale));
    switch (format) {
    case fDate: return texteDate;
    case fTime: return texteHeure;
    default: return texteDate + u' ' + texteHeure;
    }
}

} // namespace

QString FormatValeur(double valeur, TnombreFormat format, int32_t precision)
{
    if (std::isnan(valeur))
        return {};
    switch (format) {
    case fDefaut: return FormatPrecision(valeur);
    case fExponent: return FormatChiffres(valeur, precision);
    case fFixed: return fixe(valeur, precision, separateur());
    case fLongueDuree: return dureeLongue(valeur);
    case fDateTime:
    case fDate:
    case fTime: return dateHeure(valeur, format);
    case fDegreMinute: return degreMinute(valeur);
    case fBinary: return binaire(valeur, precision);
    case fHexa: return hexadecimal(valeur, precision);
    }
    return FormatPrecision(valeur);
}

QString Tunite::formatValeurEtUnite(double nombre)
{
    if (std::isnan(nombre))
        return {};
    const QString unite = NomAff(0);
    const QString apres = unite.isEmpty()            ? unite
                          : ModeLatex ? u' ' + CommandeSi(unite)
                                      : u' ' + unite;
    switch (FormatU) {
    case fFixed:
        if (ModeLatex) // through siunitx, which writes the document's decimal marker
            return nombreSi(FormatValeur(nombre, fFixed, PrecisionU), unite);
        return FormatValeur(nombre, fFixed, PrecisionU) + apres;
    case fLongueDuree:
    case fDateTime:
    case fDate:
    case fTime:
    case fDegreMinute: return FormatValeur(nombre, FormatU, PrecisionU);
    default: break;
    }
    const int chiffres = FormatU == fDefaut ? ReglagesCalcul.Precision : PrecisionU;
    const QChar sep = separateur();
    if (unite == u"\u00B0C")
        return ModeLatex ? nombreSi(fixe(nombre, PrecisionU, sep), unite)
                         : fixe(nombre, PrecisionU, sep) + QStringLiteral(" \u00B0C");
    const double grandeur = std::fabs(nombre);
    if (!std::isfinite(nombre))
        return FormatChiffres(nombre, chiffres) + apres;
    // Where the number carries the power of ten (zero, tiny or huge values, units that take
    // no prefix), a unit written with a power of its own ("10⁻⁷ J") gives it to the number:
    // one power per value, never "0 10⁻⁷ J".
    if (grandeur <= 1e-27 || grandeur >= 1e27 || SansPrefixe()) {
        const int32_t q = PuissanceSansFacteur();
        const double x = sansPuissance(nombre, q);
        const QString u = q == 0 ? unite : NomAff(q);
        const QString apresU = u.isEmpty() ? u : ModeLatex ? u' ' + CommandeSi(u) : u' ' + u;
        if (grandeur <= 1e-27 || grandeur >= 1e27)
            return generale(x, chiffres, sep) + apresU;
        // The power of ten goes into the number: 5·10⁻³ %, 0,1670 h, never 5 m% nor 167 mh.
        const int n = chiffresLisibles(x, chiffres);
        QString texte = generale(x, n, sep);
        completeZeros(texte, x, n, sep);
        if (ModeLatex)
            return QStringLiteral("\\SI{") + texte + QStringLiteral("}{") + UniteSi(u) + u'}';
        return texte + apresU;
    }
    // A prefix that brings the number between 1 and 999.
    double m = grandeur;
    int32_t puiss = 0;
    while (m >= 999 && puiss < 27) {
        m /= 1000;
        puiss += 3;
    }
    while (m < 0.999 && puiss > -27) {
        m *= 1000;
        puiss -= 3;
    }
    // A unit with a power of ten of its own (10⁻⁷ J) takes the value's into its prefix (mJ).
    if (const int32_t q = PuissanceValeur(grandeur, puiss); q != puiss) {
        m = sansPuissance(grandeur, q);
        puiss = q;
    }
    int n = chiffresLisibles(m, chiffres);
    QString texte = generale(m, n, sep);
    QString unitePrefixe = NomAff(puiss);
    // A number rounded up to a power of ten of its own (9999,6 to 1·10⁴) beside a unit that
    // holds one: the unit gives its power to the number.
    if (const int32_t q = PuissanceSansFacteur();
        texte.contains(PointMedian) && (unitePrefixe.startsWith(u"10") || unitePrefixe.startsWith(u"1E")) &&
        !FacteurDix(q)) {
        m = sansPuissance(grandeur, q);
        n = chiffresLisibles(m, chiffres);
        texte = generale(m, n, sep);
        unitePrefixe = NomAff(q);
    }
    if (nombre < 0)
        texte.prepend(u'-');
    completeZeros(texte, m, n, sep);
    if (ModeLatex)
        return QStringLiteral("\\SI{") + texte + QStringLiteral("}{") + UniteSi(unitePrefixe) + u'}';
    if (unitePrefixe.startsWith(u'1'))
        return texte + PointMedian + unitePrefixe;
    return unitePrefixe.isEmpty() ? texte : texte + u' ' + unitePrefixe;
}

QString Tunite::formatNomEtUnite(double nombre, bool ecart)
{
    if (ModeLatex)
        return u'$' + (ecart ? QStringLiteral("\\delta ") : QString()) + NomLatexMath(nom) + u'='
               + ChaineLatexMath(formatValeurEtUnite(nombre)) + u'$';
    const QString texte = nom + u'=' + formatValeurEtUnite(nombre);
    return ecart ? QStringLiteral("\u03B4") + texte : texte;
}

QString Tunite::formatNombre(double nombre, double coeff) const
{
    if (std::isnan(nombre))
        return {};
    return FormatValeur(nombre * coeff, FormatU, PrecisionU);
}

QString Tunite::FormatPente(double x) const
{
    const QString debut = nom.isEmpty() ? QString() : nom + u'=';
    return debut + (std::isnan(x) ? QStringLiteral("?") : FormatChiffres(x * CoeffAff, 3));
}

QString Tunite::FormatPenteUnite(double x)
{
    // In LaTeX, a text of its own: the name in math, the unit through siunitx.
    const QString debut = ModeLatex ? u'$' + NomLatexMath(nom) + QStringLiteral("=$") : nom + u'=';
    if (std::isnan(x))
        return debut + u'?';
    // Zero and infinities have no power of ten: shown as they are, in the unit itself, with
    // the unit's own power of ten taken away ("0 J", never "0 10⁻⁷ J").
    // Percent, ppm and decibels keep their power of ten in the number (SansPrefixe).
    // From 999.5 on, three digits round to 1000: the next prefix, never 1.00·10³ beside one.
    int32_t p = PuissanceSansFacteur();
    if (x != 0 && std::isfinite(x) && !SansPrefixe())
        p = PuissanceValeur(std::fabs(x),
                            3 * VersEntier(std::floor(std::log10(std::fabs(x) * 1.001) / 3)).value_or(0));
    const double mantisse = sansPuissance(x, p);
    if (ModeLatex)
        return debut + ChaineLatexTexte(FormatChiffres(mantisse, 3)) + u' ' + CommandeSi(NomAff(p));
    return debut + FormatChiffres(mantisse, 3) + u' ' + NomAff(p);
}
