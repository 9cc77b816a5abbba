// The parameters graph: its coordinates, its curves (points, B-spline, global model), its
// painting, its three mouse tools and its settings in the XML document.
#include "modelling/grapheParamU.h"

#include "app/mesMain.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/reglagesAjustement.h"
#include "files/reglagesfichier.h"
#include "graph/graphkerChamps.h"
#include "graph/graphkerCurseur.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerPaintBox.h"
#include "graph/graphkerShape.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/lissage.h"
#include "numerics/exceptions.h"
#include "numerics/noeudxml.h"
#include "numerics/reglagesCalcul.h"
#include "numerics/uniteker.h"

#include <QDomElement>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>
#include "numerics/nan.h"

namespace {

// Points tabulated along each global model curve.
constexpr int NbrePointsModele = 1025;

// Model states of the graph kernel and of the fit's host, in the same order.
setEtatModele versGraphe(TetatsModele e)
{
    // Converts each state by its number, from 0 to PasDeModele. versHote does the reverse, so both
    // enumerations must keep the same order.
    setEtatModele s;
    for (int i = 0; i <= int(PasDeModele); ++i)
        if (e.contient(TetatModeleHote(i)))
            s.inclut(TetatModele(i));
    return s;
}

TetatsModele versHote(setEtatModele s)
{
    TetatsModele e;
    for (int i = 0; i <= int(PasDeModele); ++i)
        if (s.contient(TetatModele(i)))
            e.inclut(TetatModeleHote(i));
    return e;
}

// A parameter is found through its own index. Any other code is taken as a user quantity, and the
// result can be null.
Tgrandeur *grandeurDe(CodeGrandeur code)
{
    if (NumeroParam(code) != grandeurInconnue)
        return grandeurs[IndexParam(NumeroParam(code))];
    return GrandeurUtilisateur(code);
}

CodeGrandeur codeAutorise(const QString &nom)
{
    // Accepts only quantities that have one value per page. Any other name gives grandeurInconnue,
    // and VerifCoordonnees then drops the coordinate.
    const CodeGrandeur c = IndexNom(nom);
    return EstGrandeurParPage(c) ? c : grandeurInconnue;
}

QString nomDe(CodeGrandeur code)
{
    const Tgrandeur *g = grandeurDe(code);
    return g != nullptr ? g->nom : QString();
}

} // namespace

// --- host

TetatsModele THoteGrapheParam::EtatModele() const
{
    // The host reads and writes the graph's own state, converted.
    return versHote(graphe_.etatModele);
}

void THoteGrapheParam::SetEtatModele(TetatsModele etat)
{
    graphe_.etatModele = versGraphe(etat);
}

void THoteGrapheParam::ModeleModifie()
{
    graphe_.modif.inclut(gmModele);
}

TcoordonneeModele THoteGrapheParam::Coordonnee(int i) const
{
    // Indices outside 1..6 give an empty coordinate.
    if (i < 1 || i > 6)
        return {};
    return {graphe_.coordonnee[i].nomX, graphe_.coordonnee[i].nomY};
}

void THoteGrapheParam::ImposeCoordonnees(const std::vector<TcoordonneeModele> &coordonnees)
{
    // Coordinates 2 to 6 are cleared onto world 2. Only the first of the given coordinates is
    // taken, on world 1. An empty list leaves the first coordinate as it was.
    for (int i = 2; i <= 6; ++i) {
        graphe_.coordonnee[i].nomX.clear();
        graphe_.coordonnee[i].nomY.clear();
        graphe_.coordonnee[i].iMondeC = 2;
    }
    if (!coordonnees.empty()) {
        graphe_.coordonnee[1].nomX = coordonnees[0].nomX;
        graphe_.coordonnee[1].nomY = coordonnees[0].nomY;
        graphe_.coordonnee[1].iMondeC = 1;
    }
    graphe_.modif.inclut(gmModele);
    graphe_.modif.inclut(gmXY);
    graphe_.Repaint();
}

CodeGrandeur THoteGrapheParam::AbscisseMonde() const
{
    return graphe_.coordonnee[1].codeX;
}

bool THoteGrapheParam::Extrapole() const
{
    return graphe_.OptionModele.contient(OmExtrapole);
}

// --- the graph

TgrapheParam *GrapheParamGlb()
{
    // Null when GrapheParam is not a TgrapheParam.
    return dynamic_cast<TgrapheParam *>(GrapheParam);
}

