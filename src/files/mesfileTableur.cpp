// The text tables: a file that no other reader takes, or the text of the clipboard, read as
// a new document or appended as a page. A table is a few optional comment lines, a names
// line with optional units and meanings lines, rows of numbers, then optionally a block of
// page constants and "&" sections of uncertainties and texts; TAB, blanks or commas
// separate the columns. A column headed "u(X)" after X's (as the copy of the table writes
// them) or "sigma_X" holds X's uncertainties; a unit may begin with a power of ten.
#include "files/mesfileTableur.h"

#include "files/celluleTableur.h"
#include "files/coordonneesfichier.h"
#include "files/lignesCSV.h"
#include "files/memovaleurs.h"
#include "files/mesfile.h"
#include "files/mesfileWin.h"
#include "files/pertesLecture.h"
#include "files/texteFichier.h"

#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/constmes.h"
#include "numerics/ligneswin.h"
#include "numerics/mesutil.h"
#include "numerics/saisienombre.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>
#include "numerics/nan.h"

namespace {

constexpr int MaxColonnes = grandeurInconnue + 1;
constexpr QStringView PrefixeIncertitude = u"sigma_";

bool ligneSection(QByteArrayView ligne) { return ligne.startsWith(char(CarSousSection.unicode())); }

// --- quantities

bool estGenre(CodeGrandeur code, TgenreGrandeur genre)
{
    return EstUtilisateur(code) && grandeurs[code]->genreG == genre;
}

// The quantity of that name and genre, found or created; none (128) for an empty name, a
// name of another kind of quantity, or a full table. The name of the row index or the time
// step is free for a quantity, as in every format.
CodeGrandeur quantite(const QString &nom, TgenreGrandeur genre)
{
    if (nom.isEmpty())
        return grandeurInconnue;
    const CodeGrandeur code = IndexNomGrandeur(nom);
    if (EstUtilisateur(code))
        return estGenre(code, genre) ? code : grandeurInconnue;
    return AjouteExperimentale(nom, genre);
}

// "sigma_X": the quantity X, whose uncertainties the column holds; none for another name.
CodeGrandeur sigmaDe(const QString &nom)
{
    return nom.startsWith(PrefixeIncertitude) ? IndexNomGrandeur(nom.mid(PrefixeIncertitude.size())) : grandeurInconnue;
}

// The code of the name among the quantities and parameters, the special quantities (the row
// index, the time step) left out: their names are free for a column.
CodeGrandeur codeColonne(const QString &nom)
{
    const CodeGrandeur code = IndexNom(nom);
    return code >= cFrequence && code <= cNpoints ? grandeurInconnue : code;
}

// The unit of a column; "°" and "rad" alone are also the document's angle unit. False for a
// unit that no unit of the program reads (kept as written).
bool donneUnite(CodeGrandeur code, QStringView texte, bool angle)
{
    const QString t = texte.trimmed().toString();
    if (t.isEmpty())
        return true;
    if (angle && t == u"°")
        ChangeUniteAngle(true);
    else if (angle && t == u"rad")
        ChangeUniteAngle(false);
    return LitUniteSaisie(*grandeurs[code], t);
}

// --- the reader

class TlectureTableur
{
public:
    explicit TlectureTableur(TFichierMesuriel &f) : f_(f), l_(f.donnees), n_(int(f.donnees.size()))
    {
        nomsTextes();
    }

    bool nouveau();
    bool ajoute();
    // What the rows gave that no quantity holds, said and counted.
    void dit() const;

private:
    TFichierMesuriel &f_;
    const TlignesTexte &l_;
    const int n_;
    const int nbreGrandeursAvant_ = NbreGrandeurs;
    const TsetGrandeur sansValeur_ = sansValeur();
    bool entete_ = false;      // the header gave the Variables
    int colonnes_ = 0;         // columns of values of a row
    QString commentaire_;
    bool avecCommentaire_ = false;
    QStringList premiersNoms_; // the names line's names, as written (no default names)
    QStringList bruts_;        // the same for the last names line
    QStringList incertains_;   // for each name "u(X)" of the last names line, X
    QStringList uniteIncertains_; // and for "u(X)(unit)", the unit
    int auDela_ = 0;           // columns of the last names line beyond those a line is split into
    std::array<int32_t, MaxColonnes> puissances_{}; // columns whose values times 10^n are in their quantity's unit
    QStringList brutsComplets_;       // the titles of the last names line, units included
    QStringList incertitudesNonLues_; // "u(X) (unit)" after no column of X, or in a unit X cannot take
    QStringList calculees_;           // an append's titles of quantities that no row fills
    QStringList unitesIllisibles_;    // "name (unit)" of the units no unit of the program reads
    std::bitset<MaxColonnes> incertitudesTexte_; // the columns "u(X)" of a text X, which holds none
    std::array<qsizetype, MaxColonnes> valeursIncertTexte_{}; // their cells that held something
    std::array<QString, MaxColonnes> titresIncertTexte_;      // and their titles
    int champsSimples_ = 0;    // the values of the last row rangeeSimple read, past attendu too
    std::vector<QByteArrayView> champs_;
    mutable TrangeesCSV decoupeur_{QByteArray()}; // the lines split into their fields, without quotes
    std::vector<Tcellule> rangee_;
    std::array<double, MaxColonnes> nombres_;
    QStringList nomsTextes_;                 // the quantities of the text sections
    std::bitset<MaxColonnes> colonnesTexte_; // the columns of the names line that they name
    std::array<int, MaxColonnes> illisibles_{}; // cells of each column that are no value, read as missing
    qsizetype enTrop_ = 0;                      // values of rows longer than the header, not read
    int lignesTexte_ = 0;                       // lines of words alone among the rows, not read
    int premiereTexte_ = 0;

    bool vide(QByteArrayView ligne) const;
    void nomsTextes();
    void colonnesTexte();
    bool ligneRangee(int i) const;
    void choixSeparateur();
    void decoupe(QByteArrayView ligne, std::vector<QByteArrayView> &champs) const;
    std::vector<QByteArrayView> champsSeparateur(QByteArrayView ligne, char separateur) const;
    std::vector<QByteArrayView> champsTab(QByteArrayView ligne) const;
    void noms(QByteArrayView ligne, bool defauts);
    int colonnesAuDela(QByteArrayView ligne, std::vector<QByteArrayView> champs) const;
    int creeQuantites(TgenreGrandeur genre);
    CodeGrandeur incertitudeDe(int i) const;
    // Column i is headed "u(X)" after a column of X.
    bool colonneIncertitude(int i) const;
    // Column i holds the uncertainties of the text x: none is stored, its cells are counted.
    bool incertitudeTexte(int i, CodeGrandeur x);
    void unites(QByteArrayView ligne, TgenreGrandeur genre, bool creesSeules);
    void echelles(QByteArrayView ligne);
    void unite(CodeGrandeur code, QStringView texte, bool angle);
    void unitesIncertitudes();
    bool echelle(int i, const Tgrandeur &g, const QString &texte);
    void convertit(Tpage &p, int r0) const;
    void significations(QByteArrayView ligne, TgenreGrandeur genre, bool creesSeules);
    bool ligneMeteo(QByteArrayView ligne) const;
    void secondsNoms(QByteArrayView ligne);
    int entete();
    void sansEntete(QByteArrayView ligne);
    void assemble(QByteArrayView ligne, int attendu);
    bool rangeeSimple(QByteArrayView ligne, int attendu, int &n);
    bool ligneDeTexte(int attendu, bool chiffres) const;
    int rangees(Tpage &p, int debut, int attendu);
    void valeursConstantes(Tpage &p, QByteArrayView ligne);
    void dateEtHeure() const;
    int constantes(Tpage &p, int k);
    int suiteConstantes(Tpage &p, int k, bool creesSeules);
    void correspondance();
    int constantesAjout(Tpage &p, int k);
    void sections(Tpage &p, int k, bool ajout);
    int incertitudes(Tpage &p, int debut, int n);
    int textes(Tpage &p, int debut, int n, bool ajout);

