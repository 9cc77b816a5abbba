// The model text: the lines classified and compiled into the document's models, then the
// derivative trees with respect to the parameters that the fit evaluates.
#include "modelling/modeleNum.h"

#include "document/formules/compileDerivee.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/modele/uniteParametres.h"
#include "document/reglagesAjustement.h"
#include "modelling/hoteModele.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"

#include <algorithm>
#include <cmath>
#include "numerics/nan.h"

// Blanks of a model line: spaces and tabs, which the line's parsing ignores.
bool EstBlanc(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Takes the string by value and strips blanks from that copy, so the caller's text stays as
// written.
QString SansBlancs(QString s)
{
    s.removeIf(EstBlanc);
    return s;
}

namespace {

// The name of a line: its text before the first "=", blanks removed.
QString nomLigne(const QString &ligne)
{
    const qsizetype egal = ligne.indexOf(u'=');
    return SansBlancs(egal < 0 ? ligne : ligne.left(egal));
}

// Linear search over the 1-based Parametres[1..NbreParam], skipping null slots. An empty name
// never matches.
bool estParametre(const QString &nom)
{
    if (nom.isEmpty())
        return false;
    for (int i = 1; i <= NbreParam; ++i)
        if (Parametres[i] != nullptr && Parametres[i]->nom == nom)
            return true;
    return false;
}

// A line that mentions PI in any case, π or ω counts as working in radians. compileLigne then
// calls the host's PassageEnRadian for it.
bool demandeRadian(const QString &ligne)
{
    return ligne.contains(QStringLiteral("PI"), Qt::CaseInsensitive) || ligne.contains(u'π')
           || ligne.contains(u'ω');
}

// The characters pos..pos+lon-1 (1-based) of the blank-free line, mapped onto the line as
// written: [debut, fin) indexes of the line. A position 0 or past the end covers the line.
std::pair<qsizetype, qsizetype> selectionDansLigne(const QString &ligne, int pos, int lon)
{
    std::vector<qsizetype> indexes; // index in the line of each blank-free character
    for (qsizetype i = 0; i < ligne.size(); ++i)
        if (!EstBlanc(ligne[i]))
            indexes.push_back(i);
    const qsizetype n = qsizetype(indexes.size());
    if (n == 0)
        return {0, ligne.size()};
    if (pos < 1 || pos > n)
        return {indexes.front(), indexes.back() + 1};
    // The last covered character is pos-1+lon-1, with a length of 0 counted as 1, clamped to the
    // line. Example: "a = b+c" gives indexes [0,2,4,5,6]; pos 3, lon 2 gives dernier 3 and the
    // range [4,6), which is "b+" in the written line.
    const qsizetype dernier = std::clamp<qsizetype>(pos - 1 + std::max(lon, 1) - 1, pos - 1, n - 1);
    return {indexes[pos - 1], indexes[dernier] + 1};
}

// True when the two models' depend bitsets have at least one bit in common.
bool partageDependance(const Tmodele &a, const Tmodele &b)
{
    return (a.depend & b.depend).any();
}

} // namespace

TmodeleNum::TmodeleNum()
{
    suivis_.suit(derf);
    suivis_.suit(derfPente);
}

TmodeleNum::~TmodeleNum()
{
    LibereDerivees();
}

// Frees every tree in both derivative tables. ConstruitModele calls it before rebuilding them, and
// the destructor calls it at the end.
void TmodeleNum::LibereDerivees()
{
    for (auto &ligne : derf)
        for (Pelement &t : ligne)
            LibereElement(t);
    for (auto &ligne : derfPente)
        for (Pelement &t : ligne)
            LibereElement(t);
}

// --- compilation

bool TmodeleNum::compileLigne(const QString &ligne, int numero, QString &message, int &pos, int &lon)
{
    // Zero means "no position", which selectionDansLigne widens to the whole line when the error
    // is shown.
    pos = 0;
    lon = 0;
    const QString texte = SansBlancs(ligne);
    // ":=" marks a superposed function. It is tested on the raw line because a ":=" line also
    // contains "=".
    const bool superposee = ligne.contains(QStringLiteral(":="));
    // A line whose name is a parameter is accepted without using a model slot.
    if (!superposee && estParametre(nomLigne(ligne)))
        return true; // a parameter line stays in the text
    if (!superposee && !ligne.contains(u'=')) {
        message = constmes::erSyntaxeModele;
        return false;
    }
    // nombre is a reference, so the increment below updates NbreModele or NbreFonctionSuperposee
    // itself. Because slots are 1-based, the new count is also the slot index.
    int &nombre = superposee ? NbreFonctionSuperposee : NbreModele;
    // Checked before the increment, so at most NbreIntervalles lines of each kind are compiled.
    if (nombre >= NbreIntervalles) {
        message = constmes::erMaxModeles;
        return false;
    }
    ++nombre;
    Tmodele &m = superposee ? *FonctionsSuperposees[nombre] : *Modeles[nombre];
    m.LigneMemo = numero;
    bool ok = false;
    // compileM reports failure either by returning false or by throwing ECompile. Either way the
    // message ends up in MessageErreurCompile.
    try {
        ok = m.compileM(texte, pos, lon);
    } catch (const ECompile &e) {
        MessageErreurCompile = e.Message;
    }
    if (!ok) {
        message = MessageErreurCompile;
        return false;
    }
    if (superposee) {
        // Only a function or an equation can be superposed. pos and lon are cleared so that the
        // whole line is highlighted.
        if (m.genreC != g_fonction && m.genreC != g_equation) {
            message = constmes::erTypeModeles;
            pos = lon = 0;
            return false;
        }
        return true;
    }
    // CompileModele restarts from the first line when this flag is set, so the rest of the
    // bookkeeping would be thrown away.
    if (ParamInverseModifie)
        return true; // compiled again from the first line
    if (demandeRadian(texte))
        HoteModele().PassageEnRadian(false);
    // The models stay a "system" only while each later model has the same kind as the first. Two
    // differential models must also have different y.
    if (NbreModele >= 2) {
        const Tmodele &premier = *Modeles[1];
        const bool differentielle = premier.genreC == g_diff1 || premier.genreC == g_diff2;
        if (m.genreC != premier.genreC || (differentielle && m.indexY == premier.indexY))
            IsModeleSysteme = false;
    }
    intervalleSansNaN(NbreModele);
    return true;
}

// The interval of model m on the current page loses a first or last row whose y is missing.
void TmodeleNum::intervalleSansNaN(int m)
{
    Tpage *page = PageCourante();
    if (page == nullptr)
        return;
    Tpage &p = *page;
    // Only one row is trimmed at each end. Example: with 10 rows and v[0] and v[9] missing, Debut
    // goes from 0 to 1 and Fin from 9 to 8.
    const CodeGrandeur y = Modeles[m]->indexY;
    if (!EstUtilisateur(y) || !p.ValeurVar[y] || p.nmes() == 0)
        return;
    const TVecteur &v = *p.ValeurVar[y];
    if (p.Debut[m] == 0 && std::isnan(v[0]))
        p.Debut[m] = 1;
    // dernier >= 1 keeps Fin from going negative on a single-row page.
    const int dernier = p.nmes() - 1;
    if (p.Fin[m] == dernier && dernier >= 1 && std::isnan(v[dernier]))
        p.Fin[m] = dernier - 1;
}

bool TmodeleNum::CompileModele(const QStringList &Memo, int &PosErreur, int &LongErreur)
{
    // Every parameter starts as not inverted but invertible. Lines that keep a parameter
    // un-inverted then remove its invertibility.
    IsModeleSysteme = true;
    for (int i = 1; i <= MaxParametres; ++i) {
        ParamInverse[i] = false;
        ParamInversable[i] = true;
    }
    MessageErreurCompile.clear();
    ParamInverseModifie = false;
    QString message;
    int ligneErreur = -1, pos = 0, lon = 0;
    // Each restart makes one more parameter no longer invertible for good, so the restarts
    // are bounded; the bound only guards against a fault of the line compiler.
    for (int reprise = 0, i = 0; i < Memo.size(); ++i) {
        // Comment lines are skipped but still counted in i, so LigneMemo and error offsets refer
        // to indexes in Memo.
        if (isCommentaire(Memo[i]))
            continue;
        if (!compileLigne(Memo[i], i, message, pos, lon)) {
            ligneErreur = i;
            break;
        }
        if (ParamInverseModifie && reprise++ <= 2 * MaxParametres) {
            NbreModele = 0;
            NbreFonctionSuperposee = 0;
            MessageErreurCompile.clear();
            ParamInverseModifie = false;
            IsModeleSysteme = true;
            i = -1;
            continue;
        }
        // After a line compiles without a restart, every parameter not currently inverted stops
        // being invertible.
        for (int p = 1; p <= NbreParam; ++p)
            if (!ParamInverse[p])
                ParamInversable[p] = false;
    }
    TetatsModele etat = HoteModele().EtatModele();
    if (ligneErreur < 0) {
        TexteModele = Memo;
        // Parameter p is bit 100+p of depend, so NbreParamModele counts the parameters each model
        // uses.
        for (int k = 1; k <= NbreModele; ++k) {
            Tmodele &m = *Modeles[k];
            m.NbreParamModele = 0;
            for (int p = 1; p <= NbreParam; ++p)
                if (m.depend.test(100 + p))
                    ++m.NbreParamModele;
        }
        etat.inclut(NbreModele == 0 ? TetatModeleHote::PasDeModele : TetatModeleHote::ModeleDefini);
        if (NbreFonctionSuperposee > 0)
            etat.inclut(TetatModeleHote::SimulationDefinie);
    } else {
        MessageErreurCompile = message;
        qsizetype debut = 0;
        for (int i = 0; i < ligneErreur; ++i)
            debut += Memo[i].size() + 1;
        const auto [a, b] = selectionDansLigne(Memo[ligneErreur], pos, lon);
        PosErreur = int(debut + a + 1);
        LongErreur = int(b - a);
        AfficheErreur(MessageErreurCompile);
    }
    HoteModele().SetEtatModele(etat);
    HoteModele().ModeleModifie();
    // Set when any two models share a dependency bit.
    modeleDependant = false;
    for (int a = 1; a <= NbreModele; ++a)
        for (int b = a + 1; b <= NbreModele; ++b)
            if (partageDependance(*Modeles[a], *Modeles[b]))
                modeleDependant = true;
    return ligneErreur < 0;
}

// --- construction

void TmodeleNum::verifieGraphe()
{
    THoteModele &hote = HoteModele();
    const auto nom = [](CodeGrandeur c) {
        return EstUtilisateur(c) ? grandeurs[c]->nom : QString();
    };
    const QString X1 = nom(Modeles[1]->indexX);
    const QString Y1 = nom(Modeles[1]->indexY);
    const TcoordonneeModele c1 = hote.Coordonnee(1);
    // The graph already fits when its first coordinate plots y1 against x1 either way round. With
    // two or more models, it also fits when it pairs y1 with y2.
    bool accord = (c1.nomY == Y1 && c1.nomX == X1) || (c1.nomY == X1 && c1.nomX == Y1);
    if (NbreModele >= 2) {
        const QString Y2 = nom(Modeles[2]->indexY);
        accord = accord || (c1.nomY == Y2 && c1.nomX == Y1) || (c1.nomY == Y1 && c1.nomX == Y2);
    }
    // Nothing changes when the graph fits or the user declines the change.
    if (accord || !OKMes(constmes::ModificationGraphe))
        return;
    // The first model's (x, y) comes first, followed by later models that share x1 but have a
    // different y, for at most 6 coordinates.
    std::vector<TcoordonneeModele> coordonnees{{X1, Y1}};
    for (int k = 2; k <= NbreModele && coordonnees.size() < 6; ++k) {
        const QString x = nom(Modeles[k]->indexX);
        const QString y = nom(Modeles[k]->indexY);
        if (x == X1 && y != Y1)
            coordonnees.push_back({x, y});
    }
    hote.ImposeCoordonnees(coordonnees);
    hote.ModeleModifie();
}

void TmodeleNum::derivesFonction(int k)
{
    Tmodele &m = *Modeles[k];
    // Lineaire starts true and is cleared when any parameter's derivative still depends on some
    // parameter (bit 100+p in s).
    m.Lineaire = true;
    TsetGrandeur s;
    Tgrandeur *x = GrandeurUtilisateur(m.indexX);
    if (x != nullptr)
        DeriveeFonction(m, x, m.fchi2, s);
    // The model counts as linear in x when there is no x, or when its derivative with respect to x
    // does not depend on x.
    m.LineaireVar = x == nullptr || !s.test(m.indexX);
    // The x-derivative is kept only for ellipse tracing. derfPente[k][j] is rebuilt from it only
    // while fchi2 is non-null.
    if (!ReglagesAjustement.TraceEllipse)
        LibereElement(m.fchi2);
    for (int j = 1; j <= NbreParam; ++j) {
        LibereElement(derfPente[k][j]);
        if (m.fchi2 != nullptr)
            derfPente[k][j] = DeriveeElement(m.fchi2, Parametres[j]);
        DeriveeFonction(m, Parametres[j], derf[k][j], s);
        for (int p = 1; p <= NbreParam; ++p)
            if (s.test(100 + p))
                m.Lineaire = false;
    }
}

// Implicit F = 0: dy/dp = -(dF/dp)/(dF/dy).
void TmodeleNum::derivesEquation(int k)
{
    Tmodele &m = *Modeles[k];
    // Implicit equations are never marked linear.
    m.Lineaire = m.LineaireVar = false;
    LibereElement(m.fchi2);
    for (Pelement &e : derfPente[k])
        LibereElement(e);
    // dF/dy is built once, shared by every parameter and freed at the end.
    Pelement dFdy = DeriveeElement(m.calcul, m.addrY);
    for (int j = 1; j <= NbreParam; ++j) {
        Pelement e = DeriveeElement(m.calcul, Parametres[j]);
        DeriveeParamEquation(dFdy, e);
        derf[k][j] = e;
    }
    LibereElement(dFdy);
}

// Sensitivity s_j = ∂y/∂p_j of a differential model: s' = df/dy·s + df/dp (first order),
// s'' = df/dy·s + df/dy'·s' + df/dp (second order), starting at 1 for the parameter that
// is the initial value of y (of y'), else 0.
void TmodeleNum::sensibilites(int k)
{
    Tmodele &m = *Modeles[k];
    m.Lineaire = m.LineaireVar = false;
    LibereElement(m.fchi2);
    for (Pelement &e : derfPente[k])
        LibereElement(e);
    // Without a compiled tree, derf[k] is left untouched.
    if (m.calcul == nullptr)
        return;
    const Pelement f = m.calcul->OperandGlb;
    const bool second = m.genreC == g_diff2;
    Pelement dfdy = DeriveeElement(f, m.addrY);
    // dfdyp exists only for second-order models and is null otherwise.
    Pelement dfdyp = second ? DeriveeElement(f, m.addrYp) : nullptr;
    for (int j = 1; j <= NbreParam; ++j) {
        Pelement e = DeriveeElement(f, Parametres[j]);
        if (second)
            DeriveeParamEquaDiff2(dfdy, dfdyp, e, j);
        else
            DeriveeParamEquaDiff1(dfdy, e, j);
        // valeurGlb starts at 1 when Parametres[j] is calcul->varx. valeurInitDer starts at 1 only
        // in second order when it is calcul->vary.
        e->valeurGlb = m.calcul->varx == Parametres[j] ? 1 : 0;
        e->valeurInitDer = second && m.calcul->vary == Parametres[j] ? 1 : 0;
        derf[k][j] = e;
    }
    LibereElement(dfdy);
    LibereElement(dfdyp);
}

void TmodeleNum::ConstruitModele()
{
    THoteModele &hote = HoteModele();
    courant = {};
    // verifGraphe is set again just after this check, so clearing it skips only one build's check.
    if (verifGraphe && NbreModele >= 1)
        verifieGraphe();
    verifGraphe = true;
    // Slots beyond the current models lose VariableEgalAbscisse. The active ones are set at the
    // end.
    for (int k = NbreModele + 1; k <= NbreIntervalles; ++k)
        Modeles[k]->VariableEgalAbscisse = false;
    TetatsModele etat = hote.EtatModele();
    // ModeleLineaire is assumed here and then dropped by any nonlinear model. Only function models
    // can keep it.
    etat.inclut(TetatModeleHote::ModeleLineaire);
    LibereDerivees();
    for (int k = 1; k <= NbreModele; ++k) {
        switch (Modeles[k]->genreC) {
        case g_fonction:
            derivesFonction(k);
            if (!Modeles[k]->Lineaire)
                etat.exclut(TetatModeleHote::ModeleLineaire);
            break;
        case g_equation:
            etat.exclut(TetatModeleHote::ModeleLineaire);
            derivesEquation(k);
            break;
        case g_diff1:
        case g_diff2:
            etat.exclut(TetatModeleHote::ModeleLineaire);
            sensibilites(k);
            break;
        default:
            etat.exclut(TetatModeleHote::ModeleLineaire);
            break;
        }
    }
    // Parameter units are worked out after all derivatives are rebuilt.
    UniteParametres();
    etat.inclut(TetatModeleHote::UniteParamDefinie);
    // Each page loses its fit flags, and the theoretical values from the previous model are
    // replaced by NaN.
    for (int p = 1; p <= NbrePages; ++p) {
        Tpage &page = *pages[p];
        page.ParamAjustes = page.ModeleCalcule = page.ModeleErrone = false;
        for (int k = 1; k <= NbreIntervalles; ++k)
            if (page.ValeurTheorique[k])
                std::fill(page.ValeurTheorique[k]->begin(), page.ValeurTheorique[k]->end(), NaN);
    }
    etat.inclut(TetatModeleHote::ModeleConstruit);
    hote.SetEtatModele(etat);
    const CodeGrandeur abscisse = hote.AbscisseMonde();
    // If the host's abscissa is grandeurInconnue, no model is flagged.
    for (int k = 1; k <= NbreModele; ++k)
        Modeles[k]->VariableEgalAbscisse = abscisse != grandeurInconnue && Modeles[k]->indexX == abscisse;
}
