#include "numerics/saisienombre.h"

#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"

#include <QDateTime>
#include <QLocale>

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>

namespace saisienombre {

namespace {

bool estChiffre(char c) { return c >= '0' && c <= '9'; }

// The commonest number text, [-]digits[(.|,)digits][(e|E)[+|-]digits], whose digits make an
// integer m <= 2^53 and whose value is m × 10^e with |e| <= 22: both are exact doubles, so
// one correctly rounded product or quotient gives the double that from_chars reads. Read from
// the start of [p, fin), the text going on after it: its end, or nullptr for anything else
// (the caller reads the text as before). With prefixe (a number that begins a longer text, a
// field of a row), only [-]digits[.digits] is taken, a comma being what follows the number,
// and a text that from_chars would read further (an exponent) gives nullptr.
template <typename Car>
const Car *lectureDirectePrefixe(const Car *p, const Car *fin, double &x, bool prefixe)
{
    static constexpr double puissances[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const auto chiffre = [](Car c) { return unsigned(c) - unsigned('0'); };
    if constexpr (FLT_EVAL_METHOD != 0) // double operations rounded once each
        return nullptr;
    if (p == fin)
        return nullptr;
    const bool negatif = *p == Car('-');
    p += negatif;
    std::uint64_t m = 0;
    int exposant = 0, reste = 19; // digits that m may still take
    // Digits into m, four at a time where they follow; false beyond the digits m can take
    // (m is then of no use) or when none is read.
    const auto accumule = [&](int &lus) {
        const Car *const debut = p;
        for (; fin - p >= 4; p += 4) {
            const unsigned a = chiffre(p[0]), b = chiffre(p[1]), c = chiffre(p[2]), d = chiffre(p[3]);
            if ((a > 9) | (b > 9) | (c > 9) | (d > 9))
                break;
            m = m * 10000 + (a * 1000 + b * 100 + c * 10 + d);
        }
        for (unsigned d; p < fin && (d = chiffre(*p)) <= 9; ++p)
            m = m * 10 + d;
        lus = int(p - debut);
        return lus <= reste;
    };
    // The integer part, its leading zeros aside.
    const Car *const entiers = p;
    while (p < fin && *p == Car('0'))
        ++p;
    int lus;
    if (!accumule(lus) || p == entiers)
        return nullptr;
    reste -= lus;
    if (p < fin && (*p == Car('.') || (*p == Car(',') && !prefixe))) {
        const Car *const decimales = ++p;
        if (m == 0) // the zeros that lead the significant digits
            while (p < fin && *p == Car('0'))
                ++p;
        exposant -= int(p - decimales);
        if (!accumule(lus) || p == decimales)
            return nullptr;
        exposant -= lus;
    }
    if (p < fin && (*p == Car('e') || *p == Car('E'))) {
        if (prefixe)
            return nullptr;
        ++p;
        const bool moins = p < fin && *p == Car('-');
        if (p < fin && (*p == Car('-') || *p == Car('+')))
            ++p;
        int e = 0;
        const Car *debut = p;
        for (unsigned d; p < fin && (d = chiffre(*p)) <= 9 && p - debut < 5; ++p)
            e = e * 10 + int(d);
        if (p == debut || p != fin)
            return nullptr;
        exposant += moins ? -e : e;
    }
    if (m > (std::uint64_t(1) << 53) || exposant < -22 || exposant > 22)
        return nullptr;
    const double v = double(m);
    const double r = exposant < 0 ? v / puissances[-exposant] : v * puissances[exposant];
    x = negatif ? -r : r;
    return p;
}

// The same, the text of at most 64 characters being the number whole.
template <typename Car>
bool lectureDirecte(const Car *p, const Car *fin, double &x)
{
    double v;
    if (p == fin || fin - p > 64 || lectureDirectePrefixe(p, fin, v, false) != fin)
        return false;
    x = v;
    return true;
}

// The largest double rounded to the 15 significant digits of the files, as its digits and
// its decimal magnitude (0.179769313486232 × 10^309).
constexpr std::string_view maxi15 = "179769313486232";
constexpr long long magnitudeMaxi = 309;

// from_chars leaves the value alone when it is out of range: decide between an overflow
// (an infinity) and an underflow (a zero) from the decimal magnitude. A text above the
// largest double by no more than its 15-digit rounding is that double: files have stored
// it as 1.79769313486232E308, and finite data must not come back infinite.
double horsLimites(const char *debut, const char *fin)
{
    const bool negatif = *debut == '-';
    std::string chiffres; // the significant digits, value 0.chiffres × 10^magnitude
    long long entiers = 0, zerosApresPoint = 0;
    bool avantPoint = true;
    const char *p = debut;
    for (; p < fin && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.')
            avantPoint = false;
        else if (estChiffre(*p)) {
            if (*p != '0' || !chiffres.empty())
                chiffres += *p;
            if (!chiffres.empty() && avantPoint)
                ++entiers;
            else if (chiffres.empty() && !avantPoint)
                ++zerosApresPoint;
        }
    }
    long long magnitude = entiers > 0 ? entiers : -zerosApresPoint;
    if (p < fin) {
        int e = 0;
        const char *q = p + 1;
        if (q < fin && *q == '+')
            ++q;
        if (std::from_chars(q, fin, e).ec == std::errc::result_out_of_range)
            e = (*q == '-') ? -100000 : 100000;
        magnitude += e;
    }
    while (!chiffres.empty() && chiffres.back() == '0')
        chiffres.pop_back();
    double v = magnitude > 0 ? HUGE_VAL : 0.0;
    if (magnitude == magnitudeMaxi && chiffres <= maxi15)
        v = std::numeric_limits<double>::max();
    return negatif ? -v : v;
}

} // namespace

bool lireReel(const char *debut, const char *fin, double &x)
{
    while (debut < fin && (*debut == ' ' || *debut == '\t'))
        ++debut;
    while (fin > debut && (fin[-1] == ' ' || fin[-1] == '\t' || fin[-1] == '\r'))
        --fin;
    if (lectureDirecte(debut, fin, x))
        return true;
    const std::size_t n = fin - debut;
    if (n == 0 || n > 400)
        return false;
    char buf[401];
    std::copy(debut, fin, buf);
    char *b = buf, *e = buf + n;
    for (char *p = b; p < e; ++p)
        if (*p == ',') { // the separator that is not '.': its first occurrence
            *p = '.';
            break;
        }
    if (*b == '+' && n > 1 && b[1] != '-')
        ++b;
    auto r = std::from_chars(b, e, x);
    if (r.ptr != e)
        return false;
    if (r.ec == std::errc::result_out_of_range)
        x = horsLimites(b, e);
    else if (r.ec != std::errc())
        return false;
    return true;
}

const char *lireDebutDecimal(const char *debut, const char *fin, double &x)
{
    return lectureDirectePrefixe(debut, fin, x, true);
}

bool lireEntier(const char *debut, const char *fin, int &n)
{
    while (debut < fin && (*debut == ' ' || *debut == '\t'))
        ++debut;
    while (fin > debut && (fin[-1] == ' ' || fin[-1] == '\t' || fin[-1] == '\r'))
        --fin;
    if (debut < fin && *debut == '+' && fin - debut > 1 && debut[1] != '-')
        ++debut;
    auto r = std::from_chars(debut, fin, n);
    return debut < fin && r.ptr == fin && r.ec == std::errc();
}

} // namespace saisienombre

namespace {

[[noreturn]] void erreur(const QString &message) { throw EGetFloatError(message); }

// ASCII text of a number into `octets`; false when a character cannot belong to a number.
bool versOctets(const QString &s, QByteArray &octets)
{
    octets.resize(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        char16_t c = s[i].unicode();
        if (c > 127)
            return false;
        octets[i] = char(c);
    }
    return true;
}

bool lireReel(const QString &s, double &x)
{
    const char16_t *u = reinterpret_cast<const char16_t *>(s.constData());
    if (saisienombre::lectureDirecte(u, u + s.size(), x))
        return true;
    char buf[400];
    const qsizetype n = s.size();
    if (n > qsizetype(sizeof buf))
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (u[i] > 127)
            return false;
        buf[i] = char(u[i]);
    }
    return saisienombre::lireReel(buf, buf + n, x);
}

long long lireEntierStrict(const QString &s)
{
    QByteArray octets;
    long long n = 0;
    if (!versOctets(s.trimmed(), octets))
        erreur(constmes::erNombreMalEcrit);
    const char *d = octets.constBegin(), *f = octets.constEnd();
    if (d < f && *d == '+')
        ++d;
    auto r = std::from_chars(d, f, n);
    if (d == f || r.ptr != f || r.ec != std::errc())
        erreur(constmes::erNombreMalEcrit);
    return n;
}

bool estPrefixe(QChar c) { return CarPrefixeNombre.contains(c); }

// The exponent text of a prefix letter ("E+3" for k); empty when it is none.
QStringView exposantPrefixe(QChar c)
{
    if (!estPrefixe(c))
        return {};
    for (int p = int(CoefUnite::yocto); p <= int(CoefUnite::yotta); ++p)
        if (CarPrefixe[CoefUnite(p)] == c)
            return ChaineExpPrefixe[CoefUnite(p)];
    return {};
}

// The recursive-descent evaluator: each level pushes its value on a stack of ten.
class Evaluateur
{
public:
    explicit Evaluateur(const QString &texte) : texte_(texte) { suivant(); }