    bool creeIci(CodeGrandeur code) const { return code >= nbreGrandeursAvant_ && code < NbreGrandeurs; }
    // The Variables of the document before the read that hold no value on any page, in the
    // default display.
    static TsetGrandeur sansValeur()
    {
        TsetGrandeur r;
        for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
            bool vide = grandeurs[c]->genreG == Variable && grandeurs[c]->FormatU == fDefaut;
            for (int p = 1; p <= NbrePages && vide; ++p)
                for (int i = 0; i < pages[p]->nmes() && vide; ++i)
                    vide = pages[p]->ValeurVar[c] && std::isnan((*pages[p]->ValeurVar[c])[i]);
            r[c] = vide;
        }
        return r;
    }
    int finSection(int debut, int n) const
    {
        return int(std::clamp<qint64>(qint64(debut) + std::max(n, 0), 0, n_));
    }
    auto &decode(TgenreGrandeur genre) { return genre == Variable ? f_.DecodeVariab : f_.DecodeConst; }
    auto &precision(TgenreGrandeur genre) { return genre == Variable ? f_.isPrecVariab : f_.isPrecConst; }
};

// An empty line; with TAB separation, a line of TAB characters is a row of missing values.
// (A character beyond ASCII is bytes from 0x80 on, none of them blank.)
bool TlectureTableur::vide(QByteArrayView ligne) const
{
    const bool tab = f_.avecTab == sTab;
    return std::all_of(ligne.begin(), ligne.end(),
                       [tab](char c) { return tab ? c == ' ' : static_cast<unsigned char>(c) <= ' '; });
}

// The names of the text columns, from their sections ("&4 VARIAB_TEXTE" then the name),
// known before the header is read: the cells of such a column in the rows are texts. The
// lines of a section are passed over as sections() passes over them: a text of a section is
// never taken for a tag.
void TlectureTableur::nomsTextes()
{
    for (int i = 0; i + 1 < n_;) {
        const QByteArrayView ligne = l_.octets(i);
        if (!ligneSection(ligne) || !(ligne.contains("VARIAB_TEXTE") || ligne.contains("INCERT"))) {
            ++i;
            continue;
        }
        if (ligne.contains("VARIAB_TEXTE"))
            nomsTextes_.append(l_[i + 1].trimmed());
        i = std::max(finSection(i + 1, NbreLignesSection(l_[i])), i + 1);
    }
}

// The columns of the last names line that a text section names.
void TlectureTableur::colonnesTexte()
{
    colonnesTexte_.reset();
    for (int i = 0; i < int(f_.listeNom.size()) && i < MaxColonnes; ++i)
        colonnesTexte_[size_t(i)] = !f_.listeNom[i].isEmpty() && nomsTextes_.contains(f_.listeNom[i])
                                    && !colonneIncertitude(i); // "u(t)" holds no text of a u
}

// Line i is a row of values: its cells, those of the text columns left out, are numbers,
// dates or times, and one at least has a digit.
bool TlectureTableur::ligneRangee(int i) const
{
    if (colonnesTexte_.none())
        return LigneNombre(l_[i]);
    std::vector<QByteArrayView> champs;
    decoupe(l_.octets(i), champs);
    bool nombre = false;
    for (size_t j = 0; j < champs.size(); ++j) {
        const QString champ = QString::fromUtf8(champs[j]);
        if ((j < colonnesTexte_.size() && colonnesTexte_[j]) || champ.trimmed().isEmpty())
            continue;
        if (!LigneNombre(champ))
            return false;
        nombre = true;
    }
    return nombre;
}

// TAB when one of the first five lines holds one; else commas (with '.' decimals) or
// semicolons (with ',' decimals) when the first row of pure numbers among lines 2 to 4 (or
// line 1) shows them; blanks otherwise. Chosen for every text, however short.
void TlectureTableur::choixSeparateur()
{
    f_.avecTab = sBlanc;
    QChar separateur = u',';
    for (int i = 0; i < std::min(5, n_); ++i)
        if (l_.octets(i).contains('\t')) {
            f_.avecTab = sTab;
            break;
        }
    if (f_.avecTab != sTab)
        for (int i : {1, 2, 3, 0}) {
            if (i >= n_ || !LigneNombre(l_[i], true))
                continue;
            const QByteArrayView t = l_.octets(i);
            if (t.contains(';')) {
                f_.avecTab = sCSV;
                separateur = u';';
            } else if (t.contains(',') && t.contains('.')) {
                f_.avecTab = sCSV;
                separateur = u',';
            }
            break;
        }
    f_.separateurCsv = f_.avecTab == sTab ? QChar(u'\t') : f_.avecTab == sBlanc ? QChar(u' ') : separateur;
}

// The fields of a line: at every separator (an ending separator makes no empty last field),
// or at runs of blanks for blank separation. A field keeps its blanks and its quotes: the
// copy of a table writes a text raw in its cell.
void TlectureTableur::decoupe(QByteArrayView ligne, std::vector<QByteArrayView> &champs) const
{
    champs = champsSeparateur(ligne, f_.avecTab == sBlanc ? ' ' : f_.avecTab == sTab ? '\t' : char(f_.separateurCsv.unicode()));
}

std::vector<QByteArrayView> TlectureTableur::champsSeparateur(QByteArrayView ligne, char separateur) const
{
    decoupeur_.guillemets = false;
    decoupeur_.maxChamps = MaxColonnes;
    decoupeur_.separateur = separateur;
    decoupeur_.Decoupe(ligne);
    return decoupeur_.champs;
}

// The fields of a units or meanings line: at TAB characters, at the separator for comma
// separation.
std::vector<QByteArrayView> TlectureTableur::champsTab(QByteArrayView ligne) const
{
    return champsSeparateur(ligne, f_.avecTab == sCSV ? char(f_.separateurCsv.unicode()) : '\t');
}

