// A graph leaves the screen: its bitmap printed or put on the clipboard, and its pgfplots
// picture for the LaTeX export, with the curves' points in side files.
#include "graphkerSortie.h"
#include "graphker.h"
#include "graphkerFormes.h"
#include "graphkerPaintBox.h"
#include "graphkerPainter.h"

#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/entiers.h"
#include "numerics/exceptions.h"
#include "numerics/listeLatex.h"
#include "numerics/mesutil.h"
#include "platform/impression.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

TplaceImpression PlaceImpression(QSizeF page, QSizeF image, float Bas)
{
    TplaceImpression p;
    p.bas = Bas;
    // An empty bitmap or a page of no width leaves bas at Bas, asks for no new page, and leaves
    // cadre as the default empty rectangle.
    if (image.isEmpty() || !(page.width() > 0))
        return p;
    const double m = page.width() / 21;
    // The scale makes the bitmap 19/21 of the page wide. For example, a page 2100 wide and a
    // bitmap 950 wide give m = 100 and s = 2, so the bitmap is drawn 1900 wide, twice its height
    // tall, starting 100 below Bas.
    const double s = page.width() / image.width() * 19 / 21;
    const double h = image.height() * s;
    double haut = Bas + m;
    // If the bottom would pass the page's, the picture moves to a new page, just under the top
    // margin.
    if (haut + h > page.height()) {
        p.nouvellePage = true;
        haut = m;
    }
    // The left edge is at x 0, and bas becomes the picture's bottom, where the next output starts.
    p.cadre = QRectF(0, haut, image.width() * s, h);
    p.bas = float(haut + h);
    return p;
}

std::vector<int> PointsReduitsLatex(std::span<const double> x, std::span<const double> y, int debut, int fin,
                                    double largeur, bool logX)
{
    std::vector<int> r;
    // A reversed range, or one that runs outside either array, gives no index at all.
    if (debut < 0 || fin < debut || std::size_t(fin) >= x.size() || std::size_t(fin) >= y.size())
        return r;
    // The abscissa is taken in the world's units. log10 of a zero or negative x is not finite,
    // which sends the curve to the plain thinning.
    auto w = [&](int i) { return logX ? std::log10(x[std::size_t(i)]) : x[std::size_t(i)]; };
    // Bins need a usable width and abscissas that are finite and never decreasing; a single NaN,
    // infinity or step back turns them off.
    bool croissant = std::isfinite(largeur) && largeur > 0;
    for (int i = debut; croissant && i <= fin; ++i)
        croissant = std::isfinite(w(i)) && (i == debut || w(i) >= w(i - 1));
    if (!croissant) {
        // Bins would gather a trajectory's points that lie far apart: a plain thinning.
        const int k = std::max(1, int(std::ceil((fin - debut) / 510.0)));
        for (int i = debut; i <= fin; i += k)
            r.push_back(i);
        // r is never empty here, because the loop always takes debut.
        if (r.back() != fin)
            r.push_back(fin);
        return r;
    }
    auto Y = [&](int i) { return y[std::size_t(i)]; };
    int s = debut;
    // Each bin runs from s to L and both its ends are written. The next bin starts just after L,
    // so no index is written twice.
    while (s < fin) {
        const double xs = w(s);
        int L = s + 1;
        // L stops at the first point more than largeur past s, or at fin. For example, with
        // largeur 1 and w = 0, 0.5, 0.9, 1.2, 1.5, the bin from row 0 ends at row 3 (1.2) and the
        // next starts at row 4.
        while (L < fin && !(w(L) - xs > largeur))
            ++L;
        int iMin = -1, iMax = -1; // first occurrences; missing values are passed over
        for (int i = s; i <= L; ++i) {
            if (std::isnan(Y(i)))
                continue;
            // Strict comparisons keep the first of several equal extremes.
            if (iMin < 0 || Y(i) < Y(iMin))
                iMin = i;
            if (iMax < 0 || Y(i) > Y(iMax))
                iMax = i;
        }
        // An extreme beyond both ends of the bin (a missing end does not bound it).
        auto audela = [&](int i, bool bas) {
            // An extreme that lies on an end of the bin is already written as that end.
            if (i < 0 || i == s || i == L)
                return false;
            // The extreme must be strictly beyond the end's value; an end with a missing ordinate
            // counts as passed.
            auto depasse = [&](int bout) { return std::isnan(Y(bout)) || (bas ? Y(i) < Y(bout) : Y(i) > Y(bout)); };
            return depasse(s) && depasse(L);
        };
        r.push_back(s);
        const bool avecMin = audela(iMin, true), avecMax = audela(iMax, false);
        // Both extremes go out in row order, so the line keeps the signal's shape: the maximum
        // comes first when its row comes first.
        if (avecMin && avecMax && iMax < iMin) {
            r.push_back(iMax);
            r.push_back(iMin);
        } else {
            if (avecMin)
                r.push_back(iMin);
            if (avecMax)
                r.push_back(iMax);
        }
        r.push_back(L);
        s = L + 1;
    }
    // The loop can end on s = fin, as at row 4 in the example above, leaving fin unwritten. This
    // also covers debut = fin, where no bin is made.
    if (r.empty() || r.back() != fin)
        r.push_back(fin);
    return r;
}

