// The row scanner of the CSV import: line ends, quoted fields, the split into fields at the
// layout of the table's header, and the rows of plain numbers read without their fields.
#include "files/lignesCSV.h"

#include "files/texteFichier.h"

#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/saisienombre.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool estBlanc(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The position of the quote that closes the one at `ouvre` (a doubled quote inside is one
// character of the field); -1 when none closes it.
qsizetype finGuillemets(QByteArrayView ligne, qsizetype ouvre)
{
    for (qsizetype k = ouvre + 1; k < ligne.size(); ++k)
        if (ligne[k] == '"') {
            if (k + 1 < ligne.size() && ligne[k + 1] == '"')
                ++k;
            else
                return k;
        }
    return -1;
}

// The characters a number, a date or a time is written with.
constexpr std::array<bool, 256> caracteresNumeriques = [] {
    std::array<bool, 256> t{};
    for (char c : std::string_view("+,-./0123456789:Ee"))
        t[static_cast<unsigned char>(c)] = true;
    return t;
}();

// The length of the character at c that a French spreadsheet writes in a number: a no-break
// or thin no-break space between groups of digits (U+00A0, U+202F), the minus sign U+2212;
// 0 for any other.
int octetsTypographiques(QByteArrayView c)
{
    if (c.size() >= 2 && c[0] == '\xC2' && c[1] == '\xA0')
        return 2;
    if (c.size() >= 3 && c[0] == '\xE2' && ((c[1] == '\x80' && c[2] == '\xAF') || (c[1] == '\x88' && c[2] == '\x92')))
        return 3;
    return 0;
}

// A number written so ("1\u00A0234,5", "\u22123,2") into t in ASCII: the spaces between digits
// dropped, the minus sign a hyphen. False for a text with any other character beyond ASCII,
// or a space that parts no digits.
bool nombreTypographique(QByteArrayView texte, std::string &t)
{
    t.clear();
    for (qsizetype i = 0; i < texte.size();) {
        const int n = octetsTypographiques(texte.sliced(i));
        if (n == 0) {
            if (static_cast<unsigned char>(texte[i]) >= 0x80)
                return false;
            t += texte[i++];
            continue;
        }
        const bool moins = texte[i + n - 1] == '\x92';
        i += n;
        if (moins)
            t += '-';
        else if (t.empty() || t.back() < '0' || t.back() > '9' || i >= texte.size() || texte[i] < '0' || texte[i] > '9')
            return false;
    }
    return true;
}

} // namespace

// --- cells

bool MotNumerique(QByteArrayView c)
{
    if (!c.empty() && (c.front() == '+' || c.front() == '-'))
        c = c.sliced(1);
    return c.compare("nan", Qt::CaseInsensitive) == 0 || c.compare("inf", Qt::CaseInsensitive) == 0;
}

bool ChampNumerique(QByteArrayView c)
{
    for (qsizetype i = 0; i < c.size(); ++i)
        if (!caracteresNumeriques[static_cast<unsigned char>(c[i])]) {
            const int n = octetsTypographiques(c.sliced(i));
            if (n == 0)
                return MotNumerique(c);
            i += n - 1;
        }
    return true;
}

bool EstDateHeure(QByteArrayView c)
{
    qsizetype b = 0;
    while (b < c.size() && !estBlanc(c[b]))
        ++b;
    if (b == 0 || b == c.size())
        return false;
    const QByteArrayView date = c.first(b), heure = c.sliced(b).trimmed();
    return !heure.empty() && ChampNumerique(date) && ChampNumerique(heure) && !date.contains(':')
           && (date.contains('/') || FormeDateIso(date)) && heure.contains(':') && !heure.contains('/');
}

// --- the lines

TrangeesCSV::TrangeesCSV(QByteArray texte) : texte_(Utf8SansMarque(std::move(texte)))
{
    // A file of 16-bit characters with its byte order mark is read as its UTF-8 text.
    champs.reserve(MaxChampsCSV + 1);
}

namespace {

// The end of the physical line from debut: its first CR or LF (LF found by memchr, then a
// CR looked for before it), or e.
const char *finPhysique(const char *debut, const char *e)
{
    const char *fin = static_cast<const char *>(std::memchr(debut, '\n', size_t(e - debut)));
    if (fin == nullptr)
        fin = e;
    if (const void *cr = std::memchr(debut, '\r', size_t(fin - debut)))
        fin = static_cast<const char *>(cr);
    return fin;
}

} // namespace

