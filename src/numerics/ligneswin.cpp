#include "numerics/ligneswin.h"

#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/saisienombre.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

QList<QByteArray> LignesWin;
int IndexLigneWin = 0;
QString LigneWin;
bool FinFichierWin = false;

namespace {

// Windows-1252, bytes 0x80 to 0x9F. The five bytes it leaves undefined stand for the
// control characters of the same code, so that every byte survives a read and a write
// (0x81 is β in coded lines).
const char16_t win1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Coded lines: the character of each byte from 0x80 to 0xBC. ⁴ is 0xA5 and ⁵ 0xA9, the
// codes the writer has always used, so that both read back as written.
const char16_t decodage[0xBD - 0x80] = {
    u'α', u'β', u'χ', u'δ', u'ε', u'φ', u'γ', u'η', u'λ', u'‰', u'ν', u'π', u'θ', u'ρ', u'σ', u'τ',
    u'ω', u'‘', u'’', u'ξ', u'ψ', u'ζ', u'Δ', u'ρ', u'Γ', u'Λ', u'τ', u'Ω', u'Σ', u'Ω', u'ω', u'Ψ',
    0x00A0, u'¡', u'¢', u'£', u'³', u'⁴', u'¦', u'§', u'¨', u'⁵', u'⁻', u'«', u'⁶', u'⁷', u'⁸', u'¯',
    u'°', u'±', u'²', u'³', u'´', u'μ', u'¶', u'·', u'⁺', u'¹', u'⁰', u'»', u'⁹'};

struct Code
{
    char16_t car;
    unsigned char octet;
};

// Coded lines: characters that do not keep their own code point. Θ, Φ, Π and Ξ share
// the codes of Ω, ρ, τ and ω; κ is written as the Latin k.
const Code codage[] = {
    {u'α', 0x80}, {u'β', 0x81}, {u'χ', 0x82}, {u'δ', 0x83}, {u'ε', 0x84}, {u'φ', 0x85},
    {u'γ', 0x86}, {u'η', 0x87}, {u'λ', 0x88}, {u'ν', 0x8A}, {u'π', 0x8B}, {u'θ', 0x8C},
    {u'σ', 0x8E}, {u'ξ', 0x93}, {u'ψ', 0x94}, {u'ζ', 0x95}, {u'Δ', 0x96}, {u'ρ', 0x97},
    {u'Φ', 0x97}, {u'Γ', 0x98}, {u'Λ', 0x99}, {u'τ', 0x9A}, {u'Π', 0x9A}, {u'Ω', 0x9B},
    {u'Θ', 0x9B}, {u'Σ', 0x9C}, {u'ω', 0x9E}, {u'Ξ', 0x9E}, {u'Ψ', 0x9F}, {u'μ', 0xB5},
    {u'κ', 'k'},  {u'⁻', 0xAA}, {u'⁺', 0xB8}, {u'⁰', 0xBA}, {u'¹', 0xB9}, {u'²', 0xB2},
    {u'³', 0xB3}, {u'⁴', 0xA5}, {u'⁵', 0xA9}, {u'⁶', 0xAC}, {u'⁷', 0xAD}, {u'⁸', 0xAE},
    {u'⁹', 0xBC}};

// UTF-8 pairs C3 xx that other programs write for the accented letters of French.
char16_t paireUtf8(unsigned char b)
{
    switch (b) {
    case 0xA0: return u'à';
    case 0xA2: return u'â';
    case 0xA4: return u'ä';
    case 0xA7: return u'ç';
    case 0xA8: return u'è';
    case 0xA9: return u'é';
    case 0xAA: return u'ê';
    case 0xAB: return u'ë';
    case 0xAE: return u'î';
    case 0xAF: return u'ï';
    case 0xB6: return u'ö';
    case 0xBB: return u'û';
    case 0xBC: return u'ü';
    default: return 0;
    }
}

// The micro sign of units (µ, U+00B5), not the Greek letter μ (U+03BC) whose byte it had.
constexpr char16_t MicroSigne = 0x00B5;

// A line break inside a field would split the file's lines.
bool coupeLigne(char16_t c) { return c == u'\n' || c == u'\r'; }

char octetWindows1252(char16_t c)
{
    if (coupeLigne(c))
        return '?';
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (win1252[i] == c)
            return char(0x80 + i);
    return '?';
}

QByteArray texteEntier(long long n)
{
    char buf[24];
    auto fin = std::to_chars(buf, buf + sizeof buf, n).ptr;
    return QByteArray(buf, fin - buf);
}

QByteArray tag(char premier, int n, const QString &cle)
{
    QByteArray ligne(1, premier);
    ligne += texteEntier(n);
    ligne += ' ';
    ligne += VersWindows1252(cle);
    return ligne;
}

// --- the file read as the reader goes

std::function<QByteArray()> fluxWin; // the next piece of the file; none once it is all read
QByteArray tamponWin;                // the bytes the lines of LignesWin point into
QByteArray resteWin;                 // the start of a line that the next piece completes

// Lines of texte from `debut` on, as views into it, appended to `lignes`: a line ends at LF,
// CR or CR LF. Without `fin`, the bytes after the last complete line are left (a CR at the
// very end too, since an LF may follow it); returns where they start.
qsizetype coupeLignes(const QByteArray &texte, qsizetype debut, bool fin, QList<QByteArray> &lignes)
{
    const char *const d = texte.constData() + debut;
    const qsizetype n = texte.size() - debut;
    const qsizetype decalage = debut;
    debut = 0;
    const char *lf = static_cast<const char *>(std::memchr(d, '\n', n));
    const char *cr = static_cast<const char *>(std::memchr(d, '\r', n));
    while (lf != nullptr || cr != nullptr) {
        const char *coupure = lf == nullptr ? cr : cr == nullptr ? lf : std::min(lf, cr);
        qsizetype i = coupure - d;
        if (*coupure == '\r' && i + 1 == n && !fin)
            break;
        lignes.append(QByteArray::fromRawData(d + debut, i - debut));
        if (*coupure == '\r' && i + 1 < n && d[i + 1] == '\n')
            ++i;
        debut = i + 1;
        if (lf != nullptr && lf - d < debut)
            lf = static_cast<const char *>(std::memchr(d + debut, '\n', n - debut));
        if (cr != nullptr && cr - d < debut)
            cr = static_cast<const char *>(std::memchr(d + debut, '\r', n - debut));
    }
    if (fin && debut < n) {
        lignes.append(QByteArray::fromRawData(d + debut, n - debut));
        debut = n;
    }
    return decalage + debut;
}

// The line that the last piece began (debutLigne, its bytes) ended by the first bytes of the
// next piece, then the piece's own lines, which view it where it stands: the piece is not
// copied behind the line's start. False, with `lignes` as it was given, when the piece does
// not end that line plainly (a CR ends debutLigne, no line end in the piece, or one at its
// very end) or gives fewer than `minimum` lines in all: the caller joins the bytes.
bool joint(const QByteArray &debutLigne, const QByteArray &piece, qsizetype minimum, QList<QByteArray> &lignes,
           qsizetype &reste)
{
    if (debutLigne.endsWith('\r'))
        return false;
    const qsizetype n = piece.size();
    const char *const d = piece.constData();
    const void *lf = std::memchr(d, '\n', std::size_t(n));
    const void *cr = std::memchr(d, '\r', std::size_t(n));
    const char *coupure = static_cast<const char *>(lf == nullptr ? cr : cr == nullptr ? lf : std::min(lf, cr));
    if (coupure == nullptr || coupure + 1 >= d + n)
        return false;
    const qsizetype avant = lignes.size();
    const qsizetype k = coupure - d;
    QByteArray ligne;
    ligne.reserve(debutLigne.size() + k);
    ligne += debutLigne;
    ligne.append(d, k);
    lignes.append(ligne);
    const qsizetype suite = k + 1 + (*coupure == '\r' && d[k + 1] == '\n' ? 1 : 0);
    reste = coupeLignes(piece, suite, false, lignes);
    if (lignes.size() - avant >= minimum)
        return true;
    lignes.resize(avant);
    return false;
}

// The next window of lines, at least 5 of them unless the file ends; false when none came.
bool rechargeWin()
{
    if (!fluxWin)
        return false;
    QByteArray derniere;
    const bool avecDerniere = IndexLigneWin >= 1 && IndexLigneWin <= LignesWin.size();
    if (avecDerniere) {
        const QByteArray &vue = LignesWin.at(IndexLigneWin - 1);
        derniere = QByteArray(vue.constData(), vue.size()); // its bytes go
    }
    // The list of the last window serves again: a piece holds tens of thousands of lines,
    // which a new list would make it grow for, moving them at each step.
    QList<QByteArray> lignes = std::move(LignesWin);
    lignes.clear();
    if (avecDerniere)
        lignes.append(derniere);
    const qsizetype avant = lignes.size();
    constexpr qsizetype minimum = 5;
    QByteArray texte = std::move(resteWin);
    bool fin = false;
    qsizetype reste = 0;
    for (bool premiere = true;; premiere = false) {
        QByteArray piece = fluxWin();
        fin = piece.isEmpty();
        lignes.resize(avant);
        // Only the first piece: texte is then no more than the start of one line.
        if (premiere && !fin && !texte.isEmpty() && joint(texte, piece, minimum, lignes, reste)) {
            texte = std::move(piece);
            break;
        }
        if (texte.isEmpty())
            texte = std::move(piece); // the piece's bytes, not a copy
        else
            texte += piece;
        reste = coupeLignes(texte, 0, fin, lignes);
        if (fin || lignes.size() - avant >= minimum)
            break;
    }
    tamponWin = std::move(texte);
    resteWin = QByteArray(tamponWin.constData() + reste, tamponWin.size() - reste);
    if (fin)
        fluxWin = nullptr;
    LignesWin = std::move(lignes);
    IndexLigneWin = int(avant);
    return LignesWin.size() > avant;
}

// The next line as it stands in the file; empty past the end.
QByteArray ligneBruteSuivante()
{
    if (!FinFichierWin && IndexLigneWin >= LignesWin.size())
        rechargeWin();
    FinFichierWin = FinFichierWin || IndexLigneWin < 0 || IndexLigneWin >= LignesWin.size();
    if (FinFichierWin)
        return {};
    return LignesWin.at(IndexLigneWin++);
}

// The next line as bytes, with the old forms of the section tag turned into '£'.
QByteArray ligneSuivante()
{
    QByteArray ligne = ligneBruteSuivante();
    if (ligne.startsWith('#'))
        ligne[0] = char(0xA3);
    if (ligne.startsWith("\xC2\xA3"))
        ligne.remove(0, 1);
    return ligne;
}

// Whether the bytes hold one of de: a pass over blocks for a byte of their range (small
// counters, which the compiler vectorizes), then the block that has one looked at closely.
bool tientCode(const QByteArray &source, const unsigned char (&de)[4])
{
    const unsigned char bas = *std::min_element(std::begin(de), std::end(de));
    const unsigned char ecart = static_cast<unsigned char>(*std::max_element(std::begin(de), std::end(de)) - bas);
    const auto *const o = reinterpret_cast<const unsigned char *>(source.constData());
    const qsizetype n = source.size();
    for (qsizetype i = 0; i < n;) {
        const qsizetype bloc = std::min<qsizetype>(n - i, 255);
        unsigned char k = 0;
        for (qsizetype j = 0; j < bloc; ++j)
            k += static_cast<unsigned char>(o[i + j] - bas) <= ecart;
        if (k != 0)
            for (qsizetype j = 0; j < bloc; ++j)
                if (std::find(std::begin(de), std::end(de), o[i + j]) != std::end(de))
                    return true;
        i += bloc;
    }
    return false;
}

QByteArray recode(const QByteArray &source, const unsigned char (&de)[4], const unsigned char (&vers)[4])
{
    if (!tientCode(source, de))
        return source; // nothing it changes: shared, not copied
    unsigned char table[256];
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<unsigned char>(b);
    for (int i = 0; i < 4; ++i)
        table[de[i]] = vers[i];
    QByteArray cible = source;
    for (char &c : cible)
        c = char(table[static_cast<unsigned char>(c)]);
    return cible;
}

const unsigned char travailCodes[4] = {0x97, 0x9A, 0x9B, 0x9E};
const unsigned char fichierCodes[4] = {0x8D, 0x8F, 0x9D, 0x90};

[[noreturn]] void erreurConversion() { throw EGetFloatError(constmes::erNombreMalEcrit); }

} // namespace

