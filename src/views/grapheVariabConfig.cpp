// The variables graph's settings in the native document file: the "&" sub-sections of the
// "GRAPHE VAR" section.
#include "views/grapheVariabU.h"

#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/reglagesAjustement.h"
#include "files/mesfileWin.h"
#include "graph/graphkerChamps.h"
#include "graph/graphkerCurseur.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerEquivalence.h"
#include "numerics/noeudxml.h"
#include "numerics/ligneswin.h"
#include "numerics/paramanimation.h"
#include "app/mesMain.h"
#include "app/servicesVues.h"
#include "files/reglagesfichier.h"
#include "views/vues.h"

#include <QCheckBox>
#include <QDomElement>
#include <QSlider>

#include <cmath>
#include <vector>

namespace {

// The coordinates whose abscissa and ordinate are both quantities of the document, in order.
std::vector<int> coordonneesCompletes(const TgrapheVariab &g)
{
    // Collects the numbers (1..6) of the coordinates whose abscissa and ordinate names both
    // resolve, so a coordinate with an unknown name on either axis is neither counted nor written.
    std::vector<int> ks;
    for (int k = 1; k <= 6; ++k)
        if (IndexNomGrandeur(g.coordonnee[k].nomX) != grandeurInconnue &&
            IndexNomGrandeur(g.coordonnee[k].nomY) != grandeurInconnue)
            ks.push_back(k);
    // The numbers come out in increasing order, and the writers map their line or element i to
    // coordinate ks[i].
    return ks;
}

// A boolean goes into the native file as the integer 1 or 0.
void ecritBooleen(bool b) { EcritEntierWin(b ? 1 : 0); }

// --- the settings, each under its key once, for the writers and readers of both formats

// Each coordinate's settings. Native: a sub-section of each key, one line per coordinate
// whose two quantities exist; XML: children of the coordinate's "COORD".
constexpr TcleChamp<TCoordonnee> ChampsCoordonnee[] = {
    {u"LIGNE", champEntier<TCoordonnee>([](auto &c) { return int(c.Ligne); },
                                        [](auto &c, int v) { c.Ligne = Tligne(v); }, {0, LiSinc})},
    {u"Couleur", champCouleur<TCoordonnee>([](auto &c) { return c.couleur; },
                                           [](auto &c, TAlphaColor v) { c.couleur = CouleurVisible(v); })},
    {u"MOTIF", champEntier<TCoordonnee>([](auto &c) { return int(c.Motif); },
                                        [](auto &c, int v) { c.Motif = Tmotif(v); }, {0, mLigneH})},
    {u"X", champTexte<TCoordonnee>([](auto &c) { return c.nomX; }, [](auto &c, const QString &v) { c.nomX = v; })},
    {u"Y", champTexte<TCoordonnee>([](auto &c) { return c.nomY; }, [](auto &c, const QString &v) { c.nomY = v; })},
    {u"TRACE", champEntier<TCoordonnee>([](auto &c) { return int(c.Trace.bits); },
                                        [](auto &c, int v) {
                                            c.Trace.bits = quint16(v);
                                            // Whatever bits the file holds, the sonagram trace is
                                            // cleared, so a document can never turn it on; both
                                            // readers clear it again on every coordinate.
                                            c.Trace.exclut(trSonagramme);
                                        },
                                        {0, 0xFFFF})},
    // The XML reader has always taken world 0 for world 1.
    {u"MONDE", TchampEntier<TCoordonnee>{.donne = [](auto &c) { return c.iMondeC; },
                                         .fixe = [](auto &c, int v) { c.iMondeC = std::max(v, 1); },
                                         .plage = {1, mondeMax},
                                         .plageXML = TplageChamp{0, mondeMax},
                                         .finAuTag = true}},
};

// Each world's settings. Native: a sub-section of each key, one line per world 0..2; XML:
// children of each "COORD", those of the coordinate's world, read into the world whose number
// is the coordinate's index.
constexpr TcleChamp<Tmonde> ChampsMonde[] = {
    {u"GRADUATION", TchampEntier<Tmonde>{.donne = [](auto &m) { return int(m.Graduation); },
                                         .fixe = [](auto &m, int v) { m.Graduation = Tgraduation(v); },
                                         .plage = {0, 2},
                                         .finAuTag = true}},
    {u"ZERO", champBooleen<Tmonde>([](auto &m) { return m.zeroInclus; }, [](auto &m, bool v) { m.zeroInclus = v; })},
};

// The default ranges of worlds 0..3, in the native file only (with useDefaut); the XML
// variant keeps them in its "DEFAUT" elements.
constexpr TcleChamp<Tmonde> ChampsDefaut[] = {
    {u"MAXI", champReel<Tmonde>([](auto &m) { return m.maxDefaut; }, [](auto &m, double v) { m.maxDefaut = v; })},
    {u"MINI", champReel<Tmonde>([](auto &m) { return m.minDefaut; }, [](auto &m, double v) { m.minDefaut = v; })},
};

// The time range (with useDefaut): the native sub-section "TEMPSMINMAX", two elements in XML.
constexpr QStringView CleTemps = u"TEMPSMINMAX";
// Position 1 of the native sub-section holds the minimum time and position 2 the maximum; the
// first entry also carries the name "MINI".
constexpr TpositionChamp<TgrapheVariab> ChampsTemps[] = {
    {1, u"MINIT", champReel<TgrapheVariab>([](auto &g) { return g.MiniTemps; }, [](auto &g, double v) { g.MiniTemps = v; }),
     u"MINI"},
    {2, u"MAXIT", champReel<TgrapheVariab>([](auto &g) { return g.MaxiTemps; }, [](auto &g, double v) { g.MaxiTemps = v; })},
};
// Lines of "TEMPSMINMAX" beyond the two: reals, read and dropped.
constexpr Tchamp<TgrapheVariab> AutreTemps = champReel<TgrapheVariab>(nullptr, nullptr);

// Stores the vector scale as whole hundredths, truncated toward zero: 0.257 gives 25.7 and is
// written as 25, which the reader turns back into 0.25.
int echelleVecteurCentiemes()
{
    const double echelle = std::trunc(ReglagesGraphe.EchelleVecteur * 100 + 1e-9); // 0.06 is 6, not 5
    // A non-finite or huge value could not be converted to int, so it falls back to 6, which the
    // reader turns into 0.06.
    return std::isfinite(echelle) && std::abs(echelle) < 1e9 ? int(echelle) : 6;
}

int largeurPlume()
{
    // Rounds to the nearest integer in the current rounding mode; with the default mode, 1.5 gives
    // 2 and 2.5 also gives 2.
    const double largeur = std::nearbyint(ReglagesGraphe.WidthEcran);
    return std::isfinite(largeur) && std::abs(largeur) < 1e9 ? int(largeur) : 1;
}

// The graph's options: the lines of the native sub-section "OPTIONS" and the children of the
// XML element "OPTIONS", in the XML writer's order, then those of the native file only.
constexpr QStringView CleOptions = u"OPTIONS";
// The writer is given 22 lines, so entry 23 is only ever matched on reading; there it reads a real
// and drops it.
constexpr int NbreOptionsEcrites = 22; // the native writer's lines; those after are read only
using TG = TgrapheVariab;
// The number is the entry's line in the native sub-section. A 0 means the entry has no native
// line, and an empty key means it has no XML element. Entries whose lambdas ignore the graph read
// and write the application-wide ReglagesGraphe and ReglagesAjustement, so loading a document
// changes those settings for every graph.
constexpr TpositionChamp<TG> ChampsOptions[] = {
    {1, u"OptGraphe", champEntier<TG>([](auto &g) { return int(g.OptionGraphe.bits); },
                                      [](auto &g, int v) { g.OptionGraphe.bits = quint8(v); }, {0, 0xFF})},
    {2, u"OptModele", champEntier<TG>([](auto &g) { return int(g.OptionModele.bits); },
                                      [](auto &g, int v) { g.OptionModele.bits = quint8(v); }, {0, 0xFF})},
    {7, u"SuperPage", champBooleen<TG>([](auto &g) { return g.superposePage; }, [](auto &g, bool v) { g.superposePage = v; })},
    {8, u"Ellipse", champBooleen<TG>([](auto &) { return ReglagesAjustement.TraceEllipse; },
                                     [](auto &, bool v) { ReglagesAjustement.TraceEllipse = v; })},
    {0, u"Intersection", champBooleen<TG>([](auto &) { return ReglagesGraphe.TraceIntersection; },
                                          [](auto &, bool v) { ReglagesGraphe.TraceIntersection = v; })},
    {9, u"ProjeteVecteur", champBooleen<TG>([](auto &) { return ReglagesGraphe.ProjeteVecteur; },
                                            [](auto &, bool v) { ReglagesGraphe.ProjeteVecteur = v; }),
     u"ProjeteVect"},
    {14, u"ProlongeVect", champBooleen<TG>([](auto &) { return ReglagesGraphe.ProlongeVecteur; },
                                           [](auto &, bool v) { ReglagesGraphe.ProlongeVecteur = v; })},
    {17, u"CouleurVitesseImposee", champBooleen<TG>([](auto &) { return ReglagesGraphe.CouleurVitesseImposee; },
                                                    [](auto &, bool v) { ReglagesGraphe.CouleurVitesseImposee = v; })},
    {26, u"ReperePage", champEntier<TG>([](auto &) { return int(ReglagesGraphe.ReperePage); },
                                        [](auto &, int v) { ReglagesGraphe.ReperePage = TreperePage(v); }, {0, 2})},
    // The XML reader has always taken any order.
    {4, u"OrdreLissage", TchampEntier<TG>{.donne = [](auto &) { return ReglagesGraphe.OrdreLissage; },
                                          .fixe = [](auto &, int v) { ReglagesGraphe.OrdreLissage = v; },
                                          .plage = {0, 1000},
                                          .plageXML = TplageChamp{}}},
    {22, u"PenWidth", champEntier<TG>([](auto &) { return largeurPlume(); },
                                      [](auto &, int v) { ReglagesGraphe.WidthEcran = float(v); }, {0, 1000})},
    {3, {}, TchampConstant{0}},
    {5, {}, champEntier<TG>([](auto &) { return ReglagesGraphe.TaillePoint; },
                            [](auto &, int v) { ReglagesGraphe.TaillePoint = v; }, {0, 1000})},
    {6, {}, champBooleen<TG>([](auto &g) { return g.useDefaut; }, [](auto &g, bool v) { g.useDefaut = v; })},
    {10, {}, TchampConstant{-1}},
    {11, {}, TchampConstant{0}},
    {12, {}, TchampConstant{0}},
    {13, {}, champEntier<TG>([](auto &) { return echelleVecteurCentiemes(); },
                             [](auto &, int v) { ReglagesGraphe.EchelleVecteur = v / 100.0; }, {-1000000, 1000000})},
    {15, {}, TchampConstant{1}},
    {16, {}, champEntier<TG>([](auto &g) { return g.PasPoint; }, [](auto &g, int v) { g.PasPoint = std::max(v, 1); },
                             {0, 1000000})},
    {18, {}, champBooleen<TG>([](auto &) { return ReglagesAjustement.AjusteOrigine; },
                              [](auto &, bool v) { ReglagesAjustement.AjusteOrigine = v; })},
    {19, {}, champBooleen<TG>([](auto &) { return ReglagesGraphe.UseSelectVecteur; },
                              [](auto &, bool v) { ReglagesGraphe.UseSelectVecteur = v; })},
    {20, {}, champEntier<TG>([](auto &) { return ReglagesGraphe.NbreVecteur; },
                             [](auto &, int v) { ReglagesGraphe.NbreVecteur = v; }, {0, 1000000})},
    {21, {}, TchampConstant{25}},
    {23, {}, champReel<TG>(nullptr, nullptr)},
};

} // namespace