TgrapheParam::TgrapheParam(TPaintBox *paintBox, QTableWidget *paramGlbGrid, QPlainTextEdit *MemoModeleGlb,
                           QPlainTextEdit *MemoResultatGlb)
    : TgrapheMes(paintBox), MemoModele(MemoModeleGlb), MemoResultat(MemoResultatGlb), paramGrid(paramGlbGrid)
{
    // Starts on the select tool, with the mouse and paint callbacks of the paint box routed to
    // this graph.
    curseur = curSelect;
    modele.verifGraphe = true;
    titresParSymbole = true;
    OnMouseDown = [this](const TsourisGraphe &e) { PaintBoxMouseDown(e); };
    OnMouseMove = [this](const TsourisGraphe &e) { PaintBoxMouseMove(e); };
    OnMouseUp = [this](const TsourisGraphe &e) { PaintBoxMouseUp(e); };
    if (paintBox != nullptr)
        paintBox->OnPaint = [this, paintBox](Tcanvas &c) { PaintBoxPaint(c, QSizeF(paintBox->size())); };
}

TgrapheParam::~TgrapheParam()
{
    // Deletes the tab only if it is bound to this graph. The paint callback is cleared so that a
    // later paint does not reach a destroyed graph.
    if (OngletParam != nullptr && &OngletParam->graphe == this) {
        delete OngletParam;
        OngletParam = nullptr;
    }
    InstalleSectionReglages(CleGrapheParam, {});
    if (paintBox != nullptr)
        paintBox->OnPaint = nullptr;
}

bool TgrapheParam::CompileModele(int &PosErreur, int &LongErreur)
{
    // With no memo, an empty list of lines is compiled.
    const QStringList lignes = MemoModele != nullptr ? MemoModele->toPlainText().split(u'\n') : QStringList();
    const bool ok = modele.CompileModele(lignes, PosErreur, LongErreur);
    modif.inclut(gmModele);
    return ok;
}

void TgrapheParam::LanceCompileModele()
{
    // All states and model, function and parameter counts are reset before compiling, so a failed
    // compile leaves no model.
    etatModele = {};
    NbreModeleGlb = NbreFonctionSuperposeeGlb = NbreParamGlb = 0;
    if (MemoModele != nullptr) {
        QStringList lignes = MemoModele->toPlainText().split(u'\n');
        // Leading blank lines go. Trailing ones go while at least three lines remain and the last
        // two are blank: ["f", "", "", ""] becomes ["f", "", ""] and then ["f", ""], so one
        // trailing blank line stays.
        while (!lignes.isEmpty() && lignes.front().trimmed().isEmpty())
            lignes.removeFirst();
        while (lignes.size() >= 3 && lignes[lignes.size() - 1].trimmed().isEmpty()
               && lignes[lignes.size() - 2].trimmed().isEmpty())
            lignes.removeLast();
        const QString texte = lignes.join(u'\n');
        if (texte != MemoModele->toPlainText()) {
            // Blank lines at the ends are not the document's: an untouched file stays unchanged.
            const bool modifie = ModifFichier;
            MemoModele->setPlainText(texte);
            ModifFichier = modifie;
        }
    }
    int pos = 0, lon = 0;
    CompileModele(pos, lon);
    // On a compile error (unless there is no model text), the faulty span is selected. pos counts
    // from 1: pos 5 with length 3 selects characters 4 to 7, clipped to the text's length.
    if (etatModele.contient(ModeleDefini)) {
        ConstruitModele();
    } else if (!etatModele.contient(PasDeModele) && MemoModele != nullptr) {
        QTextCursor c = MemoModele->textCursor();
        c.setPosition(std::max(pos - 1, 0));
        c.setPosition(std::min(pos - 1 + lon, int(MemoModele->toPlainText().size())), QTextCursor::KeepAnchor);
        MemoModele->setTextCursor(c);
        if (MemoModele->isVisible())
            MemoModele->setFocus();
    }
}

