// The CSV layouts of laboratory instruments: three oscilloscope exports (memory length,
// description, record length) and a spectrophotometer's, each one page of two Variables;
// and a multi-run data logger's, one page per run.
#include "files/mesfileCSV.h"
#include "files/mesfileWin.h"
#include "files/pertesLecture.h"
#include "files/texteFichier.h"

#include "document/modele/cycledoc.h"
#include "document/formules/fonction.h"
#include "document/formules/grandeurs.h"
#include "document/modele/registre.h"
#include "document/modele/pages.h"
#include "document/modele/sauvegarde.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/ligneswin.h"
#include "numerics/saisienombre.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include "numerics/nan.h"

namespace {

bool estChiffre(char c) { return c >= '0' && c <= '9'; }

// The rows past what a page holds: the lines left that hold a character, with those already
// counted (deja), said and counted as not stored.
void rangeesAuDela(TlectureCSV &l, qsizetype deja = 0)
{
    QByteArray ligne;
    while (l.LitBrute(ligne))
        deja += !ligne.trimmed().isEmpty();
    if (deja > 0) {
        PerteLimite(constmes::LignesNonLues.arg(NmesMaxAbsolu).arg(deja));
        NoteNonStockes({.rangees = deja});
    }
}

// --- the instruments' two columns

struct Tcolonne
{
    QString nom;
    QString unite;
    QString sens; // the quantity's meaning
};

CodeGrandeur creeColonne(const Tcolonne &c, int position)
{
    const QString nom = c.nom.isEmpty() || IndexNom(c.nom) != grandeurInconnue ? NomParDefautCSV(position) : c.nom;
    const CodeGrandeur code = AjouteExperimentale(nom, Variable);
    if (code != grandeurInconnue) {
        DonneUniteLue(*grandeurs[code], c.unite);
        grandeurs[code]->fonct.expression = c.sens;
    }
    return code;
}

// The page of an instrument, read into the Variables of codes 0 and 1: a new document
// gets them first; a merge needs them to be experimental Variables. Null when the
// document cannot take the page.
Tpage *pageInstrument(TlectureCSV &l, const Tcolonne &a, const Tcolonne &b)
{
    if (l.nouveau) {
        if (creeColonne(a, 1) != 0 || creeColonne(b, 2) != 1)
            return nullptr;
    } else if (!QuantiteExperimentale(0, Variable) || !QuantiteExperimentale(1, Variable)) {
        return nullptr;
    }
    if (!AjoutePage())
        return nullptr;
    l.pagesLues.push_back(pages[pageCourante]);
    return pages[pageCourante];
}

// The page gets n rows; f(i) gives the values of t and V of row i.
template <class F>
void remplit(Tpage &p, int n, F f)
{
    p.SetNmes(n);
    TVecteur &t = *p.ValeurVar[0];
    TVecteur &v = *p.ValeurVar[1];
    for (int i = 0; i < n; ++i) {
        const auto [ti, vi] = f(i);
        t[i] = ti;
        v[i] = vi;
    }
}

Tcolonne temps() { return {QStringLiteral("t"), QStringLiteral("s"), {}}; }
Tcolonne tension() { return {QStringLiteral("V"), QStringLiteral("V"), {}}; }

// --- the oscilloscopes' header lines

// The text between the first and the second comma, to the end without a second one.
QByteArrayView entreVirgules(QByteArrayView ligne)
{
    const qsizetype v1 = ligne.indexOf(',');
    if (v1 < 0)
        return {};
    const qsizetype v2 = ligne.indexOf(',', v1 + 1);
    return v2 < 0 ? ligne.sliced(v1 + 1) : ligne.sliced(v1 + 1, v2 - v1 - 1);
}

double valeurEntete(QByteArrayView ligne) { return ReelCSV(entreVirgules(ligne)); }

// A count of the memory layouts; NaN when the text is none.
double compteOuNaN(QByteArrayView texte)
{
    int n;
    return saisienombre::lireEntier(texte.data(), texte.data() + texte.size(), n) ? n : NaN;
}

// The channel named by the file becomes the name of V, in a new document only and only
// when it makes a valid name that no quantity bears.
void renommeTension(const TlectureCSV &l, QByteArrayView ligne)
{
    if (!l.nouveau || NbreGrandeurs < 2)
        return;
    const QString nom = DecodeTexte(entreVirgules(ligne)).trimmed();
    const QString message = MessageErreurCompile;
    if (IndexNom(nom) == grandeurInconnue && VerifNom(nom, 1))
        grandeurs[1]->nom = nom;
    MessageErreurCompile = message;
}

// What tells apart the two layouts that store counts.
struct TdispositionComptes
{
    const char *echelle;       // volts per division ×25 per count
    const char *periode;       // the sample period
    const char *periodeAussi;  // another key of it, or null
    double diviseurPeriode;    // the period is the value over this
    const char *source;        // names the channel
    const char *finEntete;     // the last line of the header
    bool compteApresVirgule;   // the count is the second field, else the first
    bool detail;               // a "Mode,Detail" file writes each sample as its time and value
};

// The label of a header line: the text before its first comma.
QByteArrayView etiquette(QByteArrayView ligne)
{
    const qsizetype v = ligne.indexOf(',');
    return (v < 0 ? ligne : ligne.first(v)).trimmed();
}

// A sample line of two numbers, t and V as written.
bool paireDetail(QByteArrayView ligne, std::pair<double, double> &tv)
{
    const std::vector<QByteArrayView> champs = DecoupeSeparateur(ligne, ',', 3);
    return champs.size() >= 2 && LitReelCSV(champs[0], tv.first) && LitReelCSV(champs[1], tv.second);
}

// A sample line in detail, whatever it holds: a cell missing or unreadable is NaN.
std::pair<double, double> paireOuNaN(QByteArrayView ligne)
{
    const std::vector<QByteArrayView> champs = DecoupeSeparateur(ligne, ',', 3);
    return {champs.empty() ? NaN : ReelOuNaN(champs[0]), champs.size() < 2 ? NaN : ReelOuNaN(champs[1])};
}

bool litComptes(TlectureCSV &l, const TdispositionComptes &d)
{
    l.Rembobine();
    Tpage *p = pageInstrument(l, temps(), tension());
    if (p == nullptr)
        return false;
    double position = 0, periode = 1e-6, voltsParCompte = 0.001;
    bool detail = false;
    QByteArray ligne;
    while (l.LitBrute(ligne)) {
        if (ligne.contains(d.echelle))
            voltsParCompte = valeurEntete(ligne) / 25;
        if (ligne.contains(d.periode) || (d.periodeAussi != nullptr && ligne.contains(d.periodeAussi)))
            periode = valeurEntete(ligne) / d.diviseurPeriode;
        if (ligne.contains("Vertical Position"))
            position = valeurEntete(ligne);
        if (ligne.contains(d.source))
            renommeTension(l, ligne);
        if (d.detail && etiquette(ligne) == "Mode")
            detail = entreVirgules(ligne).trimmed() == "Detail";
        if (ligne.contains(d.finEntete))
            break;
    }
    // Every sample up to the rows a page can hold: a count, or in detail t and V as
    // written, which a first line of two numbers shows too.
    std::vector<std::pair<double, double>> echantillons;
    while (int(echantillons.size()) < NmesMaxAbsolu && l.LitBrute(ligne)) {
        const QByteArrayView echantillon = QByteArrayView(ligne).trimmed();
        if (echantillon.empty())
            continue;
        std::pair<double, double> tv;
        if (d.detail && (detail || echantillons.empty()) && paireDetail(echantillon, tv)) {
            detail = true;
            echantillons.push_back(tv);
            continue;
        }
        if (detail) {
            echantillons.push_back(paireOuNaN(echantillon));
            continue;
        }
        const qsizetype virgule = echantillon.indexOf(',');
        const double compte = compteOuNaN(d.compteApresVirgule ? entreVirgules(echantillon)
                                        : virgule < 0       ? echantillon
                                                            : echantillon.first(virgule));
        echantillons.emplace_back(int(echantillons.size()) * periode, compte * voltsParCompte + position);
    }
    rangeesAuDela(l);
    remplit(*p, int(echantillons.size()), [&](int i) { return echantillons[i]; });
    return p->nmes() > 128;
}

// The sample at the end of a record-length line: the last run of characters of a number
// that holds a digit; empty when the line has no digit.
QByteArrayView echantillonFinal(QByteArrayView ligne)
{
    qsizetype fin = ligne.size();
    while (fin > 0 && !estChiffre(ligne[fin - 1]))
        --fin;
    qsizetype debut = fin;
    constexpr std::string_view nombre = "0123456789-.Ee+";
    while (debut > 0 && nombre.find(ligne[debut - 1]) != std::string_view::npos)
        --debut;
    return ligne.sliced(debut, fin - debut);
}

// --- the data logger

struct TcleEnregistreur
{
    QStringView cle;
    QStringView symbole;
    QStringView sens;
};

constexpr std::array<TcleEnregistreur, 13> clesEnregistreur{{
    {u"Velocite", u"v", u"vitesse"},
    {u"Vitesseangulaire", u"ω", u"vitesse angulaire"},
    {u"Temps", u"t", u"temps"},
    {u"Position", u"d", u"position"},
    {u"PhaseShift", u"φ", u"phase"},
    {u"Frequency", u"f", u"fréquence"},
    {u"Velocity", u"v", u"vitesse"},
    {u"Angle", u"θ", u"angle"},
    {u"AngularVelocity", u"ω", u"vitesse angulaire"},
    {u"Force", u"F", u"force"},
    {u"AngularAcceleration", u"α", u"accélération angulaire"},
    {u"Time", u"t", u"temps"},
    {u"Acceleration", u"a", u"accélération"},
}};

constexpr int maxRuns = 13;
// The columns of a one-title-line export: every run the pages can hold, whatever their count.
constexpr int maxChampsTitre = 8192;

// A field "Angular Velocity (rad/s) Run #2" of a one-title-line export.
struct TchampRun
{
    QByteArrayView entete; // "Angular Velocity (rad/s)"
    QByteArrayView nom;    // "Angular Velocity"
    QByteArrayView unite;  // "rad/s"
    int numero = 0;        // 2
};

bool champRun(QByteArrayView champ, TchampRun &f)
{
    const qsizetype k = champ.lastIndexOf("Run #");
    if (k <= 0)
        return false;
    const QByteArrayView numero = champ.sliced(k + 5).trimmed();
    if (numero.empty() || numero.size() > 6 || !std::all_of(numero.begin(), numero.end(), estChiffre))
        return false;
    f.numero = 0;
    for (char c : numero)
        f.numero = f.numero * 10 + (c - '0');
    f.entete = champ.first(k).trimmed();
    if (f.entete.empty())
        return false;
    const qsizetype ouvre = f.entete.indexOf('(');
    const qsizetype ferme = f.entete.lastIndexOf(')');
    if (ouvre >= 1 && ferme > ouvre) {
        f.nom = f.entete.first(ouvre).trimmed();
        f.unite = f.entete.sliced(ouvre + 1, ferme - ouvre - 1).trimmed();
    } else {
        f.nom = f.entete;
        f.unite = {};
    }
    return true;
}

// A column name kept to ASCII letters and digits; the accented letters of UTF-8 (two
// bytes, the first 195) become their bare letter.
QString nomAscii(QByteArrayView champ)
{
    QString nom;
    for (qsizetype k = 0; k < champ.size(); ++k) {
        const auto c = static_cast<unsigned char>(champ[k]);
        if (c == 195) {
            if (++k >= champ.size())
                break;
            const auto s = static_cast<unsigned char>(champ[k]);
            if (s == 167)
                nom += u'c';
            else if (s >= 168 && s <= 171)
                nom += u'e';
            else if (s == 178)
                nom += u'2';
            else if (s == 180)
                nom += u'o';
            else if (s == 187 || s == 188)
                nom += u'u';
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || estChiffre(char(c))) {
            nom += QChar(c);
        }
    }
    return nom;
}

struct TnomEnregistreur
{
    QString nom;
    QString sens; // empty when no key of the table applied
};

TnomEnregistreur nomEnregistreur(QByteArrayView champ)
{
    TnomEnregistreur r{nomAscii(champ), {}};
    QString reste;
    QStringView symbole;
    for (const TcleEnregistreur &c : clesEnregistreur)
        if (r.nom.startsWith(c.cle)) {
            reste = r.nom.mid(c.cle.size());
            symbole = c.symbole;
            r.nom = c.symbole.toString() + reste;
            r.sens = c.sens.toString();
        }
    if (!r.sens.isEmpty() && reste == u"resultante") {
        r.nom = symbole.toString() + u'R';
        r.sens += QStringLiteral(" résultante");
    }
    return r;
}

class Tenregistreur
{
public:
    explicit Tenregistreur(TlectureCSV &l) : l_(l) {}

