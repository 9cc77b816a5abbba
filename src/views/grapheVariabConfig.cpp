// The variables graph's settings in the native document file: the "&" sub-sections of the
// "GRAPHE VAR" section.
#include "views/grapheVariabU.h"

#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/reglagesAjustement.h"
#include "files/mesfileWin.h"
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
    std::vector<int> ks;
    for (int k = 1; k <= 6; ++k)
        if (IndexNomGrandeur(g.coordonnee[k].nomX) != grandeurInconnue &&
            IndexNomGrandeur(g.coordonnee[k].nomY) != grandeurInconnue)
            ks.push_back(k);
    return ks;
}

void ecritBooleen(bool b) { EcritEntierWin(b ? 1 : 0); }

// The integer of the current line, within bas..haut, else the reader's error.
int entierLigne(int bas, int haut)
{
    const int v = EntierStrict(LigneWin.toLatin1());
    if (v < bas || v > haut)
        ValeurFichierHorsBornes();
    return v;
}

int litEntier(int bas, int haut)
{
    LitLigneWin();
    return entierLigne(bas, haut);
}

} // namespace

void TgrapheVariab::EcritConfig()
{
    const std::vector<int> ks = coordonneesCompletes(*this);
    const int n = int(ks.size());
    const auto parCoordonnee = [&](const char *cle, auto ecrit) {
        EcritSousSectionWin(n, QString::fromLatin1(cle));
        for (int k : ks)
            ecrit(coordonnee[k]);
    };
    parCoordonnee("LIGNE", [](const TCoordonnee &c) { EcritEntierWin(int(c.Ligne)); });
    parCoordonnee("Couleur", [](const TCoordonnee &c) { EcritCouleurWin(c.couleur); });
    parCoordonnee("MOTIF", [](const TCoordonnee &c) { EcritEntierWin(int(c.Motif)); });
    parCoordonnee("X", [](const TCoordonnee &c) { EcritChaineWin(c.nomX); });
    parCoordonnee("Y", [](const TCoordonnee &c) { EcritChaineWin(c.nomY); });
    parCoordonnee("TRACE", [](const TCoordonnee &c) { EcritEntierWin(int(c.Trace.bits)); });
    parCoordonnee("MONDE", [](const TCoordonnee &c) { EcritEntierWin(c.iMondeC); });
    if (useDefaut) {
        EcritSousSectionWin(4, QStringLiteral("MAXI"));
        for (int m = 0; m <= 3; ++m)
            EcritReelWin(monde[m].maxDefaut);
        EcritSousSectionWin(4, QStringLiteral("MINI"));
        for (int m = 0; m <= 3; ++m)
            EcritReelWin(monde[m].minDefaut);
        EcritSousSectionWin(2, QStringLiteral("TEMPSMINMAX"));
        EcritReelWin(MiniTemps);
        EcritReelWin(MaxiTemps);
    }
    EcritSousSectionWin(3, QStringLiteral("GRADUATION"));
    for (int m = 0; m <= 2; ++m)
        EcritEntierWin(int(monde[m].Graduation));
    EcritSousSectionWin(3, QStringLiteral("ZERO"));
    for (int m = 0; m <= 2; ++m)
        ecritBooleen(monde[m].zeroInclus);
    const TreglagesGraphe &r = ReglagesGraphe;
    EcritSousSectionWin(22, QStringLiteral("OPTIONS"));
    EcritEntierWin(OptionGraphe.bits);
    EcritEntierWin(OptionModele.bits);
    EcritEntierWin(0);
    EcritEntierWin(r.OrdreLissage);
    EcritEntierWin(r.TaillePoint);
    ecritBooleen(useDefaut);
    ecritBooleen(superposePage);
    ecritBooleen(ReglagesAjustement.TraceEllipse);
    ecritBooleen(r.ProjeteVecteur);
    EcritEntierWin(-1);
    EcritEntierWin(0);
    EcritEntierWin(0);
    const double echelle = std::trunc(r.EchelleVecteur * 100 + 1e-9); // 0.06 is 6, not 5
    EcritEntierWin(std::isfinite(echelle) && std::abs(echelle) < 1e9 ? int(echelle) : 6);
    ecritBooleen(r.ProlongeVecteur);
    EcritEntierWin(1);
    EcritEntierWin(PasPoint);
    ecritBooleen(r.CouleurVitesseImposee);
    ecritBooleen(ReglagesAjustement.AjusteOrigine);
    ecritBooleen(r.UseSelectVecteur);
    EcritEntierWin(r.NbreVecteur);
    EcritEntierWin(25);
    const double largeur = std::nearbyint(r.WidthEcran);
    EcritEntierWin(std::isfinite(largeur) && std::abs(largeur) < 1e9 ? int(largeur) : 1);
    if (curseur == curReticuleData && CurseurOsc != nullptr)
        for (int p = 1; p <= NbrePages; ++p) {
            EcritSousSectionWin(17, QStringLiteral("CURSEUR"));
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
    if (etatModele.contient(ModeleDefini) && ServiceVues().ModeleEnCours()) {
        EcritSousSectionWin(NbrePages, QStringLiteral("MODELECALC"));
        for (int p = 1; p <= NbrePages; ++p)
            ecritBooleen(pages[std::size_t(p)]->ModeleCalcule);
    }
}

void TgrapheVariab::LitConfig()
{
    curseur = curSelect;
    configCharge = true;
    bool defautsLus = false;
    while (!LigneWin.isEmpty() && LigneWin.startsWith(CarSousSection)) {
        const int n = std::max(NbreLignesSection(LigneWin), 0);
        const qsizetype blanc = LigneWin.indexOf(u' ');
        const QString cle = blanc < 0 ? QString() : LigneWin.mid(blanc + 1).trimmed();
        if (cle == u"DESSIN") {
            TtamponTexteLigne tampon(*this);
            tampon.LoadMW3(); // returns on the line after the record
            continue;
        }
        // A value line that is a sub-section header ends the values: it is read next.
        bool enTete = false;
        const auto valeurs = [&](auto applique) {
            for (int i = 0; i < n; ++i) {
                LitLigneWin();
                if (LigneWin.startsWith(CarSousSection)) {
                    enTete = true;
                    return;
                }
                applique(i);
            }
        };
        if (cle == u"X" || cle == u"Y") {
            for (int i = 0; i < n; ++i) {
                const QString nom = LitChaineWin();
                if (i < 6)
                    (cle == u"X" ? coordonnee[i + 1].nomX : coordonnee[i + 1].nomY) = nom;
            }
        } else if (cle == u"MONDE") {
            valeurs([&](int i) {
                const int m = entierLigne(1, mondeMax);
                if (i < 6)
                    coordonnee[i + 1].iMondeC = m;
            });
        } else if (cle == u"GRADUATION") {
            valeurs([&](int i) {
                const auto g = EnumereFichier<Tgraduation>(entierLigne(0, 2), 2);
                if (i <= mondeMax)
                    monde[i].Graduation = g;
            });
        } else if (cle == u"ZERO") {
            for (int i = 0; i < n; ++i) {
                const bool z = LitBooleanWin();
                if (i <= mondeMax)
                    monde[i].zeroInclus = z;
            }
        } else if (cle == u"MAXI" || cle == u"MINI") {
            for (int i = 0; i < n; ++i) {
                const double v = LitReelWin();
                if (i <= mondeMax)
                    (cle == u"MAXI" ? monde[i].maxDefaut : monde[i].minDefaut) = v;
            }
            defautsLus = true;
        } else if (cle == u"TEMPSMINMAX") {
            for (int i = 0; i < n; ++i) {
                const double v = LitReelWin();
                if (i == 0)
                    MiniTemps = v;
                else if (i == 1)
                    MaxiTemps = v;
            }
        } else if (cle == u"TRACE") {
            for (int i = 0; i < n; ++i) {
                TsetTrace trace;
                trace.bits = quint16(litEntier(0, 0xFFFF));
                trace.exclut(trSonagramme);
                if (i < 6)
                    coordonnee[i + 1].Trace = trace;
            }
        } else if (cle == u"Couleur") {
            for (int i = 0; i < n; ++i) {
                LitLigneWin();
                const TAlphaColor c = CouleurVisible(LitCouleurWin());
                if (i < 6)
                    coordonnee[i + 1].couleur = c;
            }
        } else if (cle == u"LIGNE" || cle == u"MOTIF") {
            for (int i = 0; i < n; ++i) {
                const int v = litEntier(0, cle == u"LIGNE" ? int(LiSinc) : int(mLigneH));
                if (i >= 6)
                    continue;
                if (cle == u"LIGNE")
                    coordonnee[i + 1].Ligne = Tligne(v);
                else
                    coordonnee[i + 1].Motif = Tmotif(v);
            }
        } else if (cle == u"OPTIONS") {
            LitOptions(n);
        } else {
            SauteLignesWin(n); // CURSEUR, MODELECALC and the unknown ones
        }
        if (!enTete)
            LitLigneWin();
    }
    // 3.
    for (int m = 0; m <= 3; ++m)
        monde[m].Axe = nullptr;
    for (int k = 1; k <= 6; ++k) {
        TCoordonnee &c = coordonnee[k];
        lieGrandeurs(c);
        monde[c.iMondeC].defini = false;
        c.Trace.exclut(trSonagramme);
    }
    if (!useDefautX)
        monde[0].defini = false;
    // 4.
    if (defautsLus)
        for (int m = 0; m <= mondeMax; ++m)
            monde[m].SetMinMaxDefaut(monde[m].minDefaut, monde[m].maxDefaut);
    modif.inclut(gmXY);
}

// The n values of "OPTIONS": value i applies when the sub-section holds it.
void TgrapheVariab::LitOptions(int n)
{
    TreglagesGraphe &r = ReglagesGraphe;
    for (int i = 1; i <= n; ++i) {
        switch (i) {
        case 1: OptionGraphe.bits = quint8(litEntier(0, 0xFF)); break;
        case 2: OptionModele.bits = quint8(litEntier(0, 0xFF)); break;
        case 4: r.OrdreLissage = litEntier(0, 1000); break;
        case 5: r.TaillePoint = litEntier(0, 1000); break;
        case 6: useDefaut = LitBooleanWin(); break;
        case 7: superposePage = LitBooleanWin(); break;
        case 8: ReglagesAjustement.TraceEllipse = LitBooleanWin(); break;
        case 9: r.ProjeteVecteur = LitBooleanWin(); break;
        case 13: r.EchelleVecteur = litEntier(-1000000, 1000000) / 100.0; break;
        case 14: r.ProlongeVecteur = LitBooleanWin(); break;
        case 16: PasPoint = std::max(litEntier(0, 1000000), 1); break;
        case 17: r.CouleurVitesseImposee = LitBooleanWin(); break;
        case 18: ReglagesAjustement.AjusteOrigine = LitBooleanWin(); break;
        case 19: r.UseSelectVecteur = LitBooleanWin(); break;
        case 20: r.NbreVecteur = litEntier(0, 1000000); break;
        case 22: r.WidthEcran = float(litEntier(0, 1000)); break;
        case 23: LitReelWin(); break;
        case 26: r.ReperePage = EnumereFichier<TreperePage>(litEntier(0, 2), 2); break;
        default: LitLigneWin(); break; // 3, 10, 11, 12, 15, 21, 24, 25 and beyond 26
        }
    }
}

// --- the views' service: the section of the document files

TsectionReglages SectionGrapheVariab()
{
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
    return s;
}

// --- the XML variant: the "Graphe" element

namespace {

QDomElement enfant(QDomElement &parent, const QString &nom)
{
    QDomElement e = parent.ownerDocument().createElement(nom);
    parent.appendChild(e);
    return e;
}

} // namespace

void TgrapheVariab::EcritConfigXML(QDomElement &noeud)
{
    const std::vector<int> ks = coordonneesCompletes(*this);
    for (std::size_t j = 0; j < ks.size(); ++j) {
        const TCoordonnee &c = coordonnee[ks[j]];
        QDomElement e = enfant(noeud, QStringLiteral("COORD"));
        e.setAttribute(QStringLiteral("Index"), int(j + 1));
        ecritEntXML(e, QStringLiteral("LIGNE"), int(c.Ligne));
        ecritCoulXML(e, QStringLiteral("Couleur"), c.couleur);
        ecritEntXML(e, QStringLiteral("MOTIF"), int(c.Motif));
        ecritChaineXML(e, QStringLiteral("X"), c.nomX);
        ecritChaineXML(e, QStringLiteral("Y"), c.nomY);
        ecritEntXML(e, QStringLiteral("TRACE"), int(c.Trace.bits));
        ecritEntXML(e, QStringLiteral("MONDE"), c.iMondeC);
        ecritEntXML(e, QStringLiteral("GRADUATION"), int(monde[c.iMondeC].Graduation));
        ecritBoolXML(e, QStringLiteral("ZERO"), monde[c.iMondeC].zeroInclus);
    }
    if (useDefaut) {
        ecritBoolXML(noeud, QStringLiteral("UseDefault"), true);
        ecritReelXML(noeud, QStringLiteral("MINIT"), MiniTemps);
        ecritReelXML(noeud, QStringLiteral("MAXIT"), MaxiTemps);
    }
    ecritBoolXML(noeud, QStringLiteral("EchelleAutoAnim"), EchelleAutoAnimation);
    const TreglagesGraphe &r = ReglagesGraphe;
    QDomElement o = enfant(noeud, QStringLiteral("OPTIONS"));
    ecritEntXML(o, QStringLiteral("OptGraphe"), OptionGraphe.bits);
    ecritEntXML(o, QStringLiteral("OptModele"), OptionModele.bits);
    ecritBoolXML(o, QStringLiteral("SuperPage"), superposePage);
    ecritBoolXML(o, QStringLiteral("Ellipse"), ReglagesAjustement.TraceEllipse);
    ecritBoolXML(o, QStringLiteral("Intersection"), r.TraceIntersection);
    ecritBoolXML(o, QStringLiteral("ProjeteVecteur"), r.ProjeteVecteur);
    ecritBoolXML(o, QStringLiteral("ProlongeVect"), r.ProlongeVecteur);
    ecritBoolXML(o, QStringLiteral("CouleurVitesseImposee"), r.CouleurVitesseImposee);
    ecritEntXML(o, QStringLiteral("ReperePage"), int(r.ReperePage));
    ecritEntXML(o, QStringLiteral("OrdreLissage"), r.OrdreLissage);
    const double largeur = std::nearbyint(r.WidthEcran);
    ecritEntXML(o, QStringLiteral("PenWidth"), std::isfinite(largeur) && std::abs(largeur) < 1e9 ? int(largeur) : 1);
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
    for (int p = 1; p <= std::min(NbrePages, 32); ++p) {
        QDomElement calcule = ecritBoolXML(noeud, QStringLiteral("MODELECALC"), pages[std::size_t(p)]->ModeleCalcule);
        calcule.setAttribute(QStringLiteral("Page"), p);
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

struct TetatAnimation
{
    bool titre = false;
    int pas = 100;
};
TetatAnimation etatAnimation;

QAbstractButton *boutonAnimation()
{
    return FMesurielMain != nullptr ? FMesurielMain->AnimationBtn : nullptr;
}
QCheckBox *caseTitre()
{
    return FMesurielMain != nullptr ? FMesurielMain->findChild<QCheckBox *>(QStringLiteral("TitreAnimCB")) : nullptr;
}
QSlider *curseurPas()
{
    return FMesurielMain != nullptr ? FMesurielMain->findChild<QSlider *>(QStringLiteral("AnimationTB")) : nullptr;
}

} // namespace

void TgrapheVariab::ecritAnimationXML(QDomElement &noeud)
{
    const QAbstractButton *bouton = boutonAnimation();
    const bool enfonce = bouton != nullptr && bouton->isChecked();
    if (!enfonce && NbreParamAnim <= 0)
        return;
    QDomElement a = enfant(noeud, QStringLiteral("ANIMATION"));
    ecritBoolXML(a, QStringLiteral("AnimationTemporelle"), false);
    ecritBoolXML(a, QStringLiteral("AnimationManuelle"), enfonce);
    const QCheckBox *titre = caseTitre();
    ecritBoolXML(a, QStringLiteral("TitreAnimation"), titre != nullptr ? titre->isChecked() : etatAnimation.titre);
    const QSlider *pas = curseurPas();
    ecritEntXML(a, QStringLiteral("NbreTick"), pas != nullptr ? pas->value() : etatAnimation.pas);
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
        etatAnimation.titre = litBoolXML(e);
        if (QCheckBox *c = caseTitre())
            c->setChecked(etatAnimation.titre);
    } else if (nom == u"NbreTick") {
        etatAnimation.pas = litEntXML(e);
        if (QSlider *s = curseurPas())
            s->setValue(etatAnimation.pas);
    } else if (nom == u"NbreParamAnim") {
        NbreParamAnim = std::clamp(litEntXML(e), 0, int(ParamAnimation.size()) - 1);
    } else if (nom == u"ParamAnim") {
        const int i = litAttributEntXML(e, QStringLiteral("Index"));
        if (i >= 0 && i < int(ParamAnimation.size()) - 1 && ParamAnimation[std::size_t(i + 1)] != nullptr)
            ParamAnimation[std::size_t(i + 1)]->litXML(e);
    } else
        return false;
    return true;
}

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
    modif = {};
    bool minDLu = false;
    litNoeudXML(noeud, 0, 0, minDLu);
    for (int k = 1; k <= 6; ++k) {
        TCoordonnee &c = coordonnee[k];
        lieGrandeurs(c);
    }
    if (minDLu) {
        useDefaut = useDefautX = true;
        useZoom = false;
        monde[0].defini = true;
        for (int m = 0; m <= 2; ++m)
            monde[m].SetMinMaxDefaut(monde[m].mini, monde[m].maxi);
    }
    modif.inclut(gmXY);
    // 4.
    if (const QAbstractButton *b = boutonAnimation(); b != nullptr && b->isChecked()) {
        ServiceModelisation().verifAnimation();
        FMesurielMain->PanelAnimation->show();
        ServiceModelisation().SetStyleAnimation();
    }
}

