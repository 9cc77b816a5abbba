#include "files/celluleTableur.h"

#include "files/texteFichier.h"
#include "numerics/affichenombre.h"
#include "numerics/saisienombre.h"
#include "numerics/uniteker.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>
#include <cmath>
#include <limits>
#include "numerics/nan.h"

namespace {

bool chiffre(QChar c) { return c >= u'0' && c <= u'9'; }

struct TmotMeteo
{
    QStringView mot, abrege;
};
constexpr std::array<TmotMeteo, 9> motsMeteo{{
    {u"TEMPERATURE", u"T"}, {u"HAUT", u"max"}, {u"BAS", u"min"}, {u"VITESSE", u"V"},
    {u"BAROMETRE", u"P"}, {u"HUMIDITE", u"Hum"}, {u"EXTERIEURE", u"ext"},
    {u"INTERIEURE", u"int"}, {u"REFROIDISSEMENT", u"Refr"}}};
constexpr std::array<TmotMeteo, 4> unitesMeteo{{{u"V", u"m/s"}, {u"T", u"°C"}, {u"P", u"hPa"}, {u"Hum", u"%"}}};

QString reduitNom(QStringView mot)
{
    QString r;
    for (QChar c : mot)
        if (isCaractereNom(c))
            r += c;
    return r;
}

// The text of t from its first character after a '(' at position k to the matching ')':
// false when none closes it.
bool entreParentheses(QStringView t, qsizetype k, QStringView &dedans, qsizetype &apres)
{
    const qsizetype ferme = ParentheseFermante(t, k - 1);
    if (ferme < 0)
        return false;
    dedans = t.sliced(k, ferme - k).trimmed();
    apres = ferme + 1;
    return true;
}

// The characters of a spreadsheet's numbers that no ASCII text reads: the minus sign U+2212,
// and the no-break spaces between groups of digits (U+00A0, U+202F).
constexpr char16_t Moins = 0x2212;
bool espaceChiffres(QChar c) { return c.unicode() == 0x00A0 || c.unicode() == 0x202F; }

// The cell with those characters in ASCII: the minus sign a hyphen, the spaces between two
// digits dropped ("1\u00A0234,5" reads 1234,5); other spaces stay.
QString sansTypographie(QStringView champ)
{
    QString r;
    r.reserve(champ.size());
    for (qsizetype i = 0; i < champ.size(); ++i) {
        const QChar c = champ[i];
        if (c.unicode() == Moins)
            r += u'-';
        else if (!(espaceChiffres(c) && !r.isEmpty() && chiffre(r.back()) && i + 1 < champ.size() && chiffre(champ[i + 1])))
            r += c;
    }
    return r;
}

bool motNaN(QStringView champ) { return champ.trimmed().compare(u"NAN", Qt::CaseInsensitive) == 0; }

} // namespace

bool LigneNombre(QStringView ligne, bool pur)
{
    // A digit makes the number: "E" or "e" alone is a name (an energy), not an exponent,
    // and so is "E1": an exponent follows the digits of its own cell. A spreadsheet's minus
    // sign and its spaces between digits are the number's too.
    bool nombre = false;
    bool chiffreCellule = false;
    QChar precedent;
    for (QChar c : ligne) {
        const std::uint8_t k = c.unicode() == Moins || (espaceChiffres(c) && chiffre(precedent)) ? std::uint8_t(cNombre) : ClasseCaractere(c);
        if ((c == u'E' || c == u'e') && !chiffreCellule)
            return false;
        if (k & cNombre) {
            nombre = nombre || chiffre(c);
            chiffreCellule = chiffreCellule || chiffre(c);
        } else if (k & cSeparateur)
            chiffreCellule = false;
        else if (pur)
            return false;
        else if (k & cDateHeure)
            ;
        else if (chiffre(precedent) && CarPrefixeUnite.contains(c))
            ;
        else
            return false;
        precedent = c;
    }
    return nombre;
}

bool LigneExe(QStringView ligne)
{
    return ligne.size() >= 5 && ligne.last(4).compare(u".EXE", Qt::CaseInsensitive) == 0;
}