// Writes the native sub-sections in a fixed order: coordinates, then defaults and time range, then
// worlds, options, cursor and model flags. LitConfig recognises each sub-section by its key, so it
// does not depend on this order.
void TgrapheVariab::EcritConfig()
{
    // Coordinates are compacted on writing, and the reader puts line i into coordinate i+1. If
    // only coordinates 2 and 5 are complete, they come back as coordinates 1 and 2.
    const std::vector<int> ks = coordonneesCompletes(*this);
    for (const auto &c : ChampsCoordonnee)
        ecritSousSectionWin(c, int(ks.size()), [&](int i) -> const TCoordonnee & { return coordonnee[ks[std::size_t(i)]]; });
    const auto mondes = [this](int i) -> const Tmonde & { return monde[i]; };
    // The default ranges cover four worlds (0..3), while the world settings below cover three
    // (0..2).
    if (useDefaut) {
        for (const auto &c : ChampsDefaut)
            ecritSousSectionWin(c, 4, mondes);
        ecritPositionsWin(ChampsTemps, CleTemps, 2, *this);
    }
    for (const auto &c : ChampsMonde)
        ecritSousSectionWin(c, 3, mondes);
    ecritPositionsWin(ChampsOptions, CleOptions, NbreOptionsEcrites, *this);
    // Writes one CURSEUR sub-section per page, and only for the data crosshair. LitConfig skips
    // CURSEUR whole, so these values are not read back by this file.
    if (curseur == curReticuleData && CurseurOsc != nullptr)
        for (int p = 1; p <= NbrePages; ++p) {
            // The count is 17: two blocks of seven values plus a "zzzzz" line each make 16, and
            // the final 0 makes 17.
            EcritSousSectionWin(17, QStringLiteral("CURSEUR"));
            // Both blocks write the same cursor values.
            for (int bloc = 0; bloc < 2; ++bloc) {
                EcritReelWin(CurseurOsc->Pc.x());
                EcritReelWin(CurseurOsc->Pc.y());
                EcritEntierWin(CurseurOsc->ic);
                EcritReelWin(CurseurOsc->xr);
                EcritReelWin(CurseurOsc->yr);
                EcritEntierWin(CurseurOsc->indexCourbe);
                EcritEntierWin(CurseurOsc->mondeC);
                EcritLigneWin(QStringLiteral("zzzzz"));
            }
            EcritEntierWin(0);
        }
    // Writes one boolean line per page, page 1 first, so the declared line count is NbrePages;
    // LitConfig skips this sub-section as well.
    if (etatModele.contient(ModeleDefini) && ServiceVues().ModeleEnCours()) {
        EcritSousSectionWin(NbrePages, QStringLiteral("MODELECALC"));
        for (int p = 1; p <= NbrePages; ++p)
            ecritBooleen(pages[std::size_t(p)]->ModeleCalcule);
    }
}