// Rebuilds the whole grid, one row per parameter: name in column 0, value in column 3, step
// buttons in columns 1, 2, 4 and 5, and the sign button in 6. Signals are blocked so that filling
// is not read as an entry.
void TgrapheParam::majParametres()
{
    verifIntervalles();
    verifParametres();
    if (paramGrid == nullptr)
        return;
    QTableWidget &g = *paramGrid;
    const QSignalBlocker bloque(&g);
    g.setColumnCount(7);
    g.setRowCount(NbreParamGlb);
    // Button columns are 28 wide; the value and name columns start at 64 and 40 and widen below.
    for (int c = 1; c < 7; ++c)
        g.setColumnWidth(c, 28);
    g.setColumnWidth(3, 64);
    g.setColumnWidth(0, 40);
    static const QString boutons[7] = {QString(), QStringLiteral("▼"), QStringLiteral("↓"), QString(),
                                       QStringLiteral("↑"), QStringLiteral("▲"), QStringLiteral("±")};
    QFont normale = g.font();
    normale.setPointSize(13);
    QFont bouton = normale;
    bouton.setBold(true);
    bouton.setPointSize(17);
    for (int j = 1; j <= NbreParamGlb; ++j) {
        for (int c = 0; c < 7; ++c) {
            auto *item = new QTableWidgetItem;
            if (c == 0)
                item->setText(ParametresGlb[j]->nom);
            else if (c == 3)
                item->setText(FormatChiffres(ParametresGlb[j]->valCourante, 3));
            else
                item->setText(boutons[c]);
            const bool estBouton = c != 0 && c != 3;
            item->setFont(estBouton ? bouton : normale);
            if (estBouton)
                item->setForeground(QColor(0, 0, 255));
            item->setTextAlignment(Qt::AlignCenter);
            // Only the value cell can be edited; the others only take clicks.
            item->setFlags(c == 3 ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::ItemIsEnabled);
            g.setItem(j - 1, c, item);
        }
    }
    // Names and values are read whole ("0.000100", not "0...."): their columns widen to them.
    const QFontMetrics mesure(normale);
    for (const int c : {0, 3}) {
        int largeur = g.columnWidth(c);
        for (int r = 0; r < NbreParamGlb; ++r)
            if (const QTableWidgetItem *item = g.item(r, c))
                largeur = std::max(largeur, mesure.horizontalAdvance(item->text()) + 14);
        g.setColumnWidth(c, largeur);
    }
}

namespace {

// A value and its uncertainty, this one to two significant digits and the value to the same
// decimals: 9,8140 ± 0,0027, never 9,814 ± 0,0027. Without a usable uncertainty, or where
// it would take more decimals than a fixed number reads well with, each as before.
QString valeurEtIncertitude(double v, double u)
{
    // A non-finite uncertainty gives the value alone, at the computing precision.
    if (!std::isfinite(u))
        return FormatChiffres(v, ReglagesCalcul.Precision);
    // With u = 0.0027, log10 gives −2.57 and the floor −3, so 1 − (−3) = 4 decimals: 9.8140 ±
    // 0.0027. With u = 15 the power is 1, so 0 decimals. With u = 150 the power is 2, and with u =
    // 0 it is NaN: both take the fallback.
    const double puissance = u > 0 && std::isfinite(v) ? std::floor(std::log10(u)) : NAN;
    if (!(puissance <= 1 && puissance >= -8))
        return FormatChiffres(v, ReglagesCalcul.Precision) + QStringLiteral(" ± ") + FormatChiffres(u, 2);
    const int decimales = 1 - int(puissance);
    return FormatValeur(v, fFixed, decimales) + QStringLiteral(" ± ") + FormatValeur(u, fFixed, decimales);
}

} // namespace

void TgrapheParam::MajResultat()
{
    if (MemoResultat == nullptr)
        return;
    QStringList lignes;
    // Results are written only for a computed, defined model; otherwise the memo is emptied.
    if (modele.modeleCalcule && etatModele.contient(ModeleDefini))
        for (int j = 1; j <= NbreParamGlb; ++j) {
            const Tgrandeur &g = *ParametresGlb[j];
            lignes << g.nom + u'=' + valeurEtIncertitude(g.valCourante, g.IncertCourante);
            if (!g.nomUnite().isEmpty())
                lignes.last() += u' ' + g.nomUnite();
        }
    MemoResultat->setPlainText(lignes.join(u'\n'));
}

// --- coordinates and curves

void TgrapheParam::VerifCoordonnees()
{
    // Valid coordinates are packed to the front in their order. The remaining slots keep that
    // index's other settings, with names and codes cleared, world 1 and a straight line.
    TListeY valides;
    int n = 0;
    for (int i = 1; i <= 6; ++i) {
        // A copy: the member stays unchanged until the whole set is replaced below.
        TCoordonnee c = coordonnee[i];
        c.codeY = codeAutorise(c.nomY);
        c.codeX = codeAutorise(c.nomX);
        if (c.codeX != grandeurInconnue && c.codeY != grandeurInconnue)
            valides[++n] = c;
    }
    for (int i = n + 1; i <= 6; ++i) {
        TCoordonnee &c = valides[i];
        c = coordonnee[i];
        c.codeX = c.codeY = grandeurInconnue;
        c.iMondeC = 1;
        c.nomX.clear();
        c.nomY.clear();
        c.Ligne = LiDroite;
    }
    coordonnee = valides;
    NbreOrdonnee = n;
    if (n == 0) {
        CoordonneesDefaut();
        return;
    }
    bool tousMonde3 = true;
    for (int i = 1; i <= n; ++i)
        tousMonde3 = tousMonde3 && coordonnee[i].iMondeC == 3;
    if (tousMonde3)
        coordonnee[1].iMondeC = 1;
}