namespace {

// A number of the picture: 4 significant digits and '.'; missing values as pgfplots reads them.
void ajouteNombre(QByteArray &b, double x)
{
    if (std::isnan(x)) {
        b += "nan";
        return;
    }
    if (std::isinf(x)) {
        b += x > 0 ? "inf" : "-inf";
        return;
    }
    char tampon[64];
    // GeneraleOctets writes into tampon, and its return is taken as the number of bytes to append.
    b.append(tampon, affichenombre::GeneraleOctets(tampon, x, 4, 2, '.'));
}

QString nombreLatex(double x)
{
    QByteArray b;
    ajouteNombre(b, x);
    // The bytes built by ajouteNombre are read as Latin-1.
    return QString::fromLatin1(b);
}

// The display factor of a world, 1 when it is not a positive number.
double facteur(const Tmonde &m) { return std::isfinite(m.exposant) && m.exposant > 0 ? m.exposant : 1; }

// "*10^(n)" for a factor 10^n (signe −1: for 10^−n); empty for 1.
QString texteFacteur(double e, int signe)
{
    // A factor of exactly 1 adds nothing to the expression.
    if (e == 1)
        return {};
    // The exponent is log10 of e, given the sign signe and rounded; a rounding that fails gives 0.
    // For e = 1000, signe 1 gives *10^(3) and signe −1 gives *10^(-3).
    return QStringLiteral("*10^(") + QString::number(ArrondiEntier(signe * std::log10(e)).value_or(0)) + u')';
}

// The value bounds of a world's axis, as pgfplots takes them.
QString bornes(const Tmonde &m, double e, QStringView axe, bool estY)
{
    // A decibel abscissa gets no bounds, leaving them to pgfplots; a decibel ordinate keeps its
    // bounds.
    if (m.Graduation == gdB && !estY)
        return {};
    // The ends are divided by the display factor, as the written data are, then taken back through
    // donnee.
    const double lo = m.donnee(m.mini / e), hi = m.donnee(m.maxi / e);
    return QStringLiteral(",%1min=%2,%1max=%3").arg(axe, nombreLatex(lo), nombreLatex(hi));
}

QString marque(Tmotif motif, const QString &couleur)
{
    // Filled marks take the curve's colour. mIncert gives error bars read explicitly from the
    // table, and any other motif gives a filled dot.
    switch (motif) {
    case mCroix: return QStringLiteral(",mark=+");
    case mCroixDiag: return QStringLiteral(",mark=x");
    case mCercle: return QStringLiteral(",mark=o");
    case mCarre: return QStringLiteral(",mark=square");
    case mLosange: return QStringLiteral(",mark=diamond");
    case mCerclePlein: return QStringLiteral(",mark=*,mark options={fill=") + couleur + u'}';
    case mCarrePlein: return QStringLiteral(",mark=square*,mark options={fill=") + couleur + u'}';
    case mIncert:
        return QStringLiteral(",error bars/.cd,y dir=both, y explicit,x dir=both, x explicit,error mark=none");
    case mHisto: return QStringLiteral(",ybar,bar width=5pt,ybar interval=0");
    case mSpectre: return QStringLiteral(",ycomb");
    default: return QStringLiteral(",mark=*");
    }
}

// The model drawn by a curve, when its index names one that exists.
const Tmodele *modeleCourbe(int index)
{
    // Positive indexes name entries of Modeles and negative ones entries of FonctionsSuperposees,
    // each also bounded by NbreIntervalles; 0 names none.
    if (index > 0 && index <= NbreModele && index <= NbreIntervalles)
        return Modeles[std::size_t(index)];
    if (index < 0 && -index <= NbreFonctionSuperposee && -index <= NbreIntervalles)
        return FonctionsSuperposees[std::size_t(-index)];
    return nullptr;
}

const Tpage *pageCourbe(const TCourbe &c)
{
    // A curve without a valid page falls back on the current page, and gives null when that too is
    // out of range.
    if (c.Page >= 1 && c.Page <= NbrePages)
        return pages[std::size_t(c.Page)];
    return pageCourante >= 1 && pageCourante <= NbrePages ? pages[std::size_t(pageCourante)] : nullptr;
}

// The curve that names the axes of world w: the world's first one of a quantity, as the
// screen's title (the statistics graph's data points, at its foot, have none), else its first one.
const TCourbe *courbeReference(const TgrapheMes &g, int w)
{
    const TCourbe *premiere = nullptr;
    for (const auto &c : g.courbes)
        if (c->iMondeC == w) {
            if (c->varY)
                return c.get();
            if (!premiere)
                premiere = c.get();
        }
    if (premiere)
        return premiere;
    // A world with no curve takes the graph's first curve; a graph with no curve gives null.
    return g.courbes.empty() ? nullptr : g.courbes.front().get();
}

// The side files of one graph, beside the LaTeX file (NomFichierCoteLatex).
struct TfichiersCote
{
    // nomFichier is the LaTeX file. Side files are written in its folder, dossier, while the
    // picture names them by nom(k) alone, relative to that folder.
    QString nomFichier;
    QDir dossier;
    QChar suffixe;
    TfichiersCote(const QString &nomFichier, QChar suffixe)
        : nomFichier(nomFichier), dossier(QFileInfo(nomFichier).dir()), suffixe(suffixe)
    {
    }
    QString nom(int k) const { return NomFichierCoteLatex(nomFichier, suffixe, k); }
};

void ecritFichier(const QString &nom, const QByteArray &octets)
{
    // A failed write throws EMesuriel naming the file, which leaves VersLatex through the
    // exception.
    if (!EcritAtomique(nom, octets))
        throw EMesuriel(constmes::EcritureFichier(nom));
}

} // namespace

