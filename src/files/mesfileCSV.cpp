// The CSV import: the choice between the instrument and data-logger layouts and the
// ordinary table (a header line of names with optional "(unit)", an optional line of unit
// words, rows of numbers, dates or times), read into a new document or merged as a page.
#include "files/mesfileCSV.h"

#include "files/memovaleurs.h"
#include "files/mesfile.h"
#include "files/mesfileWin.h"
#include "files/pertesLecture.h"
#include "files/texteFichier.h"

#include "document/modele/cycledoc.h"
#include "document/formules/grandeurs.h"
#include "document/modele/registre.h"
#include "document/modele/pages.h"
#include "document/modele/sauvegarde.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/ligneswin.h"
#include "numerics/mesutil.h"
#include "numerics/saisienombre.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>
#include "numerics/nan.h"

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

// A missing value written as a word (NAN) or an infinity (INF), as other exports write them.
bool motNumerique(QByteArrayView c)
{
    if (!c.empty() && (c.front() == '+' || c.front() == '-'))
        c = c.sliced(1);
    return c.compare("nan", Qt::CaseInsensitive) == 0 || c.compare("inf", Qt::CaseInsensitive) == 0;
}

bool champNumerique(QByteArrayView c)
{
    for (char b : c)
        if (!caracteresNumeriques[static_cast<unsigned char>(b)])
            return motNumerique(c);
    return true;
}

// A date (with '/' or year first), blanks and a time of day: "2024-01-01 10:00:00".
bool estDateHeure(QByteArrayView c)
{
    qsizetype b = 0;
    while (b < c.size() && !estBlanc(c[b]))
        ++b;
    if (b == 0 || b == c.size())
        return false;
    const QByteArrayView date = c.first(b), heure = c.sliced(b).trimmed();
    return !heure.empty() && champNumerique(date) && champNumerique(heure) && !date.contains(':')
           && (date.contains('/') || FormeDateIso(date)) && heure.contains(':') && !heure.contains('/');
}

// The line holds a number, a date or a time: a row of the table, whose unreadable cells are
// missing values. A line of words alone after the header is a units line.
bool tientUnNombre(const TlectureCSV &l)
{
    return std::any_of(l.champs.begin(), l.champs.end(), [](QByteArrayView c) {
        double x;
        return estDateHeure(c)
               || (!c.empty() && champNumerique(c)
                   && (LitReelCSV(c, x) || c.contains('/') || c.contains(':') || FormeDateIso(c)));
    });
}

// --- the header

struct TchampEntete
{
    QString nom;
    QString unite;
    bool uniteTrouvee = false;
};

// "Temps(s)" gives Temps and s; "T(max)" gives Tmax with no unit.
TchampEntete extraitUnite(QString champ)
{
    const qsizetype ouvre = champ.indexOf(u'(');
    const qsizetype ferme = ouvre >= 1 ? champ.indexOf(u')', ouvre + 1) : -1;
    if (ferme < 0)
        return {champ, {}, false};
    QString unite = champ.mid(ouvre + 1, ferme - ouvre - 1);
    champ.truncate(ouvre);
    static const std::array<std::pair<QStringView, QStringView>, 4> reecritures{{
        {u"Second", u"s"}, {u"degrees", u"°"}, {u"Volt", u"V"}, {u"n", u"N"}}};
    for (const auto &[de, vers] : reecritures)
        if (unite == de) {
            unite = vers.toString();
            break;
        }
    if (const qsizetype a = unite.indexOf(u'Â'); a >= 0)
        unite.remove(a, 1);
    if (unite == u"max" || unite == u"min")
        return {champ + unite, {}, false};
    return {champ, unite, true};
}

// The decoded fields of the current line as a header: a bare "(unit)" that only blanks
// part from a name joins it, so that "Temps (s)" stays one column.
QStringList champsEntete(const TlectureCSV &l)
{
    QStringList r;
    // Titles parted by the separator keep their blanks: "Canal A;Canal B" is two columns.
    if (l.ligne.contains(l.separateur)) {
        for (QByteArrayView c : DecoupeSeparateur(l.ligne, l.separateur, l.maxChamps))
            r.append(DecodeTexte(c));
        return r;
    }
    for (size_t k = 0; k < l.champs.size(); ++k) {
        const QString texte = DecodeTexte(l.champs[k]);
        if (l.apresBlanc[k] && !l.cites[k] && texte.startsWith(u'(') && texte.endsWith(u')')
            && !r.last().isEmpty() && !r.last().contains(u'('))
            r.last() += u' ' + texte;
        else
            r.append(texte);
    }
    return r;
}

// From the header on, a line is split as the header was: its count of fields, and whether
// blanks alone part them.
void compteEntete(TlectureCSV &l, const QStringList &entete)
{
    l.attendus = int(std::min<qsizetype>(entete.size(), MaxChampsCSV));
    l.blancsSeparent = !l.ligne.contains(l.separateur);
}

bool enteteUtilisable(const QStringList &champs)
{
    return champs.size() >= 2 && std::any_of(champs.begin(), champs.end(), [](const QString &c) { return !c.isEmpty(); });
}

void nommeChampsVides(QStringList &champs)
{
    for (qsizetype i = 0; i < champs.size(); ++i)
        if (champs[i].isEmpty())
            champs[i] = NomParDefautCSV(int(i) + 1);
}

QString nomColonne(const QString &champ) { return FiltreAlphaNum(champ).left(16); }

// The line after the header holds the units when the header had none and the line holds no
// number (one unreadable cell in the first row does not make it a units line); a line of
// empty fields (what an export writes for quantities without unit) is a units line too.
bool ligneUnites(const TlectureCSV &l, bool uniteTrouvee)
{
    if (uniteTrouvee || l.fin)
        return false;
    return !tientUnNombre(l);
}