void TgrapheParam::CoordonneesDefaut()
{
    NbreOrdonnee = 0;
    // The abscissa is the first constant, else the first parameter. With neither, no coordinate is
    // set.
    const CodeGrandeur X = NbreConst > 0 ? indexConst[0] : (NbreParam > 0 ? IndexParam(1) : grandeurInconnue);
    if (X == grandeurInconnue)
        return;
    std::vector<CodeGrandeur> ordonnees;
    for (int i = 0; i < NbreConst; ++i)
        ordonnees.push_back(indexConst[i]);
    for (int j = 1; j <= NbreParam; ++j)
        ordonnees.push_back(IndexParam(j));
    int k = 0;
    QString uniteAvant;
    for (CodeGrandeur y : ordonnees) {
        // The abscissa is never plotted against itself, and at most six ordinates are taken.
        if (y == X || k >= 6)
            continue;
        TCoordonnee &c = coordonnee[++k];
        const Tgrandeur *g = grandeurDe(y);
        c.codeX = X;
        c.codeY = y;
        c.Ligne = LiDroite;
        c.nomX = nomDe(X);
        c.nomY = g->nom;
        // The first ordinate goes on world 1. Each next one stays on the previous world, or moves
        // one world up when its unit differs from the previous ordinate's. Units m, m, s give
        // worlds 1, 1, 2, capped at mondeMax.
        c.iMondeC = k == 1 ? 1 : coordonnee[k - 1].iMondeC + (g->nomUnite() != uniteAvant ? 1 : 0);
        c.iMondeC = std::min<TindiceMonde>(c.iMondeC, mondeMax);
        monde[c.iMondeC].Graduation = gLin;
        uniteAvant = g->nomUnite();
    }
    for (int i = k + 1; i <= 6; ++i) {
        coordonnee[i].nomX.clear();
        coordonnee[i].nomY.clear();
        coordonnee[i].codeX = coordonnee[i].codeY = grandeurInconnue;
    }
    NbreOrdonnee = k;
}