// The fields of a line past the first MaxColonnes (champs, as decoupe gives them).
int TlectureTableur::colonnesAuDela(QByteArrayView ligne, std::vector<QByteArrayView> champs) const
{
    int n = 0;
    while (int(champs.size()) == MaxColonnes) {
        ligne = ligne.sliced(champs.back().data() + champs.back().size() - ligne.data());
        if (f_.avecTab != sBlanc) {
            if (ligne.isEmpty())
                break;
            ligne = ligne.sliced(1); // the separator after the last field split
        }
        decoupe(ligne, champs);
        n += int(champs.size());
    }
    return n;
}

// The names and units of a names line into listeNom and listeUnite: "Temps(s)" and "Temps
// in s" give Temps and s. With defauts an empty name becomes x and its column number.
void TlectureTableur::noms(QByteArrayView ligne, bool defauts)
{
    f_.listeNom.clear();
    f_.listeUnite.clear();
    bruts_.clear();
    brutsComplets_.clear();
    incertains_.clear();
    uniteIncertains_.clear();
    std::vector<QByteArrayView> champs;
    decoupe(ligne, champs);
    auDela_ = colonnesAuDela(ligne, champs);
    QStringList textes;
    for (QByteArrayView octets : champs) {
        const QString c = QString::fromUtf8(octets);
        // Blank separation: "(s)" after a name is its unit, not a column of its own; so is
        // "(m)" after "u(x)".
        if (f_.avecTab == sBlanc && UniteApresTitre(textes, c))
            textes.last() += c;
        else
            textes.append(c);
    }
    for (QString s : textes) {
        if (f_.avecTab == sTab) {
            if (const qsizetype k = s.indexOf(u" in "); k >= 0)
                s = s.left(k) + u'(' + s.mid(k + 4) + u')';
        }
        if (f_.avecTab != sBlanc)
            SupprimeEspaces(s);
        if (f_.avecTab == sTab && s == u"Magnum")
            s = QStringLiteral("x");
        // "T(max)" is T in the unit max; "u(x)(m)": the uncertainties of x in m, or a quantity u
        // in the unit x(m).
        const TchampEntete titre = LitTitre(s, {.parentheseAppariee = false,
                                                .uniteVide = f_.avecTab == sBlanc,
                                                .motsUnites = false,
                                                .uniteIncertitude = true});
        QString nom = titre.nom;
        incertains_.append(titre.incertitudeDe);
        uniteIncertains_.append(titre.uniteIncertitude);
        bruts_.append(nom);
        brutsComplets_.append(s);
        if (defauts && nom.isEmpty())
            nom = QStringLiteral("x") + QString::number(f_.listeNom.size());
        f_.listeNom.append(nom);
        f_.listeUnite.append(titre.unite);
    }
}

// The quantities of the names parsed (Variables of the header, Constantes of the constants
// block): column i gets the quantity of name i, or the uncertainties of X for "sigma_X".
// Returns the number of columns that got a quantity of their own.
int TlectureTableur::creeQuantites(TgenreGrandeur genre)
{
    auto &codes = decode(genre);
    auto &prec = precision(genre);
    int &nPrec = genre == Variable ? f_.NbrePrecVariab : f_.NbrePrecConst;
    const int n = std::min(int(f_.listeNom.size()), MaxColonnes);
    int crees = 0;
    int nonLues = auDela_; // columns that no quantity takes for lack of room
    for (int i = 0; i < MaxColonnes; ++i) {
        codes[i] = grandeurInconnue;
        prec[i] = false;
        if (i >= n)
            continue;
        const QString &nom = f_.listeNom[i];
        if (const CodeGrandeur x = incertitudeDe(i); estGenre(x, genre)) {
            if (incertitudeTexte(i, x))
                continue;
            codes[i] = x;
            prec[i] = true;
            ++nPrec;
            continue;
        }
        if (!uniteIncertains_.value(i).isEmpty()) { // "u(X)(unit)" after no column of X
            incertitudesNonLues_.append(brutsComplets_.value(i));
            continue;
        }
        if (const CodeGrandeur x = sigmaDe(nom); estGenre(x, genre)) {
            codes[i] = x;
            prec[i] = true;
            ++nPrec;
            continue;
        }
        codes[i] = quantite(nom, genre); // 128 once the table is full: the column reads nothing
        if (codes[i] == grandeurInconnue) {
            nonLues += !nom.isEmpty() && !EstUtilisateur(IndexNomGrandeur(nom));
            continue;
        }
        ++crees;
        unite(codes[i], f_.listeUnite[i], false);
    }
    if (nonLues > 0) {
        PerteLimite(constmes::ColonnesNonLues.arg(MaxGrandeurs).arg(nonLues));
        NoteNonStockes({.colonnes = nonLues});
    }
    return crees;
}

// Column i, headed "u(X)" as the copy of the table heads the uncertainties of X, after a
// column of X: the quantity X; none for another name, so that a voltage u headed "u(V)"
// stays a quantity of its own.
CodeGrandeur TlectureTableur::incertitudeDe(int i) const
{
    return colonneIncertitude(i) ? IndexNomGrandeur(incertains_.value(i)) : grandeurInconnue;
}

bool TlectureTableur::incertitudeTexte(int i, CodeGrandeur x)
{
    if (!estGenre(x, Variable) || (grandeurs[x]->fonct.genreC != g_texte && !nomsTextes_.contains(grandeurs[x]->nom)))
        return false;
    incertitudesTexte_.set(size_t(i));
    titresIncertTexte_[size_t(i)] = brutsComplets_.value(i);
    return true;
}

bool TlectureTableur::colonneIncertitude(int i) const
{
    const QString x = incertains_.value(i);
    for (int j = 0; j < i && !x.isEmpty(); ++j)
        if (f_.listeNom.value(j) == x && incertains_.value(j).isEmpty())
            return true;
    return false;
}

// The unit of quantity code, noted when the program reads none in it.
void TlectureTableur::unite(CodeGrandeur code, QStringView texte, bool angle)
{
    if (!donneUnite(code, texte, angle))
        unitesIllisibles_.append(grandeurs[code]->nom + QStringLiteral(" (") + texte.trimmed().toString() + u')');
}

// The uncertainty columns "u(X)(unit)" of a new document's header, once its units line gave
// X its unit: converted into it, or not read.
void TlectureTableur::unitesIncertitudes()
{
    for (int i = 0; i < std::min(int(uniteIncertains_.size()), MaxColonnes); ++i)
        if (const CodeGrandeur x = f_.DecodeVariab[size_t(i)]; f_.isPrecVariab[size_t(i)] && estGenre(x, Variable)
                                                                && !echelle(i, *grandeurs[x], uniteIncertains_[i])) {
            incertitudesNonLues_.append(brutsComplets_.value(i));
            f_.DecodeVariab[size_t(i)] = grandeurInconnue;
        }
}