// A field that opens with a double quote (at the line's start or after a separator, blanks
// between) runs to the quote that closes it, over line ends: a spreadsheet writes so a cell
// holding a line break. The line then ends at the first line end after the last such field.
// A quote that no quote closes before a separator or a line end (a stray one) is an ordinary
// character, and the line ends where it physically does.
const char *TrangeesCSV::finCitee(const char *debut, const char *fin) const
{
    const char *const e = texte_.constData() + texte_.size();
    const auto separe = [this](char c) { return c == separateur || (numero_ == 0 && (c == ',' || c == ';')); };
    const auto blanc = [](char c) { return c == ' ' || c == '\t'; };
    bool debutChamp = true;
    for (const char *p = debut; p < fin; ++p) {
        if (blanc(*p))
            continue;
        if (debutChamp && *p == '"') {
            // The closing quote: the first one not doubled.
            const char *q = p + 1;
            for (;; q += 2) {
                q = static_cast<const char *>(std::memchr(q, '"', size_t(e - q)));
                if (q == nullptr || q + 1 == e || q[1] != '"')
                    break;
            }
            if (q == nullptr)
                return fin;
            const char *a = q + 1;
            while (a < e && blanc(*a))
                ++a;
            if (a < e && !separe(*a) && *a != '\n' && *a != '\r') {
                if (q < fin) { // closed on this line, text after it: an ordinary field
                    p = q;
                    debutChamp = false;
                    continue;
                }
                return fin;
            }
            if (q >= fin)
                fin = finPhysique(q, e);
            p = q;
            debutChamp = false;
            continue;
        }
        debutChamp = separe(*p);
    }
    return fin;
}

QByteArrayView TrangeesCSV::ligneEn(qsizetype &suivante) const
{
    const qsizetype n = texte_.size();
    const char *const d = texte_.constData();
    const char *debut = d + position_;
    const char *fin = finPhysique(debut, d + n);
    if (guillemets && std::memchr(debut, '"', size_t(fin - debut)) != nullptr)
        fin = finCitee(debut, fin);
    suivante = fin - d;
    if (suivante < n && d[suivante] == '\r' && suivante + 1 < n && d[suivante + 1] == '\n')
        ++suivante;
    ++suivante;
    return QByteArrayView(debut, fin);
}

bool TrangeesCSV::ligneSuivante(QByteArrayView &l)
{
    if (position_ >= texte_.size())
        return false;
    l = ligneEn(position_);
    avance();
    // Only a quoted field runs over line ends.
    if (guillemets && l.contains('"')) {
        enPlus_ = int(std::count(l.begin(), l.end(), '\n'));
        if (enPlus_ == 0)
            enPlus_ = int(std::count(l.begin(), l.end(), '\r'));
    }
    return true;
}

void TrangeesCSV::avance()
{
    numero_ += 1 + enPlus_;
    enPlus_ = 0;
}

namespace {

// Occurrences of c, counted by blocks of byte counters (which the compiler vectorizes).
qsizetype compte(const char *d, const char *const e, char c)
{
    qsizetype n = 0;
    while (d < e) {
        const ptrdiff_t bloc = std::min<ptrdiff_t>(e - d, 255);
        unsigned char k = 0;
        for (ptrdiff_t i = 0; i < bloc; ++i)
            k += d[i] == c;
        n += k;
        d += bloc;
    }
    return n;
}

bool chiffreOuPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The longest text of a number that is read (the reader of one field takes no more).
constexpr ptrdiff_t longueurNombreMax = 400;

#if defined(__SSE2__)
// Bit i of each mask: byte i of the 64 from d is a digit, a point, a minus sign, the
// separator, a line's end (CR or LF).
struct Tmasques
{
    std::uint64_t chiffres = 0, points = 0, moins = 0, separateurs = 0, fins = 0;
};

std::uint64_t bitsAvant(int n) { return n >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << n) - 1; }

Tmasques masques(const char *d, char separateur)
{
    // c - '0' below 10 as an unsigned byte: moved by 128, below -118 as a signed one.
    const __m128i decale = _mm_set1_epi8(char('0' + 128)), borne = _mm_set1_epi8(char(-128 + 10));
    const __m128i point = _mm_set1_epi8('.'), moins = _mm_set1_epi8('-'), sep = _mm_set1_epi8(separateur);
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    const auto bits = [](__m128i egaux, int decalage) {
        return std::uint64_t(unsigned(_mm_movemask_epi8(egaux))) << decalage;
    };
    Tmasques r;
    for (int b = 0; b < 64; b += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + b));
        r.chiffres |= bits(_mm_cmplt_epi8(_mm_sub_epi8(v, decale), borne), b);
        r.points |= bits(_mm_cmpeq_epi8(v, point), b);
        r.moins |= bits(_mm_cmpeq_epi8(v, moins), b);
        r.separateurs |= bits(_mm_cmpeq_epi8(v, sep), b);
        r.fins |= bits(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)), b);
    }
    return r;
}
#endif

} // namespace