void TgrapheParam::ajouteCourbes(int i)
{
    TCoordonnee &c = coordonnee[i];
    // While the global model's panel is open, its fitted curve is drawn through the points,
    // whatever line the coordinate had: a fit always shows what it found. What the user set
    // for the coordinate stays as set.
    TsetTrace reglee = c.Trace;
    Tligne ligneReglee = c.Ligne;
    if (modeleEnCours && NbreModeleGlb > 0 && etatModele.contient(ModeleDefini)) {
        reglee.inclut(trLigne);
        reglee.inclut(trPoint);
        ligneReglee = LiModele;
    }
    // Side by side, only worlds 1 and 2 have an axis: a coordinate of a later world (a third
    // unit) is drawn on the scale of the left axis, which its title joins, rather than on a
    // scale of its own that no axis shows. Its world stays as set.
    const TindiceMonde mondeTrace = c.iMondeC >= 3 && !OptionGraphe.contient(OgAnalyseurLogique) ? 1 : c.iMondeC;
    Tgrandeur *gx = grandeurDe(c.codeX);
    Tgrandeur *gy = grandeurDe(c.codeY);
    // One entry per page, page p at index p − 1. Entries past NbrePages stay NaN up to MaxPages.
    auto x = std::make_shared<TVecteur>(MaxPages, NaN);
    auto y = std::make_shared<TVecteur>(MaxPages, NaN);
    std::shared_ptr<TVecteur> ux, uy;
    // Uncertainty vectors exist only when ellipses are to be drawn.
    if (ReglagesAjustement.TraceEllipse) {
        ux = std::make_shared<TVecteur>(MaxPages, NaN);
        uy = std::make_shared<TVecteur>(MaxPages, NaN);
    }
    for (int p = 1; p <= NbrePages; ++p) {
        (*x)[p - 1] = ValeurGlb(*pages[p], c.codeX);
        (*y)[p - 1] = ValeurGlb(*pages[p], c.codeY);
        if (ux) {
            (*ux)[p - 1] = IncertGlb(*pages[p], c.codeX);
            (*uy)[p - 1] = IncertGlb(*pages[p], c.codeY);
        }
    }
    // An empty trace draws points.
    TsetTrace trace = reglee.vide() ? TsetTrace{trPoint} : reglee;
    const bool modeleDefini = NbreModeleGlb > 0 && etatModele.contient(ModeleDefini);
    // A model line with no defined model is drawn as a straight line.
    Tligne ligne = ligneReglee == LiModele && !modeleDefini ? LiDroite : ligneReglee;
    auto points = AjouteCourbe(x, y, mondeTrace, NbrePages, gx, gy, 0);
    points->trace = trace;
    points->Adetruire = true;
    points->setStyle(c.couleur, c.styleT, c.Motif);
    if (ux) {
        points->incertX = ux;
        points->incertY = uy;
        points->DetruireIncert = true;
    }
    // The first coordinate sets the axes, and its x and y values are copied into the quantities'
    // own value vectors.
    if (i == 1) {
        monde[0].Axe = gx;
        monde[mondeTrace].Axe = gy;
        for (Tgrandeur *g : {gx, gy})
            if (g != nullptr && g->valeur)
                *g->valeur = g == gx ? *x : *y;
    }
    if (!trace.contient(trLigne))
        return;
    // Adds one model curve for each explicit model whose x and y codes match this coordinate, and
    // the points then lose their own line. The curve starts as NaN and TabuleModeles fills it
    // through IndexModele.
    if (ligne == LiModele && modele.modeleCalcule && modeleDefini) {
        for (int k = 1; k <= NbreModeleGlb; ++k) {
            const Tmodele &m = *ModelesGlb[k];
            if (m.indexY != c.codeY || m.indexX != c.codeX || m.Implicite)
                continue;
            points->trace.exclut(trLigne);
            auto mc = AjouteCourbe(std::make_shared<TVecteur>(NbrePointsModele, NaN),
                                   std::make_shared<TVecteur>(NbrePointsModele, NaN), mondeTrace, 0, gx, gy, 1);
            mc->setStyle(c.couleur, TStrokeDash::Solid, c.Motif);
            mc->IndexModele = k;
            mc->trace = {trLigne};
            mc->Adetruire = true;
        }
    } else if (ligne == LiSpline) {
        // Only pages where both values are finite feed the spline. n is passed by reference to
        // LisseBSpline and then used as the curve's point count.
        points->trace.exclut(trLigne);
        std::vector<double> xs, ys, px, py;
        for (int p = 0; p < NbrePages; ++p)
            if (std::isfinite((*x)[p]) && std::isfinite((*y)[p])) {
                px.push_back((*x)[p]);
                py.push_back((*y)[p]);
            }
        int n = int(px.size());
        LisseBSpline(px, py, ReglagesGraphe.OrdreLissage, n, xs, ys);
        auto s = AjouteCourbe(std::make_shared<TVecteur>(xs.begin(), xs.end()),
                              std::make_shared<TVecteur>(ys.begin(), ys.end()), mondeTrace, n, gx, gy, 0);
        s->setStyle(c.couleur, TStrokeDash::Solid, c.Motif);
        s->trace = {trLigne};
        s->Adetruire = true;
    }
}

void TgrapheParam::Reconstruit()
{
    Reset();
    // With fewer than two constants and parameters, the graph is left empty after Reset.
    if (NbreConst + NbreParam < 2)
        return;
    VerifCoordonnees();
    NbreOrdonnee = 0;
    for (int i = 1; i <= 6; ++i)
        if (!coordonnee[i].nomY.isEmpty()) {
            ajouteCourbes(i);
            ++NbreOrdonnee;
        }
    grapheOK = true;
    // Marks only the scale for recomputing: the curves themselves were just rebuilt.
    modif = {gmEchelle};
}

void TgrapheParam::TabuleModeles()
{
    const bool logX = monde[0].Graduation == gLog;
    for (const auto &c : courbes) {
        const int k = c->IndexModele;
        // Only model curves are tabulated. GenereMGlb fills a curve between min and max, and the
        // last filled index comes back in fin.
        if (k <= 0 || k > NbreModeleGlb)
            continue;
        c->DebutC = 0;
        int fin = -1;
        ModelesGlb[k]->GenereMGlb(*c->valX, *c->valY, min, max, logX, fin);
        c->finC = fin;
    }
    if (Tpage *p = PageCourante())
        p->affecteConstParam();
}