// The next line that holds a field: the empty lines some exports put between the header
// (or its units) and the rows do not end the table.
void litApresVides(TlectureCSV &l)
{
    do
        l.Lit();
    while (!l.fin && l.champs.empty());
}

QString motUnite(const QString &mot)
{
    static const std::array<std::pair<QStringView, QStringView>, 7> mots{{
        {u"second", u"s"}, {u"Ampere", u"A"}, {u"Watt", u"W"}, {u"Volt", u"V"},
        {u"Volt²", u"V2"}, {u"Ampere²", u"A2"}, {u"Hertz", u"Hz"}}};
    for (const auto &[de, vers] : mots)
        if (mot == de)
            return vers.toString();
    return mot;
}

// --- the rows

// The first rows (four at most) of the Variable are empty on every page read.
bool colonneVide(const TlectureCSV &l, CodeGrandeur c)
{
    for (const Tpage *p : l.pagesLues) {
        const int n = std::min(4, p->nmes());
        for (int i = 0; i < n; ++i)
            if (!std::isnan((*p->ValeurVar[c])[i]))
                return false;
    }
    return true;
}

std::optional<int32_t> puissanceFusion(const Tgrandeur &g, const QString &titre, const QString &texte);

class Tlignes
{
public:
    // entete: the header's titles, whose names a second header line repeats.
    Tlignes(TlectureCSV &l, TFichierMesuriel &f, std::span<const int> groupe, const QStringList &entete)
        : l_(l), f_(f), groupe_(groupe), courantes_(l.pagesLues)
    {
        f.indexDate = f.indexTime = f.indexDateTime = grandeurInconnue;
        if (std::all_of(groupe.begin(), groupe.end(), [](int g) { return g <= 1; }))
            for (const QString &t : entete)
                noms_.append(nomColonne(extraitUnite(t).nom));
    }

    // Every line that holds a field, to the end of the file: a row of every page read (a cell
    // that is not a number a missing value, a row of words or empty cells a row too), or a
    // second header line, after which the rows go to a page of their own. Rows beyond what a
    // page holds are counted and said, and so are the rows of another count of fields than the
    // header, the values past its columns and, column by column, the cells that are neither
    // number, date nor time where the column stays one of numbers. A merge gives formats to no
    // existing quantity and writes nothing to the memo.
    void lit()
    {
        int nonLues = 0;
        reserve();
        std::array<double, grandeurInconnue> nombres;
        while (!l_.fin) {
            if (l_.champs.empty() || (!l_.donnees && secondEntete())) {
                if (l_.champs.empty())
                    l_.Lit();
                continue;
            }
            if (pagesPleines_) {
                ++rangeesSansPage_;
                l_.Lit();
                continue;
            }
            if (l_.champsDifferents && differentes_++ == 0)
                premiereDifferente_ = l_.Numero();
            const int n = int(l_.champs.size());
            for (int i = l_.attendus; i < n; ++i)
                horsEntete_ += !l_.champs[size_t(i)].empty();
            if (const int r = rangee(nonLues); r >= 0) {
                for (int i = 0; i < std::min<int>(n, grandeurInconnue); ++i)
                    if (const CodeGrandeur c = f_.DecodeVariab[i]; c != grandeurInconnue)
                        cellule(*courantes_[groupe_[i] - 1], c, r, i, l_.champs[size_t(i)]);
                apresRangee(r);
            }
            // The rows of plain numbers that follow, read without splitting them into fields;
            // not in a table with a column of texts, whose cells keep their own text, nor in a
            // run whose units differ from the quantities'.
            for (int n2; !textes_ && !convertit_ && (n2 = l_.LitRangee(nombres)) >= 0;)
                if (const int r = rangee(nonLues); r >= 0)
                    for (int i = 0; i < n2; ++i)
                        if (const CodeGrandeur c = f_.DecodeVariab[i]; c != grandeurInconnue)
                            (*courantes_[groupe_[i] - 1]->ValeurVar[c])[r] = nombres[i];
            l_.Lit();
        }
        dit(nonLues);
        if (l_.nouveau)
            f_.MemoDateEtHeure();
    }

private:
    TlectureCSV &l_;
    TFichierMesuriel &f_;
    std::span<const int> groupe_;
    std::vector<Tpage *> courantes_; // the pages the rows go to: those of the groups, or a run's
    QStringList noms_;               // the header's names; none when it has several groups
    std::array<int, grandeurInconnue + 1> echecs_{}; // cells of each quantity read as missing
    TsetGrandeur mots_;      // the quantities given a word (a text that is no number)
    TsetGrandeur candidats_; // from the fifth row: those given only words before it
    bool textes_ = false;    // some are
    int differentes_ = 0;
    int premiereDifferente_ = 0;
    qsizetype horsEntete_ = 0;     // values past the header's columns
    // A later run's columns: the power of ten into the quantity's unit, or refused.
    std::array<int32_t, grandeurInconnue + 1> puissances_{};
    std::array<bool, grandeurInconnue + 1> refusees_{};
    bool convertit_ = false;
    std::map<std::tuple<QString, QString, CodeGrandeur>, int> refus_; // cells of each refused title and unit
    std::array<std::pair<QString, QString>, grandeurInconnue + 1> titresRefuses_; // title and unit
    bool pagesPleines_ = false;
    int runsSansPage_ = 0;
    qsizetype rangeesSansPage_ = 0;

    // The columns sized once for the rows the file can still hold, not row by row: grown to
    // that count, then back to the rows they hold (their capacity stays).
    void reserve()
    {
        if (!l_.fin)
            for (Tpage *p : courantes_) {
                const int r = p->nmes();
                p->SetNmes(int(std::min<qsizetype>(r + l_.LignesRestantes(), NmesMaxAbsolu)));
                p->SetNmes(r);
            }
    }