// On entry LigneWin must already hold the first sub-section header. The loop ends on the first
// line that is not a header, and that line stays in LigneWin for the caller.
void TgrapheVariab::LitConfig()
{
    // The cursor is reset to selection, so a saved crosshair cursor is never restored by this
    // reader.
    curseur = curSelect;
    configCharge = true;
    bool defautsLus = false;
    while (!LigneWin.isEmpty() && LigneWin.startsWith(CarSousSection)) {
        // A negative line count is treated as 0, so such a header consumes no value lines.
        const int n = std::max(NbreLignesSection(LigneWin), 0);
        const qsizetype blanc = LigneWin.indexOf(u' ');
        // The key is the trimmed text after the first space; a header with no space gets an empty
        // key and is skipped along with its counted lines.
        const QString cle = blanc < 0 ? QString() : LigneWin.mid(blanc + 1).trimmed();
        if (cle == u"DESSIN") {
            TtamponTexteLigne tampon(*this);
            // The continue skips the LitLigneWin at the bottom of the loop, because LoadMW3 has
            // already moved to the next line.
            tampon.LoadMW3(); // returns on the line after the record
            continue;
        }
        // A value line that is a sub-section header ends the values: it is read next.
        bool enTete = false;
        // Line i fills coordinate i+1; any line past the sixth maps to nullptr.
        const auto coordonneeLue = [this](int i) { return i < 6 ? &coordonnee[i + 1] : nullptr; };
        // Line i fills world i, up to mondeMax; any line beyond maps to nullptr.
        const auto mondeLu = [this](int i) { return i <= mondeMax ? &monde[i] : nullptr; };
        if (const auto *c = trouveChamp(ChampsCoordonnee, cle)) {
            // The sub-section reader returns false when it stops on a header; that header must not
            // be consumed below.
            enTete = !litSousSectionWin(*c, n, coordonneeLue);
        } else if (const auto *c = trouveChamp(ChampsMonde, cle)) {
            enTete = !litSousSectionWin(*c, n, mondeLu);
        } else if (const auto *c = trouveChamp(ChampsDefaut, cle)) {
            enTete = !litSousSectionWin(*c, n, mondeLu);
            // Set even when only one of MINI or MAXI was present; both fields are applied after
            // the loop.
            defautsLus = true;
        } else if (cle == CleTemps) {
            // Lines past the second go to AutreTemps, which reads a real and keeps nothing.
            litPositionsWin(ChampsTemps, n, *this, AutreTemps);
        } else if (cle == CleOptions) {
            // A line that no option holds is passed over.
            litPositionsWin(ChampsOptions, n, *this, TchampConstant{});
        } else {
            // The declared count lets a sub-section be passed over whole without knowing its
            // contents.
            SauteLignesWin(n); // CURSEUR, MODELECALC and the unknown ones
        }
        // Moves to the line after the sub-section, unless the reader already stopped on the next
        // header.
        if (!enTete)
            LitLigneWin();
    }
    // The coordinates read name their quantities anew; their worlds are scaled again at the
    // next paint, and the sonagram is not kept from a file.
    for (int m = 0; m <= 3; ++m)
        monde[m].Axe = nullptr;
    // All six coordinates are rebound, read or not. Names not in the file stay as they were,
    // because this reader does not clear them.
    for (int k = 1; k <= 6; ++k) {
        TCoordonnee &c = coordonnee[k];
        lieGrandeurs(c);
        // Marks the coordinate's world undefined, so it is scaled again at the next paint.
        monde[c.iMondeC].defini = false;
        c.Trace.exclut(trSonagramme);
    }
    // Without the abscissa defaults, world 0 is rescaled as well.
    if (!useDefautX)
        monde[0].defini = false;
    // Default ranges read become the worlds' ranges.
    if (defautsLus)
        for (int m = 0; m <= mondeMax; ++m)
            monde[m].SetMinMaxDefaut(monde[m].minDefaut, monde[m].maxDefaut);
    // Flags the coordinates as changed for whatever reacts to modif.
    modif.inclut(gmXY);
}