// The units line of an append, for the columns of the document's quantities: a unit that
// differs from the quantity's by its power of ten only, as the grid shows a column ("km" for
// m, "10⁻³ J" for 10⁻⁷ J) and the copy of the table writes it, gives the power of ten that
// takes the column's values back into the quantity's unit.
void TlectureTableur::echelles(QByteArrayView ligne)
{
    const std::vector<QByteArrayView> champs = champsTab(ligne);
    for (int i = 0; i < int(champs.size()) && i < MaxColonnes; ++i) {
        const CodeGrandeur code = f_.DecodeVariab[size_t(i)];
        if (estGenre(code, Variable) && !creeIci(code))
            echelle(i, *grandeurs[code], QString::fromUtf8(champs[size_t(i)]).trimmed());
    }
}

// Column i in the unit texte, for the quantity g: the power of ten that takes its values
// into g's unit when only that differs; false for a unit of another dimension. A quantity
// without a unit, or with one no unit of the program reads, takes the values as they are.
bool TlectureTableur::echelle(int i, const Tgrandeur &g, const QString &texte)
{
    if (texte.isEmpty() || g.nomUnite().isEmpty() || texte == g.nomUnite() || !g.Correct)
        return true;
    Tunite u;
    if (!LitUniteSaisie(u, texte) || !u.UniteEgale(g) || u.DimensionPart != g.DimensionPart
        || TemperatureCelsius(u) != TemperatureCelsius(g))
        return false;
    puissances_[size_t(i)] = u.puissance - g.puissance;
    return true;
}

// The rows appended from r0 on, values and uncertainties, into their quantity's unit: a
// division by 10^-n for a negative n, so that 1500 mm are exactly 1.5 m.
void TlectureTableur::convertit(Tpage &p, int r0) const
{
    for (int j = 0; j < MaxColonnes; ++j) {
        const int32_t n = puissances_[size_t(j)];
        const CodeGrandeur c = f_.DecodeVariab[size_t(j)];
        if (n == 0 || !estGenre(c, Variable) || n < -300 || n > 300)
            continue;
        const PVecteur v = f_.isPrecVariab[size_t(j)] ? PVecteur(p.IncertVar[c]) : p.ValeurVar[c];
        if (!v)
            continue;
        const double dix = std::pow(10.0, std::abs(n));
        for (int r = r0; r < p.nmes() && r < int(v->size()); ++r)
            (*v)[r] = n > 0 ? (*v)[r] * dix : (*v)[r] / dix;
    }
}

// A units line: field i sets the unit of the quantity of column i (with creesSeules, only of
// a quantity this read created).
void TlectureTableur::unites(QByteArrayView ligne, TgenreGrandeur genre, bool creesSeules)
{
    const std::vector<QByteArrayView> champs = champsTab(ligne);
    for (int i = 0; i < int(champs.size()); ++i) {
        const CodeGrandeur code = decode(genre)[i];
        if (!precision(genre)[i] && estGenre(code, genre) && (!creesSeules || creeIci(code)))
            unite(code, QString::fromUtf8(champs[i]), true);
    }
}

// A meanings line: field i is the meaning of the quantity of column i, and a memo line.
void TlectureTableur::significations(QByteArrayView ligne, TgenreGrandeur genre, bool creesSeules)
{
    const std::vector<QByteArrayView> champs = champsTab(ligne);
    for (int i = 0; i < int(champs.size()); ++i) {
        const CodeGrandeur code = decode(genre)[i];
        const QString texte = QString::fromUtf8(champs[i]).trimmed();
        if (texte.isEmpty() || precision(genre)[i] || !estGenre(code, genre) || (creesSeules && !creeIci(code)))
            continue;
        MemoValeurs().Ajoute(u'\'' + grandeurs[code]->nom + u'=' + texte);
        grandeurs[code]->fonct.expression = texte;
    }
}

bool TlectureTableur::ligneMeteo(QByteArrayView ligne) const
{
    std::vector<QByteArrayView> champs;
    decoupe(ligne, champs);
    bool connu = false;
    for (QByteArrayView c : champs)
        MotMeteo(QString::fromUtf8(c), &connu);
    return connu;
}

// A second names line (weather stations: "TEMPERATURE" over "EXTERIEURE"): the two words of
// each column, abridged through the table, make its name ("Text") and its meaning; the
// table gives the unit of a temperature, a speed, a pressure or a humidity without one.
void TlectureTableur::secondsNoms(QByteArrayView ligne)
{
    noms(ligne, false);
    const QStringList seconds = bruts_;
    const int n = std::min(int(seconds.size()), NbreVariab);
    for (int i = 0; i < n; ++i) {
        const CodeGrandeur code = f_.DecodeVariab[i];
        if (f_.isPrecVariab[i] || !estGenre(code, Variable))
            continue;
        Tgrandeur &g = *grandeurs[code];
        const QString premier = premiersNoms_.value(i);
        g.fonct.expression = (premier + u' ' + seconds[i]).trimmed();
        const QString m1 = MotMeteo(premier), m2 = MotMeteo(seconds[i]);
        for (const QString &m : {m1, m2})
            if (const QString u = UniteMeteo(m); !u.isEmpty() && g.nomUnite().isEmpty())
                LitUniteSaisie(g, u);
        const QString nom = m1.size() + m2.size() >= 17 ? m1.left(8) + m2.left(8) : m1 + m2;
        const CodeGrandeur autre = IndexNomGrandeur(nom);
        if (!nom.isEmpty() && (autre == grandeurInconnue || autre == code))
            g.nom = nom;
    }
}

// The lines before the first row: comment lines (TAB separation: lines without TAB), the
// names line, then the units and meanings lines. Returns the index of the first row.
int TlectureTableur::entete()
{
    enum { Noms, Unites, Significations, Fini } etape = Noms;
    const bool dejaVariables = NbreVariab > 0;
    bool secondePossible = false, nomVide = false, premiereMeteo = false;
    int i = 0;
    for (; i < n_ && !ligneRangee(i); ++i) {
        const QString ligne = l_[i];
        const QByteArrayView octets = l_.octets(i);
        if (LigneExe(ligne))
            continue;
        if (f_.avecTab == sTab && !ligne.contains(u'\t')) {
            if (!ligne.isEmpty())
                MemoValeurs().Ajoute(u'\'' + ligne);
            commentaire_ = ligne;
            avecCommentaire_ = true;
            continue;
        }
        if (f_.avecTab != sTab && vide(l_.octets(i)))
            continue;
        switch (etape) {
        case Noms:
            if (dejaVariables) {
                // Names for the Variables the document has.
                for (int k = 0; k < MaxColonnes; ++k)
                    f_.DecodeVariab[k] = k < NbreVariab ? indexVariab[k] : grandeurInconnue;
                secondsNoms(octets);
                entete_ = true;
                colonnes_ = NbreVariab;
            } else {
                noms(octets, true);
                premiersNoms_ = bruts_;
                colonnesTexte();
                entete_ = creeQuantites(Variable) > 0;
                colonnes_ = std::min(int(f_.listeNom.size()), MaxColonnes);
                secondePossible = true;
                nomVide = bruts_.contains(QString());
                premiereMeteo = ligneMeteo(octets);
            }
            etape = Unites;
            break;
        case Unites:
            if (secondePossible && (ligneMeteo(octets) || (nomVide && premiereMeteo))) {
                secondsNoms(octets);
                secondePossible = false;
                break;
            }
            unites(octets, Variable, false);
            etape = Significations;
            break;
        case Significations:
            significations(octets, Variable, false);
            etape = Fini;
            break;
        case Fini:
            break;
        }
    }
    return i;
}