    // What was not stored, said and counted.
    void dit(int nonLues)
    {
        TnonStockes n;
        n.rangees = nonLues + rangeesSansPage_;
        n.pages = runsSansPage_;
        n.cellules = horsEntete_;
        if (nonLues > 0)
            PerteLimite(constmes::LignesNonLues.arg(NmesMaxAbsolu).arg(nonLues));
        if (runsSansPage_ > 0)
            PerteLimite(constmes::PagesNonLues.arg(MaxPages).arg(runsSansPage_));
        if (differentes_ > 0)
            PerteLimite(constmes::LignesChampsDifferents.arg(l_.attendus).arg(differentes_).arg(premiereDifferente_));
        for (CodeGrandeur c = 0; c < grandeurInconnue; ++c)
            if (echecs_[c] > 0 && (!l_.nouveau || !colonneVide(l_, c))) {
                PerteLimite(constmes::CellulesNonLues.arg(grandeurs[c]->nom).arg(echecs_[c]));
                n.cellules += echecs_[c];
            }
        for (const auto &[cle, k] : refus_) {
            const auto &[titre, unite, c] = cle;
            PerteLimite(constmes::ColonneAutreUnite.arg(titre, unite, grandeurs[c]->nom, grandeurs[c]->nomUnite())
                            .arg(k));
            n.cellules += k;
        }
        NoteNonStockes(n);
    }

    // The current line repeats the header's names, in its units or in others (a second run
    // of the same quantities): the rows after it go to a new page, each value taken into its
    // quantity's unit where only a prefix differs (said as a merge says it), the cells of a
    // column in another unit left out and said. The line, and the units line after it, are
    // read; false leaves the line as it was.
    bool secondEntete()
    {
        if (noms_.isEmpty() || nomColonne(extraitUnite(DecodeTexte(l_.champs.front())).nom) != noms_.front())
            return false;
        const QStringList titres = champsEntete(l_);
        if (titres.size() != noms_.size())
            return false;
        std::vector<TchampEntete> champs;
        bool uniteTrouvee = false;
        for (qsizetype i = 0; i < titres.size(); ++i) {
            champs.push_back(extraitUnite(titres[i]));
            if (nomColonne(champs.back().nom) != noms_[i] || noms_[i].isEmpty())
                return false;
            uniteTrouvee = uniteTrouvee || champs.back().uniteTrouvee;
        }
        litApresVides(l_);
        if (ligneUnites(l_, uniteTrouvee)) {
            for (size_t i = 0; i < champs.size(); ++i)
                champs[i].unite = i < l_.champs.size() ? motUnite(DecodeTexte(l_.champs[i])) : QString();
            litApresVides(l_);
        }
        convertit_ = false;
        for (qsizetype i = 0; i < titres.size() && i < grandeurInconnue; ++i) {
            const CodeGrandeur c = f_.DecodeVariab[i];
            puissances_[i] = 0;
            refusees_[i] = false;
            if (c == grandeurInconnue)
                continue;
            const std::optional<int32_t> p = puissanceFusion(*grandeurs[c], titres[i], champs[size_t(i)].unite);
            refusees_[i] = !p;
            puissances_[i] = p.value_or(0);
            titresRefuses_[i] = {titres[i].trimmed(), champs[size_t(i)].unite};
            convertit_ = convertit_ || refusees_[i] || puissances_[i] != 0;
        }
        if (pagesPleines_ || !NouvellePage()) {
            pagesPleines_ = true;
            ++runsSansPage_;
            return true;
        }
        Tpage *page = pages[pageCourante];
        l_.pagesLues.push_back(page);
        courantes_ = {page};
        reserve();
        return true;
    }

    // A new row on every page read, its index; -1, counted in nonLues, when the pages are full.
    int rangee(int &nonLues)
    {
        const int r = courantes_.front()->nmes();
        if (r >= NmesMaxAbsolu) {
            ++nonLues;
            return -1;
        }
        for (Tpage *p : courantes_)
            p->SetNmes(r + 1);
        return r;
    }

    // Once the fourth row is read: a column whose first four rows hold words and nothing else
    // may be one of texts (textesLus), and its cells from here on keep their own text ("007",
    // "1,50"). A row of plain numbers gives every column a number, so it never makes one.
    void apresRangee(int r)
    {
        if (r == 3 && l_.nouveau)
            for (CodeGrandeur c = 0; c < grandeurInconnue; ++c)
                if (mots_[c] && colonneVide(l_, c)) {
                    candidats_.set(c);
                    textes_ = true;
                }
    }

    // The cell of column i, in row r of page p.
    void cellule(Tpage &p, CodeGrandeur c, int r, int i, QByteArrayView champ)
    {
        if (refusees_[i]) {
            if (!champ.empty())
                ++refus_[{titresRefuses_[i].first, titresRefuses_[i].second, c}];
            (*p.ValeurVar[c])[r] = NaN;
            return;
        }
        double x;
        if (candidats_[c]) {
            x = ReelOuNaN(champ);
            if (!champ.empty())
                p.setTexteVar(c, r, TexteCellule(DecodeTexte(champ)));
        } else {
            x = valeur(champ, c);
            // The text of a cell that is no number: kept while the column may be one of
            // texts (textesLus), counted while it may be one of numbers.
            if (std::isnan(x) && !champ.empty() && !motNumerique(champ)) {
                ++echecs_[c];
                if (l_.nouveau) {
                    p.setTexteVar(c, r, TexteCellule(DecodeTexte(champ)));
                    mots_.set(c);
                }
            }
        }
        if (const int32_t n = puissances_[i]; n != 0 && !std::isnan(x)) {
            const double dix = std::pow(10.0, std::abs(n));
            x = n > 0 ? x * dix : x / dix;
        }
        (*p.ValeurVar[c])[r] = x;
    }