qsizetype ParentheseFermante(QStringView t, qsizetype ouvre)
{
    int profondeur = 0;
    for (qsizetype k = ouvre; k >= 0 && k < t.size(); ++k) {
        if (t[k] == u'(')
            ++profondeur;
        else if (t[k] == u')' && --profondeur == 0)
            return k;
    }
    return -1;
}

QString IncertitudeTitre(QStringView titre, QString *unite)
{
    titre = titre.trimmed();
    if (!titre.startsWith(u'u'))
        return {};
    QStringView t = titre.sliced(1).trimmed(), x, u;
    qsizetype apres = 0;
    if (!t.startsWith(u'(') || !entreParentheses(t, 1, x, apres) || x.isEmpty() || x.contains(u' ') || x.contains(u'('))
        return {};
    t = t.sliced(apres).trimmed();
    if (!t.isEmpty() && (!t.startsWith(u'(') || !entreParentheses(t, 1, u, apres) || !t.sliced(apres).trimmed().isEmpty()))
        return {};
    if (unite != nullptr)
        *unite = u.toString();
    return x.toString();
}

bool UniteApresTitre(const QStringList &titres, QStringView champ)
{
    if (!champ.startsWith(u'(') || !champ.endsWith(u')') || titres.isEmpty() || titres.last().isEmpty())
        return false;
    const QString &avant = titres.last();
    return !avant.contains(u'(') || (avant.count(u'(') == 1 && !IncertitudeTitre(avant).isEmpty());
}

TchampEntete LitTitre(QString titre, const TreglesTitre &regles)
{
    TchampEntete r;
    r.incertitudeDe = IncertitudeTitre(titre, &r.uniteIncertitude);
    const qsizetype ouvre = titre.indexOf(u'(');
    if (regles.uniteIncertitude && !r.uniteIncertitude.isEmpty()) {
        r.nom = titre.left(ouvre);
        r.unite = r.uniteIncertitude;
        r.uniteTrouvee = true;
        return r;
    }
    const bool incertitudeSeule = !r.incertitudeDe.isEmpty() && r.uniteIncertitude.isEmpty();
    const qsizetype ferme = ouvre < 1                    ? -1
                            : regles.parentheseAppariee ? ParentheseFermante(titre, ouvre)
                                                        : titre.lastIndexOf(u')');
    if (ferme <= ouvre || (!regles.uniteVide && ferme == ouvre + 1)) {
        r.nom = titre;
        return r;
    }
    QString unite = titre.mid(ouvre + 1, ferme - ouvre - 1);
    titre.truncate(ouvre);
    if (regles.motsUnites) {
        static const std::array<std::pair<QStringView, QStringView>, 4> reecritures{{
            {u"Second", u"s"}, {u"degrees", u"°"}, {u"Volt", u"V"}, {u"n", u"N"}}};
        for (const auto &[de, vers] : reecritures)
            if (unite == de) {
                unite = vers.toString();
                break;
            }
        if (const qsizetype a = unite.indexOf(u'Â'); a >= 0)
            unite.remove(a, 1);
        if (unite == u"max" || unite == u"min") {
            r.nom = titre + unite;
            return r;
        }
    }
    r.nom = titre;
    r.unite = unite;
    r.uniteTrouvee = !incertitudeSeule;
    return r;
}

QString MotMeteo(QStringView mot, bool *connu)
{
    const QString r = reduitNom(mot);
    const QString majuscules = r.toUpper();
    for (const TmotMeteo &m : motsMeteo)
        if (majuscules == m.mot) {
            if (connu != nullptr)
                *connu = true;
            return m.abrege.toString();
        }
    return r;
}

QString UniteMeteo(const QString &abrege)
{
    for (const TmotMeteo &u : unitesMeteo)
        if (abrege == u.mot)
            return u.abrege.toString();
    return {};
}

