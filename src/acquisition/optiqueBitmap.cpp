/*
 * Reads an intensity profile along a line through an image and sends it to the document as
 * acquisition columns. The user drags an origin and a direction point on the ImageCanvas, plus two
 * scale points in Echelle mode. When a drag ends, CalculIntensite runs TypeAxe, DebutProfil,
 * SommeLignes, BorneProfil and NormaliseProfil in that order, filling grapheO's vectors over the
 * indices debut to fin. IntensitePB plots that profile lined up under the image by the zoom, and
 * its two cursors give the values shown in the labels. Settings are read from the ini file at
 * construction and written back on close.
 */
#include "acquisition/optiqueBitmap.h"

#include "acquisition/imageCanvas.h"
#include "acquisition/imageOutils.h"
#include "acquisition/reglagesAcquisition.h"
#include "acquisition/transfertAcquisition.h"
#include "document/modele/pages.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fichierIni.h"
#include "numerics/protege.h"
#include "numerics/saisienombre.h"
#include "platform/champNombre.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Indexed by the drag mode's integer value in setBorneSelect; the first entry, an empty string,
// clears the help line.
const QString AideMode[] = {QString(), QStringLiteral("Déplacer l'origine des mesures"),
                            QStringLiteral("Modifier la direction de mesure"),
                            QStringLiteral("Déplacer l'origine de l'échelle"),
                            QStringLiteral("Déplacer l'extémité de l'échelle")};

// The swatch of a colour button.
void colore(QToolButton *b, QColor c)
{
    QPixmap pastille(16, 16);
    pastille.fill(c);
    b->setIcon(QIcon(pastille));
}

} // namespace

TOptiqueBitmapForm::TOptiqueBitmapForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setupUi(this);
    grapheO = std::make_unique<TgrapheOptique>();
    // As a child of PanelPreview, the canvas follows that panel's resizes.
    Image = new ImageCanvas(PanelPreview);
    Image->setDessus([this](QPainter &p) { Dessine(p); });
    EchelleRG = new QButtonGroup(this);
    // The button ids are the TmodeEchelle values, so modeEchelle turns checkedId straight into a
    // mode.
    EchelleRG->addButton(EchelleRB, int(TmodeEchelle::Echelle));
    EchelleRG->addButton(PixelRB, int(TmodeEchelle::Pixel));
    EchelleRG->addButton(IndexRB, int(TmodeEchelle::Index));
    colore(RedBtn, Qt::red);
    colore(GreenBtn, QColor::fromRgba(0xFF008000));
    colore(BlueBtn, Qt::blue);
    CouleurCB->setCouleur(couleurTrace);
    FiltreNombre(EchelleEdit);
    GammaSE->setLocale(LocaleSeparateur()); // "1.4" where the results write "9.824"
    axeDesX.nom = QStringLiteral("x");
    axeDesX.setNomUnite(QStringLiteral("m"));
    // Settings are loaded before any connection is made, so filling the fields triggers no
    // handler.
    LitReglages();
    couleurTrace = CouleurCB->couleur();
    connect(OpenBtn, &QToolButton::clicked, this, Commande([this] { OpenButtonClick(); }));
    connect(MesurielBtn, &QToolButton::clicked, this, Commande([this] { MesurielBtnClick(); }));
    connect(EchelleRG, &QButtonGroup::idClicked, this, Commande([this] { EchelleRGChange(); }));
    connect(UniteCB, &QComboBox::currentIndexChanged, this, Commande([this] { UniteCBChange(); }));
    // Averaging and gamma changes go through RecalculeSansErreur, which runs CalculIntensite
    // inside Protege.
    connect(MoyenneSE, &QSpinBox::valueChanged, this, Commande([this] { RecalculeSansErreur(); }));
    connect(GammaSE, &QDoubleSpinBox::valueChanged, this, Commande([this] { RecalculeSansErreur(); }));
    // The line width only affects the marks, so a repaint is enough.
    connect(largeurSE, &QSpinBox::valueChanged, this, Commande([this] { Image->update(); }));
    connect(CouleurCB, &TboutonCouleur::couleurChoisie, this, Commande([this](TAlphaColor c) {
        couleurTrace = c;
        Image->update();
    }));
    // All four channels are always computed, so toggling a channel only repaints the plot.
    for (QToolButton *b : {RedBtn, GreenBtn, BlueBtn, LumBtn})
        connect(b, &QToolButton::toggled, this, Commande([this] { IntensitePB->update(); }));
    // The dimension is taken however the field is left (Tab, a click elsewhere), not only on Return.
    PrendEnSortie(EchelleEdit, [this] { RecalculeSansErreur(); });
    connect(Image, &ImageCanvas::appui, this, Commande([this](QPointF p, Qt::MouseButton b) { FormMouseDown(p, b); }));
    connect(Image, &ImageCanvas::deplacement, this, Commande([this](QPointF p, Qt::MouseButtons) { FormMouseMove(p); }));
    connect(Image, &ImageCanvas::relache, this, Commande([this](QPointF p, Qt::MouseButton b) { FormMouseUp(p, b); }));
    connect(Image, &ImageCanvas::sortie, this, Commande([this] { ImageMouseLeave(); }));
    connect(Image, &ImageCanvas::zoomChange, this, Commande([this] { MajEcran(); }));
    IntensitePB->setMouseTracking(true);
    IntensitePB->OnPaint = [this](QPainter &p) { IntensitePBPaint(p); };
    IntensitePB->OnMouseDown = [this](QPointF p) { IntensitePBMouseDown(p); };
    IntensitePB->OnMouseMove = [this](QPointF p) { IntensitePBMouseMove(p); };
    IntensitePB->OnMouseUp = [this](QPointF p) { IntensitePBMouseUp(p); };
    // Leaving the plot cancels a cursor drag without moving the cursor.
    IntensitePB->OnMouseLeave = [this] { BorneX = TstyleDragX::Aucun; };
    // Transfer stays off until OuvreImage has loaded an image.
    MesurielBtn->setEnabled(false);
}