// --- the views' service: the section of the document files

TsectionReglages SectionGrapheVariab()
{
    // Each callback looks up the graph view at call time and does nothing when there is none, so
    // the section is then neither written nor read.
    TsectionReglages s;
    s.ecrit = [] {
        if (TgrapheVariab *g = GrapheVariabVues())
            g->EcritConfig();
    };
    s.lit = [] {
        if (TgrapheVariab *g = GrapheVariabVues())
            g->LitConfig();
    };
    s.ecritXML = [](QDomElement &noeud) {
        if (TgrapheVariab *g = GrapheVariabVues())
            g->EcritConfigXML(noeud);
    };
    s.litXML = [](const QDomElement &noeud) {
        if (TgrapheVariab *g = GrapheVariabVues())
            g->LitConfigXML(noeud);
    };
    // Renaming a quantity is passed on to the coordinates, which store quantities by name.
    s.renomme = [](const QString &ancien, const QString &nouveau) {
        if (TgrapheVariab *g = GrapheVariabVues())
            g->RenommeCoordonnees(ancien, nouveau);
    };
    return s;
}

// --- the XML variant: the "Graphe" element

namespace {

// QDomElement is a shared handle, so attributes set on the returned element appear in the tree
// under parent.
QDomElement enfant(QDomElement &parent, const QString &nom)
{
    QDomElement e = parent.ownerDocument().createElement(nom);
    parent.appendChild(e);
    return e;
}

} // namespace

