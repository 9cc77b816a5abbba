// The variables graph: the coordinate codes and the curve rebuild.
#include "views/grapheVariabU.h"

#include "views/vues.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"

namespace {

bool estConstante(const Tgrandeur *g) { return g->genreG == Constante || g->genreG == ConstanteGlb; }

// A new column of the page's row count: a Variable's values, a constant's value repeated.
TVecteurPartage colonneConstante(const Tpage &page, CodeGrandeur code)
{
    const int n = page.nmes();
    auto v = std::make_shared<TVecteur>(std::size_t(std::max(n, 0)), NAN);
    const Tgrandeur *g = grandeurs[std::size_t(code)];
    double valeur = NAN;
    if (g->genreG == Constante)
        valeur = page.ValeurConst[std::size_t(code)];
    else if (g->genreG == ConstanteGlb)
        valeur = g->valCourante;
    for (int i = 0; i < n; ++i) {
        if (g->genreG == Variable)
            valeur = page.ValeurVar[std::size_t(code)] && i < int(page.ValeurVar[std::size_t(code)]->size())
                         ? (*page.ValeurVar[std::size_t(code)])[std::size_t(i)]
                         : NAN;
        (*v)[std::size_t(i)] = valeur;
    }
    return v;
}

bool modeleSurCoordonnee(const Tmodele *m, CodeGrandeur X, CodeGrandeur Y)
{
    return m != nullptr && m->indexX == X && m->indexY == Y;
}

// Two models draw the same ordinate.
bool YPartage()
{
    for (int i = 1; i <= NbreModele; ++i)
        for (int j = i + 1; j <= NbreModele; ++j)
            if (Modeles[i] != nullptr && Modeles[j] != nullptr && Modeles[i]->indexY == Modeles[j]->indexY)
                return true;
    return false;
}

TVecteurPartage nouveauVecteur(int taille) { return std::make_shared<TVecteur>(std::size_t(std::max(taille, 1)), NAN); }

} // namespace

CodeGrandeur CodeGrandeurDe(const Tunite *g)
{
    for (CodeGrandeur c = 0; c < grandeurInconnue && g != nullptr; ++c)
        if (grandeurs[std::size_t(c)] == g)
            return c;
    return grandeurInconnue;
}

void TgrapheVariab::SetCoordonnee()
{
    NbreOrdonnee = 0;
    for (int k = 1; k <= 6; ++k) {
        TCoordonnee &c = coordonnee[k];
        c.codeY = IndexNomGrandeur(c.nomY);
        if (Tgrandeur *g = GrandeurDeCode(c.codeY); g != nullptr && c.iMondeC >= 1 && c.iMondeC <= mondeMax)
            monde[c.iMondeC].Axe = g;
        c.codeX = IndexNomGrandeur(c.nomX);
        if (Tgrandeur *g = GrandeurDeCode(c.codeX))
            monde[0].Axe = g;
        if (GrandeurDeCode(c.codeX) != nullptr && GrandeurDeCode(c.codeY) != nullptr)
            ++NbreOrdonnee;
    }
    if (NbreOrdonnee == 0 && NbreVariab >= 2) {
        TCoordonnee &c = coordonnee[1];
        c.codeX = 0;
        c.codeY = indexVariab[1];
        c.nomX = grandeurs[0]->nom;
        c.nomY = grandeurs[std::size_t(c.codeY)]->nom;
        monde[0].Axe = grandeurs[0];
        monde[c.iMondeC].Axe = grandeurs[std::size_t(c.codeY)];
        NbreOrdonnee = 1;
    }
}

