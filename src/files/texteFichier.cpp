/*
 * Decodes the bytes of imported text files, cuts them into lines, reads and writes the dates and
 * times a table cell may hold, and marks the cells the exports write. Decoding ends either as
 * UTF-8 bytes (Utf8SansMarque, Utf8Fichier) or as a QString (DecodeTexteFichier, DecodeTexte, with
 * Windows-1252 when the bytes are not valid UTF-8). TlignesTexte keeps the UTF-8 bytes and one
 * view into them per line. Both the reader and the writer of short dates take their order from
 * FormatDateCourte through ordreDate, and days are counted from 1899-12-30, with the time of day
 * as the fraction. commeFormule decides which cells CelluleNeutre and CelluleSansFormule give an
 * apostrophe and from which TexteCellule takes it off.
 */
#include "files/texteFichier.h"

#include "numerics/affichenombre.h"
#include "numerics/ligneswin.h"
#include "numerics/saisienombre.h"

#include <QDate>
#include <QTime>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Takes plain decimal digits only, at most maxChiffres of them: no sign and no blank, so "" and
// "+5" fail, and "123" fails with a limit of 2. On failure n may keep a partial value.
bool entier(QByteArrayView t, int maxChiffres, int &n)
{
    if (t.empty() || t.size() > maxChiffres)
        return false;
    n = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    return true;
}

// The order of day, month and year in the short date format; day, month, year when the
// format does not name all three.
std::array<char, 3> ordreDate()
{
    // Keeps the first occurrence of each of d, M and y, in the order met. "dd/MM/yyyy" gives d, M,
    // y and "M/d/yy" gives M, d, y; repeated letters count once.
    std::array<char, 3> ordre{};
    int n = 0;
    for (QChar c : FormatDateCourte) {
        const char a = c == u'd' ? 'd' : c == u'M' ? 'M' : c == u'y' ? 'y' : 0;
        if (a != 0 && n < 3 && std::find(ordre.begin(), ordre.begin() + n, a) == ordre.begin() + n)
            ordre[n++] = a;
    }
    if (n < 3)
        ordre = {'d', 'M', 'y'};
    return ordre;
}

// chiffres is the number of digits as typed, so "024" stays the year 24. A two-digit year takes
// the current century unless that puts it more than 50 years ahead. In 2024 the century is 2000:
// 74 gives 2074 (not above 2074), while 75 gives 1975.
int anneeComplete(int annee, qsizetype chiffres)
{
    if (chiffres > 2)
        return annee;
    const int cetteAnnee = QDate::currentDate().year();
    const int siecle = cetteAnnee / 100 * 100;
    return siecle + annee > cetteAnnee + 50 ? siecle - 100 + annee : siecle + annee;
}

bool chiffre(char c) { return c >= '0' && c <= '9'; }

} // namespace

QByteArray Utf8SansMarque(QByteArray texte)
{
    // Decodes what follows the two-byte UTF-16 mark and replaces texte with its UTF-8 form.
    auto utf16 = [&texte](QStringDecoder::Encoding codage) {
        QStringDecoder decodeur(codage);
        const QString s = decodeur(texte.sliced(2));
        texte = s.toUtf8();
    };
    if (texte.startsWith("\xEF\xBB\xBF"))
        texte.remove(0, 3);
    else if (texte.startsWith("\xFF\xFE"))
        utf16(QStringDecoder::Utf16LE);
    else if (texte.startsWith("\xFE\xFF"))
        utf16(QStringDecoder::Utf16BE);
    return texte;
}

QString DecodeTexte(QByteArrayView octets)
{
    // The whole text is decoded first, and hasError tells whether any sequence was invalid. In
    // that case all of the text is read again as Windows-1252, never a mix of the two.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texte = utf8(octets);
    if (!utf8.hasError())
        return texte;
    return DeWindows1252(octets.toByteArray());
}

QString DecodeTexteFichier(QByteArray octets)
{
    // The mark is tested before Utf8SansMarque strips it, since the stripped bytes can no longer
    // tell. With a mark, the bytes are taken as UTF-8 and there is no Windows-1252 fallback.
    const bool marque = octets.startsWith("\xEF\xBB\xBF") || octets.startsWith("\xFF\xFE")
                     || octets.startsWith("\xFE\xFF");
    octets = Utf8SansMarque(std::move(octets));
    if (!marque)
        return DecodeTexte(octets);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return utf8(octets);
}

