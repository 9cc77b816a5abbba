// The CSV import: the choice between the instrument and data-logger layouts and the
// ordinary table, whose builder is here: a header line of names with optional "(unit)", an
// optional line of unit words, rows of numbers, dates or times, and later headers that map
// their columns by name, read into a new document or merged as pages. The lines come from
// the row scanner (lignesCSV.h).
#include "files/mesfileCSV.h"

#include "files/celluleTableur.h"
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
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/ligneswin.h"
#include "numerics/mesutil.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <tuple>
#include <vector>
#include "numerics/nan.h"

namespace {

// A cell that holds a number, a date or a time.
bool celluleValeur(QByteArrayView c)
{
    double x;
    return EstDateHeure(c)
           || (!c.empty() && ChampNumerique(c) && (LitReelCSV(c, x) || c.contains('/') || c.contains(':') || FormeDateIso(c)));
}

// The line holds a number, a date or a time: a row of the table, whose unreadable cells are
// missing values. A line of words alone after the header is a units line.
bool tientUnNombre(const TlectureCSV &l)
{
    return l.enNombres || std::any_of(l.champs.begin(), l.champs.end(), celluleValeur);
}

// --- the header

// The titles other programs write: "T(max)" is the name Tmax, "Second" the unit s.
TchampEntete extraitUnite(const QString &champ) { return LitTitre(champ); }

// The decoded fields of the current line as a header: a bare "(unit)" that only blanks
// part from a name joins it, so that "Temps (s)" and "u(x) (m)" stay one column.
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
        if (l.apresBlanc[k] && !l.cites[k] && UniteApresTitre(r, texte))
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
    l.Disposition(int(std::min<qsizetype>(entete.size(), MaxChampsCSV)), !l.ligne.contains(l.separateur));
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
    while (!l.fin && l.Vide());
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

// The titles of a header and the units of the units line after it (empty without one); the
// line after them is read.
struct TtitresLus
{
    QStringList titres;
    QStringList unites;
};

TtitresLus litTitres(TlectureCSV &l, QStringList titres)
{
    TtitresLus r{std::move(titres), {}};
    const bool uniteTrouvee =
        std::any_of(r.titres.begin(), r.titres.end(), [](const QString &t) { return extraitUnite(t).uniteTrouvee; });
    litApresVides(l);
    if (ligneUnites(l, uniteTrouvee)) {
        for (size_t i = 0; i < l.champs.size() && i < grandeurInconnue; ++i)
            r.unites.append(motUnite(DecodeTexte(l.champs[i])));
        litApresVides(l);
    }
    return r;
}

// The names of the document's experimental Variables, for a message.
QString nomsExperimentaux()
{
    QStringList noms;
    for (int j = 0; j < NbreVariabExp; ++j)
        noms.append(grandeurs[indexVariabExp[j]]->nom);
    return TitresColonnes(noms);
}

// --- the columns

// What a column of the table gives: the quantity it fills, on which page of its run, its
// values or its uncertainties, taken into the quantity's unit or refused.
struct TcolonneCSV
{
    CodeGrandeur code = grandeurInconnue;
    int page = 0;             // among the pages of the run, from 0
    bool incertitude = false; // the column holds its quantity's uncertainties
    int32_t puissance = 0;    // its values times 10^puissance are in the quantity's unit
    bool refusee = false;     // in a unit its quantity cannot take: read as missing, counted
    bool simple = true;       // values stored as read: none of the above
    QString titre, unite;     // of a refused column, for its message
};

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

// The power of ten that takes a column's values into the unit of the document's quantity g:
// 0 when the column gives no unit, g none or its own; the difference of their powers when
// the units differ by a prefix only (cm into m), which the end of the read says. Any other
// unit (another dimension, hours for seconds, °C for K, feet for tonnes) gives nothing: no
// value is read in another unit than its quantity's.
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

// The column of quantity c in the unit `unite` of its title: converted, or refused.
void uniteColonne(TcolonneCSV &col, const QString &titre, const QString &unite)
{
    const std::optional<int32_t> p = puissanceFusion(*grandeurs[col.code], titre, unite);
    col.refusee = !p;
    col.puissance = p.value_or(0);
    col.simple = !col.incertitude && !col.refusee && col.puissance == 0;
    col.titre = titre.trimmed();
    col.unite = unite;
}

double enUnite(double x, int32_t n)
{
    if (n == 0 || std::isnan(x))
        return x;
    const double dix = std::pow(10.0, std::abs(n));
    return n > 0 ? x * dix : x / dix;
}

// The columns of a header: the quantity, the page and the kind of each. Where the header
// starts over (its first title again, unit included) the next group opens (at most 8), read
// into a page of its own, so that t;x;t;x gives two pages of t and x. "u(X)" after a column
// of X in the group holds X's uncertainties. In a new document the first header makes a
// Variable of each new name: any other title met again within a group (U(V);U(mV), or titles
// that differ but are equal once cut to 16 characters) is a column of its own, under the
// name followed by a number (U2, "LinearAccelera2"), the same in every group; so is a title
// of a later group whose unit differs from the first group's (x (m) then x (cm)). A later
// header maps its titles to those quantities by name (the k-th title of a name in a group to
// the k-th quantity of that name, in its unit first), its units converted when only a prefix
// differs and refused otherwise; a new document makes Variables of its other names, a merge
// reads only the document's experimental Variables.
class TcolonnesEntete
{
public:
    TcolonnesEntete(TFichierMesuriel &f, bool nouveau) : f_(f), nouveau_(nouveau) {}