TOptiqueBitmapForm::~TOptiqueBitmapForm()
{
    if (OptiqueBitmapForm == this)
        OptiqueBitmapForm = nullptr;
}

// --- settings

void TOptiqueBitmapForm::LitReglages()
{
    TreglagesOptique &r = ReglagesAcquisition.Optique;
    r.Lit(TfichierIni(NomFichierIni));
    // The blockers stop setValue and setCurrentIndex from emitting while the stored values are put
    // in.
    const QSignalBlocker b1(largeurSE), b2(GammaSE), b3(UniteCB), b4(MoyenneSE);
    largeurSE->setValue(r.Largeur);
    EchelleEdit->setText(r.Echelle);
    // Gamma is stored in hundredths: 140 becomes 1.4, and EcritReglages rounds 1.4 back to 140.
    Gamma = r.Gamma / 100.0;
    GammaSE->setValue(Gamma);
    UniteCB->setCurrentIndex(r.Unite);
    // Each unit step is a factor of 1000: index 0 gives 1, index 1 gives 1e-3, index 2 gives 1e-6.
    coeffUnite = std::pow(10.0, -3 * r.Unite);
    EchelleRG->button(r.TypeEchelle)->setChecked(true);
    BornageEchelle();
    MoyenneSE->setValue(r.Moyenne);
    FilterOpen = r.FilterOpen;
}

void TOptiqueBitmapForm::EcritReglages() const
{
    TreglagesOptique &r = ReglagesAcquisition.Optique;
    r.Largeur = largeurSE->value();
    r.Echelle = EchelleEdit->text();
    r.Gamma = int(std::lround(GammaSE->value() * 100));
    r.Unite = UniteCB->currentIndex();
    r.TypeEchelle = int(modeEchelle());
    r.Moyenne = MoyenneSE->value();
    r.FilterOpen = FilterOpen;
    TfichierIni ini(NomFichierIni);
    r.Ecrit(ini);
    ini.Enregistre();
}

TmodeEchelle TOptiqueBitmapForm::modeEchelle() const
{
    const int id = EchelleRG->checkedId();
    // With no button checked, the mode is Pixel.
    return id < 0 ? TmodeEchelle::Pixel : TmodeEchelle(id);
}

// --- image

void TOptiqueBitmapForm::OpenButtonClick()
{
    const QString nom = ChoisitImage();
    if (!nom.isEmpty())
        OuvreImage(nom);
}