#if defined(__SSE2__)
int TrangeesCSV::litNombresMasques(const char *d, int &n)
{
    Tmasques m = masques(d, separateur);
    if (m.fins == 0)
        return -1; // a longer line
    n = std::countr_zero(m.fins);
    const std::uint64_t garde = bitsAvant(n);
    m.chiffres &= garde;
    m.points &= garde;
    m.moins &= garde;
    m.separateurs &= garde;
    if ((m.chiffres | m.points | m.moins | m.separateurs) != garde)
        return -1; // a blank, a letter, an exponent, a decimal comma
    const int maxi = std::min(int(nombres_.size()), maxChamps);
    std::uint64_t separateurs = m.separateurs;
    int k = 0;
    // The fields' ends are known before their numbers are read: each is read apart, and
    // the processor reads them side by side.
    for (int debut = 0;;) {
        const int fin = separateurs != 0 ? std::countr_zero(separateurs) : n;
        if (fin == debut) {
            if (fin == n && k > 0)
                break; // a separator ends the line: no last field
            return -1;
        }
        if (k == maxi)
            return -1;
        const bool negatif = (m.moins >> debut) & 1;
        const int a = debut + int(negatif);
        if (a == fin)
            return -1;
        const std::uint64_t champ = bitsAvant(fin) & ~bitsAvant(a);
        const std::uint64_t point = m.points & champ;
        if ((m.moins & champ) != 0 || (point & (point - 1)) != 0)
            return -1;
        int entiers = fin - a, decimales = 0;
        if (point != 0) {
            entiers = std::countr_zero(point) - a;
            decimales = fin - a - entiers - 1;
            if (decimales == 0)
                return -1;
        }
        double x;
        if (!saisienombre::lireDecimalConnu(d + a, entiers, decimales, x))
            return -1;
        nombres_[size_t(k++)] = negatif ? -x : x;
        if (fin == n)
            break;
        debut = fin + 1;
        separateurs &= separateurs - 1;
    }
    if (attendus > 0 && k != attendus)
        return -1;
    return k;
}
#endif

qsizetype TrangeesCSV::LignesRestantes() const
{
    const char *d = texte_.constData() + position_;
    const char *const e = texte_.constData() + texte_.size();
    const qsizetype lf = compte(d, e, '\n');
    return (lf > 0 ? lf : compte(d, e, '\r')) + 1;
}

int TrangeesCSV::litNombres()
{
    if (position_ >= texte_.size() || attendus <= 0)
        return -1;
#if defined(__SSE2__)
    // The commonest row, a short line of plain numbers, read from masks of the 64 bytes from
    // its start, its end among them; the bytes read past its last number (up to 8) lie in the
    // text too.
    constexpr qsizetype lueApres = 72;
    if (texte_.size() - position_ >= lueApres && (separateur == ',' || separateur == ';')) {
        const char *const d = texte_.constData() + position_;
        int n = 0;
        if (const int k = litNombresMasques(d, n); k >= 0) {
            ligne = QByteArrayView(d, n);
            position_ += n + (d[n] == '\r' && d[n + 1] == '\n' ? 2 : 1); // CR LF: one line end
            avance();
            return k;
        }
    }
#endif
    qsizetype suivante;
    const QByteArrayView l = ligneEn(suivante);
    const char *p = l.data();
    const char *const e = p + l.size();
    while (p < e && estBlanc(*p))
        ++p;
    if (p == e)
        return -1;
    const int maxi = std::min(int(nombres_.size()), maxChamps);
    int k = 0;
    for (;;) {
        if (k == maxi)
            return -1;
        if (!chiffreOuPoint(*p) && !(*p == '-' && p + 1 < e && chiffreOuPoint(p[1])))
            return -1;
        const char *const champ = p;
        double x;
        // The commonest fields read directly, the others by from_chars: the same doubles.
        const char *q = saisienombre::lireDebutDecimal(p, e, x);
        std::errc ec{};
        if (q == nullptr) {
            const auto lu = std::from_chars(p, e, x);
            q = lu.ptr;
            ec = lu.ec;
        }
        if (q < e && *q == ',' && separateur != ',') {
            // A decimal comma: the field read again with its first comma as a point.
            while (q < e && *q != separateur && !estBlanc(*q))
                ++q;
            char tampon[longueurNombreMax];
            if (q - champ > longueurNombreMax)
                return -1;
            char *const t = std::copy(champ, q, tampon);
            *std::find(tampon, t, ',') = '.';
            const auto lu = std::from_chars(tampon, t, x);
            if (lu.ptr != t)
                return -1;
            ec = lu.ec;
        }
        if (ec != std::errc() || q - champ > longueurNombreMax)
            return -1;
        nombres_[size_t(k++)] = x;
        p = q;
        while (p < e && estBlanc(*p))
            ++p;
        if (p == e)
            break;
        if (*p == separateur) {
            ++p;
            while (p < e && estBlanc(*p))
                ++p;
            if (p == e)
                break; // a separator ends the line: no last field
        } else if (p == q || (attendus > 0 && !blancsSeparent)) {
            return -1; // the number runs on into other characters, or blanks part it from the
                       // next where the separator parts the fields (Lit splits that line)
        }
    }
    if (k != attendus)
        return -1; // not the header's count: Lit says it
    ligne = l;
    position_ = suivante;
    avance();
    return k;
}