void TgrapheVariab::AjouteCourbes()
{
    orthoAverifier = true;
    enCours_ = ServiceVues().ModeleEnCours();
    SetCoordonnee();
    courbeModele.reset();
    indexCourbeModele = -1;
    modeleAjoute_ = false;
    simulationAjoutee_ = false;
    for (int p = 1; p <= NbrePages; ++p)
        if (pages[std::size_t(p)] != nullptr)
            pages[std::size_t(p)]->Tri();
    TindiceMonde w = 1;
    for (int k = 1; k <= 6; ++k) {
        TCoordonnee &c = coordonnee[k];
        if (GrandeurDeCode(c.codeX) == nullptr || GrandeurDeCode(c.codeY) == nullptr)
            continue;
        if (superposePage && NbrePages >= 2 && OptionGraphe.contient(OgAnalyseurLogique))
            w = 1;
        if (OptionGraphe.contient(OgPolaire)) {
            c.iMondeC = 1;
            if (k == 1)
                monde[1].Axe = grandeurs[std::size_t(c.codeY)];
        }
        traceAjustement_ = enCours_;
        superposePage = superposePage && NbrePages >= 2;
        if (superposePage) {
            int actives = 0;
            for (int p = 1; p <= NbrePages; ++p)
                actives += pages[std::size_t(p)]->Active ? 1 : 0;
            if (actives == 0 && ::PageCourante() != nullptr)
                ::PageCourante()->Active = true;
            superposePage = actives >= 2;
        }
        if (!superposePage) {
            if (pageCourante >= 1 && pageCourante <= NbrePages)
                SetCourbesCoordonnee(c.iMondeC, k, pageCourante);
            continue;
        }
        for (int p = 1; p <= NbrePages; ++p) {
            if (!pages[std::size_t(p)]->Active)
                continue;
            if (OptionGraphe.contient(OgAnalyseurLogique))
                SetCourbesCoordonnee(w++, k, p);
            else
                SetCourbesCoordonnee(c.iMondeC, k, p);
        }
    }
    if (etatModele.contient(ModeleDefini) && enCours_ && !modeleAjoute_ && !courbes.empty())
        ajouteCopieIntervalle(1);
    if (etatModele.contient(SimulationDefinie) && ServiceVues().ModeleEnCours() && !simulationAjoutee_ &&
        !courbes.empty())
        ajouteFallbackSimulation();
    modif = {gmEchelle};
    grapheOK = true;
}

// The points of the first curve over model 1's fit range, points only, experimental.
void TgrapheVariab::ajouteCopieIntervalle(int i)
{
    const TCourbe &premiere = *courbes.front();
    const Tpage *page = pages[std::size_t(premiere.Page)];
    if (page == nullptr)
        return;
    auto c = AjouteCourbe(premiere.valX, premiere.valY, premiere.iMondeC, page->nmes(), premiere.varX.get(), premiere.varY.get(),
                          premiere.Page);
    c->DebutC = page->Debut[std::size_t(i)];
    c->finC = page->Fin[std::size_t(i)];
    c->trace = {trPoint};
    c->setStyle(coordonnee[1].couleur, coordonnee[1].styleT, coordonnee[1].Motif);
    c->incertX = premiere.incertX;
    c->incertY = premiere.incertY;
    c->CourbeExp = true;
    c->IndexModele = i;
}

// An empty curve for the first superposed function on the world of the last curve of its
// ordinate; it takes the style of the coordinate holding that curve.
void TgrapheVariab::ajouteFallbackSimulation()
{
    const Tmodele *f = FonctionsSuperposees[1];
    if (f == nullptr)
        return;
    for (auto i = courbes.size(); i-- > 0;) {
        const TCourbe &trouvee = *courbes[i];
        if (trouvee.varY == nullptr || CodeGrandeurDe(trouvee.varY.get()) != f->indexY)
            continue;
        TCoordonnee *co = &coordonnee[1];
        for (int k = 1; k <= 6; ++k)
            if (coordonnee[k].codeY == f->indexY)
                co = &coordonnee[k];
        auto c = AjouteCourbe(nouveauVecteur(1), nouveauVecteur(1), trouvee.iMondeC, 0, trouvee.varX.get(), trouvee.varY.get(),
                              pageCourante);
        c->IndexModele = -1;
        c->Adetruire = true;
        c->trace = {trLigne};
        c->setStyle(ReglagesGraphe.CouleurModele[-1], co->styleT, co->Motif);
        if (trouvee.varX != nullptr)
            FonctionsSuperposees[1]->indexX = CodeGrandeurDe(trouvee.varX.get());
        return;
    }
}