QByteArray VersWindows1252(const QString &s)
{
    QByteArray octets(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        octets[i] = octetWindows1252(s[i].unicode());
    return octets;
}

QString DeWindows1252(const QByteArray &ligne)
{
    QString s(ligne.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < ligne.size(); ++i) {
        auto b = static_cast<unsigned char>(ligne[i]);
        s[i] = QChar(b >= 0x80 && b < 0xA0 ? win1252[b - 0x80] : char16_t(b));
    }
    return s;
}

QByteArray CodeChaineWin(const QString &s)
{
    QByteArray octets;
    octets.reserve(s.size());
    for (QChar qc : s) {
        const char16_t c = qc.unicode();
        if (c == u'≤') {
            // The byte of ≤ is also ú's, and ≥ shares ù's: write two characters, which
            // read back as ≤ (the formula scanner takes both forms alike).
            octets += "<=";
            continue;
        }
        if (c == u'≥') {
            octets += ">=";
            continue;
        }
        if (c == MicroSigne) {
            // Its byte is the Greek μ's: written as its UTF-8 pair, which reads back as it.
            octets += "\xC2\xB5";
            continue;
        }
        char octet = '?';
        bool trouve = false;
        for (const Code &code : codage)
            if (code.car == c) {
                octet = char(code.octet);
                trouve = true;
                break;
            }
        if (!trouve && c <= 0xFF && !coupeLigne(c))
            octet = char(c);
        octets += octet;
    }
    return octets;
}

QString DecodeChaineWin(const QByteArray &ligne)
{
    QString s;
    s.reserve(ligne.size());
    for (qsizetype i = 0; i < ligne.size(); ++i) {
        auto b = static_cast<unsigned char>(ligne[i]);
        if ((b == '<' || b == '>') && i + 1 < ligne.size() && ligne[i + 1] == '=') {
            s += QChar(b == '<' ? u'≤' : u'≥'); // how ≤ and ≥ are written
            ++i;
        } else if (b == 0xC2 && i + 1 < ligne.size() && static_cast<unsigned char>(ligne[i + 1]) == 0xB5) {
            s += QChar(MicroSigne); // how µ is written
            ++i;
        } else if (b == 0xC3) { // a UTF-8 accented letter, or nothing
            if (++i < ligne.size())
                if (char16_t c = paireUtf8(static_cast<unsigned char>(ligne[i])))
                    s += QChar(c);
        } else if (b >= 0x80 && b <= 0xBC)
            s += QChar(decodage[b - 0x80]);
        else
            s += QChar(char16_t(b));
    }
    return s;
}

QString RelueWin(const QString &s, bool code)
{
    return code ? DecodeChaineWin(CodeChaineWin(s)) : DeWindows1252(VersWindows1252(s));
}

namespace {

// What a line gives back of s when nothing is lost: "<=" and ">=" of a coded line as ≤ and ≥.
QString attendue(const QString &s, bool code)
{
    if (!code || (!s.contains(QStringLiteral("<=")) && !s.contains(QStringLiteral(">="))))
        return s;
    QString t = s;
    return t.replace(QStringLiteral("<="), QStringLiteral("≤")).replace(QStringLiteral(">="), QStringLiteral("≥"));
}

} // namespace

QString CaracteresPerdusWin(const QString &s, bool code)
{
    QString perdus;
    bool etendu = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u >= 0x20 && u < 0x7F)
            continue; // ASCII is kept by both kinds of line
        etendu = true;
        // A surrogate pair is one character.
        const qsizetype n = QChar::isHighSurrogate(u) && i + 1 < s.size() && s[i + 1].isLowSurrogate() ? 2 : 1;
        const QString c = s.sliced(i, n);
        i += n - 1;
        if (RelueWin(c, code) != c && !perdus.contains(c))
            perdus += c;
    }
    // A character kept alone may still be lost next to another (a byte C2 or C3 is read with
    // the next one): the first that does not come back is named.
    if (etendu && perdus.isEmpty()) {
        const QString lu = RelueWin(s, code), voulu = attendue(s, code);
        if (lu != voulu) {
            qsizetype i = 0;
            while (i < lu.size() && i < voulu.size() && lu[i] == voulu[i])
                ++i;
            perdus = voulu.mid(std::min(i, voulu.size() - 1), 1);
        }
    }
    return perdus;
}