void TrangeesCSV::litChamps()
{
    enNombres = false;
    nNombres_ = 0;
    if (!ligneSuivante(ligne)) {
        fin = true;
        ligne = {};
        sansChamps(false);
        return;
    }
    decoupe();
    donnees = !champs.empty() && std::all_of(champs.begin(), champs.end(), ChampNumerique);
}

bool TrangeesCSV::LitBrute(QByteArray &brute)
{
    enNombres = false;
    if (!ligneSuivante(ligne)) {
        fin = true;
        return false;
    }
    brute = ligne.toByteArray();
    brute.removeIf([](char c) { return c == 0 || c == 1; });
    return true;
}

void TrangeesCSV::Disposition(int n, bool blancs)
{
    attendus = n;
    blancsSeparent = blancs;
    dateHeure_ = -1;
}

// The line split once at its separator, then, where the layout asks it, its fields split
// again: at their blanks, or a date and its time apart.
void TrangeesCSV::decoupe()
{
    champsDifferents = false;
    if (!guillemets) {
        decoupeSansGuillemets();
        champsDifferents = attendus > 0 && !champs.empty() && int(champs.size()) != attendus;
        return;
    }
    const int brut = decoupeSeparateur();
    if (attendus <= 0) {
        separeBlancs();
        return;
    }
    if (blancsSeparent && !ligne.contains(separateur)) {
        separeBlancs();
        champsDifferents = !champs.empty() && int(champs.size()) != attendus;
        return;
    }
    // A separator at the end of the line gives an empty last field, counted here: the export
    // ends a row whose last value is missing so.
    const int n = int(champs.size());
    if (n == attendus || (n < attendus && brut >= attendus) || n == 0) {
        if (dateHeure_ < 0 && std::any_of(champs.begin(), champs.end(), EstDateHeure))
            dateHeure_ = 0;
        return;
    }
    if (dateHeure_ != 0 && !blancsSeparent && separeDatesHeures())
        return;
    // Blanks part the fields where the header's are parted so, or numbers parted by blanks
    // alone ("1 2 3"), as many as the header's titles: a row of them, which no text column
    // could hold. Otherwise the fields of the separator stay.
    if (blancsSeparent || !ligne.contains(separateur)) {
        const std::vector<QByteArrayView> c = champs;
        const std::vector<bool> q = cites, b = apresBlanc;
        separeBlancs();
        double x;
        if (int(champs.size()) == attendus
            && (blancsSeparent
                || std::all_of(champs.begin(), champs.end(), [&x](QByteArrayView v) { return LitReelCSV(v, x); })))
            return;
        champs = c;
        cites = q;
        apresBlanc = b;
    }
    champsDifferents = true;
}

void TrangeesCSV::Decoupe(QByteArrayView uneLigne)
{
    enNombres = false;
    nNombres_ = 0;
    ligne = uneLigne;
    decoupe();
    donnees = !champs.empty() && std::all_of(champs.begin(), champs.end(), ChampNumerique);
}