void TOptiqueBitmapForm::OuvreImage(const QString &nom)
{
    // ChargeImage raises before any member changes, so an unreadable file leaves the previous
    // image and points in place.
    const QImage image = ChargeImage(nom);
    nomFichier = nom;
    setBorneSelect(TstyleDragOptique::Aucun);
    setWindowTitle(TitreLecture(nom));
    Image->setImage(image);
    const double l = image.width(), h = image.height();
    // Defaults for an 800 x 600 image: origin (400, 300), direction (266.7, 300), giving a
    // horizontal axis, and scale points (200, 450) and (600, 450).
    PointRepere[TstyleDragOptique::Origine] = {l / 2, h / 2};
    PointRepere[TstyleDragOptique::Direction] = {l / 3, h / 2};
    PointRepere[TstyleDragOptique::Echelle1] = {l / 4, 3 * h / 4};
    PointRepere[TstyleDragOptique::Echelle2] = {3 * l / 4, 3 * h / 4};
    MajEcran();
    MesurielBtn->setEnabled(true);
    // This can raise, for instance on an unreadable dimension, after the new image is already
    // shown.
    CalculIntensite();
}

void TOptiqueBitmapForm::MajEcran()
{
    // The circle around the origin is drawn through the painter scaled by the zoom, so a radius of
    // RayonSelection / pasZoom image pixels stays RayonSelection screen pixels.
    magnetInterf = RayonSelection / Image->pasZoom();
    // e_PointRepere holds the points in control pixels for the hit tests, and must be rebuilt
    // after any zoom or point change.
    e_PointRepere = PointRepere.transforme([this](QPointF p) { return Image->versControle(p); });
    // Index mode measures in pixel numbers, so the length field is disabled.
    const bool longueur = modeEchelle() != TmodeEchelle::Index;
    LongueurLabel->setEnabled(longueur);
    EchelleEdit->setEnabled(longueur);
    Image->update();
    IntensitePB->update();
}

void TOptiqueBitmapForm::setBorneSelect(TstyleDragOptique mode)
{
    BorneSelect = mode;
    // The cursor is hidden while a point is dragged, so it does not cover the mark.
    Image->setCurseur(mode == TstyleDragOptique::Aucun ? ImageCanvas::Defaut : ImageCanvas::Cache);
    AideLabel->setText(AideMode[int(mode)]);
}

void TOptiqueBitmapForm::BornageEchelle()
{
    QPointF &e1 = PointRepere[TstyleDragOptique::Echelle1], &e2 = PointRepere[TstyleDragOptique::Echelle2];
    // Only Echelle2's y is clamped to [0, height] and only Echelle1's x to [0, width]; the image
    // size is the canvas's, 640 x 480 before any image.
    e2.setY(std::clamp(e2.y(), 0.0, double(Image->hauteur())));
    e1.setX(std::clamp(e1.x(), 0.0, double(Image->largeur())));
}

// --- mouse on the image

std::vector<QPointF> TOptiqueBitmapForm::PointsSaisissables() const
{
    // The order Origine, Direction, Echelle1, Echelle2 matters: FormMouseDown adds the found index
    // to Origine to pick the drag mode.
    std::vector<QPointF> points{e_PointRepere[TstyleDragOptique::Origine], e_PointRepere[TstyleDragOptique::Direction]};
    if (modeEchelle() == TmodeEchelle::Echelle) {
        points.push_back(e_PointRepere[TstyleDragOptique::Echelle1]);
        points.push_back(e_PointRepere[TstyleDragOptique::Echelle2]);
    }
    return points;
}

void TOptiqueBitmapForm::FormMouseDown(QPointF pos, Qt::MouseButton bouton)
{
    if (bouton != Qt::LeftButton || !Image->aImage() || !Image->dedans(pos))
        return;
    // With a point already selected, a press moves that point at once, with no hit test.
    if (BorneSelect == TstyleDragOptique::Aucun) {
        const int k = ImageCanvas::pointProche(pos, PointsSaisissables(), RayonSelection);
        if (k < 0)
            return;
        setBorneSelect(TstyleDragOptique(int(TstyleDragOptique::Origine) + k));
    }
    // The grabbed point jumps to the pressed position; pos is turned into image pixels first.
    PointRepere[BorneSelect] = Image->versImage(pos);
    MajEcran();
}