    // The display of a date or time column, given to the quantities of a new document only;
    // a column of dates that also shows a time of day keeps the time.
    void formate(CodeGrandeur c, TnombreFormat format) const
    {
        if (l_.nouveau && !(format == fDate && grandeurs[c]->FormatU == fDateTime))
            grandeurs[c]->FormatU = format;
    }

    double valeur(QByteArrayView champ, CodeGrandeur c)
    {
        if (champ.empty())
            return NaN;
        double x = NaN;
        if (FormeDateIso(champ)) {
            bool avecHeure = false;
            if (!LitDateIso(champ, x, &avecHeure))
                return NaN;
            (avecHeure ? f_.indexDateTime : f_.indexDate) = c;
            formate(c, avecHeure ? fDateTime : fDate);
            return x;
        }
        const bool date = champ.contains('/'), heure = champ.contains(':');
        if (!date && !heure)
            return ReelOuNaN(champ);
        bool lu;
        // Only a cell read makes the column one of dates or times: "n/a" is none.
        TnombreFormat format;
        if (date && heure) {
            lu = LitDateHeureCourte(champ, x);
            format = fDateTime;
        } else if (date) {
            lu = LitDateCourte(champ, x);
            format = fDate;
        } else {
            lu = LitHeureCourte(champ, x);
            format = fTime;
        }
        if (!lu)
            return NaN;
        (format == fDateTime ? f_.indexDateTime : format == fDate ? f_.indexDate : f_.indexTime) = c;
        formate(c, format);
        return x;
    }
};

// A column of texts (places, names, labels), which no row gives a number in its first rows
// (colonneVide), is a text Variable of the new document: each row's text as the file wrote
// it. In the other columns a cell that is no number stays a missing value.
void textesLus(const TlectureCSV &l, CodeGrandeur c, bool texte)
{
    for (Tpage *p : l.pagesLues) {
        if (!texte) {
            p->FTexteVar[c].reset();
            continue;
        }
        const TVecteur &v = *p->ValeurVar[c];
        for (int r = 0; r < p->nmes(); ++r)
            if (p->getTexteVar(c, r).isNull()) // a cell of no text of its own: its number
                p->setTexteVar(c, r, std::isnan(v[r]) ? QString() : QString::number(v[r], 'g', 15));
    }
    if (texte)
        grandeurs[c]->fonct.genreC = g_texte;
}

bool tientDesTextes(const TlectureCSV &l, CodeGrandeur c)
{
    return std::any_of(l.pagesLues.begin(), l.pagesLues.end(), [c](const Tpage *p) { return p->FTexteVar[c] != nullptr; });
}

// A value in some row of the Variable, on a page read.
bool tientDesValeurs(const TlectureCSV &l, CodeGrandeur c)
{
    return std::any_of(l.pagesLues.begin(), l.pagesLues.end(), [c](const Tpage *p) {
        const TVecteur &v = *p->ValeurVar[c];
        return std::any_of(v.begin(), v.begin() + p->nmes(), [](double x) { return !std::isnan(x); });
    });
}

// The deletions at the end of the rows: the names listed, then the Variables this import
// created whose first four values are all missing (said when later rows gave some).
void supprimeColonnes(TlectureCSV &l, TFichierMesuriel &f, const TsetGrandeur &creees)
{
    const QString date = f.indexDate != grandeurInconnue ? grandeurs[f.indexDate]->nom : QString();
    const QString heure = f.indexTime != grandeurInconnue ? grandeurs[f.indexTime]->nom : QString();
    const QString dateHeure = f.indexDateTime != grandeurInconnue ? grandeurs[f.indexDateTime]->nom : QString();
    for (const QString &nom : l.aSupprimer)
        SupprimeGrandeur(IndexNomGrandeur(nom), false); // made by the read: no undo record
    l.aSupprimer.clear();
    QStringList perdues;
    for (CodeGrandeur c = NbreGrandeurs - 1; c >= 0; --c) {
        if (!creees[c] || grandeurs[c]->genreG != Variable)
            continue;
        const bool vide = colonneVide(l, c);
        if (tientDesTextes(l, c)) {
            textesLus(l, c, vide);
        } else if (vide) {
            if (tientDesValeurs(l, c))
                perdues.prepend(QStringLiteral("« ") + grandeurs[c]->nom + QStringLiteral(" »"));
            SupprimeGrandeur(c, false);
        }
    }
    if (!perdues.isEmpty()) {
        PerteLimite(constmes::ColonnesVidesAuDebut.arg(perdues.join(QStringLiteral(", "))));
        NoteNonStockes({.colonnes = perdues.size()});
    }
    // The codes moved down with the deletions.
    f.indexDate = IndexNomGrandeur(date);
    f.indexTime = IndexNomGrandeur(heure);
    f.indexDateTime = IndexNomGrandeur(dateHeure);
}

// --- new document

// The columns of a new document's header: the quantity and the group of each.
struct TcolonnesNouvelles
{
    std::array<int, grandeurInconnue + 1> groupe{}; // of each column, from 1; 0: none
    int groupes = 1;
    TsetGrandeur creees;
    int nonLues = 0;         // columns beyond what the quantity table holds
    QStringList sansNom;     // titles of no letter or digit
    QStringList horsGroupes; // titles of the groups beyond the last
};

// A name free in the document and among the names given: the name cut to make room for a
// number, from 2 on ("LinearAccelera2").
QString nomLibre(const QString &nom, const QStringList &pris)
{
    for (int k = 2;; ++k) {
        const QString n = QString::number(k);
        const QString candidat = nom.left(16 - n.size()) + n;
        if (IndexNom(candidat) == grandeurInconnue && !pris.contains(candidat))
            return candidat;
    }
}