    // A line of run labels then a line of names; or, with titre, one line of
    // "Name (unit) Run #n" fields.
    bool lit(bool titre)
    {
        l_.Rembobine();
        QByteArray ligne;
        if (!l_.LitBrute(ligne))
            return false;
        if (titre) {
            l_.maxChamps = maxChampsTitre;
            colonnesTitre(ligne);
        } else {
            runs(ligne);
            if (l_.LitBrute(ligne))
                colonnes(ligne);
        }
        if (NbreGrandeurs == 0)
            return false;
        for (int r = 1; r <= int(etiquettes_.size()); ++r) {
            if (!NouvellePage())
                return false;
            pages[pageCourante]->CommentaireP = etiquettes_[r - 1];
        }
        valeurs();
        MajIndexGrandeurs();
        runsCourts();
        if (NbrePages >= 4)
            colonnesUniques();
        if (NbrePages >= 2)
            recopieTemps();
        videsOuNuls();
        l_.aSupprimer.removeDuplicates();
        for (const QString &nom : l_.aSupprimer)
            SupprimeGrandeur(IndexNomGrandeur(nom), false); // made by the read: no undo record
        l_.aSupprimer.clear();
        MajIndexGrandeurs();
        return NbrePages >= 1 && pages[1]->nmes() >= 1 && NbreGrandeurs > 1;
    }

private:
    TlectureCSV &l_;
    QStringList etiquettes_;        // label of run r at r - 1
    std::vector<int> run_;          // run of each column (0: none)
    std::vector<CodeGrandeur> code_; // quantity of each column (128: none)