namespace {

// The graph painted into a bitmap: laid out at the size t, the painting scaled to largeur
// pixels wide (none: t itself).
QImage peintGraphe(TgrapheMes &g, QSize t, int largeur)
{
    // For example, t = 800 × 600 with largeur 400 gives echelle 0.5 and a 400 × 300 bitmap; the
    // height is rounded and is at least 1 pixel.
    const double echelle = largeur > 0 ? double(largeur) / t.width() : 1.0;
    const QSize pixels = largeur > 0 ? QSize(largeur, std::max(1, int(std::lround(t.height() * echelle)))) : t;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) // no memory for so large an area
        return image;
    // A new QImage's pixels are not set, so white gives the background.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Draw lays the graph out at size t, and this scale maps that layout onto the bitmap's pixels.
    painter.scale(echelle, echelle);
    TcanvasPainter surface(painter);
    g.Draw(surface, QSizeF(t));
    return image;
}

} // namespace

QSize TgrapheMes::TailleImage() const
{
    // The size is the clipboard zone's when set, else the paint box's, else the window's, and
    // never under 1 × 1.
    QSizeF taille = zoneClipBoard.size();
    if (taille.isEmpty())
        taille = boite_ ? QSizeF(boite_->size()) : LimiteFenetre.size();
    return taille.toSize().expandedTo(QSize(1, 1));
}

QImage TgrapheMes::ImageGraphe() { return peintGraphe(*this, TailleImage(), 0); }

QImage TgrapheMes::ImageRapport(int largeur)
{
    // A largeur under 1 becomes 1, so the scaled path always runs. The image is dropped when
    // grapheOK is false after painting.
    QImage image = peintGraphe(*this, TailleImage(), std::max(largeur, 1));
    return grapheOK ? image : QImage();
}

QString TgrapheMes::TitreRapport() const
{
    const TCourbe *ref = courbeReference(*this, 1);
    const Tpage *page = ref ? pageCourbe(*ref) : nullptr;
    return page ? page->TitrePage() : QString();
}