void TOptiqueBitmapForm::FormMouseMove(QPointF pos)
{
    if (!Image->aImage())
        return;
    if (BorneSelect == TstyleDragOptique::Aucun) {
        // With no drag in progress, moving the mouse only shows whether a point can be grabbed.
        const bool sur = Image->dedans(pos) && ImageCanvas::pointProche(pos, PointsSaisissables(), RayonSelection) >= 0;
        Image->setCurseur(sur ? ImageCanvas::Deplacement : ImageCanvas::Defaut);
        return;
    }
    // Outside the picture the dragged point stays at its last position inside.
    if (!Image->dedans(pos))
        return;
    PointRepere[BorneSelect] = Image->versImage(pos);
    MajEcran();
}

void TOptiqueBitmapForm::FormMouseUp(QPointF pos, Qt::MouseButton bouton)
{
    if (bouton != Qt::LeftButton || BorneSelect == TstyleDragOptique::Aucun)
        return;
    if (Image->dedans(pos))
        PointRepere[BorneSelect] = Image->versImage(pos);
    // The profile is recomputed only here, when the drag ends, not on each move.
    ImageMouseLeave();
}

void TOptiqueBitmapForm::ImageMouseLeave()
{
    // Leaving the picture during a drag ends it, with the point where it last was.
    if (BorneSelect == TstyleDragOptique::Aucun)
        return;
    setBorneSelect(TstyleDragOptique::Aucun);
    MajEcran();
    CalculIntensite();
}

// --- the profile

void TOptiqueBitmapForm::TypeAxe()
{
    const QPointF o = PointRepere[TstyleDragOptique::Origine], d = PointRepere[TstyleDragOptique::Direction];
    Pente = 0;
    invCosa = 1;
    if (o.x() == d.x())
        axeI = TaxeOptique::Vertical;
    else if (o.y() == d.y())
        axeI = TaxeOptique::Horizontal;
    else {
        // Slope in image coordinates. Example: origin (100, 100) and direction (40, 70) give 30 /
        // 60 = 0.5, so ObliqueX with invCosa = sqrt(1.25) ≈ 1.118; a slope of 2 gives ObliqueY
        // with the same invCosa.
        Pente = (o.y() - d.y()) / (o.x() - d.x());
        if (std::abs(Pente) <= 1) {
            axeI = TaxeOptique::ObliqueX;
            // invCosa is the length along the line for one index step on the main axis, x for
            // ObliqueX and y for ObliqueY.
            invCosa = std::sqrt(1 + Pente * Pente);
        } else {
            axeI = TaxeOptique::ObliqueY;
            invCosa = std::sqrt(1 + 1 / (Pente * Pente));
        }
    }
}

void TOptiqueBitmapForm::CalculIntensite()
{
    if (!Image->aImage())
        return;
    ParamPanel->setEnabled(false);
    // The destructor turns the panel back on however the function ends, including when a step
    // below raises.
    struct Reactive
    {
        QWidget *w;
        ~Reactive() { w->setEnabled(true); }
    } reactive{ParamPanel};
    const int n = MoyenneSE->value();
    const double gamma = GammaSE->value();
    const TmodeEchelle mode = modeEchelle();
    double longueur = 1, coeff = 1;
    if (mode != TmodeEchelle::Index) {
        coeff = std::pow(10.0, -3 * UniteCB->currentIndex());
        // LitSaisie may raise; "5" with unit index 1 gives a length of 5e-3.
        longueur = LitSaisie(EchelleEdit->text()) * coeff;
        BornageEchelle();
    }
    TypeAxe();
    // DebutProfil may raise, and the members below change only once it has succeeded, so a failed
    // recalculation keeps the previous settings.
    const TdebutProfil depart = DebutProfil(mode, longueur);
    // Nothing failed: the settings of this profile are taken.
    longueurRef = longueur;
    coeffUnite = coeff;
    Gamma = gamma;
    axeDesX.setNomUnite(mode == TmodeEchelle::Index ? QString() : UniteCB->currentText());
    // p is the distance covered by one index step along the line.
    const double p = depart.pas * invCosa;
    SommeLignes(n, depart.x0, depart.y0, p);
    BorneProfil(depart.x0, p);
    NormaliseProfil(n);
    IntensitePB->update();
    MajLabels();
}