namespace {

TobservateurTexteWin observateurTexte;
TsubstitutionTexteWin substitutionTexte;

// The text of a line about to be written, as the substitution gives it, seen by the observer.
QString texteLigne(const QString &s, bool code)
{
    QString t = substitutionTexte ? substitutionTexte(s) : s;
    if (observateurTexte)
        observateurTexte(t, code);
    return t;
}

} // namespace

TobservateurTexteWin InstalleObservateurTexteWin(TobservateurTexteWin observateur)
{
    return std::exchange(observateurTexte, std::move(observateur));
}

TsubstitutionTexteWin InstalleSubstitutionTexteWin(TsubstitutionTexteWin substitution)
{
    return std::exchange(substitutionTexte, std::move(substitution));
}

void EcritLigneWin(const QString &s) { LignesWin.append(VersWindows1252(texteLigne(s, false))); }

void EcritChaineWin(const QString &s) { LignesWin.append(CodeChaineWin(texteLigne(s, true))); }

void EcritSectionWin(int n, const QString &cle) { LignesWin.append(tag(char(0xA3), n, cle)); }

void EcritSousSectionWin(int n, const QString &cle) { LignesWin.append(tag('&', n, cle)); }

void EcritEntierWin(int n) { LignesWin.append(texteEntier(n)); }

