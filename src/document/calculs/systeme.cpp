#include "document/calculs/systeme.h"

#include "document/formules/analyseur.h"
#include "document/formules/evalue.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"
#include "numerics/rungekutta.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <vector>
#include "numerics/nan.h"

namespace {

enum GenreMembre { mFormule, mOrdre1, mOrdre2, mRecurrence };

struct Membre {
    CodeGrandeur code;
    GenreMembre genre;
    Pelement arbre = nullptr;                  // the derivative expression of an equation
    CodeGrandeur yp = grandeurInconnue;        // y' of an equation
    CodeGrandeur ypp = grandeurInconnue;       // y'' of a second-order equation
    Tgrandeur *initiale = nullptr;             // y0
    Tgrandeur *initialeP = nullptr;            // y'0
};

struct Systeme {
    std::vector<Membre> membres; // in code order
    TsetGrandeur codes;
    TsetGrandeur depend; // union of the members' dependencies
};

TVecteur *Colonne(Tpage &p, CodeGrandeur c)
{
    return EstUtilisateur(c) && p.ValeurVar[c] ? p.ValeurVar[c].get() : nullptr;
}

bool Ajoute(Tpage &p, Systeme &s, CodeGrandeur i, GenreMembre genre)
{
    Tgrandeur &g = *grandeurs[i];
    if (g.genreG != Variable || Colonne(p, i) == nullptr)
        return true; // nothing to write a row of
    if (int(s.membres.size()) >= NbreMaxSysteme) {
        AfficheErreur(constmes::erSystemeMaxi);
        return false;
    }
    Membre m{i, genre};
    const Pelement t = g.fonct.calcul;
    m.arbre = (genre == mOrdre1 || genre == mOrdre2) && t != nullptr ? t->OperandGlb : t;
    if (genre == mOrdre1 || genre == mOrdre2)
        m.yp = CodeDeGrandeur(g.fonct.addrYp);
    if (genre == mOrdre2)
        m.ypp = CodeDeGrandeur(g.fonct.addrYp2);
    const auto place = std::find_if(s.membres.begin(), s.membres.end(),
                                    [i](const Membre &a) { return a.code > i; });
    s.membres.insert(place, m);
    s.codes.set(i);
    s.depend |= g.fonct.depend;
    return true;
}

// The quantities of the kinds solved by this pass (recurrences, or equations), with those
// already marked as part of a system; then the formulas tied to them, until none joins.
// False when there is nothing to solve or the system is full (the message shown).
bool Construit(Tpage &p, Systeme &s, bool equations)
{
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur &g = *grandeurs[i];
        const TgenreCalcul c = g.fonct.genreC;
        GenreMembre genre;
        if (!equations && c == g_euler)
            genre = mRecurrence;
        else if (equations && c == g_diff1)
            genre = mOrdre1;
        else if (equations && c == g_diff2)
            genre = mOrdre2;
        else if (g.fonct.isSysteme && c != g_derivee && c != g_diff1 && c != g_diff2 && c != g_euler)
            genre = mFormule;
        else
            continue;
        if (!Ajoute(p, s, i, genre))
            return false;
    }
    if (std::none_of(s.membres.begin(), s.membres.end(),
                     [](const Membre &m) { return m.genre != mFormule; }))
        return false;
    bool ajoute;
    do {
        ajoute = false;
        for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
            Tgrandeur &g = *grandeurs[i];
            if (g.genreG != Variable || g.fonct.genreC != g_fonction || s.codes.test(i))
                continue;
            const bool lie = s.depend.test(i) && (g.fonct.depend & s.codes).any();
            const bool entre = i > s.membres.front().code && i < s.membres.back().code;
            if (!lie && !entre)
                continue;
            if (!Ajoute(p, s, i, mFormule))
                return false;
            g.fonct.isSysteme = true;
            ajoute = true;
        }
    } while (ajoute);
    return true;
}

Tgrandeur *Initiale(Tgrandeur *noeud, const Tgrandeur &y)
{
    if (noeud != nullptr)
        return noeud;
    const CodeGrandeur c = IndexValeurInitiale(y);
    return c == grandeurInconnue ? nullptr : grandeurs[c];
}