    // Line 1: the run label of each column; a new label is the next run. The labels are
    // split at the separator alone: "Run #1" is one label.
    void runs(QByteArrayView ligne)
    {
        for (QByteArrayView champ : DecoupeSeparateur(ligne, l_.separateur)) {
            const QString etiquette = DecodeTexte(champ);
            qsizetype r = etiquettes_.indexOf(etiquette);
            if (r < 0) {
                etiquettes_.append(etiquette);
                r = etiquettes_.size() - 1;
            }
            run_.push_back(r + 1 <= maxRuns ? int(r) + 1 : 0);
        }
        while (etiquettes_.size() > maxRuns)
            etiquettes_.removeLast(); // runs beyond the thirteenth read nothing
    }

    // Line 2: the column names.
    void colonnes(QByteArrayView ligne)
    {
        const std::vector<QByteArrayView> champs = DecoupeSeparateur(ligne, l_.separateur);
        run_.resize(champs.size(), 0);
        code_.assign(champs.size(), grandeurInconnue);
        std::array<QStringList, maxRuns + 1> noms;
        for (size_t c = 0; c < champs.size(); ++c) {
            const TnomEnregistreur n = nomEnregistreur(champs[c]);
            if (n.nom.isEmpty() || run_[c] == 0)
                continue;
            CodeGrandeur code = IndexNom(n.nom);
            if (QuantiteExperimentale(code, Variable)) {
                if (run_[c] == 1 && !deplace(c, n.nom, noms))
                    continue;
            } else {
                code = AjouteExperimentale(n.nom, Variable);
                if (code == grandeurInconnue)
                    continue;
                grandeurs[code]->fonct.expression = n.sens.isEmpty() ? DecodeTexte(champs[c]) : n.sens;
            }
            code_[c] = code;
            noms[run_[c]].append(n.nom);
        }
    }