// Writes COORD elements first, then defaults, options, DEFAUT worlds, texts, shapes, per-page
// model flags and tangents, and the animation last. The reader matches each element by its tag
// name.
void TgrapheVariab::EcritConfigXML(QDomElement &noeud)
{
    const std::vector<int> ks = coordonneesCompletes(*this);
    for (std::size_t j = 0; j < ks.size(); ++j) {
        const TCoordonnee &c = coordonnee[ks[j]];
        QDomElement e = enfant(noeud, QStringLiteral("COORD"));
        // Index counts from 1 over the complete coordinates only. The reader takes it as the
        // coordinate number, so coordinates are compacted just as in the native file.
        e.setAttribute(QStringLiteral("Index"), int(j + 1));
        ecritChampsXML(ChampsCoordonnee, c, e);
        // Stores the settings of the coordinate's world inside its COORD element.
        ecritChampsXML(ChampsMonde, monde[c.iMondeC], e);
    }
    // UseDefault is written only when the defaults are on; in that case the time range goes with
    // it.
    if (useDefaut) {
        ecritBoolXML(noeud, QStringLiteral("UseDefault"), true);
        ecritChampsXML(ChampsTemps, *this, noeud);
    }
    ecritBoolXML(noeud, QStringLiteral("EchelleAutoAnim"), EchelleAutoAnimation);
    QDomElement o = enfant(noeud, CleOptions.toString());
    ecritChampsXML(ChampsOptions, *this, o);
    // With zoom on, GetMinMaxDefaut is called on each world before its defaults are written. The
    // reader takes MinD and MaxD as the world's limits, and any MinD turns the defaults on.
    if (useDefaut || useDefautX || useZoom)
        for (int m = 0; m <= 2; ++m) {
            Tmonde &w = monde[m];
            if (useZoom)
                w.GetMinMaxDefaut();
            QDomElement d = enfant(noeud, QStringLiteral("DEFAUT"));
            d.setAttribute(QStringLiteral("Index"), m);
            ecritReelXML(d, QStringLiteral("MinD"), w.minDefaut);
            ecritReelXML(d, QStringLiteral("MaxD"), w.maxDefaut);
            ecritReelXML(d, QStringLiteral("Delta"), w.deltaAxe);
            ecritEntXML(d, QStringLiteral("NTicks"), w.Nticks);
        }
    for (const auto &t : DessinTexts) {
        QDomElement e = enfant(noeud, QStringLiteral("TEXTE"));
        t->StoreXML(e);
    }
    for (const auto &l : DessinLines) {
        QDomElement e = enfant(noeud, QStringLiteral("SHAPE"));
        l->StoreXML(e);
    }
    // No more than 32 pages are written, while the reader accepts any page up to NbrePages.
    for (int p = 1; p <= std::min(NbrePages, 32); ++p) {
        // ecritBoolXML returns the element it created, so the page number can be attached to it.
        QDomElement calcule = ecritBoolXML(noeud, QStringLiteral("MODELECALC"), pages[std::size_t(p)]->ModeleCalcule);
        calcule.setAttribute(QStringLiteral("Page"), p);
        // Each page's equivalences become Tangente elements tagged with their page.
        for (const auto &eq : Equivalences[p]) {
            QDomElement e = enfant(noeud, QStringLiteral("Tangente"));
            e.setAttribute(QStringLiteral("Page"), p);
            eq->StoreXML(e);
        }
    }
    ecritAnimationXML(noeud);
}