void EcritReelWin(double x) { LignesWin.append(ReelVersChaine(x).toLatin1()); }

void EcritCouleurWin(TAlphaColor c) { LignesWin.append(texteEntier(CouleurSansAlpha(c))); }

TAlphaColor CouleurSansAlpha(TAlphaColor c) { return c & 0xFFFFFFu; }

TAlphaColor CouleurVisible(TAlphaColor v)
{
    const unsigned somme = ((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF);
    return somme > 650 ? 0xFF000000u : (0xFF000000u | (v & 0xFFFFFFu));
}

void FermeFluxWin()
{
    fluxWin = nullptr;
    LignesWin = QList<QByteArray>();
    tamponWin = QByteArray();
    resteWin = QByteArray();
}

void OuvreFluxWin(std::function<QByteArray()> piece)
{
    FermeFluxWin();
    fluxWin = std::move(piece);
    IndexLigneWin = 0;
    FinFichierWin = false;
}

QByteArray LitOctetsWin() { return ligneBruteSuivante(); }

bool OctetsEtendus(const QByteArray &octets)
{
    // Eight bytes at a time: the high bit of any of them.
    const char *p = octets.constData();
    const qsizetype n = octets.size();
    qsizetype i = 0;
    std::uint64_t ou = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t m;
        std::memcpy(&m, p + i, 8);
        ou |= m;
    }
    for (; i < n; ++i)
        ou |= static_cast<unsigned char>(p[i]);
    return (ou & 0x8080808080808080ull) != 0;
}

