// The result lines of a fit: on screen in the modelling panel and with the page, and in
// LaTeX form for the export.
#include "modelling/modelisation.h"

#include "app/langue.h"
#include "app/mesMain.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "graph/graphkerDefs.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/listeLatex.h"
#include "numerics/mesutil.h"
#include "numerics/statcalc.h"

#include <QRegularExpression>
#include <QTableWidget>

#include <cmath>

namespace {

constexpr TAlphaColor Rouge = 0xFFFF0000;

// name=value unit of a value of the quantity code (the value alone without a quantity).
QString NomEtUnite(CodeGrandeur code, double valeur)
{
    if (Tgrandeur *g = GrandeurUtilisateur(code))
        return g->formatNomEtUnite(valeur, false);
    return FormatChiffres(valeur, 3);
}

QString ValeurEtUnite(CodeGrandeur code, double valeur)
{
    if (Tgrandeur *g = GrandeurUtilisateur(code))
        return g->formatValeurEtUnite(valeur);
    return FormatChiffres(valeur, 3);
}

// The quantity a model fits: its left-hand side, y itself for a differential model ("uC",
// not "uC'").
QString GrandeurAjustee(const Tmodele &m)
{
    // For a differential model the name of the quantity indexed by indexY is used; for any other
    // model, or when no quantity is found for that index, the model's enTete text is used.
    const Tgrandeur *y = m.differentiel() ? GrandeurUtilisateur(m.indexY) : nullptr;
    return y != nullptr ? y->nom : m.enTete;
}

bool AvecChi2(const Tpage &p)
{
    return p.chi2Actif;
}

// Slot k holds the crossing of models k-1 and k. A NaN in either coordinate means there is no
// point to show, so callers start k at 2.
bool Intersection(const Tpage &p, int k)
{
    return !std::isnan(p.X_inter[std::size_t(k)]) && !std::isnan(p.Y_inter[std::size_t(k)]);
}

// A computed quantity of the document uses a fitted parameter: the page is computed again.
bool ParametreUtilise()
{
    // Only computed quantities with a non-empty expression are checked. A parameter matches only
    // as a whole word: "a" is found in "a*t" but not in "ta", because the name must sit between
    // the text's ends or non-word characters. Parameters are numbered from 1 to NbreParam.
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur &g = *grandeurs[std::size_t(i)];
        if (g.fonct.genreC == g_experimentale || g.fonct.expression.isEmpty())
            continue;
        for (int j = 1; j <= NbreParam; ++j) {
            const QRegularExpression mot(QStringLiteral("(^|[^\\w])") +
                                             QRegularExpression::escape(Parametres[std::size_t(j)]->nom) +
                                             QStringLiteral("($|[^\\w])"),
                                         QRegularExpression::UseUnicodePropertiesOption);
            if (g.fonct.expression.contains(mot))
                return true;
        }
    }
    return false;
}

} // namespace

// Without a computed model, the residual statistics are reset to a default object, so no values
// from an earlier fit remain.
void TserviceModeles::ResidusDeLaPage(const Tpage &p)
{
    for (int k = 1; k <= NbreModele; ++k) {
        Tmodele &m = *Modeles[std::size_t(k)];
        if (p.ModeleCalcule)
            m.CalculResidu(k, csSigma);
        else if (m.ResiduStat)
            *m.ResiduStat = TcalculStatistiqueResidu();
    }
}

// Nothing is done during a Monte Carlo run or without the main window. Otherwise the panel is
// cleared before the page is checked, so a missing page leaves the panel empty.
void TserviceModeles::MajResultat()
{
    TFMesurielMain *f = FMesurielMain;
    if (MonteCarloActif || f == nullptr)
        return;
    f->MemoResultat->clear();
    Tpage *p = PageCourante();
    if (p == nullptr)
        return;
    p->TexteResultatModele.clear();
    ResidusDeLaPage(*p);
    // An erroneous model, or a page with no model, leaves the panel empty.
    if (!p->ModeleCalcule) {
        // A model that waits for its fit on this page (a document just opened, another page)
        // says how to get it rather than nothing; the page keeps no result line.
        if (!p->ModeleErrone && NbreModele > 0)
            f->MemoResultat->appendPlainText(NommeControles(constmes::OptimisationAfaire));
        return;
    }
    // Lines are collected first and then written to both the panel and the page in one order, so
    // the two texts match.
    QStringList lignes{constmes::IntervalleConfiance};
    for (int k = 1; k <= NbreModele; ++k) {
        const Tmodele &m = *Modeles[std::size_t(k)];
        // Three lines for each model: the heading, the relative precision on the fitted quantity,
        // and either the relative chi² (when the page has it active) or the uncertainty on y with
        // its name and unit.
        lignes << constmes::EcartExperienceModele
               << FormatIncertitudeRelative(p->PrecisionModele[std::size_t(k)]) + QStringLiteral(" sur ") + GrandeurAjustee(m)
               << (AvecChi2(*p) ? constmes::Chi2Relatif + FormatChiffres(p->chi2Relatif[std::size_t(k)], 3)
                                : constmes::IncertSur + NomEtUnite(m.indexY, p->sigmaY[std::size_t(k)]));
    }
    for (int k = 2; k <= NbreModele; ++k) {
        if (!Intersection(*p, k))
            continue;
        const Tmodele &m = *Modeles[std::size_t(k)];
        // The label "k-1-k" names the two models, and an empty line follows as a spacer.
        lignes << constmes::IntersectionModeles + u' ' + QString::number(k - 1) + u'-' + QString::number(k) +
                      QStringLiteral(" : ") + NomEtUnite(m.indexX, p->X_inter[std::size_t(k)]) +
                      QStringLiteral("  ") + NomEtUnite(m.indexY, p->Y_inter[std::size_t(k)])
               << QString();
    }
    if (!p->ParamAjustes)
        lignes << NommeControles(constmes::ReglageManuel);
    else {
        // remplitGrille_ is true only while EcritValeurParam fills column 3 of ParamGrid.
        // Parameter j goes in row j-1, and a row without an item is skipped.
        remplitGrille_ = true;
        for (int j = 1; j <= NbreParam; ++j) {
            lignes << p->ParamEtPrec(j, true);
            if (QTableWidgetItem *item = f->ParamGrid->item(j - 1, 3))
                EcritValeurParam(*item, *p, j);
        }
        remplitGrille_ = false;
    }
    for (const QString &l : lignes) {
        f->MemoResultat->appendPlainText(l);
        p->TexteResultatModele.append(l);
    }
    // The page is computed again only after its result text is stored, and only when a computed
    // quantity uses a fitted parameter.
    if (p->ParamAjustes && ParametreUtilise())
        p->RecalculP();
}