// Rows without a header: one Variable a value of the first row, var1, var2...
void TlectureTableur::sansEntete(QByteArrayView ligne)
{
    if (f_.avecTab != sCSV) {
        f_.avecTab = ligne.contains('\t') ? sTab : sBlanc;
        f_.separateurCsv = f_.avecTab == sTab ? QChar(u'\t') : QChar(u' ');
    }
    decoupe(ligne, champs_);
    colonnes_ = int(champs_.size());
    for (int j = 0; j < MaxColonnes; ++j) {
        f_.isPrecVariab[j] = false;
        f_.DecodeVariab[j] = grandeurInconnue;
        if (j < colonnes_)
            f_.DecodeVariab[j] = j < NbreVariab ? indexVariab[j] : quantite(QStringLiteral("var") + QString::number(j + 1), Variable);
    }
}

// The cells of a row into rangee_. With TAB or comma separation, a row that has its expected
// number of values while fields remain loses the first cell that did not convert, so that
// the remaining fields still fill it (a unit written in a cell of its own); values beyond the
// expected ones are dropped.
void TlectureTableur::assemble(QByteArrayView ligne, int attendu)
{
    decoupe(ligne, champs_);
    rangee_.clear();
    for (size_t k = 0; k < champs_.size(); ++k) {
        Tcellule v = LitCellule(QString::fromUtf8(champs_[k]));
        if (rangee_.size() < colonnesTexte_.size() && colonnesTexte_[rangee_.size()])
            v.echec = false; // a text, which its section gives
        if (int(rangee_.size()) >= attendu) {
            const auto echec = std::find_if(rangee_.begin(), rangee_.end(), [](const Tcellule &x) { return x.echec; });
            if (f_.avecTab == sBlanc || echec == rangee_.end()) {
                enTrop_ += std::count_if(champs_.begin() + qsizetype(k), champs_.end(),
                                         [](QByteArrayView c) { return !QString::fromUtf8(c).trimmed().isEmpty(); });
                break;
            }
            rangee_.erase(echec);
            ++enTrop_;
        }
        rangee_.push_back(v);
    }
}

// A row of plain numbers (digits, a point or a decimal comma, a leading minus, an exponent)
// and, between separators, empty cells, read in one pass over the line's bytes: its first n
// values (n at most attendu) into nombres_. False for any other row, which assemble reads
// (and reads alike) from its text; a character beyond ASCII, never part of a number nor a
// separator, makes such a row.
bool TlectureTableur::rangeeSimple(QByteArrayView ligne, int attendu, int &n)
{
    const bool blancs = f_.avecTab == sBlanc;
    const char separateur = char(f_.separateurCsv.unicode());
    const char *p = ligne.data();
    const char *const e = p + ligne.size();
    auto finChamp = [&](const char *q) { return q == e || (blancs ? static_cast<unsigned char>(*q) <= ' ' : *q == separateur); };
    auto chiffre = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    constexpr ptrdiff_t longueurMax = 64;
    int champs = 0;
    bool dernierVide = false;
    for (;;) {
        if (blancs) {
            while (p < e && static_cast<unsigned char>(*p) <= ' ')
                ++p;
            if (p == e)
                break;
        }
        if (champs == MaxColonnes)
            return false;
        double x = NaN;
        const char *q = p;
        if (!finChamp(p)) {
            if (!chiffre(*p) && !(*p == '-' && p + 1 < e && chiffre(p[1])))
                return false;
            auto lu = std::from_chars(p, e, x);
            q = lu.ptr;
            if (q < e && *q == ',' && separateur != ',') {
                // A decimal comma: the cell read again with its first comma as a point.
                while (!finChamp(q))
                    ++q;
                char t[longueurMax];
                if (q - p > longueurMax)
                    return false;
                char *const f = std::copy(p, q, t);
                *std::find(t, f, ',') = '.';
                lu = std::from_chars(t, f, x);
                if (lu.ptr != f)
                    return false;
            }
            if (!finChamp(q) || lu.ec != std::errc() || q - p > longueurMax)
                return false;
        }
        nombres_[size_t(champs++)] = x;
        dernierVide = q == p;
        if (q == e)
            break;
        p = q + 1; // past the separator, or the blank that ends the cell
    }
    if (dernierVide) // a separator ends the line: no last cell
        --champs;
    n = std::min(champs, attendu);
    champsSimples_ = champs;
    return true;
}

void TlectureTableur::dit() const
{
    TnonStockes n;
    for (int j = 0; j < MaxColonnes; ++j)
        if (const CodeGrandeur c = f_.DecodeVariab[j]; illisibles_[size_t(j)] > 0 && EstUtilisateur(c)) {
            PerteLimite(TexteCellulesNonLues(grandeurs[c]->nom, illisibles_[size_t(j)]));
            n.cellules += illisibles_[size_t(j)];
        }
    if (enTrop_ > 0) {
        PerteLimite(constmes::ValeursHorsEntete.arg(enTrop_));
        n.cellules += enTrop_;
    }
    if (lignesTexte_ > 0) {
        PerteLimite(constmes::LignesTexte.arg(lignesTexte_).arg(premiereTexte_));
        n.rangees += lignesTexte_;
    }
    if (!incertitudesNonLues_.isEmpty()) {
        PerteLimite(constmes::IncertitudesSansGrandeur.arg(TitresColonnes(incertitudesNonLues_)));
        n.colonnes += incertitudesNonLues_.size();
    }
    if (!calculees_.isEmpty()) {
        PerteLimite(constmes::ColonnesCalculees.arg(TitresColonnes(calculees_)));
        n.colonnes += calculees_.size();
    }
    QStringList incertitudesTexte;
    for (size_t j = 0; j < valeursIncertTexte_.size(); ++j)
        if (valeursIncertTexte_[j] > 0) {
            incertitudesTexte.append(titresIncertTexte_[j]);
            n.cellules += valeursIncertTexte_[j];
        }
    if (!incertitudesTexte.isEmpty())
        PerteLimite(constmes::IncertitudesDeTextes.arg(TitresColonnes(incertitudesTexte)));
    if (!unitesIllisibles_.isEmpty())
        NoteModification(constmes::UnitesIllisibles.arg(TitresColonnes(unitesIllisibles_)));
    NoteNonStockes(n);
}