// Every member and the y' and y'' it fills: rows NaN.
void VideColonnes(Tpage &p, const Systeme &s)
{
    for (const Membre &m : s.membres)
        for (CodeGrandeur c : {m.code, m.yp, m.ypp})
            if (TVecteur *v = Colonne(p, c))
                std::fill(v->begin(), v->begin() + p.nmes(), NaN);
}

// The initial values of the recurrences and equations, from the page. A missing one leaves
// the system's columns NaN with the message, rather than the values of another page.
bool ValeursInitiales(Tpage &p, Systeme &s)
{
    for (Membre &m : s.membres) {
        if (m.genre == mFormule)
            continue;
        Tgrandeur &y = *grandeurs[m.code];
        const Pelement t = y.fonct.calcul;
        m.initiale = Initiale(t != nullptr ? t->varx : nullptr, y);
        bool ok = m.initiale != nullptr && !std::isnan(m.initiale->valCourante);
        QString nom = m.initiale != nullptr ? m.initiale->nom : y.nom + u'0';
        if (ok && m.genre == mOrdre2) {
            const Tgrandeur *yp = y.fonct.addrYp;
            m.initialeP = yp == nullptr ? nullptr : Initiale(t != nullptr ? t->vary : nullptr, *yp);
            ok = m.initialeP != nullptr && !std::isnan(m.initialeP->valCourante);
            if (m.initialeP != nullptr)
                nom = m.initialeP->nom;
            else if (yp != nullptr)
                nom = yp->nom + u'0';
        }
        if (!ok) {
            VideColonnes(p, s);
            MessageErreurCalcul = constmes::erValeurInitiale + nom;
            return false;
        }
    }
    return true;
}

void Marque(CodeGrandeur c)
{
    if (EstUtilisateur(c))
        grandeurs[c]->fonct.isSysteme = true;
}

void Ecrit(Tpage &p, CodeGrandeur c, int r, double v)
{
    if (TVecteur *col = Colonne(p, c))
        (*col)[r] = v;
}

} // namespace

// --- recurrences

void ResoudRecurrences(Tpage &p, CodeGrandeur &premier)
{
    Systeme s;
    if (!Construit(p, s, false) || !ValeursInitiales(p, s))
        return;
    const int n = p.nmes();
    if (n == 0)
        return;
    for (const Membre &m : s.membres)
        if (m.genre == mRecurrence) {
            (*Colonne(p, m.code))[0] = m.initiale->valCourante;
            grandeurs[m.code]->fonct.isSysteme = true;
        }
    affecteLigne(0);
    for (const Membre &m : s.membres) {
        if (m.genre != mFormule)
            continue;
        try {
            const double v = Evalue(m.arbre);
            grandeurs[m.code]->valCourante = v;
            (*Colonne(p, m.code))[0] = v;
        } catch (const Exception &e) {
            MessageErreurCalcul = e.Message;
        }
    }
    for (int r = 1; r < n; ++r) {
        affecteLigne(r);
        // The members go on from their previous row: that is what a recurrence reads.
        for (const Membre &m : s.membres)
            grandeurs[m.code]->valCourante = (*Colonne(p, m.code))[r - 1];
        for (const Membre &m : s.membres) {
            try {
                const double v = Evalue(m.arbre);
                grandeurs[m.code]->valCourante = v;
                (*Colonne(p, m.code))[r] = v;
            } catch (const Exception &e) {
                MessageErreurCalcul = e.Message;
                break; // this member and the next keep their values at this row
            }
        }
    }
    premier = std::min(premier, s.membres.front().code);
}

// --- differential equations

namespace {

// Classical fourth-order Runge-Kutta from each row to the next, x being quantity 0. The state
// holds y for a first-order equation, y and y' for a second-order one; a formula member takes
// the weighted mean of its four stage values, a first-order y' the mean slope of the step.
class TintegrationSysteme
{
public:
    TintegrationSysteme(Tpage &p, const Systeme &s);
    // Row 0: the initial values, and the derivatives they give.
    void Depart();
    // From row r - 1 to row r.
    void Ligne(int r);

private:
    void PoseValeursInitiales();
    void DeriveesInitiales();
    void ChargeLignePrecedente(int r);
    // The slopes k of every component of the state etat at xs; the members' stage values
    // added to their weighted mean.
    void Pente(double xs, std::span<const double> etat, std::span<double> k);
    void EcritLigne(int r, bool erreur);