    double evalue()
    {
        expression();
        if (position_ != texte_.size())
            erreur(constmes::erNombre);
        return pile_[0];
    }

private:
    static constexpr int tailleMaxi = 10;
    // Parentheses nest by recursion: bound it, or "((((..." would exhaust the call stack.
    static constexpr int imbricationMaxi = 100;

    void suivant()
    {
        ++position_;
        car_ = position_ < texte_.size() ? texte_[position_] : QChar(0);
    }

    void empile(double x)
    {
        if (profondeur_ >= tailleMaxi)
            erreur(constmes::erExpressionTropCompliquee);
        pile_[profondeur_++] = x;
    }

    double depile()
    {
        if (profondeur_ == 0)
            erreur(constmes::erInterne);
        return pile_[--profondeur_];
    }

    void expression()
    {
        bool negatif = false;
        if (car_ == u'+' || car_ == u'-') {
            negatif = car_ == u'-';
            suivant();
        }
        terme();
        if (negatif)
            empile(-depile());
        while (car_ == u'+' || car_ == u'-') {
            bool moins = car_ == u'-';
            suivant();
            terme();
            double b = depile(), a = depile();
            empile(moins ? a - b : a + b);
        }
    }

    void terme()
    {
        puissance();
        while (car_ == u'*' || car_ == u'/') {
            bool divise = car_ == u'/';
            suivant();
            puissance();
            double b = depile(), a = depile();
            empile(divise ? a / b : a * b);
        }
    }

