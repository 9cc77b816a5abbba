#include "files/mesfileWin.h"

#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/sauvegarde.h"
#include "document/reglagesAjustement.h"
#include "files/memovaleurs.h"
#include "files/mesfile.h"
#include "files/pertesLecture.h"
#include "numerics/constmes.h"
#include "numerics/ligneswin.h"
#include "numerics/maths.h"
#include "numerics/mesutil.h"
#include "numerics/saisienombre.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>
#include "numerics/nan.h"

namespace {

template <class S, std::size_t N>
QString tag(const TtagSection<S> (&table)[N], S s)
{
    for (const TtagSection<S> &t : table)
        if (t.section == s && !t.tag.isEmpty())
            return t.tag.toString();
    return {};
}

template <class S, std::size_t N>
S classe(const TtagSection<S> (&table)[N], const QString &ligne, int n)
{
    const QStringView cle = ligne.size() > 3 ? QStringView(ligne).sliced(3) : QStringView();
    auto tient = [&ligne](QStringView mot) { return mot.isEmpty() || ligne.contains(mot); };
    for (const TtagSection<S> &t : table)
        if ((t.debut.isEmpty() || cle.startsWith(t.debut)) && tient(t.mot1) && tient(t.mot2)
            && (t.lignes < 0 || t.lignes == n))
            return t.section;
    return S::Inconnue;
}


struct Jeton
{
    const char *debut;
    const char *fin;
};

// Cuts a row into at most jetons.size() tokens: runs of characters above the blank, or a
// text between double quotes, which may hold blanks. Returns the number found.
int decoupe(const QByteArray &ligne, std::vector<Jeton> &jetons)
{
    const char *p = ligne.constData();
    const char *const e = p + ligne.size();
    int n = 0;
    while (n < int(jetons.size())) {
        while (p < e && static_cast<unsigned char>(*p) <= ' ')
            ++p;
        if (p == e)
            break;
        if (*p == '"') {
            const char *debut = ++p;
            while (p < e && *p != '"')
                ++p;
            jetons[n++] = {debut, p};
            if (p < e)
                ++p;
        } else {
            const char *debut = p;
            while (p < e && static_cast<unsigned char>(*p) > ' ')
                ++p;
            jetons[n++] = {debut, p};
        }
    }
    return n;
}

// The value of a token: NaN for an empty one and for the old missing-value marker.
bool valeur(const Jeton &j, double &x)
{
    if (j.debut == j.fin) {
        x = NaN;
        return true;
    }
    // The usual number, read at once; anything else (a sign '+', a value out of range, a
    // text) by the general conversion.
    bool lu = false;
    if (const std::size_t n = j.fin - j.debut; n < 32 && *j.debut != '+') {
        char buf[32];
        for (std::size_t i = 0; i < n; ++i)
            buf[i] = j.debut[i] == ',' ? '.' : j.debut[i];
        const auto r = std::from_chars(buf, buf + n, x);
        lu = r.ptr == buf + n && r.ec == std::errc();
    }
    if (!lu && !saisienombre::lireReel(j.debut, j.fin, x))
        return false;
    if (x == 1e-26)
        x = NaN;
    return true;
}

// The bytes of the line just read (empty past the end of the file).
QByteArray ligneBrute()
{
    if (FinFichierWin || IndexLigneWin < 1 || IndexLigneWin > LignesWin.size())
        return {};
    return LignesWin.at(IndexLigneWin - 1);
}

// The first column of each code, or nullptr when the page has none for it.
std::vector<double *> colonnes(ParGrandeur<PVecteur> &source, std::span<const CodeGrandeur> codes)
{
    std::vector<double *> c(codes.size(), nullptr);
    for (size_t j = 0; j < codes.size(); ++j)
        if (codes[j] >= 0 && codes[j] < grandeurInconnue && source[codes[j]])
            c[j] = source[codes[j]]->data();
    return c;
}

// A section or sub-section line, in any of its forms: it ends the rows of a page, whatever
// their count said, so that no value is ever taken from the next section.
bool ligneTag(const QByteArray &b)
{
    return b.startsWith('&') || b.startsWith('#') || b.startsWith(char(0xA3)) || b.startsWith("\xC2\xA3");
}

// The tag line read as bytes made the current line, as LitLigneWin would have made it.
void faitCourante(QByteArray b)
{
    if (b.startsWith('#'))
        b[0] = char(0xA3);
    if (b.startsWith("\xC2\xA3"))
        b.remove(0, 1);
    LigneWin = DeWindows1252(b);
}

} // namespace