    // Line 1 of the one-title-line export: each field names its quantity, its unit and its
    // run; a run is a page, as many as the document can still add.
    void colonnesTitre(QByteArrayView ligne)
    {
        const std::vector<QByteArrayView> champs = DecoupeSeparateur(ligne, l_.separateur, maxChampsTitre);
        run_.assign(champs.size(), 0);
        code_.assign(champs.size(), grandeurInconnue);
        std::vector<int> numeros; // the run numbers in order of first appearance
        std::vector<QStringList> noms(1);
        const int libres = MaxPages - NbrePages;
        for (size_t c = 0; c < champs.size(); ++c) {
            TchampRun f;
            if (!champRun(champs[c], f))
                continue;
            auto r = std::find(numeros.begin(), numeros.end(), f.numero);
            if (r == numeros.end()) {
                numeros.push_back(f.numero);
                noms.emplace_back();
                r = numeros.end() - 1;
            }
            const int run = int(r - numeros.begin()) + 1;
            if (run > libres)
                continue; // beyond the pages the document can add
            const TnomEnregistreur n = nomEnregistreur(f.nom);
            if (n.nom.isEmpty() || noms[run].contains(n.nom))
                continue;
            CodeGrandeur code = IndexNom(n.nom);
            if (!QuantiteExperimentale(code, Variable)) {
                code = AjouteExperimentale(n.nom, Variable);
                if (code == grandeurInconnue)
                    continue;
                DonneUniteLue(*grandeurs[code], DecodeTexte(f.unite));
                grandeurs[code]->fonct.expression = n.sens.isEmpty() ? DecodeTexte(f.entete) : n.sens;
            }
            run_[c] = run;
            code_[c] = code;
            noms[run].append(n.nom);
        }
        for (size_t r = 0; r < numeros.size() && int(r) < libres; ++r)
            etiquettes_.append(QStringLiteral("Run #") + QString::number(numeros[r]));
        if (const int ignores = int(numeros.size()) - libres; ignores > 0)
            ServiceDialogue().Information(constmes::erRunsIgnores.arg(MaxPages).arg(ignores));
    }