    void puissance()
    {
        facteur();
        while (car_ == u'^') {
            suivant();
            facteur();
            double b = depile(), a = depile();
            empile(std::pow(a, b));
        }
    }

    static bool debutIdentificateur(QChar c)
    {
        return c == u'p' || c == u'P' || c == QChar(0x03C0) || c == QChar(0x03A0);
    }
    static bool caractereIdentificateur(QChar c)
    {
        return debutIdentificateur(c) || c == u'i' || c == u'I';
    }
    static bool debutNombre(QChar c) { return chiffre(c) || c == u'+' || c == u'-' || c == u'.'; }

    void facteur()
    {
        if (debutIdentificateur(car_))
            identificateur();
        else if (debutNombre(car_))
            nombre();
        else {
            if (car_ != u'(')
                erreur(constmes::erParentheseOuvrante);
            if (++imbrication_ > imbricationMaxi)
                erreur(constmes::erExpressionTropCompliquee);
            suivant();
            expression();
            --imbrication_;
            if (position_ < texte_.size()) { // a missing final ')' is accepted
                if (car_ != u')')
                    erreur(constmes::erParentheseFermante);
                suivant();
            }
        }
    }

    void identificateur()
    {
        QString nom;
        while (caractereIdentificateur(car_)) {
            nom += car_;
            if (nom.size() > 16)
                erreur(constmes::erIdentificateurTropLong);
            suivant();
        }
        nom = nom.toUpper();
        if (nom != QStringLiteral("PI") && nom != QStringLiteral("Π"))
            erreur(constmes::erNombre);
        empile(std::numbers::pi);
    }

    static bool chiffre(QChar c) { return c >= u'0' && c <= u'9'; }