void TgrapheParam::PaintBoxPaint(Tcanvas &surface, QSizeF taille)
{
    if (FMesurielMain != nullptr && FMesurielMain->majFichierEnCours)
        return;
    // The same drawable test as Repeint, made at each paint so that the tool bar follows the
    // document.
    grapheOK = NbrePages >= 3 && NbreConst + NbreParam > 1;
    if (OngletParam != nullptr)
        OngletParam->GrapheParamTB->setEnabled(grapheOK);
    if (pageCourante == 0 || !grapheOK)
        return;
    TailleFenetreGraphe = QPointF(taille.width(), taille.height());
    if (modif.contient(gmXY) || modif.contient(gmPage))
        Reconstruit();
    const bool modeleTrace = modele.modeleCalcule && etatModele.contient(ModeleDefini);
    // The model curves span the abscissa range of the points.
    const auto tabule = [this] {
        chercheMinMax();
        min = miniMod;
        max = maxiMod;
        TabuleModeles();
    };
    // The worlds are found, the model curves tabulated over the points' abscissa range, then the
    // worlds found again, so that the scales include the model curves.
    if (modeleTrace) {
        ChercheMonde();
        tabule();
    }
    ChercheMonde();
    // With no abscissa scale nothing is drawn, and the marked changes are kept for the next paint.
    if (!monde[0].defini)
        return;
    // With extrapolation, the models are tabulated again after the final scale is known.
    if (NbreModeleGlb > 0 && OptionModele.contient(OmExtrapole) && modeleTrace)
        tabule();
    LimiteFenetre = QRectF(QPointF(0, 0), taille);
    Draw(surface, taille);
    SetPenBrush(curseur);
    modif = {};
    if (paintBox != nullptr)
        paintBox->setCursor(Qt::ArrowCursor);
}

// --- tools and mouse

void TgrapheParam::SetPenBrush(Tcurseur outil)
{
    curseur = outil;
    if (paintBox != nullptr) {
        switch (outil) {
        // These tools keep the current mouse cursor; the reticule hides it, and any other tool
        // uses a cross.
        case curTexte: case curLigne: case curReticuleData: case curZoomAv: break;
        case curReticule: paintBox->setCursor(Qt::BlankCursor); break;
        case curMove: paintBox->setCursor(Qt::SizeAllCursor); break;
        default: paintBox->setCursor(Qt::CrossCursor); break;
        }
    }
    // The crosshair shows only for the two reticule tools.
    if (CurseurOsc != nullptr)
        CurseurOsc->Visible = outil == curReticule || outil == curReticuleData;
}

void TgrapheParam::PaintBoxMouseDown(const TsourisGraphe &e)
{
    // The press point is kept even on a graph that cannot be drawn.
    Origin = e.P;
    if (!grapheOK)
        return;
    // With move allowed, a press with the select tool starts a pan. The zoom tool starts its
    // rectangle at the press point.
    if (curseur == curSelect && CurMovePermis) {
        SetPenBrush(curMove);
        Selection->Position = e.P;
        Selection->Width = Selection->Height = 0;
        Selection->Visible = true;
    } else if (curseur == curZoomAv) {
        Selection->Position = e.P;
        Selection->Width = Selection->Height = 0;
        Selection->Visible = true;
    }
}