    struct Tresultat
    {
        std::vector<TcolonneCSV> colonnes;
        int groupes = 1;
        int nonLues = 0;           // columns beyond what the quantity table holds
        QStringList sansNom;       // titles of no letter or digit
        QStringList horsGroupes;   // titles of the groups beyond the last
        QStringList sansGrandeur;  // "u(X) (unit)" with no column of X before it
        QStringList inconnues;     // a merge's titles that name no experimental Variable
        QStringList unitesIllisibles; // "name (unit)" of the units a new Variable could not read
    };

    // The columns of a header's titles (bruts: as the file wrote them, before the empty ones
    // were named); unites: the units of its units line (empty without). premier: the first
    // header, which makes the quantities of a new document.
    Tresultat colonnes(const QStringList &entete, const QStringList &bruts, const QStringList &unites, bool premier)
    {
        constexpr int maxGroupes = 8;
        const TsetGrandeur avant = creees;
        Tresultat r;
        int &g = r.groupes;
        std::pair<QString, QString> premierTitre; // the header's first title: its name and unit
        QHash<QString, int> vus;                  // the titles of the group so far, by full name
        QHash<QString, CodeGrandeur> duGroupe;    // the quantity of each name in the group
        for (qsizetype i = 0; i < entete.size(); ++i) {
            r.colonnes.emplace_back();
            if (i >= grandeurInconnue) { // beyond the columns a file can map
                r.nonLues += !nomColonne(extraitUnite(entete[i]).nom).isEmpty();
                continue;
            }
            if (!r.horsGroupes.isEmpty()) { // past the last group
                r.horsGroupes.append(entete[i]);
                continue;
            }
            TchampEntete champ = extraitUnite(entete[i]);
            const bool formeIncertitude = !champ.uniteIncertitude.isEmpty(); // "u(X) (unit)"
            if (!unites.isEmpty())
                champ.unite = champ.uniteIncertitude = unites.value(i);
            TcolonneCSV &col = r.colonnes.back();
            col.page = g - 1;
            if (!champ.incertitudeDe.isEmpty()) {
                if (const auto x = duGroupe.constFind(FiltreAlphaNum(champ.incertitudeDe)); x != duGroupe.cend()) {
                    col.code = *x;
                    col.incertitude = true;
                    uniteColonne(col, entete[i], champ.uniteIncertitude);
                    continue;
                }
                if (formeIncertitude) { // no X before "u(X) (unit)"
                    r.sansGrandeur.append(entete[i]);
                    continue;
                }
            }
            const QString complet = FiltreAlphaNum(champ.nom);
            if (complet.isEmpty()) {
                r.sansNom.append(entete[i]);
                continue;
            }
            const std::pair<QString, QString> titre{complet, champ.unite};
            if (premierTitre.first.isEmpty()) {
                premierTitre = titre;
            } else if (titre == premierTitre && vus.contains(complet)) {
                if (g == maxGroupes) {
                    r.horsGroupes.append(entete[i]);
                    continue;
                }
                ++g;
                col.page = g - 1;
                vus.clear();
                duGroupe.clear();
            }
            const int k = vus[complet]++;
            col.code = premier && nouveau_ ? cree(complet, champ, k, entete[i], r) : suivante(complet, champ, k, entete[i], r);
            if (col.code == grandeurInconnue)
                continue;
            if (creees[col.code] && !bruts.value(i).trimmed().isEmpty())
                nommees.set(col.code);
            if (!premier && !(creees[col.code] && !avant[col.code])) // not made here in the title's unit
                uniteColonne(col, entete[i], champ.unite);
            if (!duGroupe.contains(complet))
                duGroupe.insert(complet, col.code);
        }
        for (size_t i = 0; i < r.colonnes.size() && i < grandeurInconnue; ++i)
            if (premier)
                f_.DecodeVariab[i] = r.colonnes[i].code;
        return r;
    }