// --- the animation state: the main window's button, title box and step slider. The panel
// that holds the box and the slider may not exist; their values are then kept here, so that
// a document read and written again keeps them.

namespace {

// Keeps the animation title and step when their widgets are absent; a missing or unread value
// falls back to false and 100.
struct TetatAnimation
{
    bool titre = false;
    int pas = 100;
};
// A single instance for the whole program, so the last values read persist until the next document
// sets them.
TetatAnimation etatAnimation;

// Returns nullptr when there is no main window.
QAbstractButton *boutonAnimation()
{
    return FMesurielMain != nullptr ? FMesurielMain->AnimationBtn : nullptr;
}
// Found by object name among the main window's descendants; nullptr when no such widget exists.
QCheckBox *caseTitre()
{
    return FMesurielMain != nullptr ? FMesurielMain->findChild<QCheckBox *>(QStringLiteral("TitreAnimCB")) : nullptr;
}
QSlider *curseurPas()
{
    return FMesurielMain != nullptr ? FMesurielMain->findChild<QSlider *>(QStringLiteral("AnimationTB")) : nullptr;
}

} // namespace

// Writes nothing when the animation button is off and there are no animation parameters.
void TgrapheVariab::ecritAnimationXML(QDomElement &noeud)
{
    const QAbstractButton *bouton = boutonAnimation();
    // A missing button counts as not pressed.
    const bool enfonce = bouton != nullptr && bouton->isChecked();
    if (!enfonce && NbreParamAnim <= 0)
        return;
    QDomElement a = enfant(noeud, QStringLiteral("ANIMATION"));
    // AnimationTemporelle is always written as false.
    ecritBoolXML(a, QStringLiteral("AnimationTemporelle"), false);
    ecritBoolXML(a, QStringLiteral("AnimationManuelle"), enfonce);
    const QCheckBox *titre = caseTitre();
    // The live widget's state takes precedence over the kept value.
    ecritBoolXML(a, QStringLiteral("TitreAnimation"), titre != nullptr ? titre->isChecked() : etatAnimation.titre);
    const QSlider *pas = curseurPas();
    ecritEntXML(a, QStringLiteral("NbreTick"), pas != nullptr ? pas->value() : etatAnimation.pas);
    // ParamAnimation is used from slot 1, so for example a size of 6 allows at most 5 parameters.
    const int n = std::clamp(NbreParamAnim, 0, int(ParamAnimation.size()) - 1);
    ecritEntXML(a, QStringLiteral("NbreParamAnim"), n);
    for (int i = 0; i < n; ++i)
        if (const TparamAnimation *p = ParamAnimation[std::size_t(i + 1)]) {
            QDomElement e = enfant(a, QStringLiteral("ParamAnim"));
            e.setAttribute(QStringLiteral("Index"), i);
            p->ecritXML(e);
        }
}