// A new name is a new Variable. Where the header starts over (its first title again, unit
// included) the next group opens (at most 8), read into a page of its own, so that t;x;t;x
// gives two pages of t and x. Any other title met again within a group (U(V);U(mV), or titles
// that differ but are equal once cut to 16 characters) is a column of its own, under the name
// followed by a number (U2, "LinearAccelera2"), the same in every group; so is a title of a
// later group whose unit differs from the first group's (x (m) then x (cm)): a value is never
// read in another unit. unites: the units of a units line, when the header gives none.
TcolonnesNouvelles colonnesNouvelles(const QStringList &entete, const QStringList &unites, TFichierMesuriel &f)
{
    constexpr int maxGroupes = 8;
    TcolonnesNouvelles r;
    int &g = r.groupes;
    std::pair<QString, QString> premier; // the header's first title: its name and unit
    QHash<QString, int> vus;             // the titles of the group so far, by full name
    std::map<std::tuple<QString, QString, int>, QString> noms; // the k-th title of a full name and unit in a group: its name
    QStringList pris;
    for (qsizetype i = 0; i < entete.size(); ++i) {
        if (i >= grandeurInconnue) { // beyond the columns a file can map
            r.nonLues += !nomColonne(extraitUnite(entete[i]).nom).isEmpty();
            continue;
        }
        if (!r.horsGroupes.isEmpty()) { // past the last group
            r.horsGroupes.append(entete[i]);
            continue;
        }
        TchampEntete champ = extraitUnite(entete[i]);
        if (!unites.isEmpty())
            champ.unite = unites.value(i);
        const QString complet = FiltreAlphaNum(champ.nom);
        if (complet.isEmpty()) {
            r.sansNom.append(entete[i]);
            continue;
        }
        const std::pair<QString, QString> titre{complet, champ.unite};
        if (premier.first.isEmpty()) {
            premier = titre;
        } else if (titre == premier && vus.contains(complet)) {
            if (g == maxGroupes) {
                r.horsGroupes.append(entete[i]);
                continue;
            }
            ++g;
            vus.clear();
        }
        QString &nom = noms[{complet, champ.unite, vus[complet]++}];
        if (nom.isEmpty()) {
            nom = complet.left(16);
            if (pris.contains(nom))
                nom = nomLibre(nom, pris);
            pris.append(nom);
        }
        CodeGrandeur code = IndexNom(nom);
        if (code >= MaxGrandeurs) {
            // Unknown, or the name of a special quantity or a parameter: a Variable of its own.
            code = AjouteExperimentale(nom, Variable);
            if (code == grandeurInconnue) { // the table is full
                ++r.nonLues;
                continue;
            }
            r.creees.set(code);
            DonneUniteLue(*grandeurs[code], champ.unite);
            grandeurs[code]->fonct.expression = entete[i];
        } else if (!QuantiteExperimentale(code, Variable)) {
            continue;
        }
        f.DecodeVariab[i] = code;
        r.groupe[i] = g;
    }
    return r;
}

// Titles of columns for a message: each between « », separated by commas.
QString titres(const QStringList &champs)
{
    QStringList t;
    for (const QString &c : champs)
        t.append(QStringLiteral("« ") + c.trimmed() + QStringLiteral(" »"));
    return t.join(QStringLiteral(", "));
}

// One page a group; the columns of a group that gets none read nothing.
bool pagesDesGroupes(TlectureCSV &l, TFichierMesuriel &f, TcolonnesNouvelles &c)
{
    if (!AjoutePage())
        return false;
    l.pagesLues.push_back(pages[pageCourante]);
    for (int k = 2; k <= c.groupes && NouvellePage(); ++k)
        l.pagesLues.push_back(pages[pageCourante]);
    for (size_t i = 0; i < c.groupe.size(); ++i)
        if (c.groupe[i] > int(l.pagesLues.size())) {
            c.groupe[i] = 0;
            f.DecodeVariab[i] = grandeurInconnue;
        }
    return true;
}

bool litNouveau(TlectureCSV &l, TFichierMesuriel &f)
{
    f.DecodeVariab.fill(grandeurInconnue);
    QStringList entete;
    // The header is split whole, so that the columns no quantity can take are counted.
    l.maxChamps = std::numeric_limits<int>::max();
    do {
        l.Lit();
        if (l.fin)
            return false;
        entete = champsEntete(l);
    } while (!enteteUtilisable(entete));
    l.maxChamps = MaxChampsCSV;
    compteEntete(l, entete);
    nommeChampsVides(entete);
    // The units of a units line are known before the columns are given their quantities, so
    // that a group in other units gets its own.
    const bool uniteTrouvee = std::any_of(entete.begin(), entete.end(),
                                          [](const QString &champ) { return extraitUnite(champ).uniteTrouvee; });
    litApresVides(l);
    QStringList unites;
    if (ligneUnites(l, uniteTrouvee)) {
        for (size_t i = 0; i < l.champs.size() && i < grandeurInconnue; ++i)
            unites.append(motUnite(DecodeTexte(l.champs[i])));
        litApresVides(l);
    }
    TcolonnesNouvelles c = colonnesNouvelles(entete, unites, f);
    if (c.nonLues > 0)
        PerteLimite(constmes::ColonnesNonLues.arg(MaxGrandeurs).arg(c.nonLues));
    if (!c.sansNom.isEmpty())
        PerteLimite(constmes::ColonnesSansNom.arg(titres(c.sansNom)));
    if (!c.horsGroupes.isEmpty())
        PerteLimite(constmes::GroupesNonLus.arg(c.groupes).arg(titres(c.horsGroupes)));
    NoteNonStockes({.colonnes = c.nonLues + c.sansNom.size() + c.horsGroupes.size()});
    if (!pagesDesGroupes(l, f, c))
        return false;
    Tlignes(l, f, c.groupe, entete).lit();
    supprimeColonnes(l, f, c.creees);
    MajIndexGrandeurs();
    return NbreGrandeurs > 0 && l.pagesLues.front()->nmes() > 0;
}