    static constexpr std::array<double, 4> poids{1, 2, 2, 1};
    Tpage &p;
    const Systeme &s;
    const std::size_t nb;
    std::vector<double> ypPrec; // the second-order y' carried from row to row
    std::vector<int> place;     // each member's first component in the state
    std::vector<double> v, moyenne;
    TrungeKutta4 rk;
    int etape = 0;
};

// The components of a member in the state: y' and y for a second-order equation, y for a
// first-order one, none for a formula.
int Composantes(const Membre &m) { return m.genre == mOrdre2 ? 2 : m.genre == mOrdre1 ? 1 : 0; }

int TailleEtat(const Systeme &s)
{
    int taille = 0;
    for (const Membre &m : s.membres)
        taille += Composantes(m);
    return taille;
}

TintegrationSysteme::TintegrationSysteme(Tpage &p, const Systeme &s)
    : p(p), s(s), nb(s.membres.size()), ypPrec(nb, NaN), v(std::size_t(TailleEtat(s))), moyenne(nb),
      rk(TailleEtat(s))
{
    int taille = 0;
    for (const Membre &m : s.membres) {
        place.push_back(taille);
        taille += Composantes(m);
    }
}

void TintegrationSysteme::Depart()
{
    PoseValeursInitiales();
    affecteLigne(0);
    DeriveesInitiales();
}

void TintegrationSysteme::PoseValeursInitiales()
{
    for (std::size_t j = 0; j < nb; ++j) {
        const Membre &m = s.membres[j];
        if (m.genre == mFormule)
            continue;
        (*Colonne(p, m.code))[0] = m.initiale->valCourante;
        Marque(m.yp);
        if (m.genre == mOrdre2) {
            ypPrec[j] = m.initialeP->valCourante;
            Ecrit(p, m.yp, 0, ypPrec[j]);
            Marque(m.ypp);
        }
    }
}

void TintegrationSysteme::DeriveesInitiales()
{
    for (std::size_t j = 0; j < nb; ++j) {
        const Membre &m = s.membres[j];
        if (m.genre == mOrdre2 && m.yp != grandeurInconnue)
            grandeurs[m.yp]->valCourante = ypPrec[j];
    }
    for (const Membre &m : s.membres) {
        const double k = EvalueOuNaN(m.arbre);
        switch (m.genre) {
        case mFormule:
            (*Colonne(p, m.code))[0] = k;
            grandeurs[m.code]->valCourante = k;
            break;
        case mOrdre1:
            Ecrit(p, m.yp, 0, k);
            break;
        default:
            Ecrit(p, m.ypp, 0, k);
        }
    }
}

void TintegrationSysteme::Ligne(int r)
{
    affecteLigne(r);
    ChargeLignePrecedente(r);
    etape = 0;
    bool erreur = false;
    const TVecteur &X = *Colonne(p, 0);
    try {
        rk.Pas(X[r - 1], X[r] - X[r - 1], v,
               [this](double xs, std::span<const double> etat, std::span<double> k) { Pente(xs, etat, k); });
    } catch (const Exception &e) {
        MessageErreurCalcul = e.Message;
        erreur = true;
    }
    EcritLigne(r, erreur);
}

void TintegrationSysteme::ChargeLignePrecedente(int r)
{
    for (std::size_t j = 0; j < nb; ++j) {
        const Membre &m = s.membres[j];
        moyenne[j] = 0;
        grandeurs[m.code]->valCourante = (*Colonne(p, m.code))[r - 1];
        if (m.genre != mFormule)
            v[place[j]] = (*Colonne(p, m.code))[r - 1];
        if (m.genre == mOrdre2)
            v[place[j] + 1] = ypPrec[j];
    }
}

void TintegrationSysteme::Pente(double xs, std::span<const double> etat, std::span<double> k)
{
    grandeurs[0]->valCourante = xs;
    for (std::size_t j = 0; j < nb; ++j) {
        const Membre &m = s.membres[j];
        if (m.genre == mFormule)
            continue;
        grandeurs[m.code]->valCourante = etat[place[j]];
        if (m.genre == mOrdre2 && m.yp != grandeurInconnue)
            grandeurs[m.yp]->valCourante = etat[place[j] + 1];
    }
    for (std::size_t j = 0; j < nb; ++j) {
        const Membre &m = s.membres[j];
        const double f = Evalue(m.arbre);
        moyenne[j] += poids[etape] * f;
        if (m.genre == mFormule) {
            grandeurs[m.code]->valCourante = f; // the members after it read this stage
        } else if (m.genre == mOrdre1) {
            k[place[j]] = f;
        } else {
            k[place[j]] = etat[place[j] + 1];
            k[place[j] + 1] = f;
        }
    }
    ++etape;
}

void TintegrationSysteme::EcritLigne(int r, bool erreur)
{
    for (std::size_t j = 0; j < nb; ++j) {
        const Membre &m = s.membres[j];
        TVecteur &y = *Colonne(p, m.code);
        const double k = erreur ? NaN : moyenne[j] / 6;
        switch (m.genre) {
        case mFormule:
            y[r] = k;
            break;
        case mOrdre1:
            y[r] = erreur ? NaN : v[place[j]];
            Ecrit(p, m.yp, r, k);
            break;
        default:
            y[r] = erreur ? NaN : v[place[j]];
            ypPrec[j] = erreur ? NaN : v[place[j] + 1];
            Ecrit(p, m.yp, r, ypPrec[j]);
            Ecrit(p, m.ypp, r, k);
        }
    }
}

} // namespace