bool LitEnteteWin()
{
    if (LignesWin.isEmpty())
        rechargeWin();
    if (LignesWin.isEmpty()) {
        LigneWin.clear();
        FinFichierWin = true;
        return false;
    }
    LigneWin = DeWindows1252(LignesWin.first());
    IndexLigneWin = 1;
    FinFichierWin = FinFichierWin || LignesWin.size() <= 4;
    return LigneWin.contains(QStringLiteral("MESURIEL WINDOWS"));
}

QString LitLigneWin()
{
    LigneWin = DeWindows1252(ligneSuivante());
    return LigneWin;
}

QString LitChaineWin()
{
    LigneWin = DecodeChaineWin(ligneSuivante());
    return LigneWin;
}

double LitReelWin()
{
    const QByteArray ligne = ligneSuivante();
    LigneWin = DeWindows1252(ligne);
    if (ligne.trimmed().isEmpty())
        return std::numeric_limits<double>::quiet_NaN(); // how a missing value is written
    double x;
    if (!saisienombre::lireReel(ligne.constBegin(), ligne.constEnd(), x))
        erreurConversion();
    return x == 1e-26 ? std::numeric_limits<double>::quiet_NaN() : x; // the old marker
}

bool LitBooleanWin()
{
    LitLigneWin();
    return !LigneWin.isEmpty() && LigneWin[0] != u'0';
}