// The rows from line debut up to an empty line, a line beginning with '&' or the end: each
// a new row of the page (at most 131,072). Returns the line after them.
int TlectureTableur::rangees(Tpage &p, int debut, int attendu)
{
    int fin = debut;
    while (fin < n_ && !vide(l_.octets(fin)) && !ligneSection(l_.octets(fin)))
        ++fin;
    const int r0 = p.nmes();
    const int lignes = std::min(fin - debut, NmesMaxAbsolu - r0);
    if (lignes < fin - debut) {
        PerteLimite(constmes::LignesNonLues.arg(NmesMaxAbsolu).arg(fin - debut - lignes));
        NoteNonStockes({.rangees = fin - debut - lignes});
    }
    p.SetNmes(r0 + lignes);
    std::array<double *, MaxColonnes> cible{};
    for (int j = 0; j < MaxColonnes; ++j) {
        const CodeGrandeur c = f_.DecodeVariab[j];
        if (estGenre(c, Variable) && p.ValeurVar[c] && p.IncertVar[c] && !colonnesTexte_[size_t(j)])
            cible[j] = (f_.isPrecVariab[j] ? p.IncertVar[c] : p.ValeurVar[c])->data();
    }
    int k = 0; // the rows stored: the lines of text among them are none
    for (int r = 0; r < lignes; ++r) {
        if (int n; rangeeSimple(l_.octets(debut + r), attendu, n)) {
            for (int j = 0; j < n; ++j)
                if (cible[j] != nullptr)
                    cible[j][r0 + k] = nombres_[size_t(j)];
                else if (incertitudesTexte_[size_t(j)])
                    valeursIncertTexte_[size_t(j)] += !std::isnan(nombres_[size_t(j)]);
            for (int j = n; j < champsSimples_; ++j)
                enTrop_ += !std::isnan(nombres_[size_t(j)]);
            ++k;
            continue;
        }
        assemble(l_.octets(debut + r), attendu);
        if (ligneDeTexte(attendu, cible[0] != nullptr)) {
            if (lignesTexte_++ == 0)
                premiereTexte_ = debut + r + 1;
            continue;
        }
        for (int j = 0; j < int(rangee_.size()); ++j) {
            const Tcellule &v = rangee_[j];
            if (cible[j] == nullptr) {
                if (incertitudesTexte_[size_t(j)])
                    valeursIncertTexte_[size_t(j)] += v.echec || !std::isnan(v.valeur);
                continue;
            }
            cible[j][r0 + k] = v.valeur;
            illisibles_[size_t(j)] += v.echec;
            // Only a date or a time read makes the column one: a text that looks like a
            // time ("=SOMME(A1:A2)") is no time.
            if (v.genre == Tcase::nombre || v.echec || f_.isPrecVariab[j])
                continue;
            const CodeGrandeur c = f_.DecodeVariab[j];
            // An append changes only what it adds, and the display of a quantity that shows
            // no value yet: the display of the others stays.
            if (!creeIci(c) && !sansValeur_[c])
                continue;
            switch (v.genre) {
            case Tcase::date: f_.indexDate = c; grandeurs[c]->FormatU = fDate; break;
            case Tcase::heure: f_.indexTime = c; grandeurs[c]->FormatU = fTime; break;
            default: f_.indexDateTime = c; grandeurs[c]->FormatU = fDateTime; break;
            }
        }
        ++k;
    }
    p.SetNmes(r0 + k);
    return fin;
}

// The row just assembled is a line of words alone among the rows (a remark, a message of the
// instrument): not the header's count of cells, none a value, where the first column holds
// numbers (chiffres).
bool TlectureTableur::ligneDeTexte(int attendu, bool chiffres) const
{
    if (!chiffres || attendu < 2 || int(champs_.size()) == attendu || colonnesTexte_[0])
        return false;
    bool texte = false;
    for (size_t j = 0; j < rangee_.size(); ++j) {
        if (!rangee_[j].echec && !std::isnan(rangee_[j].valeur))
            return false;
        texte = texte || rangee_[j].echec;
    }
    return texte;
}

// The constants row: the page's values of the constants of its columns, or their
// uncertainties.
void TlectureTableur::valeursConstantes(Tpage &p, QByteArrayView ligne)
{
    assemble(ligne, std::min(int(f_.listeNom.size()), MaxColonnes));
    for (int j = 0; j < int(rangee_.size()); ++j) {
        const CodeGrandeur c = f_.DecodeConst[j];
        if (estGenre(c, Constante))
            (f_.isPrecConst[j] ? p.IncertConst : p.ValeurConst)[c] = rangee_[j].valeur;
    }
}

// A date column and a time column make the time t = date + time, the main graph's abscissa.
void TlectureTableur::dateEtHeure() const
{
    if (!f_.MemoDateEtHeure())
        return;
    TsuggestionCoordonnees s;
    s.abscisse = QStringLiteral("t");
    for (CodeGrandeur c = 0; c < NbreGrandeurs && s.ordonnees.size() < 6; ++c)
        if (grandeurs[c]->genreG == Variable && c != f_.indexDate && c != f_.indexTime)
            s.ordonnees.append(grandeurs[c]->nom);
    SuggereCoordonnees(s);
}

// The constants block of a new document, after blank lines: names, then units, meanings and
// values. Returns the line after it.
int TlectureTableur::constantes(Tpage &p, int k)
{
    if (n_ - k < 3)
        return k;
    while (k < n_ && vide(l_.octets(k)))
        ++k;
    if (k >= n_ || ligneSection(l_.octets(k)))
        return k;
    noms(l_.octets(k++), true);
    if (creeQuantites(Constante) == 0)
        return k;
    return suiteConstantes(p, k, false);
}

// The lines after the constants' names: units and meanings (when the line is no row of
// numbers), then the row of values. Returns the line after them.
int TlectureTableur::suiteConstantes(Tpage &p, int k, bool creesSeules)
{
    if (k < n_ && !ligneSection(l_.octets(k)) && !LigneNombre(l_[k]))
        unites(l_.octets(k++), Constante, creesSeules);
    if (k < n_ && !ligneSection(l_.octets(k)) && !LigneNombre(l_[k]))
        significations(l_.octets(k++), Constante, creesSeules);
    if (k < n_ && LigneNombre(l_[k]))
        valeursConstantes(p, l_.octets(k++));
    return k;
}

// The sections of uncertainties and text columns; other lines are passed over.
void TlectureTableur::sections(Tpage &p, int k, bool ajout)
{
    while (k < n_) {
        if (ligneSection(l_.octets(k))) {
            const QString ligne = l_[k];
            const int n = NbreLignesSection(ligne);
            if (ligne.contains(u"INCERT")) {
                k = incertitudes(p, k + 1, n);
                continue;
            }
            if (ligne.contains(u"VARIAB_TEXTE")) {
                k = textes(p, k + 1, n, ajout);
                continue;
            }
        }
        ++k;
    }
}