TOptiqueBitmapForm::TdebutProfil TOptiqueBitmapForm::DebutProfil(TmodeEchelle mode, double longueur)
{
    const QPointF O = PointRepere[TstyleDragOptique::Origine];
    TdebutProfil d{O.x(), O.y(), 1};
    switch (mode) {
    case TmodeEchelle::Pixel:
        // In Pixel mode the entered length is the size of one pixel.
        d.pas = longueur;
        LongueurLabel->setText(QStringLiteral("Dimension d'un pixel"));
        break;
    case TmodeEchelle::Index:
        d.pas = 1;
        break;
    case TmodeEchelle::Echelle: {
        LongueurLabel->setText(QStringLiteral("Longueur de l'échelle"));
        const QPointF E = PointRepere[TstyleDragOptique::Echelle1];
        const double distance = Distance(E, PointRepere[TstyleDragOptique::Echelle2]);
        if (distance == 0)
            throw EMesuriel(constmes::erEchelleConfondue);
        // Example: a length of 0.01 over 400 pixels gives a step of 2.5e-5.
        d.pas = longueur / distance;
        const double s = Pente;
        if (axeI == TaxeOptique::Horizontal)
            d.x0 = E.x();
        else if (axeI == TaxeOptique::Vertical)
            d.y0 = E.y();
        else {
            // Foot of the perpendicular from Echelle1 to the line through the origin with slope s,
            // rounded to a pixel, so index 0 sits level with the start of the scale. Example: O
            // (0, 0), s = 1, E (2, 0) give (1, 1).
            d.x0 = std::nearbyint(((E.y() - O.y()) * s + s * s * O.x() + E.x()) / (s * s + 1));
            d.y0 = std::nearbyint(((E.x() - O.x()) * s + s * s * E.y() + O.y()) / (s * s + 1));
        }
        break;
    }
    }
    return d;
}

bool TOptiqueBitmapForm::SelonX() const { return axeI == TaxeOptique::Horizontal || axeI == TaxeOptique::ObliqueX; }

void TOptiqueBitmapForm::SommeLignes(int n, double x0, double y0, double p)
{
    TgrapheOptique &g = *grapheO;
    g.Intensite.efface();
    g.rouge.efface();
    g.vert.efface();
    g.bleu.efface();
    const bool selonX = SelonX();
    const int largeur = Image->largeur(), hauteur = Image->hauteur();
    const auto borne = [](double v) { return int(std::clamp(v, double(-IndexMaxOptique), double(IndexMaxOptique))); };
    // The index range covers the image along the main axis, shrunk by n at each end and clamped to
    // ±IndexMaxOptique. Example: along x, width 640, x0 = 320, n = 2 give -318 to 318.
    debut = borne(std::nearbyint(selonX ? -x0 : -y0) + n);
    fin = borne(std::nearbyint(selonX ? largeur - x0 : hauteur - y0) - n);
    // An index where any averaged line leaves the image reads 0.
    std::vector<char> valide(2 * IndexMaxOptique + 1, 1);
    // Indices are shifted by IndexMaxOptique to address the flag vector from 0.
    const auto estValide = [&](int i) -> char & { return valide[std::size_t(i + IndexMaxOptique)]; };
    const QImage &image = Image->image();
    for (int j = 0; j <= 2 * n; ++j) {
        // j = 0, 1, 2, 3 give k = 0, 1, -1, 2, for 2n + 1 parallel lines in all.
        const int k = (j + 1) / 2 * (j % 2 == 1 ? 1 : -1); // 0, +1, -1, +2, -2 ...
        for (int i = debut; i <= fin; ++i) {
            double x, y;
            if (selonX) {
                // Along x, each line is shifted by k vertically; otherwise by k horizontally,
                // following i / Pente on oblique axes.
                x = i + x0;
                y = y0 + k + i * Pente;
            } else {
                y = i + y0;
                x = axeI == TaxeOptique::Vertical ? x0 + k : x0 + k + i / Pente;
            }
            const int px = int(std::nearbyint(x)), py = int(std::nearbyint(y));
            // The abscissa is written once per index, from the central line.
            if (k == 0)
                g.valeurX[i] = i * p;
            // An index with any sample outside the image is flagged; the loop below zeroes its
            // partial sums.
            if (px < 0 || px >= largeur || py < 0 || py >= hauteur) {
                estValide(i) = 0;
                continue;
            }
            const QRgb c = reinterpret_cast<const QRgb *>(image.constScanLine(py))[px];
            g.rouge[i] += qRed(c);
            g.vert[i] += qGreen(c);
            g.bleu[i] += qBlue(c);
            // Channels are summed in 0..255, intensity in 0..1 per sample.
            g.Intensite[i] += (0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c)) / 255;
        }
    }
    for (int i = debut; i <= fin; ++i)
        if (!estValide(i)) {
            g.Intensite[i] = 0;
            g.rouge[i] = 0;
            g.vert[i] = 0;
            g.bleu[i] = 0;
        }
}