    void nombre()
    {
        const qsizetype debut = position_;
        if (car_ == u'+' || car_ == u'-')
            suivant();
        while (chiffre(car_))
            suivant();
        if (car_ == u'.') {
            suivant();
            while (chiffre(car_))
                suivant();
        }
        if (car_ == u'E' || car_ == u'e') {
            suivant();
            if (car_ == u'+' || car_ == u'-')
                suivant();
            while (chiffre(car_))
                suivant();
        } else if (estPrefixe(car_))
            suivant();
        // The characters read, as ASCII on the stack: ".5" becomes "0.5", a trailing prefix
        // letter its exponent ("2k" becomes "2E+3").
        char buf[440];
        int n = 0;
        if (texte_[debut] == u'.')
            buf[n++] = '0';
        const qsizetype longueur = position_ - debut;
        if (longueur > 400)
            erreur(constmes::erNombreMalEcrit);
        for (qsizetype i = debut; i < position_; ++i) {
            const QChar c = texte_[i];
            if (i == position_ - 1 && estPrefixe(c)) {
                for (QChar e : exposantPrefixe(c))
                    buf[n++] = char(e.unicode());
            } else
                buf[n++] = char(c.unicode());
        }
        double x;
        if (!saisienombre::lireReel(buf, buf + n, x) || std::isnan(x) || std::isinf(x))
            erreur(constmes::erNombreMalEcrit);
        empile(x);
    }

    const QString &texte_;
    qsizetype position_ = -1;
    QChar car_;
    int profondeur_ = 0;
    int imbrication_ = 0;
    double pile_[tailleMaxi] = {};
};

double lireDuree(QString s)
{
    SupprimeEspaces(s);
    long long jours = 0;
    const qsizetype j = s.indexOf(u'j');
    if (j >= 0) {
        jours = lireEntierStrict(s.left(j));
        s = s.mid(j + 1);
    } else if (!s.contains(u':'))
        return ChaineVersReel(s);
    QList<long long> champs;
    if (!s.isEmpty())
        for (const QString &c : s.split(u':'))
            champs.append(lireEntierStrict(c));
    while (champs.size() < 3)
        champs.append(0);
    double h = 0, m, sec;
    if (j < 0 && s.count(u':') < 2) {
        m = double(champs[0]);
        sec = double(champs[1]);
    } else {
        h = double(champs[0]);
        m = double(champs[1]);
        sec = double(champs[2]);
    }
    return ((double(jours) * 24 + h) * 60 + m) * 60 + sec;
}

double lireDegreMinute(QString s)
{
    const QChar degre(0x00B0), quote(u'\''), guillemet(u'"');
    if (qsizetype i = s.indexOf(u':'); i >= 0) {
        s[i] = degre;
        if (qsizetype k = s.indexOf(u':', i + 1); k >= 0)
            s[k] = quote;
    }
    if (!s.contains(guillemet))
        s.replace(QStringLiteral("''"), QString(guillemet));
    if (!s.contains(degre) && !s.contains(quote) && !s.contains(guillemet))
        return GetFloat(s);
    // A leading minus sign applies to the whole angle (the display writes -12°30'). Besides it
    // the text holds digits, marks and blanks only: a letter or a decimal point skipped would
    // give another angle than the one typed ("12,5°" is not 125°).
    const bool negatif = s.trimmed().startsWith(u'-');
    for (qsizetype i = negatif ? s.indexOf(u'-') + 1 : 0; i < s.size(); ++i)
        if (const QChar c = s[i]; !(c >= u'0' && c <= u'9') && c != degre && c != quote && c != guillemet &&
                                  c.unicode() > 32)
            erreur(constmes::erNombreMalEcrit);
    double valeur[3] = {0, 0, 0}; // degrees, minutes, seconds
    QString chiffres;
    for (QChar c : s) {
        int rang = c == degre ? 0 : c == quote ? 1 : c == guillemet ? 2 : -1;
        if (rang >= 0) {
            valeur[rang] = double(lireEntierStrict(chiffres));
            chiffres.clear();
        } else if (c >= u'0' && c <= u'9')
            chiffres += c;
    }
    if (!chiffres.isEmpty()) {
        if (!s.contains(quote))
            valeur[1] = double(lireEntierStrict(chiffres));
        else if (!s.contains(guillemet))
            valeur[2] = double(lireEntierStrict(chiffres));
    }
    const double total = valeur[0] + valeur[1] / 60 + valeur[2] / 3600;
    return negatif ? -total : total;
}

// Dates and times: the locale's short form, then its long form, then ISO 8601.
double lireDateHeure(const QString &texte, TnombreFormat format)
{
    const QLocale locale;
    const QString s = texte.trimmed();
    for (auto forme : {QLocale::ShortFormat, QLocale::LongFormat}) {
        if (format == fTime) {
            QTime t = locale.toTime(s, forme);
            if (t.isValid())
                return t.msecsSinceStartOfDay() / 86400000.0;
        } else if (format == fDate) {
            QDate d = locale.toDate(s, forme);
            if (d.isValid())
                return JoursDepuis1899(QDateTime(d, QTime(0, 0)));
        } else {
            QDateTime d = locale.toDateTime(s, forme);
            if (d.isValid())
                return JoursDepuis1899(d);
        }
    }
    if (format == fTime) {
        QTime t = QTime::fromString(s, Qt::ISODate);
        if (t.isValid())
            return t.msecsSinceStartOfDay() / 86400000.0;
    } else {
        QDateTime d = QDateTime::fromString(s, Qt::ISODate);
        if (d.isValid())
            return JoursDepuis1899(d);
    }
    erreur(constmes::erNombreMalEcrit);
}

} // namespace