    TsetGrandeur creees;  // the Variables this import made
    TsetGrandeur nommees; // those of a title the file wrote (not of an empty one)

private:
    TFichierMesuriel &f_;
    const bool nouveau_;
    std::map<std::tuple<QString, QString, int>, CodeGrandeur> parTitre_; // by name, unit and rank in a group
    std::map<std::pair<QString, int>, CodeGrandeur> parRang_;            // by name and rank: the first made
    QStringList pris_;

    // A name free in the document and among the names given: the name cut to make room for a
    // number, from 2 on ("LinearAccelera2").
    QString nomLibre(const QString &nom) const
    {
        for (int k = 2;; ++k) {
            const QString n = QString::number(k);
            const QString candidat = nom.left(16 - n.size()) + n;
            if (IndexNom(candidat) == grandeurInconnue && !pris_.contains(candidat))
                return candidat;
        }
    }

    void retient(const QString &complet, const QString &unite, int k, CodeGrandeur code)
    {
        parTitre_[{complet, unite, k}] = code;
        parRang_.try_emplace({complet, k}, code);
    }

    // A Variable of a new document for the k-th title of that name and unit in a group: the
    // same in every group.
    CodeGrandeur cree(const QString &complet, const TchampEntete &champ, int k, const QString &titre, Tresultat &r)
    {
        if (const auto vu = parTitre_.find({complet, champ.unite, k}); vu != parTitre_.end())
            return vu->second;
        QString nom = complet.left(16);
        if (pris_.contains(nom))
            nom = nomLibre(nom);
        pris_.append(nom);
        CodeGrandeur code = IndexNom(nom);
        if (code >= MaxGrandeurs) {
            // Unknown, or the name of a special quantity or a parameter: a Variable of its own.
            code = AjouteExperimentale(nom, Variable);
            if (code == grandeurInconnue) { // the table is full
                ++r.nonLues;
                return code;
            }
            creees.set(code);
            if (!LitUniteSaisie(*grandeurs[code], champ.unite) && !champ.unite.isEmpty())
                r.unitesIllisibles.append(nom + QStringLiteral(" (") + champ.unite + u')');
            grandeurs[code]->fonct.expression = titre;
        } else if (!QuantiteExperimentale(code, Variable)) {
            return grandeurInconnue;
        }
        retient(complet, champ.unite, k, code);
        return code;
    }

    // The quantity of a later header's title: the one of that name, unit and rank, or of that
    // name and rank; a new one in a new document.
    CodeGrandeur suivante(const QString &complet, const TchampEntete &champ, int k, const QString &titre, Tresultat &r)
    {
        if (!nouveau_) {
            const CodeGrandeur code = IndexNom(nomColonne(champ.nom));
            if (QuantiteExperimentale(code, Variable))
                return code;
            r.inconnues.append(titre);
            return grandeurInconnue;
        }
        if (const auto vu = parTitre_.find({complet, champ.unite, k}); vu != parTitre_.end())
            return vu->second;
        if (const auto vu = parRang_.find({complet, k}); vu != parRang_.end())
            return vu->second;
        return cree(complet, champ, k, titre, r);
    }
};

// --- the rows

// Every line that holds a field, to the end of the file: a row of every page of its run (a
// cell that is not a number a missing value, a row of words or empty cells a row too), or
// a later header, after which the rows go to pages of their own.
class TtableCSV
{
public:
    TtableCSV(TlectureCSV &l, TFichierMesuriel &f, TcolonnesEntete &entetes, TcolonnesEntete::Tresultat premier,
              const QStringList &entete)
        : l_(l), f_(f), entetes_(entetes), colonnes_(std::move(premier.colonnes)), courantes_(l.pagesLues)
    {
        f.indexDate = f.indexTime = f.indexDateTime = grandeurInconnue;
        retientTitres(entete);
        prepareColonnes();
    }