void TOptiqueBitmapForm::BorneProfil(double x0, double p)
{
    TgrapheOptique &g = *grapheO;
    // Zero-intensity indices are trimmed from the negative end and from the positive end only, so
    // index 0 always stays in range.
    while (debut < 0 && g.Intensite[debut] == 0 && debut < fin)
        ++debut;
    while (fin >= 1 && g.Intensite[fin] == 0 && fin > debut)
        --fin;
    g.debutG = debut;
    g.finG = fin;
    g.dimPix = p;
    // posDebut and posFin are the image x of the profile's ends, which line the plot up under the
    // image; a vertical axis spans the whole width.
    if (SelonX()) {
        posDebut = debut + x0;
        posFin = fin + x0;
    } else if (axeI == TaxeOptique::ObliqueY) {
        posDebut = x0 + debut / Pente;
        posFin = x0 + fin / Pente;
    } else {
        posDebut = 0;
        posFin = Image->largeur();
    }
}

void TOptiqueBitmapForm::NormaliseProfil(int n)
{
    TgrapheOptique &g = *grapheO;
    const double m = 2 * n + 1;
    double plusGrand = 0;
    for (int i = debut; i <= fin; ++i) {
        // Mean over the m lines, then gamma. Example: n = 1 and three grey samples of 128 give 384
        // / 255 / 3 ≈ 0.502, raised to 1.4 ≈ 0.381.
        g.Intensite[i] = std::pow(g.Intensite[i] / m, Gamma);
        g.rouge[i] = std::pow(g.rouge[i] / 255 / m, Gamma);
        g.vert[i] = std::pow(g.vert[i] / 255 / m, Gamma);
        g.bleu[i] = std::pow(g.bleu[i] / 255 / m, Gamma);
        plusGrand = std::max(plusGrand, g.Intensite[i]);
    }
    // Only the intensity is scaled to a maximum of 1; the colour channels keep their
    // gamma-corrected means.
    if (plusGrand > 0) // an all-black profile stays at 0
        for (int i = debut; i <= fin; ++i)
            g.Intensite[i] /= plusGrand;
}

void TOptiqueBitmapForm::RecalculeSansErreur()
{
    Protege([this] { CalculIntensite(); });
}

void TOptiqueBitmapForm::EchelleRGChange()
{
    BornageEchelle();
    MajEcran();
    CalculIntensite();
}

void TOptiqueBitmapForm::UniteCBChange()
{
    // In Index mode values are pixel numbers, so the factor is 1.
    coeffUnite = modeEchelle() == TmodeEchelle::Index ? 1 : std::pow(10.0, -3 * UniteCB->currentIndex());
    CalculIntensite();
    axeDesX.setNomUnite(modeEchelle() == TmodeEchelle::Index ? QString() : UniteCB->currentText());
    MajLabels();
}

// --- the plot

void TOptiqueBitmapForm::IntensitePBPaint(QPainter &p)
{
    TgrapheOptique &g = *grapheO;
    // A single index counts as no profile, so the plot is left white.
    if (debut == fin) {
        p.fillRect(IntensitePB->rect(), Qt::white);
        return;
    }
    g.wR = RedBtn->isChecked();
    g.wG = GreenBtn->isChecked();
    g.wB = BlueBtn->isChecked();
    g.wL = LumBtn->isChecked();
    const double z = Image->pasZoom();
    // The curve's horizontal limits are the image positions times the zoom, so it lines up with
    // the picture above.
    g.LimiteCourbe = QRectF(QPointF(z * posDebut, 0), QPointF(z * posFin, IntensitePB->height()));
    g.DrawG(p, IntensitePB->size());
}