// n lines of uncertainties of rows 1..n: the runs of number characters of a line are those
// of the value columns in order. Lines beyond the page's rows are dropped.
int TlectureTableur::incertitudes(Tpage &p, int debut, int n)
{
    const int fin = finSection(debut, n);
    std::vector<double *> colonnes;
    for (int j = 0; j < MaxColonnes && int(colonnes.size()) < NbreVariab; ++j) {
        const CodeGrandeur c = f_.DecodeVariab[j];
        if (!f_.isPrecVariab[j] && estGenre(c, Variable) && p.IncertVar[c])
            colonnes.push_back(p.IncertVar[c]->data());
    }
    // The characters of numbers are ASCII: the runs are found in the line's bytes.
    auto classe = [](char c) { return ClasseCaractere(QChar(static_cast<unsigned char>(c))); };
    for (int r = 0; r < fin - debut && r < p.nmes(); ++r) {
        const QByteArrayView ligne = l_.octets(debut + r);
        size_t j = 0;
        for (qsizetype i = 0; i < ligne.size() && j < colonnes.size();) {
            if (!(classe(ligne[i]) & cNombre)) {
                ++i;
                continue;
            }
            const qsizetype d = i;
            while (i < ligne.size() && (classe(ligne[i]) & cNombre))
                ++i;
            double x;
            if (!saisienombre::lireReel(ligne.data() + d, ligne.data() + i, x))
                x = NaN;
            colonnes[j++][r] = x;
        }
    }
    return fin;
}

// A text column: n lines, the name of a quantity then the text of each row; taken only when
// there is one line a row. An append makes text only of a text Variable or one it created.
int TlectureTableur::textes(Tpage &p, int debut, int n, bool ajout)
{
    const int fin = finSection(debut, n);
    if (n != p.nmes() + 1 || debut >= n_)
        return fin;
    const CodeGrandeur code = IndexNomGrandeur(l_[debut].trimmed());
    if (!estGenre(code, Variable))
        return fin;
    const TgenreCalcul genre = grandeurs[code]->fonct.genreC;
    if (genre != g_texte && !(genre == g_experimentale && (!ajout || creeIci(code))))
        return fin;
    grandeurs[code]->fonct.genreC = g_texte;
    MajIndexGrandeurs();
    for (int r = 0; debut + 1 + r < fin; ++r)
        p.setTexteVar(code, r, TexteCellule(l_[debut + 1 + r]));
    return fin;
}

bool TlectureTableur::nouveau()
{
    TriDonnees = ReglagesFichiers.DataTrie;
    for (int i = 0; i < MaxColonnes; ++i) {
        f_.DecodeVariab[i] = i <= MaxGrandeurs ? i : grandeurInconnue;
        f_.DecodeConst[i] = i < NbreConstExp ? indexConstExp[i] : grandeurInconnue;
        f_.isPrecVariab[i] = f_.isPrecConst[i] = false;
    }
    f_.NbrePrecVariab = f_.NbrePrecConst = 0;
    f_.listeNom.clear();
    f_.listeUnite.clear();
    choixSeparateur();
    f_.indexDate = f_.indexTime = f_.indexDateTime = f_.indexTexte = grandeurInconnue;
    // A table without a row of numbers is no table (a file of another kind opened as one).
    const int premiere = entete();
    if (premiere >= n_)
        return false;
    unitesIncertitudes();
    if (!entete_) {
        sansEntete(l_.octets(premiere));
        if (colonnes_ == 0)
            return false;
    }
    if (!AjoutePage())
        return false;
    Tpage &p = *pages[pageCourante];
    if (avecCommentaire_)
        p.CommentaireP = commentaire_;
    const int k = rangees(p, premiere, colonnes_);
    convertit(p, 0);
    if (entete_) {
        dateEtHeure();
        sections(p, constantes(p, k), false);
    }
    MajIndexGrandeurs();
    p.affecteConstParam();
    p.affecteVariableP(false);
    return true;
}

// The columns of an appended table: a name of the document's experimental Variables goes
// to it, "sigma_X" to the uncertainties of X, an unknown name to the first experimental
// Variable no column took; with more columns than expected, an unknown name left over is a
// new Variable. A name of another kind of quantity reads nothing. The columns beyond the
// names keep the Variables of their position that no column took.
void TlectureTableur::correspondance()
{
    const int n = std::min(int(f_.listeNom.size()), MaxColonnes);
    const int attendu = f_.NbreVariabAlire;
    TsetGrandeur prises;
    std::vector<int> inconnues;
    for (int i = 0; i < MaxColonnes; ++i) {
        f_.DecodeVariab[i] = grandeurInconnue;
        f_.isPrecVariab[i] = false;
    }
    for (int i = 0; i < n; ++i) {
        const QString &nom = f_.listeNom[i];
        const CodeGrandeur code = codeColonne(nom);
        if (const CodeGrandeur x = incertitudeDe(i); x != grandeurInconnue) {
            // A text's uncertainty column, which older copies left empty, reads nothing: what
            // it holds is counted.
            if (!QuantiteExperimentale(x, Variable)) {
                incertitudeTexte(i, x);
                continue;
            }
            if (!echelle(i, *grandeurs[x], uniteIncertains_.value(i))) {
                incertitudesNonLues_.append(brutsComplets_.value(i));
                continue;
            }
            f_.DecodeVariab[i] = x;
            f_.isPrecVariab[i] = true;
            ++f_.NbrePrecVariab;
        } else if (!uniteIncertains_.value(i).isEmpty()) { // "u(X)(unit)" after no column of X
            incertitudesNonLues_.append(brutsComplets_.value(i));
        } else if (QuantiteExperimentale(code, Variable)) {
            if (!prises[code]) {
                f_.DecodeVariab[i] = code;
                prises.set(code);
            }
        } else if (nom.startsWith(PrefixeIncertitude)) {
            if (const CodeGrandeur x = sigmaDe(nom); QuantiteExperimentale(x, Variable)) {
                f_.DecodeVariab[i] = x;
                f_.isPrecVariab[i] = true;
                ++f_.NbrePrecVariab;
            } else if (code == grandeurInconnue) {
                inconnues.push_back(i);
            } else {
                calculees_.append(f_.listeNom[i]);
            }
        } else if (code == grandeurInconnue) {
            inconnues.push_back(i);
        } else if (!estGenre(code, Variable) || grandeurs[code]->fonct.genreC != g_texte) {
            // A name of the document that no row fills (a computed quantity, a constant); a
            // text Variable takes its texts from its section.
            calculees_.append(nom);
        }
    }
    auto premiereLibre = [&prises]() -> CodeGrandeur {
        for (int j = 0; j < NbreVariabExp; ++j)
            if (!prises[indexVariabExp[j]])
                return indexVariabExp[j];
        return grandeurInconnue;
    };
    int nonLues = auDela_; // columns that no quantity takes for lack of room
    for (int i : inconnues) {
        CodeGrandeur code = premiereLibre();
        if (code == grandeurInconnue && n > attendu) {
            code = quantite(f_.listeNom[i], Variable);
            if (code != grandeurInconnue)
                unite(code, f_.listeUnite[i], false);
            else
                nonLues += !f_.listeNom[i].isEmpty() && !EstUtilisateur(IndexNomGrandeur(f_.listeNom[i]));
        }
        if (code != grandeurInconnue) {
            f_.DecodeVariab[i] = code;
            prises.set(code);
        }
    }
    for (int i = n; i < MaxColonnes && i < NbreVariabExp; ++i)
        if (!prises[indexVariabExp[i]]) {
            f_.DecodeVariab[i] = indexVariabExp[i];
            prises.set(indexVariabExp[i]);
        }
    f_.NbreVariabAlire = std::max(attendu, n);
    if (nonLues > 0) {
        PerteLimite(constmes::ColonnesNonLues.arg(MaxGrandeurs).arg(nonLues));
        NoteNonStockes({.colonnes = nonLues});
    }
}