    // Rows beyond what a page holds are counted and said, and so are the rows of another
    // count of fields than the header, the values past its columns and, column by column,
    // the cells that are neither number, date nor time where the column stays one of
    // numbers. A merge gives formats to no existing quantity and writes nothing to the memo.
    void lit()
    {
        reserve();
        while (!l_.fin) {
            if (l_.Vide()) {
                suivante();
                continue;
            }
            if (!l_.enNombres && rangeesRun_ > 0 && enTete()) {
                litEntete();
                continue;
            }
            if (ligneDeTexte()) {
                if (lignesTexte_++ == 0)
                    premiereTexte_ = l_.Numero();
            } else if (refusee_) {
                ++refus_.back().rangees;
            } else {
                rangee();
            }
            ++rangeesRun_;
            suivante();
            // The rows of plain numbers that follow, the commonest, stored as they come.
            while (l_.enNombres && !refusee_ && pagesAOuvrir_ == 0 && rangeeNombres()) {
                ++rangeesRun_;
                l_.Lit();
            }
        }
        l_.nombresPermis = false;
        dit();
        if (l_.nouveau)
            f_.MemoDateEtHeure();
    }

private:
    // A later header whose columns a merge cannot read: its line, titles and rows not read.
    struct TenteteRefuse
    {
        int ligne;
        QStringList titres;
        QStringList inconnues;
        qsizetype rangees = 0;
    };

    TlectureCSV &l_;
    TFichierMesuriel &f_;
    TcolonnesEntete &entetes_;
    std::vector<TcolonneCSV> colonnes_;  // the columns of the run's header
    // The same where each stores its values as read (simples_), for the rows of numbers.
    bool simples_ = true;
    std::array<CodeGrandeur, MaxChampsCSV> codes_{};
    std::array<int, MaxChampsCSV> pages_{};
    std::vector<Tpage *> courantes_;  // the pages the rows go to: those of the run's groups
    int pagesAOuvrir_ = 0;            // a later header's groups, whose pages its first row opens
    QHash<QString, bool> nomsLus_;    // the names of every header read
    std::array<int, grandeurInconnue + 1> echecs_{}; // cells of each quantity read as missing
    std::array<int, grandeurInconnue + 1> echecsIncertitudes_{};
    TsetGrandeur mots_;      // the quantities given a word (a text that is no number)
    TsetGrandeur candidats_; // from the fifth row: those given only words before it
    bool textes_ = false;    // some are
    int differentes_ = 0;
    int premiereDifferente_ = 0;
    int lignesTexte_ = 0;
    int premiereTexte_ = 0;
    qsizetype horsEntete_ = 0; // values past the header's columns
    std::map<std::tuple<QString, QString, CodeGrandeur>, int> refusees_; // cells of each refused title and unit
    std::vector<TenteteRefuse> refus_;
    bool refusee_ = false; // the rows of the current run are not read
    int rangeesRun_ = 0;   // lines read since the run's header
    bool pagesPleines_ = false; // the document has all its pages
    int runsSansPage_ = 0;
    int nonLues_ = 0; // rows past the most a page holds
    qsizetype rangeesSansPage_ = 0;

    // The next line: read as plain numbers where it is one, but in a table with a column of
    // texts, whose cells keep their own text ("007").
    void suivante()
    {
        l_.nombresPermis = !textes_;
        l_.Lit();
    }