void TOptiqueBitmapForm::IntensitePBMouseDown(QPointF pos)
{
    const TgrapheOptique &g = *grapheO;
    for (const TstyleDragX k : {TstyleDragX::X1, TstyleDragX::X2})
        if (std::abs(pos.x() - g.e_PointX[std::size_t(k)]) < RayonSelection) {
            BorneX = k;
            IntensitePB->setCursor(Qt::SizeHorCursor);
            return;
        }
}

void TOptiqueBitmapForm::IntensitePBMouseMove(QPointF pos)
{
    if (BorneX == TstyleDragX::Aucun)
        return;
    double &x = grapheO->e_PointX[std::size_t(BorneX)];
    // The cursor follows only once the mouse is more than 8 pixels from it; the release sets it
    // exactly.
    if (std::abs(pos.x() - x) > 8) {
        x = pos.x();
        IntensitePB->update();
    }
}

void TOptiqueBitmapForm::IntensitePBMouseUp(QPointF pos)
{
    if (BorneX == TstyleDragX::Aucun)
        return;
    grapheO->e_PointX[std::size_t(BorneX)] = pos.x();
    BorneX = TstyleDragX::Aucun;
    IntensitePB->setCursor(Qt::ArrowCursor);
    IntensitePB->repaint();
    MajLabels();
}

void TOptiqueBitmapForm::MajLabels()
{
    TgrapheOptique &g = *grapheO;
    if (debut == fin)
        return;
    const double z = Image->pasZoom();
    g.LimiteCourbe = QRectF(QPointF(z * posDebut, 0), QPointF(z * posFin, IntensitePB->height()));
    g.WindowXY();
    // The cursors' plot positions are turned into world x by mondeX, which WindowXY has just set
    // up from LimiteCourbe.
    g.x1 = g.mondeX.ToReal(g.e_PointX[std::size_t(TstyleDragX::X1)]);
    g.x2 = g.mondeX.ToReal(g.e_PointX[std::size_t(TstyleDragX::X2)]);
    // Values are in metres and divided by the unit factor: 0.002 with unit index 1 shows as 2.
    LabelX1->setText(QStringLiteral("1 : ") + axeDesX.formatNomEtUnite(g.x1 / coeffUnite, false));
    LabelX2->setText(QStringLiteral("2 : ") + axeDesX.formatNomEtUnite(g.x2 / coeffUnite, false));
    LabelDeltax->setText(QStringLiteral("Δ") + axeDesX.formatNomEtUnite((g.x2 - g.x1) / coeffUnite, false));
}

// --- transfer

void TOptiqueBitmapForm::MesurielBtnClick()
{
    if (!Image->aImage())
        return;
    const TgrapheOptique &g = *grapheO;
    const bool index = modeEchelle() == TmodeEchelle::Index;
    AcquisitionTransfer transfert(AcqBitMap);
    // Each column holds the values from debut to fin, the range kept by BorneProfil.
    const auto colonne = [&](const QString &nom, const QString &unite, const QString &signif,
                             const TvecteurOptique &v) {
        TcolonneAcquisition c{nom, unite, {}, signif};
        for (int i = debut; i <= fin; ++i)
            c.valeurs.push_back(v[i]);
        transfert.colonnes.push_back(std::move(c));
    };
    // x gets the unit "m" because the step already includes the unit factor; in Index mode it is a
    // pixel number with no unit.
    colonne(QStringLiteral("x"), index ? QString() : QStringLiteral("m"),
            index ? QStringLiteral("Numéro pixel") : QStringLiteral("Distance"), g.valeurX);
    // Only the checked channels are sent, in the order B, R, G, I.
    if (BlueBtn->isChecked())
        colonne(QStringLiteral("B"), {}, QStringLiteral("intensité bleue"), g.bleu);
    if (RedBtn->isChecked())
        colonne(QStringLiteral("R"), {}, QStringLiteral("intensité rouge"), g.rouge);
    if (GreenBtn->isChecked())
        colonne(QStringLiteral("G"), {}, QStringLiteral("intensité verte"), g.vert);
    if (LumBtn->isChecked())
        colonne(QStringLiteral("I"), {}, QStringLiteral("intensité"), g.Intensite);
    transfert.coordonnee.nomX = QStringLiteral("x");
    transfert.coordonnee.nomY = QStringLiteral("I");
    transfert.coordonnee.Trace = {trLigne};
    transfert.coordonnee.Ligne = LiDroite;
    transfert.Execute();
    NomFichierDonnees = nomFichier;
    // Closing runs closeEvent, which updates the document and saves the settings.
    close();
}