QByteArray Utf8Fichier(QByteArray octets)
{
    const bool marque = octets.startsWith("\xEF\xBB\xBF") || octets.startsWith("\xFF\xFE")
                     || octets.startsWith("\xFE\xFF");
    if (marque)
        return DecodeTexteFichier(std::move(octets)).toUtf8();
    if (!OctetsEtendus(octets) || octets.isValidUtf8())
        return octets;
    return DeWindows1252(octets).toUtf8();
}

// The lines are views into texte_, so they stay valid until the next charge or vide.
void TlignesTexte::charge(QByteArray utf8)
{
    texte_ = std::move(utf8);
    lignes_.clear();
    const QByteArrayView t(texte_);
    const qsizetype n = t.size();
    // The line ends counted first (by blocks of small counters, which the compiler
    // vectorizes); without CR, each line's end is found by a vectorized search for LF.
    const char *const u = t.data();
    // Each block holds at most 255 bytes, so the unsigned char counters cannot wrap. lf + cr + 1
    // is an upper bound on the number of lines, because a CR LF pair is counted twice, so the
    // reserve makes room once.
    qsizetype lf = 0, cr = 0;
    for (qsizetype i = 0; i < n;) {
        const qsizetype bloc = std::min<qsizetype>(n - i, 255);
        unsigned char kl = 0, kc = 0;
        for (qsizetype j = 0; j < bloc; ++j) {
            kl += u[i + j] == '\n';
            kc += u[i + j] == '\r';
        }
        lf += kl;
        cr += kc;
        i += bloc;
    }
    lignes_.reserve(size_t(lf + cr + 1));
    qsizetype debut = 0;
    while (debut < n) {
        qsizetype fin = debut;
        // Without any CR in the text, a line ends only at LF. Otherwise the scan stops at either
        // character.
        if (cr == 0) {
            fin = t.indexOf('\n', debut);
            if (fin < 0)
                fin = n;
        } else {
            while (fin < n && u[fin] != '\n' && u[fin] != '\r')
                ++fin;
        }
        lignes_.push_back(t.sliced(debut, fin - debut));
        // A CR LF pair ends one line. A final line end leaves debut at n, which makes no empty
        // last line: "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives "a", "" and "b".
        if (fin < n && u[fin] == '\r' && fin + 1 < n && u[fin + 1] == '\n')
            ++fin;
        debut = fin + 1;
    }
}

void TlignesTexte::vide()
{
    // Assigning {} also releases the vector's storage, which clear would keep.
    lignes_ = {};
    texte_ = QByteArray();
}

bool LitDateCourte(QByteArrayView t, double &jours)
{
    const auto ordre = ordreDate();
    int jour = 0, mois = 0, annee = 0;
    // The first two fields end at a slash, and the third is all that remains. With d/M/y,
    // "12/03/2024" gives 12, 3 and 2024. "12/03" fails on the missing second slash, and "1/2/3/4"
    // fails because "3/4" is not digits.
    for (int k = 0; k < 3; ++k) {
        const qsizetype barre = k < 2 ? t.indexOf('/') : t.size();
        if (barre < 0)
            return false;
        const QByteArrayView partie = t.first(barre);
        int v;
        if (!entier(partie, ordre[k] == 'y' ? 4 : 2, v))
            return false;
        if (ordre[k] == 'd')
            jour = v;
        else if (ordre[k] == 'M')
            mois = v;
        else
            annee = anneeComplete(v, partie.size());
        t = k < 2 ? t.sliced(barre + 1) : QByteArrayView();
    }
    // QDate rejects 31/02 and month 0. Day numbers count from 1899-12-30, so 1900-01-01 gives 2.
    const QDate d(annee, mois, jour);
    if (!d.isValid())
        return false;
    jours = double(QDate(1899, 12, 30).daysTo(d));
    return true;
}