// One key of the animation node; false when the name is not one of them.
bool TgrapheVariab::litAnimationXML(const QDomElement &e)
{
    const QString nom = e.tagName();
    if (nom == u"AnimationManuelle") {
        if (QAbstractButton *b = boutonAnimation())
            b->setChecked(litBoolXML(e));
    } else if (nom == u"TitreAnimation") {
        // Kept even without the checkbox, so writing the document again preserves the value.
        etatAnimation.titre = litBoolXML(e);
        if (QCheckBox *c = caseTitre())
            c->setChecked(etatAnimation.titre);
    } else if (nom == u"NbreTick") {
        etatAnimation.pas = litEntXML(e);
        if (QSlider *s = curseurPas())
            s->setValue(etatAnimation.pas);
    } else if (nom == u"NbreParamAnim") {
        // Clamped to the same range the writer uses.
        NbreParamAnim = std::clamp(litEntXML(e), 0, int(ParamAnimation.size()) - 1);
    } else if (nom == u"ParamAnim") {
        const int i = litAttributEntXML(e, QStringLiteral("Index"));
        // Index i refers to slot i+1, and only an existing slot in range is read into.
        if (i >= 0 && i < int(ParamAnimation.size()) - 1 && ParamAnimation[std::size_t(i + 1)] != nullptr)
            ParamAnimation[std::size_t(i + 1)]->litXML(e);
    } else
        return false;
    // True tells litNoeudXML that the element has been taken.
    return true;
}

// Unlike the native reader, this one first clears names, codes, axes and modif. A coordinate
// absent from the XML therefore ends up empty.
void TgrapheVariab::LitConfigXML(const QDomElement &noeud)
{
    curseur = curSelect;
    configCharge = true;
    for (int m = 0; m <= 3; ++m) {
        monde[m].defini = false;
        monde[m].Axe = nullptr;
    }
    for (int k = 1; k <= 6; ++k) {
        TCoordonnee &c = coordonnee[k];
        c.nomX.clear();
        c.nomY.clear();
        c.codeX = c.codeY = grandeurInconnue;
        c.Trace.exclut(trSonagramme);
    }
    // Clears every modification flag before reading; gmXY is set again at the end.
    modif = {};
    bool minDLu = false;
    // Reading starts with no coordinate (k = 0) and with world 0 as the current world.
    litNoeudXML(noeud, 0, 0, minDLu);
    // Binding waits until every COORD has been read, because a coordinate's names and its world
    // can come in any order.
    for (int k = 1; k <= 6; ++k) {
        TCoordonnee &c = coordonnee[k];
        lieGrandeurs(c);
    }
    // Any MinD read turns on both default flags and turns zoom off. The limits read for worlds
    // 0..2 then become their default ranges.
    if (minDLu) {
        useDefaut = useDefautX = true;
        useZoom = false;
        monde[0].defini = true;
        for (int m = 0; m <= 2; ++m)
            monde[m].SetMinMaxDefaut(monde[m].mini, monde[m].maxi);
    }
    modif.inclut(gmXY);
    // With the animation on, the document read shows the animation panel, its parameters checked.
    if (const QAbstractButton *b = boutonAnimation(); b != nullptr && b->isChecked()) {
        // FMesurielMain is known to exist here, since the button was reached through it.
        ServiceModelisation().verifAnimation();
        FMesurielMain->PanelAnimation->show();
        ServiceModelisation().SetStyleAnimation();
    }
}