namespace {

// The common cell, a plain number (digits, a point, a leading minus, an exponent) read
// straight; false for any other cell, which the general reading takes (it reads such a
// number alike).
bool nombreSimple(QStringView champ, double &x)
{
    constexpr qsizetype maxi = 64;
    const qsizetype n = champ.size();
    if (n == 0 || n > maxi)
        return false;
    char t[maxi];
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = champ[i].unicode();
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'e' || c == u'E'))
            return false;
        t[i] = char(c);
    }
    const bool debut = (t[0] >= '0' && t[0] <= '9') || t[0] == '.' || (t[0] == '-' && n > 1 && t[1] != 'e' && t[1] != 'E');
    if (!debut)
        return false;
    const auto [fin, ec] = std::from_chars(t, t + n, x);
    return fin == t + n && ec == std::errc();
}

} // namespace

Tcellule LitCellule(QStringView champ)
{
    if (double x; nombreSimple(champ, x))
        return {x, false, Tcase::nombre};
    if (std::any_of(champ.begin(), champ.end(), [](QChar c) { return c.unicode() == Moins || espaceChiffres(c); }))
        if (const QString ascii = sansTypographie(champ); ascii != champ)
            return LitCellule(ascii);
    std::array<char, 128> t;
    int n = 0;
    bool contenu = false, barre = false, deuxPoints = false;
    bool lettreApres = false;  // a character that is no part of a number followed a digit
    bool lettreDedans = false; // ... and number characters came after it: "4k7", "0x1p3"
    QChar suffixe;             // the character right after the last digit, when a letter
    QChar precedent;
    for (QChar c : champ) {
        if (c.unicode() > u' ')
            contenu = true;
        if (!(ClasseCaractere(c) & (cNombre | cDateHeure))) {
            if (c.unicode() > u' ' && n > 0) {
                if (!lettreApres && chiffre(precedent))
                    suffixe = c;
                else
                    suffixe = QChar();
                lettreApres = true;
            }
            precedent = c;
            continue;
        }
        lettreDedans = lettreDedans || lettreApres;
        if (n == int(t.size()) - 8) // room kept for the exponent of a suffix
            return {NaN, true, Tcase::nombre};
        t[n++] = char(c.unicode());
        barre = barre || c == u'/';
        deuxPoints = deuxPoints || c == u':';
        precedent = c;
    }
    if (n == 0)
        return {NaN, contenu && !motNaN(champ), Tcase::nombre};
    double x = NaN;
    bool lu;
    Tcase genre = Tcase::nombre;
    if (barre && deuxPoints) {
        // The date and the time are read from the cell as written, the character that
        // joins them included.
        genre = Tcase::dateHeure;
        const QByteArray brut = champ.trimmed().toLatin1();
        lu = LitDateHeureCourte(brut, x);
    } else if (barre) {
        genre = Tcase::date;
        lu = LitDateCourte(QByteArrayView(t.data(), n), x);
    } else if (deuxPoints) {
        genre = Tcase::heure;
        lu = LitHeureCourte(QByteArrayView(t.data(), n), x);
    } else if (lettreDedans) {
        lu = false; // a letter inside the digits: no number
    } else {
        // A prefix letter that ends the number is its power of ten ("5k" is 5000), written
        // as an exponent so that the value is read as exactly as the number itself.
        if (!suffixe.isNull() && CarPrefixeUnite.contains(suffixe) && champ.trimmed().endsWith(suffixe)) {
            t[n++] = 'E';
            n = int(std::to_chars(t.data() + n, t.data() + t.size(), uniteker::PuissancePrefixe(suffixe)).ptr - t.data());
        }
        lu = saisienombre::lireReel(t.data(), t.data() + n, x);
    }
    return {lu ? x : NaN, !lu, genre};
}

QString NombreTableur(const QString &affiche, double x, QChar separateur)
{
    // Below 1E308 no rounding reaches the largest double: the text is not read again.
    if (!std::isfinite(x) || std::abs(x) < 1e308 || !std::isinf(LitCellule(affiche).valeur))
        return affiche;
    return ReelVersChaine(x).replace(u'.', separateur);
}