    void retientTitres(const QStringList &titres)
    {
        for (const QString &t : titres)
            if (const QString n = FiltreAlphaNum(extraitUnite(t).nom); !n.isEmpty())
                nomsLus_.insert(n, true);
    }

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
    void dit()
    {
        TnonStockes n;
        n.rangees = nonLues_ + rangeesSansPage_ + lignesTexte_;
        n.pages = runsSansPage_;
        n.cellules = horsEntete_;
        if (nonLues_ > 0)
            PerteLimite(constmes::LignesNonLues.arg(NmesMaxAbsolu).arg(nonLues_));
        if (runsSansPage_ > 0)
            PerteLimite(constmes::PagesNonLues.arg(MaxPages).arg(runsSansPage_));
        if (differentes_ > 0)
            PerteLimite(constmes::LignesChampsDifferents.arg(l_.attendus).arg(differentes_).arg(premiereDifferente_));
        if (lignesTexte_ > 0)
            PerteLimite(constmes::LignesTexte.arg(lignesTexte_).arg(premiereTexte_));
        for (CodeGrandeur c = 0; c < grandeurInconnue; ++c) {
            if (echecs_[c] > 0 && (!l_.nouveau || !colonneVide(l_, c))) {
                PerteLimite(TexteCellulesNonLues(grandeurs[c]->nom, echecs_[c]));
                n.cellules += echecs_[c];
            }
            if (echecsIncertitudes_[c] > 0) {
                PerteLimite(TexteCellulesNonLues(QStringLiteral("u(") + grandeurs[c]->nom + u')', echecsIncertitudes_[c]));
                n.cellules += echecsIncertitudes_[c];
            }
        }
        for (const auto &[cle, k] : refusees_) {
            const auto &[titre, unite, c] = cle;
            PerteLimite(TexteColonneAutreUnite(titre, unite, grandeurs[c]->nom, grandeurs[c]->nomUnite(), k));
            n.cellules += k;
        }
        for (const TenteteRefuse &e : refus_) {
            PerteLimite(constmes::EnteteNonLu.arg(e.ligne).arg(TitresColonnes(e.inconnues), nomsExperimentaux())
                            .arg(e.rangees));
            n.rangees += e.rangees;
        }
        NoteNonStockes(n);
    }

    // The current line may head a later run: two fields at least, each a title (a name with
    // its unit, never a number, a date or a time); and one of its names is a name of a header
    // read, or, no name twice ("NA;NA" is a row), no column of the table holds words (where a
    // row of words could be a row of texts).
    bool enTete() const
    {
        if (l_.champs.size() < 2)
            return false;
        for (QByteArrayView c : l_.champs)
            if (c.trimmed().isEmpty() || celluleValeur(c) || MotNumerique(c))
                return false;
        bool connu = false, doublon = false, phrase = false;
        QHash<QString, bool> vus;
        for (const QString &t : champsEntete(l_)) {
            const TchampEntete champ = extraitUnite(t);
            const QString nom = FiltreAlphaNum(champ.nom);
            if (nom.isEmpty())
                return false;
            doublon = doublon || vus.contains(t.trimmed());
            vus.insert(t.trimmed(), true);
            connu = connu || nomsLus_.contains(nom) || nomsLus_.contains(FiltreAlphaNum(champ.incertitudeDe));
            phrase = phrase || champ.nom.trimmed().contains(u' ');
        }
        // Words with blanks between them ("sans chiffre") under no name read before are a
        // remark among the rows, not the names of new quantities.
        return connu || (!doublon && !phrase && mots_.none() && candidats_.none());
    }

    // The later header: its columns by name, its rows to pages of their own once one comes.
    // The line, and the units line after it, are read.
    void litEntete()
    {
        const int ligne = l_.Numero();
        const QStringList t = champsEntete(l_);
        compteEntete(l_, t);
        retientTitres(t);
        const TtitresLus lus = litTitres(l_, t);
        TcolonnesEntete::Tresultat r = entetes_.colonnes(lus.titres, lus.titres, lus.unites, false);
        rangeesRun_ = 0;
        if (!r.inconnues.isEmpty()) {
            refus_.push_back({ligne, lus.titres, r.inconnues});
            refusee_ = true;
            return;
        }
        notePertesEntete(r);
        refusee_ = false;
        colonnes_ = std::move(r.colonnes);
        prepareColonnes();
        pagesAOuvrir_ = r.groupes;
    }

    // The pages of a later header's groups, opened by its first row; none once the document
    // cannot hold them all, and the run's rows are counted.
    void ouvrePages()
    {
        courantes_.clear();
        pagesPleines_ = pagesPleines_ || NbrePages + pagesAOuvrir_ > MaxPages;
        for (int k = 0; k < pagesAOuvrir_ && !pagesPleines_; ++k) {
            pagesPleines_ = !NouvellePage();
            if (!pagesPleines_) {
                courantes_.push_back(pages[pageCourante]);
                l_.pagesLues.push_back(pages[pageCourante]);
            }
        }
        if (pagesPleines_) {
            ++runsSansPage_;
            courantes_.clear();
        }
        pagesAOuvrir_ = 0;
        reserve();
    }