// --- merge

// The power of ten that takes a merged column's values into the unit of the document's
// quantity g: 0 when the column gives no unit, g none or its own; the difference of their
// powers when the units differ by a prefix only (cm into m), which the end of the read says.
// Any other unit (another dimension, hours for seconds, °C for K, feet for tonnes) gives
// nothing: no value is read in another unit than its quantity's.
std::optional<int32_t> puissanceFusion(const Tgrandeur &g, const QString &titre, const QString &texte)
{
    if (texte.isEmpty() || g.nomUnite().isEmpty() || texte == g.nomUnite())
        return 0;
    Tunite u;
    if (!LitUniteSaisie(u, texte) || !g.Correct || !u.UniteEgale(g) || u.DimensionPart != g.DimensionPart ||
        u.isCelsius != g.isCelsius || uniteker::SansPrefixe(u.nomUnite()) != uniteker::SansPrefixe(g.nomUnite()))
        return std::nullopt;
    if (u.puissance != g.puissance)
        NoteModification(constmes::ColonneConvertie.arg(titre.trimmed(), texte, g.nomUnite()));
    return u.puissance - g.puissance;
}

// The values of the column of code c on page p multiplied by 10^n: a division by 10^-n for a
// negative n, so that 100 cm are exactly 1 m.
void convertitColonne(Tpage &p, CodeGrandeur c, int32_t n)
{
    const double dix = std::pow(10.0, std::abs(n));
    std::vector<double> &v = *p.ValeurVar[c];
    for (int r = 0; r < p.nmes(); ++r)
        v[std::size_t(r)] = n > 0 ? v[std::size_t(r)] * dix : v[std::size_t(r)] / dix;
}

// "x (min)" names the quantity xmin: where the document has none but has x, with a unit,
// the column is x in minutes, refused as a column in another unit.
void enMinutes(const QString &titre)
{
    const qsizetype ouvre = titre.indexOf(u'(');
    if (ouvre < 1 || !QStringView(titre).sliced(ouvre).startsWith(u"(min)"))
        return;
    const CodeGrandeur code = IndexNom(nomColonne(titre.left(ouvre)));
    if (QuantiteExperimentale(code, Variable) && !grandeurs[code]->nomUnite().isEmpty())
        ErreurFichier =
            constmes::erUniteFusion.arg(titre.trimmed(), QStringLiteral("min"), grandeurs[code]->nomUnite());
}

bool litAjout(TlectureCSV &l, TFichierMesuriel &f)
{
    f.DecodeVariab.fill(grandeurInconnue);
    l.Lit();
    QStringList entete = champsEntete(l);
    nommeChampsVides(entete);
    if (l.fin || entete.size() != NbreVariabExp)
        return false;
    compteEntete(l, entete);
    bool uniteTrouvee = false;
    std::vector<TchampEntete> champs;
    for (qsizetype i = 0; i < entete.size(); ++i) {
        champs.push_back(extraitUnite(entete[i]));
        uniteTrouvee = uniteTrouvee || champs.back().uniteTrouvee;
        const CodeGrandeur code = IndexNom(nomColonne(champs.back().nom));
        // Only the document's experimental Variables take values.
        if (!QuantiteExperimentale(code, Variable)) {
            enMinutes(entete[i]);
            return false;
        }
        f.DecodeVariab[i] = code;
    }
    litApresVides(l);
    if (ligneUnites(l, uniteTrouvee)) {
        for (qsizetype i = 0; i < entete.size(); ++i)
            champs[std::size_t(i)].unite =
                std::size_t(i) < l.champs.size() ? motUnite(DecodeTexte(l.champs[std::size_t(i)])) : QString();
        litApresVides(l);
    }
    std::vector<int32_t> puissances;
    for (qsizetype i = 0; i < entete.size(); ++i) {
        const Tgrandeur &g = *grandeurs[f.DecodeVariab[i]];
        const std::optional<int32_t> n = puissanceFusion(g, entete[i], champs[std::size_t(i)].unite);
        if (!n) {
            ErreurFichier =
                constmes::erUniteFusion.arg(entete[i].trimmed(), champs[std::size_t(i)].unite, g.nomUnite());
            return false;
        }
        puissances.push_back(*n);
    }
    if (!AjoutePage())
        return false;
    l.pagesLues.push_back(pages[pageCourante]);
    std::array<int, grandeurInconnue + 1> groupe;
    groupe.fill(1);
    Tlignes(l, f, groupe, entete).lit();
    for (qsizetype i = 0; i < entete.size(); ++i)
        if (puissances[std::size_t(i)] != 0)
            convertitColonne(*l.pagesLues.front(), f.DecodeVariab[i], puissances[std::size_t(i)]);
    supprimeColonnes(l, f, TsetGrandeur());
    return l.pagesLues.front()->nmes() > 0;
}

// --- the choice of the reader

char separateur(QByteArrayView ligne) { return ligne.contains(';') ? ';' : ','; }

bool enregistreur(QByteArrayView ligne)
{
    for (QByteArrayView mot : {QByteArrayView("Set"), QByteArrayView("Calibrate"), QByteArrayView("Run #"),
                               QByteArrayView("Monitor Run"), QByteArrayView("Ex\xC3\xA9" "cuter")})
        if (OccurrencesCSV(ligne, mot) > 5)
            return true;
    return false;
}