// The children of one element; k the current coordinate (0: none), m the current world
// (-1: none). Values beyond the model (coordinate, world, page) are passed over.
void TgrapheVariab::litNoeudXML(const QDomElement &parent, int k, int m, bool &minDLu)
{
    // The tests run in order and the first match wins. Container tags recurse, then animation
    // keys, then the field tables, then the remaining tags. Anything else is ignored.
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString nom = e.tagName();
        // A coordinate field applies only inside a COORD element whose Index is between 1 and 6.
        const bool coordOK = k >= 1 && k <= 6;
        // COORD changes the current coordinate and keeps the world. DEFAUT changes the world and
        // keeps the coordinate.
        if (nom == u"COORD")
            litNoeudXML(e, litAttributEntXML(e, QStringLiteral("Index")), m, minDLu);
        else if (nom == u"DEFAUT")
            litNoeudXML(e, k, litAttributEntXML(e, QStringLiteral("Index")), minDLu);
        else if (nom == CleOptions || nom == u"ANIMATION")
            litNoeudXML(e, k, m, minDLu);
        else if (litAnimationXML(e))
            continue;
        else if (const auto *c = trouveChamp(ChampsCoordonnee, nom); c != nullptr && coordOK)
            litChampXML(c->champ, coordonnee[k], e);
        else if (const auto *c = trouveChamp(ChampsMonde, nom); c != nullptr && k >= 0 && k <= mondeMax)
            litChampXML(c->champ, monde[k], e);
        else if (const auto *c = trouveChampXML(ChampsTemps, nom))
            litChampXML(c->champ, *this, e);
        else if (const auto *c = trouveChampXML(ChampsOptions, nom))
            litChampXML(c->champ, *this, e);
        else if (nom == u"AutoTick")
            AutoTick = litBoolXML(e);
        else if (nom == u"EchelleAutoAnim")
            EchelleAutoAnimation = litBoolXML(e);
        else if (nom == u"NTicks" && m >= 0 && m <= mondeMax)
            monde[m].Nticks = litEntXML(e);
        else if (nom == u"Delta" && m >= 0 && m <= mondeMax)
            monde[m].deltaAxe = litReelXML(e);
        else if (nom == u"MinD" && m >= 0 && m <= mondeMax) {
            // MinD sets the world's limit rather than its default; LitConfigXML turns these limits
            // into defaults afterwards.
            monde[m].mini = litReelXML(e);
            minDLu = true;
        } else if (nom == u"MaxD" && m >= 0 && m <= mondeMax)
            monde[m].maxi = litReelXML(e);
        else if (nom == u"TEXTE") {
            // Texts and shapes are appended to the lists already held, not put in their place.
            auto t = std::make_unique<TdessinText>(*this);
            t->LoadXML(e);
            DessinTexts.Add(std::move(t));
        } else if (nom == u"SHAPE") {
            auto l = std::make_unique<TdessinLine>(*this);
            l->LoadXML(e);
            DessinLines.Add(std::move(l));
        } else if (nom == u"MODELECALC") {
            const int p = litAttributEntXML(e, QStringLiteral("Page"));
            // A page number outside 1..NbrePages is ignored.
            if (p >= 1 && p <= NbrePages)
                pages[std::size_t(p)]->ModeleCalcule = litBoolXML(e);
        } else if (nom == u"Tangente" || nom == u"Index") {
            // A tangent is accepted under either tag name. Pages out of range are dropped.
            const int p = litAttributEntXML(e, QStringLiteral("Page"));
            if (p >= 1 && p <= NbrePages) {
                auto eq = std::make_shared<Tequivalence>(this);
                eq->LoadXML(e);
                Equivalences[p].push_back(std::move(eq));
            }
        }
    }
}

// The codes of a coordinate's names read from a file, and the axes of their worlds.
void TgrapheVariab::lieGrandeurs(TCoordonnee &c)
{
    // The ordinate binds the axis of the coordinate's own world. The abscissa binds world 0, which
    // all coordinates share, so the last coordinate bound with a known abscissa sets it. An
    // unknown name leaves its axis as it was.
    c.codeY = IndexNomGrandeur(c.nomY);
    c.codeX = IndexNomGrandeur(c.nomX);
    if (c.codeY != grandeurInconnue)
        monde[c.iMondeC].Axe = grandeurs[std::size_t(c.codeY)];
    if (c.codeX != grandeurInconnue)
        monde[0].Axe = grandeurs[std::size_t(c.codeX)];
}