QString TagSection(Tsection s) { return tag(TagsSections, s); }
QString TagSousSection(TsousSection s) { return tag(TagsSousSections, s); }
Tsection ClasseSection(const QString &ligne) { return classe(TagsSections, ligne, -1); }
TsousSection ClasseSousSection(const QString &ligne, int n) { return classe(TagsSousSections, ligne, n); }

QString LitDonneeWin(bool code)
{
    if (code)
        LitChaineWin();
    else
        LitLigneWin();
    const QByteArray brute = ligneBrute();
    if (brute.startsWith('#') || brute.startsWith("\xC2\xA3"))
        LigneWin = code ? DecodeChaineWin(brute) : DeWindows1252(brute);
    return LigneWin;
}

void SauteLignesWin(int n)
{
    for (int i = 0; i < n; ++i) {
        LitLigneWin();
        if (FinFichierWin) {
            PerteEndommage(constmes::SectionCoupee);
            return;
        }
    }
}

void SauteSousSectionsWin()
{
    while (LigneWin.startsWith(CarSousSection)) {
        SauteLignesWin(NbreLignesSection(LigneWin));
        LitLigneWin();
    }
}

void LitValeursWin(Tpage &p, int n, std::span<const CodeGrandeur> codes)
{
    const int page = pageCourante;
    p.SetNmes(std::clamp(n, 0, NmesMaxAbsolu));
    std::vector<double *> c = colonnes(p.ValeurVar, codes);
    std::vector<Jeton> jetons(codes.size());
    std::vector<double> rangee(codes.size());
    int lues = 0;             // rows the file holds up to the next tag
    int illisible = 0;        // the first row that is not numbers (1-based), 0: none
    while (true) {
        const QByteArray brute = LitOctetsWin(); // the rows are never made text
        if (FinFichierWin) {
            LigneWin.clear();
            break;
        }
        if (ligneTag(brute)) {
            faitCourante(brute);
            break;
        }
        if (illisible > 0)
            continue;
        const int k = decoupe(brute, jetons);
        bool lu = true;
        for (size_t j = 0; j < codes.size() && lu; ++j) {
            if (int(j) >= k)
                rangee[j] = NaN;
            else
                lu = valeur(jetons[j], rangee[j]);
        }
        if (!lu) {
            illisible = lues + 1;
            continue;
        }
        if (lues < NmesMaxAbsolu) {
            if (lues >= p.nmes()) { // more rows than announced: the columns grow and move
                p.SetNmes(std::min(std::max(2 * lues, 1024), NmesMaxAbsolu));
                c = colonnes(p.ValeurVar, codes);
            }
            for (size_t j = 0; j < codes.size(); ++j)
                if (c[j] != nullptr)
                    c[j][lues] = rangee[j];
        }
        ++lues;
    }
    p.SetNmes(std::min(lues, NmesMaxAbsolu));
    if (illisible > 0)
        PerteEndommage(constmes::PageLigneIllisible.arg(page).arg(illisible));
    else if (lues != n)
        PerteEndommage(constmes::PageLignesLues.arg(page).arg(lues).arg(n));
    if (illisible == 0 && lues < n)
        NoteNonStockes({.rangees = n - lues});
    if (lues > NmesMaxAbsolu) {
        PerteLimite(constmes::LignesNonLues.arg(NmesMaxAbsolu).arg(lues - NmesMaxAbsolu));
        NoteNonStockes({.rangees = lues - NmesMaxAbsolu});
    }
}