bool LitHeureCourte(QByteArrayView t, double &fraction)
{
    const qsizetype p1 = t.indexOf(':');
    if (p1 < 0)
        return false;
    const qsizetype p2 = t.indexOf(':', p1 + 1);
    int h, m;
    double s = 0;
    // Up to six digits of hours with no upper limit, so a duration such as 100:30 is read. Minutes
    // take one or two digits below 60.
    if (!entier(t.first(p1), 6, h))
        return false;
    const QByteArrayView minutes = p2 < 0 ? t.sliced(p1 + 1) : t.sliced(p1 + 1, p2 - p1 - 1);
    if (!entier(minutes, 2, m) || m >= 60)
        return false;
    if (p2 >= 0) {
        const QByteArrayView secondes = t.sliced(p2 + 1);
        // Seconds must begin with a digit and may have decimals. !(s < 60) also rejects NaN.
        // Example: "10:15" gives 36900 / 86400, about 0.4271.
        if (secondes.empty() || !chiffre(secondes.front())
            || !saisienombre::lireReel(secondes.data(), secondes.data() + secondes.size(), s) || !(s < 60))
            return false;
    }
    fraction = (h * 3600.0 + m * 60.0 + s) / 86400.0;
    return true;
}

bool LitDateHeureCourte(QByteArrayView t, double &jours)
{
    const qsizetype deuxPoints = t.indexOf(':');
    if (deuxPoints < 0)
        return false;
    // Moves back from the first ':' over the digits of the hour. One joining character that is
    // neither a digit nor '/' is dropped before the date. For "12/03/2021-10:15", h is 11 and
    // finDate 10, which gives "12/03/2021" and "10:15".
    qsizetype h = deuxPoints;
    while (h > 0 && chiffre(t[h - 1]))
        --h;
    qsizetype finDate = h;
    if (finDate > 0 && t[finDate - 1] != '/' && !chiffre(t[finDate - 1]))
        --finDate;
    double date, heure;
    if (!LitDateCourte(t.first(finDate), date) || !LitHeureCourte(t.sliced(h), heure))
        return false;
    jours = date + heure;
    return true;
}

namespace {

// A serial date (days since 1899-12-30) as its day and the second of that day, rounded; false
// when it is not finite or far beyond the years QDate writes with four digits (anneeEcrite).
bool jourEtSecondes(double jours, QDate &d, int &secondes)
{
    // 3e6 days is about 8200 years, which keeps addDays and the int of seconds within range. The
    // floor takes negative values back a day: -0.25 becomes 1899-12-29 at 21600 seconds (6:00).
    if (!std::isfinite(jours) || std::fabs(jours) > 3e6)
        return false;
    double entiers = std::floor(jours);
    secondes = static_cast<int>(std::nearbyint((jours - entiers) * 86400));
    // Rounding can reach a full day: 0.999999 becomes the next day at 0:00:00.
    if (secondes >= 86400) {
        entiers += 1;
        secondes -= 86400;
    }
    d = QDate(1899, 12, 30).addDays(static_cast<qint64>(entiers));
    return true;
}

bool anneeEcrite(const QDate &d)
{
    return d.year() >= 1 && d.year() <= 9999;
}

} // namespace

QString EcritDateHeureCourte(double jours, bool date, bool heure)
{
    QDate d;
    int secondes = 0;
    // The year limit applies only when the date is written. A time alone is written for any day
    // within jourEtSecondes' range.
    if (!jourEtSecondes(jours, d, secondes) || (date && !anneeEcrite(d)))
        return {};
    QString texte;
    if (date) {
        // The year always has four digits, so LitDateCourte keeps it as written and applies no
        // century rule on reading it back.
        for (const char a : ordreDate()) {
            if (!texte.isEmpty())
                texte += u'/';
            texte += a == 'd' ? QStringLiteral("%1").arg(d.day(), 2, 10, QChar(u'0'))
                   : a == 'M' ? QStringLiteral("%1").arg(d.month(), 2, 10, QChar(u'0'))
                              : QStringLiteral("%1").arg(d.year(), 4, 10, QChar(u'0'));
        }
    }
    if (heure) {
        if (date)
            texte += u' ';
        // Hours are not padded. Minutes and seconds take two digits.
        texte += QStringLiteral("%1:%2:%3")
                     .arg(secondes / 3600)
                     .arg(secondes / 60 % 60, 2, 10, QChar(u'0'))
                     .arg(secondes % 60, 2, 10, QChar(u'0'));
    }
    return texte;
}

bool FormeDateIso(QByteArrayView t)
{
    // Checks the shape only: "2024-13-45" passes here and is rejected by QDate in LitDateIso.
    if (t.size() < 10 || t[4] != '-' || t[7] != '-')
        return false;
    for (const int k : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!chiffre(t[k]))
            return false;
    return true;
}