    // A line of words alone among the rows (a remark, a message of the instrument) where the
    // first column holds numbers: no row.
    bool ligneDeTexte() const
    {
        // Of the header's count, only a line of words in every field, none a missing value's.
        const bool mots = std::all_of(l_.champs.begin(), l_.champs.end(),
                                      [](QByteArrayView v) { return !v.trimmed().isEmpty() && !MotNumerique(v.trimmed()); });
        if (l_.enNombres || !(l_.champsDifferents || mots) || l_.attendus < 2 || tientUnNombre(l_) || colonnes_.empty())
            return false;
        const CodeGrandeur c = colonnes_.front().code;
        return c != grandeurInconnue && !mots_[c] && !candidats_[c]
               && std::any_of(l_.champs.begin(), l_.champs.end(), [](QByteArrayView v) { return !v.empty(); })
               && std::any_of(l_.pagesLues.begin(), l_.pagesLues.end(), [](const Tpage *p) { return p->nmes() > 0; });
    }

    // A new row on every page of the run, its cells stored.
    void rangee()
    {
        if (pagesAOuvrir_ > 0)
            ouvrePages();
        if (courantes_.empty()) {
            ++rangeesSansPage_;
            return;
        }
        const int r = courantes_.front()->nmes();
        if (r >= NmesMaxAbsolu) {
            ++nonLues_;
            return;
        }
        if (l_.enNombres) {
            rangeeNombres();
            return;
        }
        for (Tpage *p : courantes_)
            p->SetNmes(r + 1);
        if (l_.champsDifferents && differentes_++ == 0)
            premiereDifferente_ = l_.Numero();
        const int n = int(l_.champs.size());
        for (int i = l_.attendus; i < n; ++i)
            horsEntete_ += !l_.champs[size_t(i)].empty();
        for (size_t i = 0; i < size_t(n) && i < colonnes_.size(); ++i)
            if (const TcolonneCSV &col = colonnes_[i]; col.code != grandeurInconnue && size_t(col.page) < courantes_.size())
                cellule(*courantes_[size_t(col.page)], col, r, l_.champs[i]);
        apresRangee(r);
    }

    void prepareColonnes()
    {
        simples_ = true;
        codes_.fill(grandeurInconnue);
        for (size_t i = 0; i < colonnes_.size() && i < codes_.size(); ++i) {
            codes_[i] = colonnes_[i].code;
            pages_[i] = colonnes_[i].page;
            simples_ = simples_ && (colonnes_[i].code == grandeurInconnue || colonnes_[i].simple);
        }
    }