// What the curves of one coordinate on one page are made of, as the steps of
// SetCourbesCoordonnee hand it on.
struct TgrapheVariab::TcourbesCoordonnee
{
    TindiceMonde m;
    int p;
    Tpage &page;
    TCoordonnee &co;
    CodeGrandeur X, Y;
    Tgrandeur *gX, *gY;
    int n;
    TsetTrace trace;
    Tligne ligne;
    TAlphaColor couleur; // the coordinate's, then that of the last model drawn
    TStrokeDash style;
    Tmotif motif;
    TAlphaColor couleurCoord = 0;   // the coordinate's own
    std::shared_ptr<TCourbe> c;     // the curve of the data
    bool courbeAjoutee = false;     // a computed model curve was added
};

void TgrapheVariab::SetCourbesCoordonnee(TindiceMonde m, int k, int p)
{
    if (m > 9 || m < 1 || p < 1 || p > NbrePages)
        return;
    TCoordonnee &co = coordonnee[k];
    co.Trace.exclut(trSonagramme);
    TcourbesCoordonnee d = DessinCoordonnee(m, co, p);
    if (estConstante(d.gX) || estConstante(d.gY)) {
        auto c = AjouteCourbe(colonneConstante(d.page, d.X), colonneConstante(d.page, d.Y), m, d.n, d.gX, d.gY, p);
        c->trace = estConstante(d.gX) && estConstante(d.gY) ? TsetTrace{trPoint} : TsetTrace{trLigne};
        c->Adetruire = true;
        c->setStyle(d.couleur, d.style, d.motif);
        return;
    }
    CourbeDesDonnees(d);
    if (d.trace.contient(trLigne)) {
        if (d.ligne == LiModele)
            CourbesDesModeles(d);
        else if ((d.ligne == LiSpline || d.ligne == LiSinc) && d.n < 1024) {
            d.c->CourbeExp = true;
            d.c->optionLigne = d.ligne;
        }
    }
    if (etatModele.contient(SimulationDefinie) && enCours_)
        CourbesDesSimulations(d);
    if (!d.trace.vide())
        d.c->trace.bits |= d.trace.bits;
    if (d.courbeAjoutee && (d.trace.contient(trVitesse) || d.trace.contient(trAcceleration)))
        CourbeDesVitesses(d);
    enCours_ = enCours_ || d.courbeAjoutee;
}

TgrapheVariab::TcourbesCoordonnee TgrapheVariab::DessinCoordonnee(TindiceMonde m, TCoordonnee &co, int p)
{
    Tpage &page = *pages[std::size_t(p)];
    const CodeGrandeur X = co.codeX, Y = co.codeY;
    TcourbesCoordonnee d{m, p, page, co, X, Y, grandeurs[std::size_t(X)], grandeurs[std::size_t(Y)], page.nmes(),
                         co.Trace, co.Ligne, co.couleur, co.styleT, co.Motif, 0, nullptr, false};
    // The model's curve is drawn through the points; without a model the points stay as the
    // coordinate draws them, not joined.
    if (traceAjustement_ && NbreModele > 0) {
        d.trace.inclut(trLigne);
        d.trace.inclut(trPoint);
        d.ligne = LiModele;
    }
    if (d.ligne == LiModele && NbreModele == 0)
        d.ligne = LiDroite;
    // Superposed pages are told apart by their colour, pen or marker.
    if (superposePage) {
        switch (ReglagesGraphe.ReperePage) {
        case SPcouleur: d.couleur = GetCouleurPage(p); break;
        case SPstyle: d.style = ReglagesGraphe.StylePages[IndexPage(p)]; break;
        case SPmotif: d.motif = ReglagesGraphe.MotifPages[IndexPage(p)]; break;
        }
    }
    d.couleurCoord = d.couleur;
    return d;
}

void TgrapheVariab::CourbeDesDonnees(TcourbesCoordonnee &d)
{
    const auto X = std::size_t(d.X), Y = std::size_t(d.Y);
    d.c = AjouteCourbe(d.page.ValeurVar[X], d.page.ValeurVar[Y], d.m, d.n, d.gX, d.gY, d.p);
    d.c->setStyle(d.couleur, d.style, d.motif);
    d.c->incertX = d.page.IncertVar[X];
    d.c->incertY = d.page.IncertVar[Y];
    if (d.trace.vide())
        d.trace = {trPoint};
    d.c->trace = d.trace;
}