// --- window

void TOptiqueBitmapForm::closeEvent(QCloseEvent *event)
{
    // The close is accepted even when FormClose raises.
    Protege([this] { FormClose(); });
    event->accept();
}

void TOptiqueBitmapForm::FormClose()
{
    DocumentApresAcquisition();
    EcritReglages();
}

// --- drawing on the image, in image pixels

void TOptiqueBitmapForm::Dessine(QPainter &p) const
{
    if (!Image->aImage())
        return;
    const double z = Image->pasZoom();
    const double l = Image->largeur(), h = Image->hauteur();
    // The width is divided by the zoom so it stays largeurSE screen pixels under the scaled
    // painter.
    p.setPen(QPen(QColor::fromRgba(couleurTrace), largeurSE->value() / z));
    p.setBrush(Qt::NoBrush);
    const QPointF O = PointRepere[TstyleDragOptique::Origine], D = PointRepere[TstyleDragOptique::Direction];
    DessineCroix(p, D);
    p.drawEllipse(O, magnetInterf, magnetInterf);
    // The profile line across the whole image.
    const bool vertical = O.x() == D.x(), horizontal = !vertical && O.y() == D.y();
    // The same slope as Pente in TypeAxe, recomputed from the current points.
    const double s = vertical || horizontal ? 0 : (O.y() - D.y()) / (O.x() - D.x());
    if (vertical)
        p.drawLine(QPointF(O.x(), 0), QPointF(O.x(), h));
    else if (horizontal)
        p.drawLine(QPointF(0, O.y()), QPointF(l, O.y()));
    else {
        const auto bout = [&](double x) {
            // The end at abscissa x is moved along the line to y = 0 or y = h when it falls above
            // or below the image.
            QPointF e(x, std::nearbyint(O.y() + s * (x - O.x())));
            if (e.y() < 0)
                e = QPointF(O.x() - O.y() / s, 0);
            else if (e.y() > h)
                e = QPointF(O.x() + (h - O.y()) / s, h);
            return e;
        };
        p.drawLine(bout(l), bout(0));
    }
    // The averaged band, across the line.
    const int n = MoyenneSE->value();
    // ic equals TypeAxe's invCosa for the current points; the band's half-length is n · ic, across
    // the main axis.
    const double ic = vertical || horizontal ? 1 : std::sqrt(1 + (std::abs(s) <= 1 ? s * s : 1 / (s * s)));
    // The band is drawn only when n is 2 or more.
    if (n > 1) {
        const bool selonY = vertical || std::abs(s) > 1;
        const QPointF demi = selonY ? QPointF(n * ic, 0) : QPointF(0, n * ic);
        p.drawLine(O - demi, O + demi);
    }
    if (modeEchelle() == TmodeEchelle::Echelle) {
        const QPointF e1 = PointRepere[TstyleDragOptique::Echelle1], e2 = PointRepere[TstyleDragOptique::Echelle2];
        DessineCroix(p, e1);
        DessineCroix(p, e2);
        p.drawLine(e1, e2);
        const QPointF d = e2 - e1;
        const double L = std::hypot(d.x(), d.y());
        if (L > 0) {
            const QPointF u = d / L, nrm(-u.y(), u.x());
            // The arrowhead is 16 image pixels long with a half-width of 16/3, tip on Echelle2.
            DessineFleche(p, e2, e2 - 16 * u, 16.0 / 3);
            // Nine ticks at each tenth of the scale, 4 image pixels on each side of it.
            for (int k = 1; k <= 9; ++k) {
                const QPointF t = e1 + d * (k / 10.0);
                p.drawLine(t - 4 * nrm, t + 4 * nrm);
            }
        }
    }
}