    // A name of run 1 seen before goes to the first run from 2 that lacks it, a new run
    // when there is none yet; false beyond the thirteenth.
    bool deplace(size_t c, const QString &nom, const std::array<QStringList, maxRuns + 1> &noms)
    {
        int k = 2;
        while (k <= maxRuns && noms[k].contains(nom))
            ++k;
        if (k > maxRuns)
            return false;
        if (k > int(etiquettes_.size())) {
            etiquettes_.append(QString(QChar(65 + k)));
            k = int(etiquettes_.size());
        }
        run_[c] = k;
        return true;
    }

    // The rows: a cell goes to the next row of its run's page, which counts only when the
    // line gave it three cells at least, or every column of a run of fewer columns.
    void valeurs()
    {
        const int premierePage = NbrePages - int(etiquettes_.size()) + 1;
        std::vector<int> cellules(etiquettes_.size() + 1);
        std::vector<int> requises(etiquettes_.size() + 1);
        for (size_t c = 0; c < code_.size(); ++c)
            if (code_[c] != grandeurInconnue && run_[c] > 0 && run_[c] <= int(etiquettes_.size()))
                ++requises[run_[c]];
        for (int &n : requises)
            n = std::min(n, 3);
        for (;;) {
            l_.Lit();
            if (l_.fin || l_.champs.empty())
                return;
            std::fill(cellules.begin(), cellules.end(), 0);
            const size_t n = std::min(l_.champs.size(), code_.size());
            for (size_t c = 0; c < n; ++c) {
                const CodeGrandeur code = code_[c];
                if (code == grandeurInconnue || l_.champs[c].empty())
                    continue;
                Tpage &p = *pages[premierePage + run_[c] - 1];
                if (p.nmes() >= NmesMaxAbsolu)
                    continue;
                (*p.ValeurVar[code])[p.nmes()] = ReelOuNaN(l_.champs[c]);
                ++cellules[run_[c]];
            }
            for (int r = 1; r <= int(etiquettes_.size()); ++r) {
                Tpage &p = *pages[premierePage + r - 1];
                if (cellules[r] >= requises[r] && cellules[r] > 0)
                    p.SetNmes(p.nmes() + 1);
                else if (cellules[r] > 0)
                    effaceLigne(p, p.nmes()); // a row of too few cells leaves nothing behind
            }
        }
    }

    static void effaceLigne(Tpage &p, int ligne)
    {
        for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
            if (p.ValeurVar[c] && ligne < int(p.ValeurVar[c]->size()))
                (*p.ValeurVar[c])[ligne] = NaN;
    }

    // Columns of quantity code other than column c that still belong to a run.
    int autresColonnes(CodeGrandeur code, size_t c) const
    {
        int n = 0;
        for (size_t k = 0; k < code_.size(); ++k)
            if (k != c && run_[k] != 0 && code_[k] == code)
                ++n;
        return n;
    }

    void supprimeRun(int r)
    {
        for (size_t c = 0; c < code_.size(); ++c)
            if (run_[c] == r && code_[c] != grandeurInconnue && autresColonnes(code_[c], c) == 0)
                l_.aSupprimer.append(grandeurs[code_[c]]->nom);
        SupprimePage(r, false);
        for (int &k : run_)
            k = k == r ? 0 : k > r ? k - 1 : k;
    }