// numero is a 1-based page index; an out-of-range index returns before the page text is touched.
// The lines are grouped by kind: all precisions, then all chi² or uncertainty lines, then
// intersections, then parameters. The on-screen panel is left as it is.
void TserviceModeles::MajResultatLatex(int numero)
{
    if (numero < 1 || numero > NbrePages)
        return;
    Tpage &p = *pages[std::size_t(numero)];
    p.TexteResultatModele.clear();
    if (!p.ModeleCalcule)
        return;
    const auto ajoute = [&](const QString &ligne, TAlphaColor couleur) {
        // The colour wrapping is used only with two or more models, so a lone model's lines stay
        // plain, and Noir lines are never wrapped.
        if (couleur != Noir && NbreModele >= 2)
            p.TexteResultatModele.append(QStringLiteral("{\\color{") + NomCouleurLatex(couleur) +
                                         QStringLiteral("} ") + ligne + u'}');
        else
            p.TexteResultatModele.append(ligne);
    };
    // The heading first, as on screen: the "Incert. (95%)" lines and the parameters' 95 %
    // uncertainties below are all under it.
    ajoute(TexteUtilisateurLatex(constmes::IntervalleConfiance), Noir);
    for (int k = 1; k <= NbreModele; ++k) {
        const Tmodele &m = *Modeles[std::size_t(k)];
        ajoute(TexteUtilisateurLatex(constmes::EcartExperienceModele + QStringLiteral("  ") + GrandeurAjustee(m) +
                                     QStringLiteral(" : ") + FormatIncertitudeRelative(p.PrecisionModele[std::size_t(k)])),
               m.couleurM);
    }
    for (int k = 1; k <= NbreModele; ++k) {
        const Tmodele &m = *Modeles[std::size_t(k)];
        ajoute(AvecChi2(p) ? TexteUtilisateurLatex(constmes::Chi2Relatif + FormatChiffres(p.chi2Relatif[std::size_t(k)], 3))
                           : TexteUtilisateurLatex(constmes::IncertSur) + u' ' + NomEtUnite(m.indexY, p.sigmaY[std::size_t(k)]),
               m.couleurM);
    }
    for (int k = 2; k <= NbreModele; ++k) {
        if (!Intersection(p, k))
            continue;
        const Tmodele &m = *Modeles[std::size_t(k)];
        ajoute(TexteUtilisateurLatex(constmes::IntersectionModeles + QString::number(k - 1) + u'-' +
                                     QString::number(k) + QStringLiteral(" : ")) +
                   ChaineLatexTexte(ValeurEtUnite(m.indexX, p.X_inter[std::size_t(k)])) + QStringLiteral(", ") +
                   ChaineLatexTexte(ValeurEtUnite(m.indexY, p.Y_inter[std::size_t(k)])),
               Noir);
    }
    if (!p.ParamAjustes)
        return;
    for (int j = 1; j <= NbreParam; ++j) {
        const double v = p.ValeurParam[std::size_t(j)];
        const double u = p.incertParam[std::size_t(j)];
        // Example: v = 2 and u = 1e-8 give 5e-9, so the line is flagged. With v = 0 and u nonzero
        // the ratio is infinite, and with both 0 it is NaN; in either case the test is false and
        // the line is written normally.
        if (std::abs(u / v) < 1e-7) // a warning, red whatever the number of models
            p.TexteResultatModele.append(QStringLiteral("{\\color{") + NomCouleurLatex(Rouge) + QStringLiteral("} ") +
                                         p.ParamEtPrec(j, true) + u' ' + TexteUtilisateurLatex(constmes::MarcheTropBien) +
                                         u'}');
        else
            ajoute(p.ParamEtPrec(j, true), Noir);
    }
}