// The children of one element; k the current coordinate (0: none), m the current world
// (-1: none). Values beyond the model (coordinate, world, page) are passed over.
void TgrapheVariab::litNoeudXML(const QDomElement &parent, int k, int m, bool &minDLu)
{
    TreglagesGraphe &r = ReglagesGraphe;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString nom = e.tagName();
        const bool coordOK = k >= 1 && k <= 6;
        if (nom == u"COORD")
            litNoeudXML(e, litAttributEntXML(e, QStringLiteral("Index")), m, minDLu);
        else if (nom == u"DEFAUT")
            litNoeudXML(e, k, litAttributEntXML(e, QStringLiteral("Index")), minDLu);
        else if (nom == u"OPTIONS" || nom == u"ANIMATION")
            litNoeudXML(e, k, m, minDLu);
        else if (litAnimationXML(e))
            continue;
        else if (nom == u"X" && coordOK)
            coordonnee[k].nomX = e.text();
        else if (nom == u"Y" && coordOK)
            coordonnee[k].nomY = e.text();
        else if (nom == u"MONDE" && coordOK)
            coordonnee[k].iMondeC = std::max(EnumereFichier<int>(litEntXML(e), mondeMax), 1);
        else if (nom == u"LIGNE" && coordOK)
            coordonnee[k].Ligne = EnumereFichier<Tligne>(litEntXML(e), LiSinc);
        else if (nom == u"MOTIF" && coordOK)
            coordonnee[k].Motif = EnumereFichier<Tmotif>(litEntXML(e), mLigneH);
        else if (nom == u"TRACE" && coordOK) {
            coordonnee[k].Trace.bits = quint16(EnumereFichier<int>(litEntXML(e), 0xFFFF));
            coordonnee[k].Trace.exclut(trSonagramme);
        } else if (nom == u"Couleur" && coordOK)
            coordonnee[k].couleur = CouleurVisible(litCoulXML(e));
        else if (nom == u"GRADUATION" && k >= 0 && k <= mondeMax)
            monde[k].Graduation = EnumereFichier<Tgraduation>(litEntXML(e), 2);
        else if (nom == u"ZERO" && k >= 0 && k <= mondeMax)
            monde[k].zeroInclus = litBoolXML(e);
        else if (nom == u"MAXIT")
            MaxiTemps = litReelXML(e);
        else if (nom == u"MINIT" || nom == u"MINI")
            MiniTemps = litReelXML(e);
        else if (nom == u"OptGraphe")
            OptionGraphe.bits = quint8(EnumereFichier<int>(litEntXML(e), 0xFF));
        else if (nom == u"OptModele")
            OptionModele.bits = quint8(EnumereFichier<int>(litEntXML(e), 0xFF));
        else if (nom == u"ReperePage")
            r.ReperePage = EnumereFichier<TreperePage>(litEntXML(e), 2);
        else if (nom == u"OrdreLissage")
            r.OrdreLissage = litEntXML(e);
        else if (nom == u"PenWidth")
            r.WidthEcran = float(EnumereFichier<int>(litEntXML(e), 1000));
        else if (nom == u"SuperPage")
            superposePage = litBoolXML(e);
        else if (nom == u"AutoTick")
            AutoTick = litBoolXML(e);
        else if (nom == u"Ellipse")
            ReglagesAjustement.TraceEllipse = litBoolXML(e);
        else if (nom == u"Intersection")
            r.TraceIntersection = litBoolXML(e);
        else if (nom == u"ProjeteVecteur" || nom == u"ProjeteVect")
            r.ProjeteVecteur = litBoolXML(e);
        else if (nom == u"ProlongeVect")
            r.ProlongeVecteur = litBoolXML(e);
        else if (nom == u"CouleurVitesseImposee")
            r.CouleurVitesseImposee = litBoolXML(e);
        else if (nom == u"EchelleAutoAnim")
            EchelleAutoAnimation = litBoolXML(e);
        else if (nom == u"NTicks" && m >= 0 && m <= mondeMax)
            monde[m].Nticks = litEntXML(e);
        else if (nom == u"Delta" && m >= 0 && m <= mondeMax)
            monde[m].deltaAxe = litReelXML(e);
        else if (nom == u"MinD" && m >= 0 && m <= mondeMax) {
            monde[m].mini = litReelXML(e);
            minDLu = true;
        } else if (nom == u"MaxD" && m >= 0 && m <= mondeMax)
            monde[m].maxi = litReelXML(e);
        else if (nom == u"TEXTE") {
            auto t = std::make_unique<TdessinText>(*this);
            t->LoadXML(e);
            DessinTexts.Add(std::move(t));
        } else if (nom == u"SHAPE") {
            auto l = std::make_unique<TdessinLine>(*this);
            l->LoadXML(e);
            DessinLines.Add(std::move(l));
        } else if (nom == u"MODELECALC") {
            const int p = litAttributEntXML(e, QStringLiteral("Page"));
            if (p >= 1 && p <= NbrePages)
                pages[std::size_t(p)]->ModeleCalcule = litBoolXML(e);
        } else if (nom == u"Tangente" || nom == u"Index") {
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
    c.codeY = IndexNomGrandeur(c.nomY);
    c.codeX = IndexNomGrandeur(c.nomX);
    if (c.codeY != grandeurInconnue)
        monde[c.iMondeC].Axe = grandeurs[std::size_t(c.codeY)];
    if (c.codeX != grandeurInconnue)
        monde[0].Axe = grandeurs[std::size_t(c.codeX)];
}