void TgrapheMes::VersImprimante(float &Bas)
{
    // Without an active printing painter, ImprimanteOK is cleared and Bas is left as it was; a
    // null bitmap also leaves Bas unchanged.
    QPainter *p = CanevasImpression();
    if (p == nullptr || !p->isActive()) {
        ImprimanteOK = false;
        return;
    }
    const QImage image = ImageGraphe();
    if (image.isNull())
        return;
    const QPaintDevice *page = p->device();
    // The bitmap is placed in the device's pixels, under Bas.
    const TplaceImpression place = PlaceImpression(QSizeF(page->width(), page->height()), QSizeF(image.size()), Bas);
    if (place.nouvellePage)
        NouvellePageImpression();
    p->setOpacity(1);
    p->drawImage(place.cadre, image);
    // The next output starts under this picture, on the new page if one was begun.
    Bas = place.bas;
}

void TgrapheMes::VersPressePapier()
{
    // Only a QGuiApplication has a clipboard; under a bare QCoreApplication nothing is copied.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return;
    if (QClipboard *presse = QGuiApplication::clipboard())
        presse->setImage(ImageGraphe());
}

namespace {

// One axis environment of the picture, for Y world w.
class TaxeLatex
{
public:
    TaxeLatex(TgrapheMes &g, int w, const TfichiersCote &fichiers) : g_(g), w_(w), fichiers_(fichiers)
    {
        // Every value written to the side files is divided by these factors. fX_ is handed to the
        // model's expression and fY_ multiplies it, to match.
        eX_ = facteur(g.monde[0]);
        eY_ = facteur(g.monde[w]);
        fX_ = texteFacteur(eX_, 1);
        fY_ = texteFacteur(eY_, -1);
    }

    void ecrit()
    {
        const Tmonde &X = g_.monde[0], &Y = g_.monde[w_];
        const TCourbe *ref = reference();
        const bool logX = X.Graduation == gLog, logY = Y.Graduation == gLog;
        // The environment's name follows the log graduations: loglog, semilogx, semilogy, or plain
        // axis.
        const QString nom = logX && logY ? QStringLiteral("loglog")
                            : logX      ? QStringLiteral("semilogx")
                            : logY      ? QStringLiteral("semilogy")
                                        : QString();
        AjouteLigneLatex(QStringLiteral("\\begin{") + nom + QStringLiteral("axis}["));
        AjouteLigneLatex(QStringLiteral("height=10cm,width=15cm"));
        // World 2 overlays world 1 in the same picture, so it draws only its own ordinate axis, on
        // the right.
        if (w_ != 1)
            AjouteLigneLatex(QStringLiteral(",axis x line=none,axis y line=right"));
        else if (g_.OptionGraphe.contient(OgZeroGradue))
            AjouteLigneLatex(QStringLiteral(",axis x line=center,axis y line=center"));
        else
            AjouteLigneLatex(QStringLiteral(",axis x line=bottom,axis y line=left"));
        if (const QString b = bornes(X, eX_, u"x", false); !b.isEmpty())
            AjouteLigneLatex(b);
        AjouteLigneLatex(bornes(Y, eY_, u"y", true));
        if (g_.OptionGraphe.contient(OgQuadrillage))
            AjouteLigneLatex(QStringLiteral(",grid=major"));
        if (w_ == 1) {
            // The right axis is drawn over the left one: a title of its own would be printed
            // over this one.
            AjouteLigneLatex(QStringLiteral(",title={") + TexteUtilisateurLatex(g_.TitreRapport()) + u'}');
            // The abscissa is labelled once, on world 1, with its unit at the factor eX_.
            const QString unite = ref && ref->varX ? ref->varX->UniteAxe(eX_) : QString();
            AjouteLigneLatex(QStringLiteral(",xlabel={") + titre(ref ? ref->varX.get() : nullptr) + unite
                             + u'}');
        }
        QString uniteY;
        // A decibel ordinate is labelled (dB) instead of with the quantity's unit.
        if (Y.Graduation == gdB)
            uniteY = QStringLiteral(" (dB)");
        else if (ref && ref->varY)
            uniteY = ref->varY->UniteAxe(eY_);
        AjouteLigneLatex(QStringLiteral(",ylabel={") + titre(ref ? ref->varY.get() : nullptr) + uniteY
                         + u'}');
        AjouteLigneLatex(QStringLiteral("]"));
        // Only this world's curves are written. k is the curve's index in the whole graph, so side
        // file names stay distinct between the two axes.
        for (int k = 0; k < int(g_.courbes.size()); ++k)
            if (g_.courbes[std::size_t(k)]->iMondeC == w_)
                courbe(k, *g_.courbes[std::size_t(k)]);
        // When the current page has an entry in Equivalences, each equivalence is written as LaTeX
        // lines.
        if (pageCourante >= 1 && pageCourante <= g_.Equivalences.fin()) {
            QStringList lignes;
            for (const auto &e : g_.Equivalences[pageCourante]) {
                e->DrawLatex(lignes);
                for (const QString &l : std::as_const(lignes))
                    AjouteLigneLatex(l);
            }
        }
        AjouteLigneLatex(QStringLiteral("\\end{") + nom + QStringLiteral("axis}"));
    }

private:
    const TCourbe *reference() const { return courbeReference(g_, w_); }