void LitIncertitudesWin(Tpage &p, int n, std::span<const CodeGrandeur> codes)
{
    // A column takes memory from its first number: a section of NaN leaves it out.
    const auto colonne = [&](size_t j) -> const ColonneIncert * {
        const CodeGrandeur code = codes[j];
        return code >= 0 && code < grandeurInconnue && p.IncertVar[code] ? &p.IncertVar[code] : nullptr;
    };
    std::vector<double *> c(codes.size(), nullptr);
    for (size_t j = 0; j < codes.size(); ++j)
        if (const ColonneIncert *u = colonne(j); u != nullptr && u->enMemoire())
            c[j] = (*u)->data();
    std::vector<Jeton> jetons(codes.size());
    int lues = 0;
    while (true) {
        const QByteArray brute = LitOctetsWin();
        if (FinFichierWin) {
            LigneWin.clear();
            break;
        }
        if (ligneTag(brute)) {
            faitCourante(brute);
            break;
        }
        if (lues < p.nmes()) {
            const int k = decoupe(brute, jetons);
            for (size_t j = 0; j < codes.size(); ++j) {
                double x = NaN;
                if (int(j) < k && !valeur(jetons[j], x))
                    x = NaN;
                if (const ColonneIncert *u = c[j] == nullptr && !std::isnan(x) ? colonne(j) : nullptr)
                    c[j] = (*u)->data();
                if (c[j] != nullptr)
                    c[j][lues] = x;
            }
        }
        ++lues;
    }
    if (lues != n)
        PerteEndommage(constmes::PageLignesLues.arg(pageCourante).arg(lues).arg(n));
}

void RetireLignesVides(Tpage &p)
{
    auto vide = [&p](int r) {
        for (int j = 0; j < NbreVariabExp; ++j) {
            const PVecteur &v = p.ValeurVar[indexVariabExp[j]];
            if (v && !std::isnan((*v)[r]))
                return false;
            // An uncertainty typed for a row whose value is still missing keeps the row.
            const TVecteur *u = p.IncertVar[indexVariabExp[j]].lue();
            if (u != nullptr && !std::isnan((*u)[r]))
                return false;
        }
        for (int k = 0; k < NbreVariabTexte; ++k)
            if (!p.getTexteVar(indexVariabTexte[k], r).isEmpty())
                return false;
        return true;
    };
    int n = p.nmes();
    while (n > 0 && vide(n - 1))
        --n;
    if (n != p.nmes())
        p.SetNmes(n);
}

// A simulated document keeps its abscissa range in MinSimulation..MaxSimulation.
void ajusteSimulation(Tpage &p)
{
    const int N = p.nmes();
    if (N < 2 || NbreGrandeurs == 0 || !p.ValeurVar[0])
        return;
    TVecteur &x = *p.ValeurVar[0];
    MinSimulation = x[0];
    MaxSimulation = x[N - 1];
    OrdonneReels(MinSimulation, MaxSimulation);
    if (MinSimulation == MaxSimulation)
        MaxSimulation = MinSimulation + 1;
    x[N - 1] = MaxSimulation;
    // One step beyond the last row: a ratio for an exponential fill, a difference otherwise,
    // so that the abscissa computed again is the one saved.
    if (EchelleLogSimulation && MinSimulation > 0)
        MaxSimulation *= std::pow(MaxSimulation / MinSimulation, 1.0 / (N - 1));
    else
        MaxSimulation += (MaxSimulation - MinSimulation) / (N - 1);
    x[0] = MinSimulation;
}

void AjoutDansSimulation()
{
    if (ModeAcquisition == AcqSimulation)
        ModeAcquisition = AcqFichier;
}

// --- state put back around a read

TmemoSauve::TmemoSauve() : lignes_(MemoValeurs().Lignes()), logBox_(MemoValeurs().LogBox()) {}

void TmemoSauve::restaure() const
{
    MemoValeurs().Vide();
    for (const QString &l : lignes_)
        MemoValeurs().Ajoute(l);
    MemoValeurs().SetLogBox(logBox_);
}

namespace {

// A character (or surrogate pair) that coded and plain lines both give back as it is.
bool gardeParLesLignes(const QString &c) { return RelueWin(c, true) == c && RelueWin(c, false) == c; }

// What stands for c in a name that every line keeps: c itself, the Latin letters of its
// name (ρ gives rho, a subscript ₂ its digit), else "?".
QString lettresLatines(const QString &c)
{
    if (gardeParLesLignes(c))
        return c;
    QString lettres;
    if (c.size() == 1)
        for (QChar l : CarLatexMath(c[0]))
            if (l.unicode() < 0x80 && l.isLetterOrNumber())
                lettres += l;
    return lettres.isEmpty() ? QStringLiteral("?") : lettres;
}

} // namespace