bool litTable(TlectureCSV &l, TFichierMesuriel &f)
{
    l.Lit();
    l.separateur = separateur(l.ligne);
    f.separateurCsv = QLatin1Char(l.separateur);
    if (TitreEnregistreur(l.ligne, l.separateur))
        return LitEnregistreurTitre(l);
    if (enregistreur(l.ligne))
        return LitEnregistreur(l);
    if (l.ligne.contains("Record Length"))
        return LitOscilloEnregistrement(l);
    if (l.ligne.contains("Memory Length"))
        return LitOscilloMemoire(l);
    if (l.ligne.contains("DESCRIPTION")) {
        l.Lit();
        if (l.ligne.contains("MANUFACTURE"))
            return LitOscilloDescription(l);
    }
    int ligneTitre = 0;
    QString titre;
    if (!l.ligne.contains(';') && !l.ligne.contains(',')) {
        ligneTitre = l.Numero();
        titre = DecodeTexte(l.ligne).trimmed();
        l.Lit();
        l.separateur = separateur(l.ligne);
        f.separateurCsv = QLatin1Char(l.separateur);
    }
    QByteArray brute;
    for (int k = 0; k < 4 && l.LitBrute(brute); ++k)
        if (brute.contains("UviLine"))
            return LitSpectrophotometre(l);
    l.Rembobine();
    while (l.Numero() < ligneTitre)
        l.Lit();
    const bool ok = l.nouveau ? litNouveau(l, f) : litAjout(l, f);
    if (ok) {
        for (Tpage *p : l.pagesLues)
            p->CommentaireP = titre;
    }
    return ok;
}

QByteArray litFichier(const QString &nom)
{
    QByteArray texte;
    if (!ChargeFichier(nom, texte))
        throw EMesuriel(constmes::erLectureFichier);
    return texte;
}

} // namespace

bool TFichierMesuriel::MemoDateEtHeure() const
{
    if (indexDate == grandeurInconnue || indexTime == grandeurInconnue || indexDateTime != grandeurInconnue)
        return false;
    MemoValeurs().Ajoute(QStringLiteral("t=") + grandeurs[indexDate]->nom + u'+' + grandeurs[indexTime]->nom);
    MemoValeurs().Ajoute(QStringLiteral("'t=date et heure"));
    return true;
}

// --- the reading state

TlectureCSV::TlectureCSV(QByteArray texte, bool nouveauFichier)
    : nouveau(nouveauFichier), texte_(Utf8SansMarque(std::move(texte)))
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
const char *TlectureCSV::finCitee(const char *debut, const char *fin) const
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

QByteArrayView TlectureCSV::ligneEn(qsizetype &suivante) const
{
    const qsizetype n = texte_.size();
    const char *const d = texte_.constData();
    const char *debut = d + position_;
    const char *fin = finPhysique(debut, d + n);
    if (std::memchr(debut, '"', size_t(fin - debut)) != nullptr)
        fin = finCitee(debut, fin);
    suivante = fin - d;
    if (suivante < n && d[suivante] == '\r' && suivante + 1 < n && d[suivante + 1] == '\n')
        ++suivante;
    ++suivante;
    return QByteArrayView(debut, fin);
}

bool TlectureCSV::ligneSuivante(QByteArrayView &l)
{
    if (position_ >= texte_.size())
        return false;
    l = ligneEn(position_);
    avance();
    // Only a quoted field runs over line ends.
    if (l.contains('"')) {
        enPlus_ = int(std::count(l.begin(), l.end(), '\n'));
        if (enPlus_ == 0)
            enPlus_ = int(std::count(l.begin(), l.end(), '\r'));
    }
    return true;
}

void TlectureCSV::avance()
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
int TlectureCSV::litRangeeMasques(const char *d, std::span<double> valeurs, int &n) const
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
    const int maxi = std::min(int(valeurs.size()), maxChamps);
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
        valeurs[k++] = negatif ? -x : x;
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

qsizetype TlectureCSV::LignesRestantes() const
{
    const char *d = texte_.constData() + position_;
    const char *const e = texte_.constData() + texte_.size();
    const qsizetype lf = compte(d, e, '\n');
    return (lf > 0 ? lf : compte(d, e, '\r')) + 1;
}