    static QString titre(const Tgrandeur *g) { return g ? TexteUtilisateurLatex(g->TitreAff()) : QString(); }

    // A histogram (trStat): class i runs from bound x[i - 1] to bound x[i] and holds y[i].
    // Each line gives a bound and the count of the class that starts there, which pgfplots'
    // "ybar interval" draws as a bar up to the next bound.
    void histogramme(int k, const TCourbe &c) const
    {
        const TVecteur &x = *c.valX, &y = *c.valY;
        QByteArray b;
        // For example, bounds x[0..3] and counts y[1..3] give the lines x0 y1, x1 y2, x2 y3 and x3
        // 0; the last bound closes the final bar.
        for (int i = std::max(c.DebutC, 0); i <= c.finC; ++i) {
            ajouteNombre(b, x[std::size_t(i)] / eX_);
            b += '\t';
            ajouteNombre(b, i < c.finC ? y[std::size_t(i) + 1] / eY_ : 0.0);
            b += '\n';
        }
        ecritFichier(fichiers_.dossier.filePath(fichiers_.nom(k)), b);
        const QString couleur = NomCouleurLatex(c.Couleur);
        // The bars are drawn in the curve's colour and filled with 40 % of it.
        AjouteLigneLatex(QStringLiteral("\\addplot[ybar interval,draw=") + couleur + QStringLiteral(",fill=") + couleur
                         + QStringLiteral("!40] file {") + fichiers_.nom(k) + QStringLiteral("};"));
    }

    // The side file of curve k; the number of samples its model line takes.
    int fichier(int k, const TCourbe &c, bool &reduite, bool &incert) const
    {
        const TVecteur &x = *c.valX, &y = *c.valY;
        // n counts intervals, one less than the points.
        const int n = c.finC - c.DebutC;
        reduite = n + 1 > PointsLatexMax;
        // Only full files get error columns; reduced files keep two columns.
        incert = !reduite && c.Motif == mIncert && c.trace.contient(trPoint);
        QByteArray b;
        auto point = [&](int i) {
            ajouteNombre(b, x[std::size_t(i)] / eX_);
            b += '\t';
            ajouteNombre(b, y[std::size_t(i)] / eY_);
            if (incert) {
                auto u = [&](const TVecteurPartage &v) {
                    // A missing or too short uncertainty vector gives 0.
                    return v && std::size_t(i) < v->size() ? (*v)[std::size_t(i)] : 0.0;
                };
                b += '\t';
                ajouteNombre(b, u(c.incertX) / eX_);
                b += '\t';
                ajouteNombre(b, u(c.incertY) / eY_);
            }
            b += '\n';
        };
        if (!reduite) {
            for (int i = c.DebutC; i <= c.finC; ++i)
                point(i);
        } else {
            const Tmonde &X = g_.monde[0];
            // The bin width is 2/256 of the abscissa range, in the world units PointsReduitsLatex
            // compares, which makes about 128 bins across the axis.
            const double largeur = 2.0 / 256 * (X.maxi - X.mini);
            for (int i : PointsReduitsLatex(x, y, c.DebutC, c.finC, largeur, X.Graduation == gLog))
                point(i);
        }
        ecritFichier(fichiers_.dossier.filePath(fichiers_.nom(k)), b);
        // These are the samples for the model line: 256 for a reduced curve, else n, so 100 points
        // give 99.
        return reduite ? 256 : n;
    }