void TgrapheParam::PaintBoxMouseMove(const TsourisGraphe &e)
{
    // Right-button drags are ignored.
    if (!grapheOK || e.boutons.testFlag(Qt::RightButton))
        return;
    QString aide;
    const bool gauche = e.boutons.testFlag(Qt::LeftButton);
    switch (curseur) {
    case curSelect:
        if (gauche) {
            if (DessinTextCourant != nullptr)
                DessinTextCourant->affecteXY(float(e.P.x()), float(e.P.y()));
            if (DessinLineCourant != nullptr)
                DessinLineCourant->affecteXY(float(e.P.x()), float(e.P.y()));
            aide = constmes::AideDeplaceZoom;
        } else if (paintBox != nullptr) {
            paintBox->setCursor(DessinLineCourant != nullptr ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
        break;
    case curZoomAv:
        if (gauche) {
            Selection->Width = float(e.P.x() - Selection->Position.x());
            Selection->Height = float(e.P.y() - Selection->Position.y());
            Repaint();
        }
        break;
    case curMove:
        if (gauche) {
            // The travel since the previous event, so that the pan follows the mouse.
            const QPointF delta = e.P - Origin;
            const auto decale = [](Tmonde &m, double d) {
                // Pixel travel over the world's scale a: at 50 pixels per unit, a 100-pixel drag
                // to the right lowers mini and maxi by 2. A zero scale or a non-finite shift
                // leaves that world. Both ordinate worlds follow the vertical travel.
                if (m.a == 0 || !std::isfinite(d / m.a))
                    return;
                m.mini -= d / m.a;
                m.maxi -= d / m.a;
                m.defini = true;
            };
            decale(monde[0], delta.x());
            decale(monde[1], delta.y());
            decale(monde[2], delta.y());
            Origin = e.P;
            // The selection frame shows once the pointer is more than 8 pixels (x plus y) from
            // where the pan began.
            if (std::abs(e.P.x() - Selection->Position.x()) + std::abs(e.P.y() - Selection->Position.y()) > 8) {
                Selection->Visible = true;
                Repaint();
            }
            return;
        }
        // A move with the button released ends the pan.
        SetPenBrush(curSelect);
        break;
    default:
        break;
    }
    Origin = e.P;
    if (OnAide)
        OnAide(aide);
    if (paintBox != nullptr)
        paintBox->setToolTip(aide);
}

void TgrapheParam::PaintBoxMouseUp(const TsourisGraphe &e)
{
    // A release at negative coordinates is ignored.
    if (e.P.x() < 0 || e.P.y() < 0 || !grapheOK)
        return;
    switch (curseur) {
    case curSelect:
        DessinTextCourant = nullptr;
        DessinLineCourant = nullptr;
        break;
    case curZoomAv:
        SetPenBrush(curSelect);
        Selection->Visible = false;
        // A rectangle of zero width or height, as from a plain click, does not zoom.
        if (Selection->Width != 0 && Selection->Height != 0) {
            AffecteZoomAvant(true);
            CurMovePermis = true;
            modif.inclut(gmEchelle);
        }
        break;
    case curMove:
        SetPenBrush(curSelect);
        Selection->Visible = false;
        break;
    default:
        break;
    }
    Repaint();
}

// --- settings in the XML document

namespace {

QDomElement enfant(QDomElement &parent, const QString &nom)
{
    QDomElement e = parent.ownerDocument().createElement(nom);
    parent.appendChild(e);
    return e;
}

// The settings, each under its key once for the writer and the reader. Values outside a
// setting's range are brought within it.

// Each coordinate's: children of its "COORD".
constexpr TcleChamp<TCoordonnee> ChampsCoordonneeParam[] = {
    {u"LIGNE", champEntier<TCoordonnee>([](auto &c) { return int(c.Ligne); },
                                        [](auto &c, int v) { c.Ligne = Tligne(std::clamp(v, 0, int(LiSinc))); })},
    {u"Couleur", champCouleur<TCoordonnee>([](auto &c) { return c.couleur; }, [](auto &c, TAlphaColor v) { c.couleur = v; })},
    {u"MOTIF", champEntier<TCoordonnee>([](auto &c) { return int(c.Motif); },
                                        [](auto &c, int v) { c.Motif = Tmotif(std::clamp(v, 0, int(mLigneH))); })},
    {u"X", champTexte<TCoordonnee>([](auto &c) { return c.nomX; }, [](auto &c, const QString &v) { c.nomX = v; })},
    {u"Y", champTexte<TCoordonnee>([](auto &c) { return c.nomY; }, [](auto &c, const QString &v) { c.nomY = v; })},
    {u"TRACE", champEntier<TCoordonnee>([](auto &c) { return int(c.Trace.bits); },
                                        [](auto &c, int v) {
                                            // The trace is read whole from its bits, except the
                                            // sonagram, which this graph never keeps.
                                            c.Trace.bits = quint16(v);
                                            c.Trace.exclut(trSonagramme);
                                        })},
    {u"MONDE", champEntier<TCoordonnee>([](auto &c) { return c.iMondeC; },
                                        [](auto &c, int v) { c.iMondeC = TindiceMonde(std::clamp(v, 1, int(mondeMax))); })},
};

// Each world's: children of each "COORD", those of the coordinate's world, read into the world
// whose number is the coordinate's index.
constexpr TcleChamp<Tmonde> ChampsMondeParam[] = {
    {u"GRADUATION", champEntier<Tmonde>([](auto &m) { return int(m.Graduation); },
                                        [](auto &m, int v) { m.Graduation = Tgraduation(std::clamp(v, 0, int(gdB))); })},
    {u"ZERO", champBooleen<Tmonde>([](auto &m) { return m.zeroInclus; }, [](auto &m, bool v) { m.zeroInclus = v; })},
};

// The graph's: children of "OPTIONS"; those without a getter are read from older files only.
using TGP = TgrapheParam;
constexpr TcleChamp<TGP> ChampsGrapheParam[] = {
    {u"OptGraphe", champEntier<TGP>([](auto &g) { return int(g.OptionGraphe.bits); },
                                    [](auto &g, int v) { g.OptionGraphe.bits = decltype(g.OptionGraphe.bits)(v); })},
    {u"OptModele", champEntier<TGP>([](auto &g) { return int(g.OptionModele.bits); },
                                    [](auto &g, int v) { g.OptionModele.bits = decltype(g.OptionModele.bits)(v); })},
    {u"Ellipse", champBooleen<TGP>([](auto &) { return ReglagesAjustement.TraceEllipse; },
                                   [](auto &, bool v) { ReglagesAjustement.TraceEllipse = v; })},
    {u"ReperePage", champEntier<TGP>([](auto &) { return int(ReglagesGraphe.ReperePage); },
                                     [](auto &, int v) { ReglagesGraphe.ReperePage = TreperePage(std::clamp(v, 0, int(SPcouleur))); })},
    {u"MAXIT", champReel<TGP>(nullptr, [](auto &g, double v) { g.MaxiTemps = v; })},
    {u"MINIT", champReel<TGP>(nullptr, [](auto &g, double v) { g.MiniTemps = v; }), u"MINI"},
    // The pen width of the preferences: 0..10, another value leaves it.
    {u"azerty", champEntier<TGP>(nullptr, [](auto &, int v) {
         if (v >= 0 && v <= 10)
             ReglagesGraphe.WidthEcran = float(v);
     })},
    {u"MODELECALC", champBooleen<TGP>(nullptr, [](auto &g, bool v) { g.modele.modeleCalcule = v; })},
};

} // namespace

void TgrapheParam::EcritConfigXML(QDomElement &noeud) const
{
    // Only the coordinates in use are written, each with its index and the settings of its world.
    for (int k = 1; k <= NbreOrdonnee && k <= 6; ++k) {
        const TCoordonnee &c = coordonnee[k];
        QDomElement e = enfant(noeud, QStringLiteral("COORD"));
        e.setAttribute(QStringLiteral("Index"), k);
        ecritChampsXML(ChampsCoordonneeParam, c, e);
        ecritChampsXML(ChampsMondeParam, monde[c.iMondeC], e);
    }
    QDomElement o = enfant(noeud, QStringLiteral("OPTIONS"));
    ecritChampsXML(ChampsGrapheParam, *this, o);
    for (const auto &t : DessinTexts) {
        QDomElement e = enfant(noeud, QStringLiteral("TEXTE"));
        t->StoreXML(e);
    }
    for (const auto &l : DessinLines) {
        QDomElement e = enfant(noeud, QStringLiteral("SHAPE"));
        l->StoreXML(e);
    }
}

// Reads one element, and recursively the children of "COORD" and "OPTIONS". courant holds the
// index of the last "COORD" opened. An index outside 1..6 drops its coordinate and world settings.
// Graph options are matched through trouveChampXML, which the "MINI" alias above suggests also
// takes older keys.
void TgrapheParam::litNoeud(const QDomElement &e, int &courant)
{
    const QString cle = e.tagName();
    TCoordonnee *c = courant >= 1 && courant <= 6 ? &coordonnee[courant] : nullptr;
    if (cle == u"COORD") {
        courant = e.attribute(QStringLiteral("Index")).toInt();
        for (QDomElement f = e.firstChildElement(); !f.isNull(); f = f.nextSiblingElement())
            litNoeud(f, courant);
    } else if (cle == u"OPTIONS") {
        for (QDomElement f = e.firstChildElement(); !f.isNull(); f = f.nextSiblingElement())
            litNoeud(f, courant);
    } else if (const auto *champ = trouveChamp(ChampsCoordonneeParam, cle)) {
        if (c != nullptr)
            litChampXML(champ->champ, *c, e);
    } else if (const auto *champ = trouveChamp(ChampsMondeParam, cle)) {
        if (c != nullptr)
            litChampXML(champ->champ, monde[courant], e);
    } else if (const auto *champ = trouveChampXML(ChampsGrapheParam, cle)) {
        litChampXML(champ->champ, *this, e);
    } else if (cle == u"TEXTE") {
        auto t = std::make_unique<TdessinText>(*this);
        t->LoadXML(e);
        DessinTexts.Add(std::move(t));
    } else if (cle == u"SHAPE") {
        auto l = std::make_unique<TdessinLine>(*this);
        l->LoadXML(e);
        DessinLines.Add(std::move(l));
    }
}

void TgrapheParam::LitConfigXML(const QDomElement &noeud)
{
    SetPenBrush(curSelect);
    // Every scale must be found again, and no axis is bound, until the next paint.
    for (int m = 0; m <= 3; ++m) {
        monde[m].defini = false;
        monde[m].Axe = nullptr;
    }
    // Names are cleared, so coordinates missing from the file end empty, and VerifCoordonnees then
    // picks defaults if none is valid.
    for (int i = 1; i <= 6; ++i) {
        coordonnee[i].nomX.clear();
        coordonnee[i].nomY.clear();
        coordonnee[i].Trace.exclut(trSonagramme);
    }
    modif = {};
    int courant = 0;
    for (QDomElement e = noeud.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // A failure inside one top-level element skips only the rest of that element; the next
        // ones are still read.
        try {
            litNoeud(e, courant);
        } catch (const Exception &) {
            // A value that does not read leaves its field as it was.
        }
    }
    // Names read from the file are checked against the document's quantities.
    VerifCoordonnees();
}