// The data drawn as the models see them: each model's curve on its fit range, or a curve of
// two modelled quantities against each other, else the implicit model or the smoothed columns.
void TgrapheVariab::CourbesDesModeles(TcourbesCoordonnee &d)
{
    d.c->trace.exclut(trLigne);
    d.trace.exclut(trLigne);
    d.trace.exclut(trPoint);
    if (etatModele.contient(ModeleDefini)) {
        const bool partageY = YPartage();
        for (int i = 1; i <= NbreModele; ++i) {
            const Tmodele *mod = Modeles[std::size_t(i)];
            // Each model drawing this coordinate's quantities, whether or not it reads more
            // than its abscissa; an equation's curve is its generator's (below).
            if (modeleSurCoordonnee(mod, d.X, d.Y) && mod->genreC != g_equation)
                CourbeDUnModele(d, i, partageY);
        }
    }
    if (!d.courbeAjoutee)
        CourbeDeDeuxGrandeursModelisees(d);
    if (!d.courbeAjoutee)
        CourbeImpliciteOuLissee(d);
}

// Model i's fit range: the data curve itself when the range is the whole page, else a copy
// of the data on the range; then the model's computed curve.
void TgrapheVariab::CourbeDUnModele(TcourbesCoordonnee &d, int i, bool partageY)
{
    Tmodele *mod = Modeles[std::size_t(i)];
    if (d.page.Debut[std::size_t(i)] < 1 && d.page.Fin[std::size_t(i)] >= d.n - 1 && !partageY) {
        d.c->CourbeExp = true;
        d.c->IndexModele = i;
        modeleAjoute_ = true;
        d.c->setStyle(d.couleurCoord, d.style, d.motif);
        if (NbreModele >= 2)
            d.couleur = ReglagesGraphe.CouleurModele[i];
    } else {
        auto copie = AjouteCourbe(d.c->valX, d.c->valY, d.m, d.n, d.gX, d.gY, d.p);
        copie->DebutC = d.page.Debut[std::size_t(i)];
        copie->finC = d.page.Fin[std::size_t(i)];
        copie->trace = {trPoint};
        copie->CourbeExp = true;
        copie->IndexModele = i;
        copie->incertX = d.c->incertX;
        copie->incertY = d.c->incertY;
        modeleAjoute_ = true;
        d.couleur = ReglagesGraphe.CouleurModele[i];
        mod->couleurM = d.couleur;
        copie->setStyle(d.couleur, d.style, d.motif);
    }
    mod->couleurM = d.couleur;
    if (d.page.ModeleCalcule)
        CourbeCalculeeDUnModele(d, i);
}

void TgrapheVariab::CourbeCalculeeDUnModele(TcourbesCoordonnee &d, int i)
{
    Tmodele *mod = Modeles[std::size_t(i)];
    const int avant = int(courbes.size()) - 1;
    auto mc = AjouteCourbe(nouveauVecteur(d.page.NmesMax + 1), nouveauVecteur(d.page.NmesMax + 1), d.m, 0, d.gX,
                           d.gY, d.p);
    mc->IndexModele = i;
    mc->Adetruire = true;
    if (i == 1)
        indexCourbeModele = avant;
    if (d.co.Motif == mIncert) {
        mc->trace = {trPoint};
        mc->setStyle(ReglagesGraphe.CouleurModele[i], TStrokeDash::Solid, mIncert);
        d.couleur = mc->Couleur;
    } else {
        mc->trace = {trLigne};
        mc->setStyle(d.couleur, d.style, d.motif);
    }
    mod->couleurM = d.couleur;
    if (i == 1)
        courbeModele = mc;
    d.courbeAjoutee = true;
}