    // A row read as plain numbers on the run's pages, which hold it: false leaves it to rangee.
    bool rangeeNombres()
    {
        if (courantes_.empty())
            return false;
        const int r = courantes_.front()->nmes();
        if (r >= NmesMaxAbsolu)
            return false;
        for (Tpage *p : courantes_)
            p->SetNmes(r + 1);
        const std::span<const double> v = l_.Nombres();
        const size_t n = std::min(v.size(), colonnes_.size());
        if (simples_) {
            for (size_t i = 0; i < n; ++i)
                if (const CodeGrandeur c = codes_[i]; c != grandeurInconnue)
                    (*courantes_[size_t(pages_[i])]->ValeurVar[c])[r] = v[i];
            return true;
        }
        for (size_t i = 0; i < n; ++i)
            if (const TcolonneCSV &col = colonnes_[i]; col.code != grandeurInconnue)
                nombre(*courantes_[size_t(col.page)], col, r, v[i]);
        return true;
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

    // Row r of column col on page p: its value or its uncertainty, in its quantity's unit.
    static void ecrit(Tpage &p, const TcolonneCSV &col, int r, double x)
    {
        x = enUnite(x, col.puissance);
        if (col.incertitude)
            p.IncertVar[col.code].ecrit(std::size_t(r), x);
        else
            (*p.ValeurVar[col.code])[r] = x;
    }

    // A value of column col in row r of page p: a refused column's counted.
    void nombre(Tpage &p, const TcolonneCSV &col, int r, double x)
    {
        if (col.refusee) {
            ++refusees_[{col.titre, col.unite, col.code}];
            x = NaN;
        }
        ecrit(p, col, r, x);
    }

    // The cell of column col, in row r of page p.
    void cellule(Tpage &p, const TcolonneCSV &col, int r, QByteArrayView champ)
    {
        const CodeGrandeur c = col.code;
        if (col.refusee) {
            if (!champ.empty())
                ++refusees_[{col.titre, col.unite, c}];
            ecrit(p, col, r, NaN);
            return;
        }
        if (col.incertitude) {
            const double x = ReelOuNaN(champ);
            echecsIncertitudes_[c] += std::isnan(x) && !champ.empty() && !MotNumerique(champ);
            ecrit(p, col, r, x);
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
            // texts (textesLus), counted while it may be one of numbers. A missing value's
            // word in a column of words is one of its texts.
            if (std::isnan(x) && !champ.empty() && !MotNumerique(champ)) {
                ++echecs_[c];
                if (l_.nouveau) {
                    p.setTexteVar(c, r, TexteCellule(DecodeTexte(champ)));
                    mots_.set(c);
                }
            } else if (l_.nouveau && mots_[c] && MotNumerique(champ)) {
                p.setTexteVar(c, r, DecodeTexte(champ));
            }
        }
        ecrit(p, col, r, x);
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

public:
    // The columns a header could not read, said and counted.
    static void notePertesEntete(const TcolonnesEntete::Tresultat &c)
    {
        if (c.nonLues > 0)
            PerteLimite(constmes::ColonnesNonLues.arg(MaxGrandeurs).arg(c.nonLues));
        if (!c.sansNom.isEmpty())
            PerteLimite(constmes::ColonnesSansNom.arg(TitresColonnes(c.sansNom)));
        if (!c.horsGroupes.isEmpty())
            PerteLimite(constmes::GroupesNonLus.arg(c.groupes).arg(TitresColonnes(c.horsGroupes)));
        if (!c.sansGrandeur.isEmpty())
            PerteLimite(constmes::IncertitudesSansGrandeur.arg(TitresColonnes(c.sansGrandeur)));
        if (!c.unitesIllisibles.isEmpty())
            NoteModification(constmes::UnitesIllisibles.arg(TitresColonnes(c.unitesIllisibles)));
        NoteNonStockes({.colonnes = c.nonLues + c.sansNom.size() + c.horsGroupes.size() + c.sansGrandeur.size()});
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
// created whose first four values are all missing: said when later rows gave some, or when
// a title of the file named the column (nommees) and no row gave it a value.
void supprimeColonnes(TlectureCSV &l, TFichierMesuriel &f, const TsetGrandeur &creees, const TsetGrandeur &nommees)
{
    const QString date = f.indexDate != grandeurInconnue ? grandeurs[f.indexDate]->nom : QString();
    const QString heure = f.indexTime != grandeurInconnue ? grandeurs[f.indexTime]->nom : QString();
    const QString dateHeure = f.indexDateTime != grandeurInconnue ? grandeurs[f.indexDateTime]->nom : QString();
    for (const QString &nom : l.aSupprimer)
        SupprimeGrandeur(IndexNomGrandeur(nom), false); // made by the read: no undo record
    l.aSupprimer.clear();
    QStringList perdues, sansValeur;
    for (CodeGrandeur c = NbreGrandeurs - 1; c >= 0; --c) {
        if (!creees[c] || grandeurs[c]->genreG != Variable)
            continue;
        const bool vide = colonneVide(l, c);
        if (tientDesTextes(l, c)) {
            textesLus(l, c, vide);
        } else if (vide) {
            if (tientDesValeurs(l, c))
                perdues.prepend(grandeurs[c]->nom);
            else if (nommees[c])
                sansValeur.prepend(grandeurs[c]->nom);
            SupprimeGrandeur(c, false);
        }
    }
    if (!perdues.isEmpty())
        PerteLimite(constmes::ColonnesVidesAuDebut.arg(TitresColonnes(perdues)));
    if (!sansValeur.isEmpty())
        PerteLimite(constmes::ColonnesSansValeur.arg(TitresColonnes(sansValeur)));
    NoteNonStockes({.colonnes = perdues.size() + sansValeur.size()});
    // The codes moved down with the deletions.
    f.indexDate = IndexNomGrandeur(date);
    f.indexTime = IndexNomGrandeur(heure);
    f.indexDateTime = IndexNomGrandeur(dateHeure);
}

// --- new document

// One page a group; the columns of a group that gets none read nothing.
bool pagesDesGroupes(TlectureCSV &l, TFichierMesuriel &f, TcolonnesEntete::Tresultat &c)
{
    if (!AjoutePage())
        return false;
    l.pagesLues.push_back(pages[pageCourante]);
    for (int k = 2; k <= c.groupes && NouvellePage(); ++k)
        l.pagesLues.push_back(pages[pageCourante]);
    for (size_t i = 0; i < c.colonnes.size(); ++i)
        if (c.colonnes[i].page >= int(l.pagesLues.size())) {
            c.colonnes[i].code = grandeurInconnue;
            if (i < grandeurInconnue)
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
    const QStringList bruts = entete;
    nommeChampsVides(entete);
    // The units of a units line are known before the columns are given their quantities, so
    // that a group in other units gets its own.
    const TtitresLus lus = litTitres(l, entete);
    TcolonnesEntete entetes(f, true);
    TcolonnesEntete::Tresultat c = entetes.colonnes(lus.titres, bruts, lus.unites, true);
    TtableCSV::notePertesEntete(c);
    if (!pagesDesGroupes(l, f, c))
        return false;
    TtableCSV(l, f, entetes, std::move(c), lus.titres).lit();
    supprimeColonnes(l, f, entetes.creees, entetes.nommees);
    MajIndexGrandeurs();
    return NbreGrandeurs > 0 && l.pagesLues.front()->nmes() > 0;
}

// --- merge

// "x (min)" names the quantity xmin: where the document has none but has x, with a unit,
// the column is x in minutes, refused as a column in another unit.
bool enMinutes(const QString &titre)
{
    const qsizetype ouvre = titre.indexOf(u'(');
    if (ouvre < 1 || !QStringView(titre).sliced(ouvre).startsWith(u"(min)"))
        return false;
    const CodeGrandeur code = IndexNom(nomColonne(titre.left(ouvre)));
    if (!QuantiteExperimentale(code, Variable) || grandeurs[code]->nomUnite().isEmpty())
        return false;
    ErreurFichier = constmes::erUniteFusion.arg(titre.trimmed(), QStringLiteral("min"), grandeurs[code]->nomUnite());
    return true;
}

// A merge whose header does not name the document's experimental Variables, each once: the
// titles and the names said.
void refusNoms(const QStringList &entete)
{
    ErreurFichier = constmes::erNomsFusion.arg(TitresColonnes(entete), nomsExperimentaux());
}

bool litAjout(TlectureCSV &l, TFichierMesuriel &f)
{
    f.DecodeVariab.fill(grandeurInconnue);
    l.Lit();
    QStringList entete = champsEntete(l);
    nommeChampsVides(entete);
    if (l.fin)
        return false;
    TsetGrandeur prises;
    bool autres = entete.size() != NbreVariabExp;
    for (qsizetype i = 0; i < entete.size() && !autres; ++i) {
        const CodeGrandeur code = IndexNom(nomColonne(extraitUnite(entete[i]).nom));
        // Only the document's experimental Variables take values.
        if (!QuantiteExperimentale(code, Variable) || prises[code]) {
            if (enMinutes(entete[i]))
                return false;
            autres = true;
            break;
        }
        prises.set(code);
        f.DecodeVariab[i] = code;
    }
    if (autres) {
        refusNoms(entete);
        return false;
    }
    compteEntete(l, entete);
    const TtitresLus lus = litTitres(l, entete);
    TcolonnesEntete entetes(f, false);
    TcolonnesEntete::Tresultat c = entetes.colonnes(lus.titres, lus.titres, lus.unites, false);
    for (const TcolonneCSV &col : c.colonnes)
        if (col.refusee) {
            ErreurFichier = constmes::erUniteFusion.arg(col.titre, col.unite, grandeurs[col.code]->nomUnite());
            return false;
        }
    if (!AjoutePage())
        return false;
    l.pagesLues.push_back(pages[pageCourante]);
    TtableCSV(l, f, entetes, std::move(c), lus.titres).lit();
    supprimeColonnes(l, f, TsetGrandeur(), TsetGrandeur());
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
        QByteArray octets = Utf8SansMarque(litFichier(NomFichier));
        if (OctetsBinaires(octets)) {
            avant.restaure();
            ErreurFichier = constmes::erFormatFichier;
            return false;
        }
        TlectureCSV l(std::move(octets), NouveauFichier);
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