    // Runs of at most 7 rows go, while another run is left.
    void runsCourts()
    {
        for (int p = NbrePages; p >= 1; --p)
            if (NbrePages >= 2 && pages[p]->nmes() <= 7)
                supprimeRun(p);
    }

    // With four runs or more, a quantity of one column alone (other than t) goes.
    void colonnesUniques()
    {
        for (CodeGrandeur q = 0; q < NbreGrandeurs; ++q) {
            int n = 0;
            for (size_t c = 0; c < code_.size(); ++c)
                if (run_[c] != 0 && code_[c] == q)
                    ++n;
            if (n <= 1 && grandeurs[q]->nom != u"t")
                l_.aSupprimer.append(grandeurs[q]->nom);
        }
    }

    // A run whose third time is missing takes the times of run 1.
    void recopieTemps()
    {
        const CodeGrandeur t = IndexNomGrandeur(QStringLiteral("t"));
        if (!QuantiteExperimentale(t, Variable))
            return;
        const TVecteur &t1 = *pages[1]->ValeurVar[t];
        for (int p = 2; p <= NbrePages; ++p) {
            TVecteur &tp = *pages[p]->ValeurVar[t];
            if (pages[p]->nmes() >= 3 && !std::isnan(tp[2]))
                continue;
            const int n = std::min(pages[1]->nmes(), pages[p]->nmes());
            std::copy(t1.begin(), t1.begin() + n, tp.begin());
        }
    }

    static int videsOuNulsSur(const Tpage &p, CodeGrandeur q)
    {
        const TVecteur &v = *p.ValeurVar[q];
        return int(std::count_if(v.begin(), v.begin() + p.nmes(), [](double x) { return std::isnan(x) || x == 0; }));
    }

    // A quantity missing or zero on half the rows of every page goes; then a page where at
    // most one quantity is filled goes, while another is left.
    void videsOuNuls()
    {
        for (CodeGrandeur q = 0; q < NbreGrandeurs; ++q) {
            if (grandeurs[q]->genreG != Variable)
                continue;
            bool partout = true;
            for (int p = 1; p <= NbrePages && partout; ++p)
                partout = videsOuNulsSur(*pages[p], q) >= pages[p]->nmes() / 2;
            if (partout)
                l_.aSupprimer.append(grandeurs[q]->nom);
        }
        for (int p = NbrePages; p >= 1; --p) {
            if (NbrePages < 2)
                break;
            int remplies = 0;
            for (CodeGrandeur q = 0; q < NbreGrandeurs; ++q)
                if (grandeurs[q]->genreG == Variable && videsOuNulsSur(*pages[p], q) < pages[p]->nmes() / 2)
                    ++remplies;
            if (remplies <= 1)
                SupprimePage(p, false);
        }
    }
};

} // namespace

bool LitOscilloMemoire(TlectureCSV &l)
{
    return litComptes(l, {"Vertical Scale", "Sample Period", "Sampling Period", 1, "Source", "Waveform Data", false,
                          true});
}

bool LitOscilloDescription(TlectureCSV &l)
{
    return litComptes(l, {"VERTICAL SCALE", "TIME BASE SCALE", nullptr, 256, "Channel", "POINT,VALUE", true,
                          false});
}