int EntierStrict(const QByteArray &texte)
{
    int n;
    if (!saisienombre::lireEntier(texte.constBegin(), texte.constEnd(), n))
        erreurConversion();
    return n;
}

long long EntierLong(const QByteArray &texte)
{
    const QByteArray t = texte.trimmed();
    long long n = 0;
    auto r = std::from_chars(t.constBegin(), t.constEnd(), n);
    if (t.isEmpty() || r.ptr != t.constEnd() || r.ec != std::errc())
        erreurConversion();
    return n;
}

int LitEntierWin()
{
    const QByteArray ligne = ligneSuivante();
    LigneWin = DeWindows1252(ligne);
    return EntierStrict(ligne);
}

TAlphaColor LitCouleurWin()
{
    return CouleurVisible(static_cast<TAlphaColor>(EntierLong(VersWindows1252(LigneWin))));
}

QByteArray RecodeFichierEcriture(const QByteArray &travail)
{
    return recode(travail, travailCodes, fichierCodes);
}

QByteArray RecodeFichierLecture(const QByteArray &fichier)
{
    return recode(fichier, fichierCodes, travailCodes);
}

QByteArray TexteTravailWin()
{
    QByteArray texte;
    qsizetype taille = 0;
    for (const QByteArray &l : LignesWin)
        taille += l.size() + 1;
    texte.reserve(taille);
    for (const QByteArray &l : LignesWin) {
        texte += l;
        texte += '\n';
    }
    return texte;
}

void ChargeTravailWin(const QByteArray &travail)
{
    QByteArray texte = travail; // shared, not copied: the lines point into it
    FermeFluxWin();
    tamponWin = std::move(texte);
    coupeLignes(tamponWin, 0, true, LignesWin);
    IndexLigneWin = 0;
    FinFichierWin = false;
}

void FiltreToucheNombre(QChar &key)
{
    if (key == u'.' || key == u',')
        key = SeparateurDecimal;
    else if (!CarSaisieNombre.contains(key))
        key = QChar(0);
}

int ValeurChiffre(QChar c)
{
    static const char16_t exposants[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    for (int i = 0; i < 10; ++i)
        if (c == QChar(exposants[i]))
            return i;
    return 0;
}

QString FiltreAlphaNum(const QString &s)
{
    QString r;
    for (QChar c : s)
        if (c.isLetter() || c.isDigit())
            r += c;
        else if (c >= u'₀' && c <= u'₉') // a subscript digit is its digit: U₁ gives U1
            r += QChar(u'0' + (c.unicode() - u'₀'));
    return r;
}

int NbreOccurrences(const QString &s, const QString &sub)
{
    if (sub.isEmpty())
        return 0;
    int n = 0;
    for (qsizetype i = s.indexOf(sub); i >= 0; i = s.indexOf(sub, i + sub.size()))
        ++n;
    return n;
}