int TlectureCSV::LitRangee(std::span<double> valeurs)
{
    if (position_ >= texte_.size())
        return -1;
#if defined(__SSE2__)
    // The commonest row, a short line of plain numbers, read from masks of the 64 bytes from
    // its start, its end among them; the bytes read past its last number (up to 8) lie in the
    // text too.
    constexpr qsizetype lueApres = 72;
    if (texte_.size() - position_ >= lueApres && (separateur == ',' || separateur == ';')) {
        const char *const d = texte_.constData() + position_;
        int n = 0;
        if (const int k = litRangeeMasques(d, valeurs, n); k >= 0) {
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
    const int maxi = std::min(int(valeurs.size()), maxChamps);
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
        valeurs[k++] = x;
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
    if (attendus > 0 && k != attendus)
        return -1; // not the header's count: Lit says it
    ligne = l;
    position_ = suivante;
    avance();
    return k;
}

void TlectureCSV::Lit()
{
    if (!ligneSuivante(ligne)) {
        fin = true;
        ligne = {};
        champs.clear();
        cites.clear();
        apresBlanc.clear();
        donnees = false;
        champsDifferents = false;
        return;
    }
    decoupe();
    donnees = !champs.empty() && std::all_of(champs.begin(), champs.end(), champNumerique);
}

bool TlectureCSV::LitBrute(QByteArray &brute)
{
    if (!ligneSuivante(ligne)) {
        fin = true;
        return false;
    }
    brute = ligne.toByteArray();
    brute.removeIf([](char c) { return c == 0 || c == 1; });
    return true;
}

void TlectureCSV::decoupe()
{
    champsDifferents = false;
    if (attendus <= 0 || (blancsSeparent && !ligne.contains(separateur))) {
        decoupeBlancs();
        champsDifferents = attendus > 0 && !champs.empty() && int(champs.size()) != attendus;
        return;
    }
    // A separator at the end of the line gives an empty last field, counted here: the export
    // ends a row whose last value is missing so.
    const int brut = decoupeSeparateur();
    const int n = int(champs.size());
    if (n == attendus || (n < attendus && brut >= attendus) || n == 0) {
        if (dateHeure_ < 0 && std::any_of(champs.begin(), champs.end(), estDateHeure))
            dateHeure_ = 0;
        return;
    }
    if (blancsSeparent) {
        decoupeBlancs();
        if (int(champs.size()) == attendus)
            return;
        decoupeSeparateur();
    } else if (dateHeure_ != 0 && separeDatesHeures()) {
        return;
    } else if (!ligne.contains(separateur)) {
        // Numbers parted by blanks alone ("1 2 3"), as many as the header's titles: a row of
        // them, which no text column could hold.
        decoupeBlancs();
        double x;
        if (int(champs.size()) == attendus
            && std::all_of(champs.begin(), champs.end(), [&x](QByteArrayView c) { return LitReelCSV(c, x); }))
            return;
        decoupeSeparateur();
    }
    champsDifferents = true;
}

// Whether one of the next lines (16 at most) gives the header's count at its separator with a
// date and its time in one field: the table keeps them together, and a first row that the
// split would fill is a short one.
bool TlectureCSV::suiteGardeDatesHeures()
{
    const qsizetype avant = position_;
    bool garde = false;
    for (int k = 0; k < 16 && position_ < texte_.size() && !garde; ++k) {
        qsizetype suivante;
        const QByteArrayView l = ligneEn(suivante);
        position_ = suivante;
        const std::vector<QByteArrayView> c = DecoupeSeparateur(l, separateur, maxChamps);
        garde = int(c.size()) == attendus && std::any_of(c.begin(), c.end(), estDateHeure);
    }
    position_ = avant;
    return garde;
}

// Each field that holds a date, blanks and a time made two: kept when that gives the
// header's count, which the first such row decides for the table.
bool TlectureCSV::separeDatesHeures()
{
    std::vector<QByteArrayView> separes;
    bool trouve = false;
    for (size_t k = 0; k < champs.size(); ++k) {
        const QByteArrayView c = champs[k];
        if (cites[k] || !estDateHeure(c)) {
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

void TlectureCSV::ajoute(QByteArrayView champ, bool cite, bool blanc)
{
    champs.push_back(champ);
    cites.push_back(cite);
    apresBlanc.push_back(blanc);
}

void TlectureCSV::videChamps()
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
int TlectureCSV::decoupeSeparateur()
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
    if (!champs.empty() && champs.back().empty()) {
        champs.pop_back();
        cites.pop_back();
        apresBlanc.pop_back();
    }
    return brut;
}

// A field that begins with a double quote runs to the closing one, separators and blanks
// included, and loses its quotes; without a closing quote it is an ordinary field.
void TlectureCSV::decoupeBlancs()
{
    videChamps();
    const qsizetype n = ligne.size();
    qsizetype i = 0;
    auto passeBlancs = [&] {
        while (i < n && estBlanc(ligne[i]))
            ++i;
    };
    passeBlancs();
    if (i == n)
        return;
    bool blanc = false; // the next field follows blanks alone
    while (int(champs.size()) < maxChamps) {
        const qsizetype ferme = ligne[i] == '"' ? finGuillemets(ligne, i) : -1;
        if (ferme > 0) {
            ajoute(sansGuillemets(ligne.sliced(i + 1, ferme - i - 1)), true, blanc);
            i = ferme + 1;
        } else {
            const qsizetype debut = i;
            while (i < n && ligne[i] != separateur && !estBlanc(ligne[i]))
                ++i;
            ajoute(ligne.sliced(debut, i - debut), false, blanc);
        }
        passeBlancs();
        blanc = true;
        if (i < n && ligne[i] == separateur) {
            ++i;
            passeBlancs();
            blanc = false;
            if (i == n) {
                ajoute({}, false, false); // a separator ends the line: an empty last field
                break;
            }
        } else if (i == n) {
            break;
        }
    }
    if (!champs.empty() && champs.back().empty()) {
        champs.pop_back();
        cites.pop_back();
        apresBlanc.pop_back();
    }
}

QByteArrayView TlectureCSV::sansGuillemets(QByteArrayView c)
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

void TlectureCSV::Rembobine()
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

// --- shared routines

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
    return saisienombre::lireReel(texte.data(), texte.data() + texte.size(), x);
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

int OccurrencesCSV(QByteArrayView texte, QByteArrayView mot)
{
    int n = 0;
    for (qsizetype k = texte.indexOf(mot); k >= 0; k = texte.indexOf(mot, k + mot.size()))
        ++n;
    return n;
}

QString NomParDefautCSV(int n)
{
    switch (n) {
    case 1: return QStringLiteral("t");
    case 2: return QStringLiteral("V1");
    case 3: return QStringLiteral("V2");
    default: return QStringLiteral("Var") + QString::number(n - 1);
    }
}

// --- the import

bool TFichierMesuriel::LitCSV(const QString &NomFichier, bool NouveauFichier)
{
    const TlectureEnCours lecture(!NouveauFichier);
    const TetatRetour avant(!NouveauFichier);
    if (NouveauFichier)
        CommenceLecture();
    ErreurFichier = constmes::erDonneesFichier;
    ModeAcquisition = AcqFichier;
    bool ok = false;
    try {
        TlectureCSV l(litFichier(NomFichier), NouveauFichier);
        ok = litTable(l, *this);
        if (ok && pageCourante > 0)
            pages[pageCourante]->affecteVariableP(false);
        if (ok)
            AnnoncePertes();
    } catch (const std::exception &) {
        ErreurFichier = constmes::erLectureFichier;
        ok = false;
    }
    if (!ok)
        avant.restaure();
    return ok;
}