bool LitDateIso(QByteArrayView t, double &jours, bool *heure)
{
    if (!FormeDateIso(t) || (t.size() > 10 && t[10] != ' ' && t[10] != 'T'))
        return false;
    const QDate d = QDate::fromString(QString::fromLatin1(t.first(10)), Qt::ISODate);
    double fraction = 0;
    // LitHeureCourte allows any number of hours, so fraction >= 1 rejects times of 24 hours or
    // more. A trailing blank with no time fails, because the empty rest has no ':'.
    if (!d.isValid() || (t.size() > 10 && !LitHeureCourte(t.sliced(11), fraction)) || fraction >= 1)
        return false;
    jours = double(QDate(1899, 12, 30).daysTo(d)) + fraction;
    if (heure != nullptr)
        *heure = t.size() > 10;
    return true;
}

QString EcritDateIso(double jours, bool heure)
{
    QDate d;
    int secondes = 0;
    if (!jourEtSecondes(jours, d, secondes) || !anneeEcrite(d))
        return {};
    QString texte = d.toString(Qt::ISODate);
    if (heure)
        texte += u' ' + QTime::fromMSecsSinceStartOfDay(secondes * 1000).toString(Qt::ISODate);
    return texte;
}

namespace {

// A text that a table's reader would take for a value: made only of the characters of
// numbers, dates and times (blanks between a date and its time, the no-break spaces and the
// minus sign of a spreadsheet's numbers) with a digit among them ("007", "1e3", "12/03/2024",
// "10:15", "\u22123,2"), or a missing value's word (NaN, INF, signed).
bool commeValeur(QStringView texte)
{
    texte = texte.trimmed();
    QStringView mot = texte;
    if (!mot.isEmpty() && (mot.front() == u'+' || mot.front() == u'-'))
        mot = mot.sliced(1);
    if (mot.compare(u"nan", Qt::CaseInsensitive) == 0 || mot.compare(u"inf", Qt::CaseInsensitive) == 0)
        return true;
    // Only ASCII digits count. A text made only of the allowed signs, such as "-" or "/", has no
    // digit and is not a value.
    bool chiffre = false;
    for (const QChar c : texte) {
        if (c.isDigit() && c.unicode() < 128)
            chiffre = true;
        else if (!QStringView(u"+,-./:Ee \t\u00A0\u202F\u2212").contains(c))
            return false;
    }
    return chiffre;
}

// Whether the text, past its leading apostrophes, begins as a spreadsheet's formula or, with
// valeur, reads whole as a value or begins as a section tag of the text tables ('&'), which
// would end the rows or open a section where a text stands at the start of a line.
bool commeFormule(QStringView texte, bool valeur)
{
    // Leading apostrophes are skipped, so "'=1" also gets one more apostrophe ("''=1").
    // TexteCellule then removes exactly that one.
    qsizetype k = 0;
    while (k < texte.size() && texte[k] == u'\'')
        ++k;
    return k < texte.size()
           && (QStringView(u"=+-@\t\r").contains(texte[k])
               || (valeur && (texte[k] == CarSousSection || commeValeur(texte.sliced(k)))));
}

} // namespace

bool OctetsBinaires(QByteArrayView octets)
{
    qsizetype controles = 0;
    for (const char c : octets) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0)
            return true;
        // 0x1A is let through along with TAB, the line ends and form feed.
        controles += b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A;
    }
    // Binary when control characters exceed one byte in a hundred: 10 in 1000 bytes is text, 11 is
    // not. An empty input is text.
    return controles > 0 && controles * 100 > octets.size();
}

QString CelluleNeutre(QString texte)
{
    if (commeFormule(texte, true))
        texte.prepend(u'\'');
    return texte;
}

QString CelluleSansFormule(QString texte)
{
    if (commeFormule(texte, false))
        texte.prepend(u'\'');
    return texte;
}

QString TexteCellule(QString cellule)
{
    // The apostrophe is removed only when the rest would have needed it, so a text a user began
    // with one, such as "'tis", keeps it.
    if (cellule.startsWith(u'\'') && commeFormule(QStringView(cellule).sliced(1), true))
        cellule.remove(0, 1);
    return cellule;
}

// The order matters. Protecting first would judge the TAB of "\tx" and add an apostrophe, and "'
// x" would keep it, because TexteCellule finds nothing in " x" to protect.
QString CelluleTexteTabulee(QString texte) { return CelluleNeutre(CelluleTabulee(std::move(texte))); }

QString CelluleTabulee(QString texte)
{
    // Each character is replaced by one blank, so the length does not change.
    for (QChar &c : texte)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return texte;
}