bool LitOscilloEnregistrement(TlectureCSV &l)
{
    l.Rembobine();
    Tpage *p = pageInstrument(l, temps(), tension());
    if (p == nullptr)
        return false;
    // A setting the file lacks leaves V as read and the period of the other layouts.
    double echelle = 1, periode = 1e-6, decalage = 0, attenuation = 1, zero = 0, intervalle = 0;
    // A point format "Y" says the samples are values in the vertical unit already.
    bool valeursY = false;
    QByteArray source;
    std::vector<double> v;
    qsizetype auDela = 0; // samples past what a page holds
    QByteArray ligne;
    while (l.LitBrute(ligne)) {
        if (ligne.contains("Vertical Scale"))
            echelle = valeurEntete(ligne) / 2000;
        if (ligne.contains("Horizontal Scale"))
            periode = valeurEntete(ligne) * 1e-6 / 250;
        if (ligne.contains("Vertical Offset"))
            decalage = valeurEntete(ligne);
        if (ligne.contains("Probe Atten"))
            attenuation = valeurEntete(ligne);
        if (ligne.contains("Yzero"))
            zero = valeurEntete(ligne);
        const QByteArrayView cle = etiquette(ligne);
        if (cle == "Sample Interval")
            intervalle = valeurEntete(ligne);
        if (cle == "Pt Fmt")
            valeursY = entreVirgules(ligne).trimmed() == "Y";
        if (cle == "Source")
            source = ligne;
        const QByteArrayView echantillon = echantillonFinal(ligne);
        if (!echantillon.empty() && int(v.size()) < NmesMaxAbsolu)
            v.push_back(ReelOuNaN(echantillon));
        else if (!echantillon.empty())
            ++auDela;
    }
    rangeesAuDela(l, auDela);
    if (valeursY) {
        if (std::isfinite(intervalle) && intervalle > 0)
            periode = intervalle;
        if (!source.isEmpty())
            renommeTension(l, source);
        remplit(*p, int(v.size()), [&](int i) { return std::pair(i * periode, v[i]); });
        return p->nmes() > 128;
    }
    if (attenuation == 0)
        attenuation = 1;
    echelle /= attenuation;
    remplit(*p, int(v.size()), [&](int i) { return std::pair(i * periode, (v[i] - zero) * echelle + decalage); });
    return p->nmes() > 128;
}

namespace {

// "Longueur d'onde [nm]" gives the name Longueurdonde and the unit nm.
Tcolonne colonneSpectre(const QString &titre)
{
    const qsizetype ouvre = titre.indexOf(u'[');
    if (ouvre < 0)
        return {FiltreAlphaNum(titre).left(16), {}, titre};
    const qsizetype ferme = titre.indexOf(u']', ouvre + 1);
    const QString unite = titre.mid(ouvre + 1, ferme < 0 ? -1 : ferme - ouvre - 1).trimmed();
    return {FiltreAlphaNum(titre.left(ouvre)).left(16), unite, titre};
}

} // namespace

bool LitSpectrophotometre(TlectureCSV &l)
{
    QByteArray ligne;
    bool entete = false;
    while (!entete && l.LitBrute(ligne))
        entete = ligne.contains("Absorption");
    if (!entete)
        return false;
    const qsizetype tab = ligne.indexOf('\t');
    const QString titre1 = DecodeTexte(tab < 0 ? QByteArrayView(ligne) : QByteArrayView(ligne).first(tab)).trimmed();
    const QString titre2 = tab < 0 ? QString() : DecodeTexte(QByteArrayView(ligne).sliced(tab + 1)).trimmed();
    Tpage *p = pageInstrument(l, colonneSpectre(titre1), colonneSpectre(titre2));
    if (p == nullptr)
        return false;
    std::vector<std::pair<double, double>> lignes;
    while (int(lignes.size()) < NmesMaxAbsolu && l.LitBrute(ligne)) {
        const QByteArrayView texte(ligne);
        const qsizetype t1 = texte.indexOf('\t');
        if (t1 < 0)
            continue;
        const qsizetype t2 = texte.indexOf('\t', t1 + 1);
        const QByteArrayView second = t2 < 0 ? texte.sliced(t1 + 1) : texte.sliced(t1 + 1, t2 - t1 - 1);
        lignes.emplace_back(ReelOuNaN(texte.first(t1)), ReelOuNaN(second));
    }
    rangeesAuDela(l);
    remplit(*p, int(lignes.size()), [&](int i) { return lignes[i]; });
    return p->nmes() > 2;
}

bool LitEnregistreur(TlectureCSV &l)
{
    // The runs are pages of their own, numbered from the first: nothing to merge them into.
    if (!l.nouveau)
        return false;
    return Tenregistreur(l).lit(false);
}

bool TitreEnregistreur(QByteArrayView ligne, char separateur)
{
    bool run = false;
    TchampRun f;
    for (QByteArrayView champ : DecoupeSeparateur(ligne, separateur, maxChampsTitre)) {
        if (champ.empty())
            continue;
        if (!champRun(champ, f))
            return false;
        run = true;
    }
    return run;
}

bool LitEnregistreurTitre(TlectureCSV &l)
{
    if (!l.nouveau)
        return false;
    return Tenregistreur(l).lit(true);
}