QString NomDistinct(const QString &nom, const std::function<bool(const QString &)> &libre)
{
    constexpr qsizetype longueurNom = 16;
    QString base;
    for (qsizetype i = 0; i < nom.size(); ++i) {
        const qsizetype n = nom[i].isHighSurrogate() && i + 1 < nom.size() && nom[i + 1].isLowSurrogate() ? 2 : 1;
        base += lettresLatines(nom.sliced(i, n));
        i += n - 1;
    }
    for (int k = 2;; ++k) {
        const QString numero = QString::number(k);
        const QString candidat = base.left(longueurNom - numero.size()) + numero;
        if (libre(candidat))
            return candidat;
    }
}

void CommenceLecture()
{
    ErreurFichier = constmes::erDonneesFichier;
    ModeAcquisition = AcqClavier;
    EchelleLogSimulation = false;
    MinSimulation = 0;
    MaxSimulation = 1;
    TriDonnees = ReglagesFichiers.DataTrie; // a file that does not say it: the preference
}

TetatLecture::TetatLecture()
    : mode(ModeAcquisition), angle(AngleEnDegre), ellipse(ReglagesAjustement.TraceEllipse), tri(TriDonnees),
      echelleLog(EchelleLogSimulation), mini(MinSimulation), maxi(MaxSimulation),
      nomTri(nomGrandeurTri)
{
}

void TetatLecture::restaure() const
{
    ResetDocument();
    restaureReglages();
}

void TetatLecture::restaureReglages() const
{
    memo.restaure();
    ModeAcquisition = mode;
    ChangeUniteAngle(angle);
    ReglagesAjustement.TraceEllipse = ellipse;
    TriDonnees = tri;
    EchelleLogSimulation = echelleLog;
    MinSimulation = mini;
    MaxSimulation = maxi;
    nomGrandeurTri = nomTri;
}

bool QuantiteExperimentale(CodeGrandeur code, TgenreGrandeur genre)
{
    return EstUtilisateur(code) && grandeurs[code]->genreG == genre
        && grandeurs[code]->fonct.genreC == g_experimentale;
}

TetatAjout::TetatAjout()
    : mode_(ModeAcquisition), angle_(AngleEnDegre), nbreGrandeurs_(NbreGrandeurs), nbrePages_(NbrePages),
      courante_(pageCourante)
{
    if (NbrePages > 0) {
        derniereVide_ = pages[NbrePages]->nmes() == 0;
        commentaire_ = pages[NbrePages]->CommentaireP;
    }
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
        formats_.push_back(grandeurs[c]->FormatU);
        calculs_.push_back(grandeurs[c]->fonct.genreC);
    }
}

void TetatAjout::restaure() const
{
    while (NbrePages > nbrePages_) {
        if (NbrePages > 1) {
            pageCourante = std::min(courante_, NbrePages - 1);
            SupprimePage(NbrePages, false);
        } else { // the document had no page
            delete pages[1];
            pages[1] = nullptr;
            NbrePages = 0;
        }
    }
    if (derniereVide_) { // the empty last page was used
        pages[NbrePages]->SetNmes(0);
        pages[NbrePages]->CommentaireP = commentaire_;
    }
    for (CodeGrandeur c = NbreGrandeurs - 1; c >= nbreGrandeurs_; --c)
        SupprimeGrandeur(c, false); // made by the read: no undo record
    for (CodeGrandeur c = 0; c < int(formats_.size()) && c < NbreGrandeurs; ++c) {
        grandeurs[c]->FormatU = formats_[c];
        grandeurs[c]->fonct.genreC = TgenreCalcul(calculs_[c]);
    }
    MajIndexGrandeurs();
    pageCourante = courante_;
    if (pageCourante > 0) {
        pages[pageCourante]->affecteConstParam();
        pages[pageCourante]->affecteVariableP(false);
    }
    memo_.restaure();
    ModeAcquisition = mode_;
    ChangeUniteAngle(angle_);
}

TetatRetour::TetatRetour(bool ajout)
{
    if (ajout)
        ajout_.emplace();
    else
        lecture_.emplace();
}

void TetatRetour::restaure() const
{
    if (ajout_)
        ajout_->restaure();
    else
        lecture_->restaure();
}

TlectureEnCours::TlectureEnCours(bool ajout) : ajout_(ajout)
{
    LectureEnCours = true;
    DebutPertes();
    if (ajout_)
        AjoutEnCours = true;
}

TlectureEnCours::~TlectureEnCours()
{
    LectureEnCours = false;
    if (ajout_)
        AjoutEnCours = false;
    FermeFluxWin(); // the lines, and the file read as the reader goes
}