double JoursDepuis1899(const QDateTime &t)
{
    static const QDate origine(1899, 12, 30);
    return double(origine.daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

void SupprimeEspaces(QString &s)
{
    s.removeIf([](QChar c) { return c.unicode() <= 32; });
}

void PrefixeVersExposant(QString &s)
{
    if (s.isEmpty())
        return;
    const QStringView e = exposantPrefixe(s.back());
    if (!e.isEmpty()) {
        s.chop(1);
        s += e;
    }
}

double ChaineVersReel(const QString &s)
{
    double x;
    if (!lireReel(s, x))
        erreur(constmes::erNombreMalEcrit);
    return x;
}

namespace {

// The usual entry, a plain number with either separator (blanks and control characters
// ignored, as GetFloat does), read at once by from_chars. False for anything else, left to
// the evaluator: signs, prefix letters, operators, pi, values out of range.
bool nombreSimple(const QString &s, double &x)
{
    char buf[64];
    int n = 0;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u <= 32)
            continue;
        const bool permis = (u >= u'0' && u <= u'9') || u == u'.' || u == u',' || u == u'e'
                            || u == u'E' || u == u'-' || u == u'+'; // never "inf" nor "nan"
        if (!permis || n == int(sizeof buf))
            return false;
        buf[n++] = u == u',' ? '.' : char(u);
    }
    if (n == 0)
        return false;
    const auto r = std::from_chars(buf, buf + n, x);
    return r.ec == std::errc() && r.ptr == buf + n && std::isfinite(x);
}

} // namespace

double GetFloat(const QString &s)
{
    const char16_t *u = reinterpret_cast<const char16_t *>(s.constData());
    if (double x; saisienombre::lectureDirecte(u, u + s.size(), x) || nombreSimple(s, x))
        return x;
    QString t = s;
    SupprimeEspaces(t);
    if (t.isEmpty())
        erreur(constmes::erChaineVide);
    t.replace(u',', u'.'); // either separator, whatever the locale
    return Evaluateur(t).evalue();
}

double GetFloatFormat(const QString &s, TnombreFormat format)
{
    switch (format) {
    case fLongueDuree:
        return lireDuree(s);
    case fDateTime:
    case fDate:
    case fTime:
        return lireDateHeure(s, format);
    case fDegreMinute:
        return lireDegreMinute(s);
    default:
        return GetFloat(s);
    }
}

double LitSaisie(const QString &s, TnombreFormat format)
{
    try {
        return GetFloatFormat(s, format);
    } catch (const Exception &e) {
        throw EGetFloatError(constmes::erSaisieRefusee.arg(s, e.Message));
    }
}

QStringView CaracteresSaisie(TnombreFormat format)
{
    // The angles read their marks, and ':' for the degrees and the minutes ("12:30").
    static constexpr QStringView degreMinute =
        u"\b\t\r()*+,-./0123456789:EGIMPTYZ^aefikmnpyz\u00B5\u03C0\u03A0\u00B0'\"";
    switch (format) {
    case fLongueDuree:
    case fDateTime:
    case fDate:
    case fTime:
        return {};
    case fDegreMinute:
        return degreMinute;
    default:
        return CarSaisieNombre;
    }
}

void EvalueChaine(QString &s)
{
    if (!s.isEmpty())
        s = affichenombre::Fichier(GetFloat(s), SeparateurDecimal);
}