// The constants block of an append: the names of the document's experimental constants go
// to them; further names are new constants, with the units and meanings of the lines that
// follow.
int TlectureTableur::constantesAjout(Tpage &p, int k)
{
    while (k < n_ && vide(l_.octets(k)))
        ++k;
    if (k >= n_ || ligneSection(l_.octets(k)))
        return k;
    noms(l_.octets(k++), true);
    const int n = std::min(int(f_.listeNom.size()), MaxColonnes);
    const int connues = NbreConstExp;
    for (int i = 0; i < MaxColonnes; ++i) {
        f_.DecodeConst[i] = grandeurInconnue;
        f_.isPrecConst[i] = false;
        if (i >= n)
            continue;
        const QString &nom = f_.listeNom[i];
        const CodeGrandeur code = codeColonne(nom);
        const CodeGrandeur x = sigmaDe(nom);
        if (QuantiteExperimentale(code, Constante)) {
            f_.DecodeConst[i] = code;
        } else if (QuantiteExperimentale(x, Constante)) {
            f_.DecodeConst[i] = x;
            f_.isPrecConst[i] = true;
            ++f_.NbrePrecConst;
        } else if (i >= connues && code == grandeurInconnue) {
            f_.DecodeConst[i] = quantite(nom, Constante);
            if (f_.DecodeConst[i] != grandeurInconnue)
                unite(f_.DecodeConst[i], f_.listeUnite[i], false);
        }
    }
    return suiteConstantes(p, k, true);
}

bool TlectureTableur::ajoute()
{
    for (int i = 0; i < MaxColonnes; ++i) {
        f_.DecodeVariab[i] = i < NbreVariabExp ? indexVariabExp[i] : grandeurInconnue;
        f_.DecodeConst[i] = i < NbreConstExp ? indexConstExp[i] : grandeurInconnue;
        f_.isPrecVariab[i] = f_.isPrecConst[i] = false;
    }
    f_.NbrePrecVariab = f_.NbrePrecConst = 0;
    choixSeparateur();
    f_.listeNom.clear();
    f_.listeUnite.clear();
    f_.indexDate = f_.indexTime = f_.indexDateTime = f_.indexTexte = grandeurInconnue;
    // TAB separation: the lines before the first one with a TAB make the page comment.
    int i = 0;
    if (f_.avecTab == sTab)
        for (; i < n_ && !l_.octets(i).contains('\t'); ++i)
            if (!LigneExe(l_[i]))
                commentaire_ += l_[i];
    f_.NbreVariabAlire = NbreVariabExp + NbreVariabTexte;
    // The names line, then a units line for the columns that make new quantities.
    bool nomsLus = false, unitesLues = false;
    for (; i < n_ && !ligneRangee(i); ++i) {
        if (unitesLues || LigneExe(l_[i]) || vide(l_.octets(i)))
            continue;
        if (nomsLus) {
            unites(l_.octets(i), Variable, true);
            echelles(l_.octets(i));
            unitesLues = true;
            continue;
        }
        if (l_[i].size() <= 2)
            continue;
        noms(l_.octets(i), false);
        correspondance();
        colonnesTexte();
        nomsLus = true;
    }
    if (i >= n_ || !AjoutePage())
        return false;
    Tpage &p = *pages[pageCourante];
    p.CommentaireP = commentaire_;
    const int r0 = p.nmes();
    const int k = rangees(p, i, f_.NbreVariabAlire);
    convertit(p, r0);
    sections(p, constantesAjout(p, k), true);
    p.ModifiedP = true;
    if (p.nmes() == 0)
        return false;
    AjoutDansSimulation(); // before the recalculation, which would make its rows again
    MajIndexGrandeurs();
    p.RecalculP();
    p.affecteConstParam();
    p.affecteVariableP(false);
    ModifFichier = true;
    return true;
}

// The file's text in UTF-8; false, with the reader's error, when it cannot be read.
bool chargeTexte(const QString &nom, QByteArray &texte)
{
    QByteArray octets;
    if (!ChargeFichier(nom, octets)) {
        ErreurFichier = constmes::erLectureFichier;
        return false;
    }
    texte = Utf8Fichier(std::move(octets));
    return true;
}

} // namespace

QString SectionTextes(CodeGrandeur code, const Tpage &p, const QString &fin)
{
    QString texte = QString(CarSousSection) + QStringLiteral("%1 VARIAB_TEXTE").arg(p.nmes() + 1) + fin
                    + CelluleTabulee(grandeurs[code]->nom);
    for (int i = 0; i < p.nmes(); ++i)
        texte += fin + CelluleTexteTabulee(p.getTexteVar(code, i));
    return texte;
}

bool LitTexteTableur(TFichierMesuriel &f, const QString &texte, bool ajout)
{
    return LitOctetsTableur(f, texte.toUtf8(), ajout);
}

bool LitOctetsTableur(TFichierMesuriel &f, QByteArray utf8, bool ajout)
{
    const TlectureEnCours lecture(ajout);
    const TetatRetour avant(ajout);
    if (!ajout)
        CommenceLecture();
    ErreurFichier = constmes::erFormatFichier;
    if (OctetsBinaires(utf8)) { // bytes that are no text: nothing read
        avant.restaure();
        return false;
    }
    f.donnees.charge(std::move(utf8));
    bool ok = false;
    try {
        TlectureTableur t(f);
        ok = ajout ? t.ajoute() : t.nouveau();
        if (ok)
            t.dit();
    } catch (const std::exception &) {
        ok = false;
    }
    f.donnees.vide();
    if (ok)
        AnnoncePertes();
    else
        avant.restaure();
    return ok;
}

bool TFichierMesuriel::LitTableur(const QString &NomFichier)
{
    QByteArray texte;
    if (!chargeTexte(NomFichier, texte))
        return false;
    const bool ok = LitOctetsTableur(*this, std::move(texte), false);
    if (ok)
        ModeAcquisition = AcqFichier;
    return ok;
}

bool TFichierMesuriel::AjouteTableur(const QString &NomFichier)
{
    QByteArray texte;
    if (!chargeTexte(NomFichier, texte))
        return false;
    return LitOctetsTableur(*this, std::move(texte), true);
}
