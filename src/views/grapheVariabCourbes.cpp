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

void TgrapheVariab::SetCourbesCoordonnee(TindiceMonde m, int k, int p)
{
    if (m > 9 || m < 1 || p < 1 || p > NbrePages)
        return;
    TCoordonnee &co = coordonnee[k];
    Tpage &page = *pages[std::size_t(p)];
    const CodeGrandeur X = co.codeX, Y = co.codeY;
    Tgrandeur *gX = grandeurs[std::size_t(X)], *gY = grandeurs[std::size_t(Y)];
    const int n = page.nmes();
    co.Trace.exclut(trSonagramme);
    TsetTrace trace = co.Trace;
    Tligne ligne = co.Ligne;
    // The model's curve is drawn through the points; without a model the points stay as the
    // coordinate draws them, not joined.
    if (traceAjustement_ && NbreModele > 0) {
        trace.inclut(trLigne);
        trace.inclut(trPoint);
        ligne = LiModele;
    }
    if (ligne == LiModele && NbreModele == 0)
        ligne = LiDroite;
    TAlphaColor couleur = co.couleur;
    // Superposed pages are told apart by their colour, pen or marker.
    TStrokeDash style = co.styleT;
    Tmotif motif = co.Motif;
    if (superposePage) {
        switch (ReglagesGraphe.ReperePage) {
        case SPcouleur: couleur = GetCouleurPage(p); break;
        case SPstyle: style = ReglagesGraphe.StylePages[IndexPage(p)]; break;
        case SPmotif: motif = ReglagesGraphe.MotifPages[IndexPage(p)]; break;
        }
    }
    const TAlphaColor couleurCoord = couleur;

    if (estConstante(gX) || estConstante(gY)) {
        auto c = AjouteCourbe(colonneConstante(page, X), colonneConstante(page, Y), m, n, gX, gY, p);
        c->trace = estConstante(gX) && estConstante(gY) ? TsetTrace{trPoint} : TsetTrace{trLigne};
        c->Adetruire = true;
        c->setStyle(couleur, style, motif);
        return;
    }

    auto c = AjouteCourbe(page.ValeurVar[std::size_t(X)], page.ValeurVar[std::size_t(Y)], m, n, gX, gY, p);
    c->setStyle(couleur, style, motif);
    c->incertX = page.IncertVar[std::size_t(X)];
    c->incertY = page.IncertVar[std::size_t(Y)];
    if (trace.vide())
        trace = {trPoint};
    c->trace = trace;
    bool courbeAjoutee = false;
    if (trace.contient(trLigne)) {
        if (ligne == LiModele) {
            c->trace.exclut(trLigne);
            trace.exclut(trLigne);
            trace.exclut(trPoint);
            if (etatModele.contient(ModeleDefini)) {
                const bool partageY = YPartage();
                for (int i = 1; i <= NbreModele; ++i) {
                    Tmodele *mod = Modeles[std::size_t(i)];
                    // Each model drawing this coordinate's quantities, whether or not it reads
                    // more than its abscissa; an equation's curve is its generator's (below).
                    if (!modeleSurCoordonnee(mod, X, Y) || mod->genreC == g_equation)
                        continue;
                    if (page.Debut[std::size_t(i)] < 1 && page.Fin[std::size_t(i)] >= n - 1 && !partageY) {
                        c->CourbeExp = true;
                        c->IndexModele = i;
                        modeleAjoute_ = true;
                        c->setStyle(couleurCoord, style, motif);
                        if (NbreModele >= 2)
                            couleur = ReglagesGraphe.CouleurModele[i];
                    } else {
                        auto copie = AjouteCourbe(c->valX, c->valY, m, n, gX, gY, p);
                        copie->DebutC = page.Debut[std::size_t(i)];
                        copie->finC = page.Fin[std::size_t(i)];
                        copie->trace = {trPoint};
                        copie->CourbeExp = true;
                        copie->IndexModele = i;
                        copie->incertX = c->incertX;
                        copie->incertY = c->incertY;
                        modeleAjoute_ = true;
                        couleur = ReglagesGraphe.CouleurModele[i];
                        mod->couleurM = couleur;
                        copie->setStyle(couleur, style, motif);
                    }
                    mod->couleurM = couleur;
                    if (page.ModeleCalcule) {
                        const int avant = int(courbes.size()) - 1;
                        auto mc = AjouteCourbe(nouveauVecteur(page.NmesMax + 1), nouveauVecteur(page.NmesMax + 1), m, 0,
                                               gX, gY, p);
                        mc->IndexModele = i;
                        mc->Adetruire = true;
                        if (i == 1)
                            indexCourbeModele = avant;
                        if (co.Motif == mIncert) {
                            mc->trace = {trPoint};
                            mc->setStyle(ReglagesGraphe.CouleurModele[i], TStrokeDash::Solid, mIncert);
                            couleur = mc->Couleur;
                        } else {
                            mc->trace = {trLigne};
                            mc->setStyle(couleur, style, motif);
                        }
                        mod->couleurM = couleur;
                        if (i == 1)
                            courbeModele = mc;
                        courbeAjoutee = true;
                    }
                }
            }
            if (!courbeAjoutee && page.ModeleCalcule && NbreModele == 2 && Modeles[1] != nullptr &&
                Modeles[2] != nullptr && Modeles[1]->genreC == g_fonction && Modeles[1]->indexX == 0 &&
                Modeles[2]->indexX == 0 &&
                ((Modeles[1]->indexY == X && Modeles[2]->indexY == Y) ||
                 (Modeles[1]->indexY == Y && Modeles[2]->indexY == X))) {
                auto mc = AjouteCourbe(nouveauVecteur(page.NmesMax + 1), nouveauVecteur(page.NmesMax + 1), m, 0, gX,
                                       gY, p);
                mc->IndexModele = 1;
                mc->ModeleParametrique = true;
                mc->ModeleParamX1 = Modeles[1]->indexY == X;
                mc->trace = {trLigne};
                mc->Adetruire = true;
                mc->setStyle(couleur, style, motif);
                Modeles[1]->couleurM = Modeles[2]->couleurM = couleur;
                courbeAjoutee = true;
            } else if (!courbeAjoutee && page.ModeleCalcule && NbreModele == 1 && Modeles[1] != nullptr &&
                       Modeles[1]->indexX == 0 &&
                       (Modeles[1]->genreC == g_fonction || Modeles[1]->genreC == g_diff2) &&
                       ((Modeles[1]->indexY == X && Modeles[1]->indexYp == Y) ||
                        (Modeles[1]->indexY == Y && Modeles[1]->indexYp == X))) {
                auto mc = AjouteCourbe(nouveauVecteur(page.NmesMax + 1), nouveauVecteur(page.NmesMax + 1), m, 0, gX,
                                       gY, p);
                mc->IndexModele = 1;
                mc->PortraitDePhase = true;
                mc->ModeleParamX1 = Modeles[1]->indexY == X;
                mc->trace = {trLigne};
                mc->Adetruire = true;
                mc->setStyle(couleur, style, motif);
                Modeles[1]->couleurM = couleur;
                courbeAjoutee = true;
            }
            // Only on the coordinate of model 1's own quantities: on another ordinate its
            // values would be drawn in that ordinate's scale.
            if (!courbeAjoutee && NbreModele >= 1 && Modeles[1] != nullptr && Modeles[1]->Implicite &&
                modeleSurCoordonnee(Modeles[1], X, Y)) {
                auto mc = AjouteCourbe(nouveauVecteur(1), nouveauVecteur(1), m, 0, gX, gY, p);
                mc->IndexModele = 1;
                mc->trace = {trLigne};
                mc->Adetruire = true;
                mc->setStyle(ReglagesGraphe.CouleurModele[1], style, motif);
                courbeModele = mc;
            } else if (!courbeAjoutee && page.ModeleCalcule &&
                       (page.ValeurLisse[std::size_t(X)] != page.ValeurVar[std::size_t(X)] ||
                        page.ValeurLisse[std::size_t(Y)] != page.ValeurVar[std::size_t(Y)])) {
                // The smoothed columns hold what the fit made of the quantities (a model's
                // values, a formula computed from them): drawn only while that fit stands.
                auto lisse = AjouteCourbe(page.ValeurLisse[std::size_t(X)], page.ValeurLisse[std::size_t(Y)], m, n, gX,
                                          gY, p);
                lisse->trace = {trLigne};
                lisse->IndexModele = 6;
                lisse->setStyle(couleurCoord, style, motif);
            }
        } else if ((ligne == LiSpline || ligne == LiSinc) && n < 1024) {
            c->CourbeExp = true;
            c->optionLigne = ligne;
        }
    }
    if (etatModele.contient(SimulationDefinie) && enCours_)
        for (int i = 1; i <= NbreFonctionSuperposee; ++i) {
            if (!modeleSurCoordonnee(FonctionsSuperposees[std::size_t(i)], X, Y))
                continue;
            auto s = AjouteCourbe(nouveauVecteur(1), nouveauVecteur(1), m, 0, gX, gY, p);
            s->IndexModele = -i;
            s->trace = {trLigne};
            s->Adetruire = true;
            s->setStyle(ReglagesGraphe.CouleurModele[-i], style, motif);
            simulationAjoutee_ = true;
        }
    if (!trace.vide())
        c->trace.bits |= trace.bits;
    if (courbeAjoutee && (trace.contient(trVitesse) || trace.contient(trAcceleration))) {
        auto v = AjouteCourbe(page.ValeurLisse[std::size_t(X)], page.ValeurLisse[std::size_t(Y)], m, n, gX, gY, p);
        v->setStyle(couleurCoord, style, motif);
        v->trace = {};
        for (Ttrace t : {trVitesse, trAcceleration})
            if (trace.contient(t)) {
                v->trace.inclut(t);
                c->trace.exclut(t);
            }
    }
    enCours_ = enCours_ || courbeAjoutee;
}