// Without quotes: every separator parts two fields, which keep their blanks (a text cell
// keeps what it holds); the separator ' ' stands for every run of blanks.
void TrangeesCSV::decoupeSansGuillemets()
{
    videChamps();
    const qsizetype n = ligne.size();
    if (separateur == ' ') {
        for (qsizetype i = 0; int(champs.size()) < maxChamps;) {
            while (i < n && estBlanc(ligne[i]))
                ++i;
            if (i == n)
                break;
            const qsizetype debut = i;
            while (i < n && !estBlanc(ligne[i]))
                ++i;
            ajoute(ligne.sliced(debut, i - debut), false, !champs.empty());
        }
        return;
    }
    qsizetype debut = 0;
    for (qsizetype i = 0; i <= n && int(champs.size()) < maxChamps; ++i)
        if (i == n || ligne[i] == separateur) {
            ajoute(ligne.sliced(debut, i - debut), false, false);
            debut = i + 1;
        }
    retireDernierVide();
}

// Whether one of the next lines (16 at most) gives the header's count at its separator with a
// date and its time in one field: the table keeps them together, and a first row that the
// split would fill is a short one.
bool TrangeesCSV::suiteGardeDatesHeures()
{
    const qsizetype avant = position_;
    bool garde = false;
    for (int k = 0; k < 16 && position_ < texte_.size() && !garde; ++k) {
        qsizetype suivante;
        const QByteArrayView l = ligneEn(suivante);
        position_ = suivante;
        const std::vector<QByteArrayView> c = DecoupeSeparateur(l, separateur, maxChamps);
        garde = int(c.size()) == attendus && std::any_of(c.begin(), c.end(), EstDateHeure);
    }
    position_ = avant;
    return garde;
}

// Each field that holds a date, blanks and a time made two: kept when that gives the
// header's count, which the first such row decides for the table.
bool TrangeesCSV::separeDatesHeures()
{
    std::vector<QByteArrayView> separes;
    bool trouve = false;
    for (size_t k = 0; k < champs.size(); ++k) {
        const QByteArrayView c = champs[k];
        if (cites[k] || !EstDateHeure(c)) {
            separes.push_back(c);
            continue;
        }
        trouve = true;
        const qsizetype b = c.indexOf(' ') >= 0 ? c.indexOf(' ') : c.indexOf('\t');
        separes.push_back(c.first(b));
        separes.push_back(c.sliced(b).trimmed());
    }
    if (!trouve)
        return false;
    if (int(separes.size()) != attendus || (dateHeure_ < 0 && suiteGardeDatesHeures())) {
        dateHeure_ = 0;
        return false;
    }
    dateHeure_ = 1;
    champs = std::move(separes);
    cites.assign(champs.size(), false);
    apresBlanc.assign(champs.size(), false);
    return true;
}

// A line of no fields: the end of the file, or a row read as its numbers (donnees).
void TrangeesCSV::sansChamps(bool donneesLues)
{
    champs.clear();
    cites.clear();
    apresBlanc.clear();
    donnees = donneesLues;
    champsDifferents = false;
}

void TrangeesCSV::ajoute(QByteArrayView champ, bool cite, bool blanc)
{
    champs.push_back(champ);
    cites.push_back(cite);
    apresBlanc.push_back(blanc);
}

void TrangeesCSV::retireDernierVide()
{
    if (!champs.empty() && champs.back().empty()) {
        champs.pop_back();
        cites.pop_back();
        apresBlanc.pop_back();
    }
}

void TrangeesCSV::videChamps()
{
    champs.clear();
    cites.clear();
    apresBlanc.clear();
    tampon_.clear();
    // Unquoted fields never outgrow the line, so the views into the buffer stay valid.
    tampon_.reserve(size_t(ligne.size()));
}

// A field written between double quotes (blanks around them only) holds the separator and
// loses its quotes; any other field runs to the separator, blanks around it dropped.
int TrangeesCSV::decoupeSeparateur()
{
    videChamps();
    const qsizetype n = ligne.size();
    qsizetype i = 0;
    auto passeBlancs = [&](qsizetype k) {
        while (k < n && estBlanc(ligne[k]))
            ++k;
        return k;
    };
    i = passeBlancs(i);
    if (i == n)
        return 0;
    while (int(champs.size()) < maxChamps) {
        const qsizetype ferme = ligne[i] == '"' ? finGuillemets(ligne, i) : -1;
        const qsizetype apres = ferme > 0 ? passeBlancs(ferme + 1) : -1;
        if (apres >= 0 && (apres == n || ligne[apres] == separateur)) {
            ajoute(sansGuillemets(ligne.sliced(i + 1, ferme - i - 1)), true, false);
            i = apres;
        } else {
            qsizetype k = i;
            while (k < n && ligne[k] != separateur)
                ++k;
            qsizetype fin = k;
            while (fin > i && estBlanc(ligne[fin - 1]))
                --fin;
            ajoute(ligne.sliced(i, fin - i), false, false);
            i = k;
        }
        if (i == n)
            break;
        i = passeBlancs(i + 1);
        if (i == n) {
            ajoute({}, false, false);
            break;
        }
    }
    const int brut = int(champs.size());
    retireDernierVide();
    return brut;
}