// Two modelled quantities against each other: the parametric curve of two models of the same
// abscissa, or the phase portrait (y, y') of one.
void TgrapheVariab::CourbeDeDeuxGrandeursModelisees(TcourbesCoordonnee &d)
{
    if (!d.page.ModeleCalcule)
        return;
    const CodeGrandeur X = d.X, Y = d.Y;
    const bool parametrique = NbreModele == 2 && Modeles[1] != nullptr && Modeles[2] != nullptr &&
                              Modeles[1]->genreC == g_fonction && Modeles[1]->indexX == 0 &&
                              Modeles[2]->indexX == 0 &&
                              ((Modeles[1]->indexY == X && Modeles[2]->indexY == Y) ||
                               (Modeles[1]->indexY == Y && Modeles[2]->indexY == X));
    const bool portrait = !parametrique && NbreModele == 1 && Modeles[1] != nullptr && Modeles[1]->indexX == 0 &&
                          (Modeles[1]->genreC == g_fonction || Modeles[1]->genreC == g_diff2) &&
                          ((Modeles[1]->indexY == X && Modeles[1]->indexYp == Y) ||
                           (Modeles[1]->indexY == Y && Modeles[1]->indexYp == X));
    if (!parametrique && !portrait)
        return;
    auto mc = AjouteCourbe(nouveauVecteur(d.page.NmesMax + 1), nouveauVecteur(d.page.NmesMax + 1), d.m, 0, d.gX,
                           d.gY, d.p);
    mc->IndexModele = 1;
    mc->ModeleParametrique = parametrique;
    mc->PortraitDePhase = portrait;
    mc->ModeleParamX1 = Modeles[1]->indexY == X;
    mc->trace = {trLigne};
    mc->Adetruire = true;
    mc->setStyle(d.couleur, d.style, d.motif);
    Modeles[1]->couleurM = d.couleur;
    if (parametrique)
        Modeles[2]->couleurM = d.couleur;
    d.courbeAjoutee = true;
}

void TgrapheVariab::CourbeImpliciteOuLissee(TcourbesCoordonnee &d)
{
    const auto X = std::size_t(d.X), Y = std::size_t(d.Y);
    // Only on the coordinate of model 1's own quantities: on another ordinate its values
    // would be drawn in that ordinate's scale.
    if (NbreModele >= 1 && Modeles[1] != nullptr && Modeles[1]->Implicite && modeleSurCoordonnee(Modeles[1], d.X, d.Y)) {
        auto mc = AjouteCourbe(nouveauVecteur(1), nouveauVecteur(1), d.m, 0, d.gX, d.gY, d.p);
        mc->IndexModele = 1;
        mc->trace = {trLigne};
        mc->Adetruire = true;
        mc->setStyle(ReglagesGraphe.CouleurModele[1], d.style, d.motif);
        courbeModele = mc;
    } else if (d.page.ModeleCalcule &&
               (d.page.ValeurLisse[X] != d.page.ValeurVar[X] || d.page.ValeurLisse[Y] != d.page.ValeurVar[Y])) {
        // The smoothed columns hold what the fit made of the quantities (a model's values, a
        // formula computed from them): drawn only while that fit stands.
        auto lisse = AjouteCourbe(d.page.ValeurLisse[X], d.page.ValeurLisse[Y], d.m, d.n, d.gX, d.gY, d.p);
        lisse->trace = {trLigne};
        lisse->IndexModele = 6;
        lisse->setStyle(d.couleurCoord, d.style, d.motif);
    }
}

void TgrapheVariab::CourbesDesSimulations(TcourbesCoordonnee &d)
{
    for (int i = 1; i <= NbreFonctionSuperposee; ++i) {
        if (!modeleSurCoordonnee(FonctionsSuperposees[std::size_t(i)], d.X, d.Y))
            continue;
        auto s = AjouteCourbe(nouveauVecteur(1), nouveauVecteur(1), d.m, 0, d.gX, d.gY, d.p);
        s->IndexModele = -i;
        s->trace = {trLigne};
        s->Adetruire = true;
        s->setStyle(ReglagesGraphe.CouleurModele[-i], d.style, d.motif);
        simulationAjoutee_ = true;
    }
}

// Velocities and accelerations drawn from the smoothed columns rather than the data's.
void TgrapheVariab::CourbeDesVitesses(TcourbesCoordonnee &d)
{
    auto v = AjouteCourbe(d.page.ValeurLisse[std::size_t(d.X)], d.page.ValeurLisse[std::size_t(d.Y)], d.m, d.n, d.gX,
                          d.gY, d.p);
    v->setStyle(d.couleurCoord, d.style, d.motif);
    v->trace = {};
    for (Ttrace t : {trVitesse, trAcceleration})
        if (d.trace.contient(t)) {
            v->trace.inclut(t);
            d.c->trace.exclut(t);
        }
}