    void courbe(int k, const TCourbe &c)
    {
        // A curve without both vectors, or whose rows run outside them, writes nothing and gets no
        // side file.
        if (!c.valX || !c.valY || c.DebutC < 0 || c.finC < c.DebutC || std::size_t(c.finC) >= c.valX->size()
            || std::size_t(c.finC) >= c.valY->size())
            return;
        if (c.trace.contient(trStat)) {
            histogramme(k, c);
            return;
        }
        bool reduite = false, incert = false;
        const int samples = fichier(k, c, reduite, incert);
        const bool ligne = c.trace.contient(trLigne), points = c.trace.contient(trPoint);
        QString debutDonnees;
        // A line curve with an existing model draws the model's expression instead, and its data
        // line is then written commented out.
        if (const Tmodele *m = ligne ? modeleCourbe(c.IndexModele) : nullptr) {
            QString F = m->expressionLatex(fX_);
            if (!F.isEmpty() && !fY_.isEmpty())
                F = u'(' + F + u')' + fY_;
            if (!F.isEmpty()) {
                // When superposed pages are shown by colour, the model line takes its page's
                // colour.
                const bool parPage = g_.superposePage && ReglagesGraphe.ReperePage == SPcouleur;
                const QString couleur = NomCouleurLatex(parPage ? GetCouleurPage(c.Page) : c.Couleur);
                AjouteLigneLatex(QStringLiteral("\\addplot[domain=") + nombreLatex((*c.valX)[std::size_t(c.DebutC)] / eX_)
                                 + u':' + nombreLatex((*c.valX)[std::size_t(c.finC)] / eX_) + u',' + couleur
                                 + QStringLiteral(",samples=") + QString::number(samples) + QStringLiteral("]{") + F
                                 + QStringLiteral("};"));
                AjouteLigneLatex(QStringLiteral("% En cas de problème avec la ligne précédente décommenter la ligne suivante"));
                // The data \addplot below then starts with %, a LaTeX comment, so the user can
                // restore it if the model line fails.
                debutDonnees = QStringLiteral("%");
            }
        }
        const QString couleur = NomCouleurLatex(c.Couleur);
        QString l = debutDonnees + QStringLiteral("\\addplot[draw=") + couleur;
        // No line gives marks only; a line without points is smooth and unmarked; both give
        // pgfplots' default line, with the marks added below.
        if (!ligne)
            l += QStringLiteral(",only marks");
        else if (!points)
            l += QStringLiteral(",mark=none,smooth");
        if (points) {
            Tmotif motif = c.Motif;
            // When superposed pages are shown by motif, motifs up to mCarrePlein in the
            // enumeration are replaced by the page's motif.
            if (g_.superposePage && ReglagesGraphe.ReperePage == SPmotif && motif <= mCarrePlein)
                motif = ReglagesGraphe.MotifPages[IndexPage(c.Page)];
            // A reduced curve has two columns: no error bars to read.
            if (!(motif == mIncert && reduite))
                l += marque(motif, couleur);
        }
        // With uncertainties, columns 2 and 3 of the side file (counting from 0) give the x and y
        // error bars.
        l += incert ? QStringLiteral("] table[x error index=2,y error index=3]") : QStringLiteral("] file");
        AjouteLigneLatex(l + QStringLiteral(" {") + fichiers_.nom(k) + QStringLiteral("};"));
    }

    TgrapheMes &g_;
    int w_;
    // The files are held by reference: each TaxeLatex lives only within VersLatex's call, where
    // fichiers is alive.
    const TfichiersCote &fichiers_;
    double eX_ = 1, eY_ = 1;
    QString fX_, fY_;
};

} // namespace

void TgrapheMes::VersLatex(const QString &NomFichier, QChar suffixe)
{
    // A graph with grapheOK false, or with no curve, writes nothing, not even the tikzpicture
    // frame.
    if (!grapheOK || courbes.empty())
        return;
    const TfichiersCote fichiers(NomFichier, suffixe);
    AjouteLigneLatex(QString());
    AjouteLigneLatex(QStringLiteral("\\begin{tikzpicture}"));
    // World 1 is always written and world 2 only when a curve uses it. One tikzpicture holds both,
    // so the second axis overlays the first.
    TaxeLatex(*this, 1, fichiers).ecrit();
    if (std::any_of(courbes.begin(), courbes.end(), [](const auto &c) { return c->iMondeC == 2; }))
        TaxeLatex(*this, 2, fichiers).ecrit();
    AjouteLigneLatex(QStringLiteral("\\end{tikzpicture}"));
    AjouteLigneLatex(QString());
}