void ResoudEquaDiff(Tpage &p, CodeGrandeur &premier)
{
    Systeme s;
    if (!Construit(p, s, true) || !ValeursInitiales(p, s))
        return;
    const int n = p.nmes();
    if (n == 0 || Colonne(p, 0) == nullptr)
        return;
    TintegrationSysteme integration(p, s);
    integration.Depart();
    for (int r = 1; r < n; ++r)
        integration.Ligne(r);
    premier = std::min(premier, s.membres.front().code);
}

// --- simulated abscissa

void Tpage::setDeltaSimulation()
{
    if (ModeAcquisition != AcqSimulation) {
        DeltaSimulation = 1;
        return;
    }
    if (Fnmes < 8)
        SetNmes(8);
    const double n = Fnmes;
    if (EchelleLogSimulation) {
        MinSimulation = std::abs(MinSimulation);
        MaxSimulation = std::abs(MaxSimulation);
        OrdonneReels(MinSimulation, MaxSimulation);
        if (MinSimulation > 0) {
            DeltaSimulation = std::pow(10.0, std::log10(MaxSimulation / MinSimulation) / n);
            if (DeltaSimulation == 1) {
                DeltaSimulation = 1.01;
                MaxSimulation = MinSimulation * std::pow(1.01, n);
            }
            return;
        }
        // No geometric sequence starts from 0: the abscissa is linear for this time.
        MessageErreurCalcul = constmes::erSimulationLog;
    }
    OrdonneReels(MinSimulation, MaxSimulation);
    DeltaSimulation = (MaxSimulation - MinSimulation) / n;
    if (!(DeltaSimulation >= 1e-12)) {
        DeltaSimulation = 1;
        MaxSimulation = MinSimulation + n;
    }
}

void GenereAbscisseSimulee(Tpage &p)
{
    if (NbreGrandeurs == 0)
        return;
    p.setDeltaSimulation();
    TVecteur *x = Colonne(p, 0);
    if (x == nullptr)
        return;
    const bool geometrique = EchelleLogSimulation && MinSimulation > 0;
    const int n = p.nmes();
    if (x->size() < std::size_t(n) + 1)
        x->resize(n + 1, NaN);
    (*x)[0] = MinSimulation;
    for (int r = 1; r <= n; ++r)
        (*x)[r] = geometrique ? (*x)[r - 1] * DeltaSimulation : r * DeltaSimulation + MinSimulation;
    p.AffecteNbreFFT();
    p.PeriodeFFT = MaxSimulation - MinSimulation;
    p.ModifiedP = true;
    if (grandeurs[cDeltaT] != nullptr)
        grandeurs[cDeltaT]->valCourante = DeltaSimulation;
}