// A part that begins with a double quote runs to the closing one, blanks included, and
// loses its quotes; without a closing quote it is an ordinary part.
void TrangeesCSV::separeBlancs()
{
    const std::vector<QByteArrayView> entiers = champs;
    const std::vector<bool> cites0 = cites;
    champs.clear();
    cites.clear();
    apresBlanc.clear();
    for (size_t j = 0; j < entiers.size() && int(champs.size()) < maxChamps; ++j) {
        const QByteArrayView c = entiers[j];
        if (cites0[j] || c.empty()) {
            ajoute(c, cites0[j], false);
            continue;
        }
        const qsizetype n = c.size();
        qsizetype i = 0;
        bool blanc = false; // the part follows blanks alone
        while (i < n && int(champs.size()) < maxChamps) {
            const qsizetype ferme = c[i] == '"' ? finGuillemets(c, i) : -1;
            if (ferme > 0) {
                ajoute(sansGuillemets(c.sliced(i + 1, ferme - i - 1)), true, blanc);
                i = ferme + 1;
            } else {
                const qsizetype debut = i;
                while (i < n && !estBlanc(c[i]))
                    ++i;
                ajoute(c.sliced(debut, i - debut), false, blanc);
            }
            while (i < n && estBlanc(c[i]))
                ++i;
            blanc = true;
        }
    }
    retireDernierVide();
}

QByteArrayView TrangeesCSV::sansGuillemets(QByteArrayView c)
{
    if (!c.contains("\"\""))
        return c;
    const size_t debut = tampon_.size();
    for (qsizetype k = 0; k < c.size(); ++k) {
        tampon_.push_back(c[k]);
        if (c[k] == '"')
            ++k; // the second quote of a doubled one
    }
    return QByteArrayView(tampon_.data() + debut, qsizetype(tampon_.size() - debut));
}

void TrangeesCSV::Rembobine()
{
    position_ = 0;
    numero_ = 0;
    enPlus_ = 0;
    fin = false;
    donnees = false;
    ligne = {};
    champs.clear();
    cites.clear();
    apresBlanc.clear();
}

// --- the fields and numbers of a line

std::vector<QByteArrayView> DecoupeSeparateur(QByteArrayView ligne, char separateur, int maxChamps)
{
    std::vector<QByteArrayView> champs;
    while (int(champs.size()) < maxChamps) {
        ligne = ligne.trimmed();
        if (!ligne.empty() && ligne.front() == '"') {
            if (const qsizetype ferme = finGuillemets(ligne, 0); ferme > 0) {
                champs.push_back(ligne.sliced(1, ferme - 1));
                const qsizetype s = ligne.indexOf(separateur, ferme + 1);
                if (s < 0)
                    break;
                ligne = ligne.sliced(s + 1);
                continue;
            }
        }
        const qsizetype s = ligne.indexOf(separateur);
        champs.push_back(ligne.first(s < 0 ? ligne.size() : s).trimmed());
        if (s < 0)
            break;
        ligne = ligne.sliced(s + 1);
    }
    if (!champs.empty() && champs.back().empty())
        champs.pop_back();
    return champs;
}

bool LitReelCSV(QByteArrayView texte, double &x)
{
    if (saisienombre::lireReel(texte.data(), texte.data() + texte.size(), x))
        return true;
    thread_local std::string ascii;
    return std::any_of(texte.begin(), texte.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })
           && nombreTypographique(texte, ascii) && saisienombre::lireReel(ascii.data(), ascii.data() + ascii.size(), x);
}

double ReelCSV(QByteArrayView texte)
{
    double x;
    if (!LitReelCSV(texte, x))
        throw EGetFloatError(constmes::erNombreMalEcrit);
    return x;
}

double ReelOuNaN(QByteArrayView texte)
{
    double x;
    return LitReelCSV(texte, x) ? x : std::numeric_limits<double>::quiet_NaN();
}
