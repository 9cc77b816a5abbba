#include "acquisition/chronoBitmap.h"

#include "acquisition/imageCanvas.h"
#include "acquisition/imageOutils.h"
#include "acquisition/transfertAcquisition.h"
#include "app/mesMain.h"
#include "document/modele/pages.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/protege.h"
#include "numerics/saisienombre.h"

#include <QCloseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace chronoBitmap2;

namespace {

constexpr TAlphaColor Rouge = 0xFFFF0000;
constexpr TAlphaColor Bleu = 0xFF0000FF;

} // namespace

TChronoBitmapForm::TChronoBitmapForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setupUi(this);
    ImgPreview = new ImageCanvas(PanelPreview);
    ImgPreview->setDessus([this](QPainter &p) { Dessine(p); });
    CouleurPointCB->setCouleur(Rouge);
    CouleurAxeCB->setCouleur(Bleu);
    FiltreNombre(EchelleEdit);
    FiltreNombre(DeltatEdit);
    connect(OpenBtn, &QToolButton::clicked, this, Commande([this] { OpenButtonClick(); }));
    connect(MesureBtn, &QToolButton::clicked, this, Commande([this] { MesureBtnClick(); }));
    connect(RazBtn, &QToolButton::clicked, this, Commande([this] { RazBtnClick(); }));
    connect(UndoBtn, &QToolButton::clicked, this, Commande([this] { UndoBtnClick(); }));
    connect(MesurielBtn, &QToolButton::clicked, this, Commande([this] { MesurielBtnClick(); }));
    for (QCheckBox *cb : {TracePointsCB, TraceEchCB})
        connect(cb, &QCheckBox::toggled, this, Commande([this] { MajBoutons(); ImgPreview->update(); }));
    for (TboutonCouleur *b : {CouleurPointCB, CouleurAxeCB})
        connect(b, &TboutonCouleur::couleurChoisie, this, [this] { ImgPreview->update(); });
    connect(ImgPreview, &ImageCanvas::appui, this,
            Commande([this](QPointF p, Qt::MouseButton b) { FormMouseDown(p, b); }));
    connect(ImgPreview, &ImageCanvas::deplacement, this, Commande([this](QPointF p, Qt::MouseButtons) { FormMouseMove(p); }));
    connect(ImgPreview, &ImageCanvas::relache, this,
            Commande([this](QPointF p, Qt::MouseButton b) { FormMouseUp(p, b); }));
    connect(ImgPreview, &ImageCanvas::zoomChange, this, [this] { MajEcran(); });
    UndoBtn->setEnabled(false);
    MajBoutons();
}

TChronoBitmapForm::~TChronoBitmapForm()
{
    if (ChronoBitmapForm == this)
        ChronoBitmapForm = nullptr;
}

// --- image

void TChronoBitmapForm::OpenButtonClick()
{
    const QString nom = ChoisitImage();
    if (!nom.isEmpty())
        OuvreImage(nom);
}

void TChronoBitmapForm::OuvreImage(const QString &nom)
{
    const QImage image = ChargeImage(nom);
    nomFichier = nom;
    NmesVideo = 0;
    setBorneSelect(bsNone);
    setWindowTitle(TitreLecture(nom));
    ImgPreview->setImage(image);
    const double l = image.width(), h = image.height();
    PointRepere[bsOrigine] = {l / 3, 2 * h / 3};
    PointRepere[bsEchelleX] = {l / 4, 3 * h / 4};
    PointRepere[bsEchelleY] = {3 * l / 4, 3 * h / 4};
    MajEcran();
    MajBoutons();
}

void TChronoBitmapForm::MajEcran()
{
    for (std::size_t k = 0; k < PointRepere.size(); ++k)
        e_PointRepere[k] = ImgPreview->versControle(PointRepere[k]);
    ImgPreview->update();
}

void TChronoBitmapForm::setBorneSelect(TstyleDrag mode)
{
    BorneSelect = mode;
    ImgPreview->setCurseur(mode == bsMesure   ? ImageCanvas::Croix
                           : mode == bsNone ? ImageCanvas::Defaut
                                            : ImageCanvas::Deplacement);
}

// --- mouse

void TChronoBitmapForm::FormMouseDown(QPointF pos, Qt::MouseButton bouton)
{
    if (bouton != Qt::LeftButton || !ImgPreview->aImage() || !ImgPreview->dedans(pos))
        return;
    if (BorneSelect == bsNone) {
        const QPointF candidats[] = {e_PointRepere[bsOrigine], e_PointRepere[bsEchelleX], e_PointRepere[bsEchelleY]};
        const int k = ImageCanvas::pointProche(pos, candidats, RayonSelection);
        if (k >= 0)
            setBorneSelect(TstyleDrag(bsOrigine + k));
    }
    PointRepere[BorneSelect] = ImgPreview->versImage(pos);
    nouveauPoint = true;
    MajEcran();
}

void TChronoBitmapForm::FormMouseMove(QPointF pos)
{
    if (!ImgPreview->aImage())
        return;
    if (!ImgPreview->dedans(pos)) {
        ImgPreview->setCurseur(ImageCanvas::Defaut);
        return;
    }
    if (BorneSelect == bsNone) {
        const QPointF candidats[] = {e_PointRepere[bsOrigine], e_PointRepere[bsEchelleX], e_PointRepere[bsEchelleY]};
        const bool sur = ImageCanvas::pointProche(pos, candidats, RayonSelection) >= 0;
        ImgPreview->setCurseur(sur ? ImageCanvas::Deplacement : ImageCanvas::Defaut);
        return;
    }
    setBorneSelect(BorneSelect);
    PointRepere[BorneSelect] = ImgPreview->versImage(pos);
    if (BorneSelect != bsMesure)
        MajEcran();
}

// One press records one position, however many releases and clicks follow it.
void TChronoBitmapForm::FormMouseUp(QPointF pos, Qt::MouseButton bouton)
{
    if (bouton != Qt::LeftButton || !ImgPreview->aImage())
        return;
    const bool dedans = ImgPreview->dedans(pos);
    if (dedans)
        PointRepere[BorneSelect] = ImgPreview->versImage(pos);
    if (BorneSelect == bsMesure) {
        if (dedans && nouveauPoint) {
            nouveauPoint = false;
            EnregistrePoint();
        }
    } else if (BorneSelect != bsNone)
        setBorneSelect(bsNone);
    nouveauPoint = false;
    MajEcran();
}

void TChronoBitmapForm::EnregistrePoint()
{
    if (NmesVideo >= NbreMaxPoints)
        throw EMesuriel(constmes::erMaxPointsImage);
    XY[std::size_t(NmesVideo)] = PointRepere[bsMesure];
    ++NmesVideo;
    UndoBtn->setEnabled(true);
    MajBoutons();
}

// --- buttons

void TChronoBitmapForm::MesureBtnClick()
{
    mesureEnCours = !mesureEnCours;
    if (mesureEnCours) {
        setBorneSelect(bsMesure);
        NmesVideo = 0;
    } else
        setBorneSelect(bsNone);
    UndoBtn->setEnabled(NmesVideo > 0);
    MajBoutons();
    ImgPreview->update();
}

void TChronoBitmapForm::RazBtnClick()
{
    if (!OKMes(constmes::SuppressionDonnees))
        return;
    NmesVideo = 0;
    UndoBtn->setEnabled(false);
    MajBoutons();
    ImgPreview->update();
}

void TChronoBitmapForm::UndoBtnClick()
{
    if (NmesVideo > 0)
        --NmesVideo;
    UndoBtn->setEnabled(NmesVideo > 0);
    MajBoutons();
    ImgPreview->update();
}

void TChronoBitmapForm::MajBoutons()
{
    const bool image = ImgPreview->aImage();
    MesurielBtn->setEnabled(NmesVideo > 2);
    MesureBtn->setEnabled(image);
    RazBtn->setEnabled(image && !mesureEnCours && NmesVideo > 2);
    MesureBtn->setText(mesureEnCours ? QStringLiteral("Stop") : QStringLiteral("Mesurer"));
    CouleurPointCB->setEnabled(TracePointsCB->isChecked());
    CouleurAxeCB->setEnabled(TraceEchCB->isChecked());
    if (BorneSelect == bsNone)
        ImgPreview->setCurseur(ImageCanvas::Defaut);
}

// --- scale and transfer

void TChronoBitmapForm::CalculEchelle()
{
    QPointF &e1 = PointRepere[bsEchelleX];
    QPointF &e2 = PointRepere[bsEchelleY];
    e2.setY(std::clamp(e2.y(), 0.0, double(ImgPreview->hauteur())));
    e1.setX(std::clamp(e1.x(), 0.0, double(ImgPreview->largeur())));
    const double L = ChaineVersReel(EchelleEdit->text());
    const double dt = ChaineVersReel(DeltatEdit->text());
    const double d = std::hypot(e1.x() - e2.x(), e1.y() - e2.y());
    if (d == 0)
        throw EMesuriel(constmes::erEchelleConfondue);
    deltat = dt;
    Pente = L / d;
}

QPointF TChronoBitmapForm::Conversion(int i) const
{
    if (i < 0 || i >= NmesVideo)
        return {0, 0};
    const QPointF &o = PointRepere[bsOrigine];
    const QPointF &p = XY[std::size_t(i)];
    return {(p.x() - o.x()) * Pente, (p.y() - o.y()) * signeY * Pente};
}

void TChronoBitmapForm::MesurielBtnClick()
{
    CalculEchelle();
    mesureEnCours = false;
    setBorneSelect(bsNone);
    MajBoutons();
    AcquisitionTransfer transfert(AcqChrono);
    const std::size_t n = std::size_t(NmesVideo);
    TcolonneAcquisition t{QStringLiteral("t"), QStringLiteral("s"), std::vector<double>(n), QStringLiteral("temps")};
    TcolonneAcquisition x{QStringLiteral("x"), QStringLiteral("m"), std::vector<double>(n), QStringLiteral("abscisse")};
    TcolonneAcquisition y{QStringLiteral("y"), QStringLiteral("m"), std::vector<double>(n), QStringLiteral("ordonnée")};
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF c = Conversion(int(i));
        t.valeurs[i] = double(i) * deltat;
        x.valeurs[i] = c.x();
        y.valeurs[i] = c.y();
    }
    transfert.colonnes = {std::move(t), std::move(x), std::move(y)};
    transfert.coordonnee.nomX = QStringLiteral("x");
    transfert.coordonnee.nomY = QStringLiteral("y");
    transfert.orthonorme = true;
    transfert.Execute();
    close();
}

// --- window

void TChronoBitmapForm::closeEvent(QCloseEvent *event)
{
    Protege([this] { FormClose(); });
    event->accept();
}

void TChronoBitmapForm::FormClose()
{
    const Tpage *p = PageCourante();
    if ((p == nullptr || p->nmes() == 0) && FMesurielMain != nullptr)
        FMesurielMain->FileNewSimulationItemClick();
}

// --- drawing, in image pixels

void TChronoBitmapForm::Dessine(QPainter &p) const
{
    if (!ImgPreview->aImage())
        return;
    QPen stylo;
    stylo.setWidthF(std::ceil(1 / ImgPreview->pasZoom()));
    if (TraceEchCB->isChecked()) {
        stylo.setColor(QColor::fromRgba(CouleurAxeCB->couleur()));
        p.setPen(stylo);
        const QPointF o = PointRepere[bsOrigine];
        const double L = std::min(ImgPreview->largeur(), ImgPreview->hauteur()) / 3.0;
        const QPointF finY = o + QPointF(0, -L), finX = o + QPointF(L, 0);
        p.drawLine(o, finY);
        p.drawLine(o, finX);
        DessineFleche(p, finY, finY + QPointF(0, L / 10), L / 30);
        DessineFleche(p, finX, finX - QPointF(L / 10, 0), L / 30);
        p.drawLine(PointRepere[bsEchelleX], PointRepere[bsEchelleY]);
        DessineCroix(p, PointRepere[bsEchelleX]);
        DessineCroix(p, PointRepere[bsEchelleY]);
    }
    if (TracePointsCB->isChecked()) {
        stylo.setColor(QColor::fromRgba(CouleurPointCB->couleur()));
        p.setPen(stylo);
        for (int i = 0; i < NmesVideo; ++i)
            DessineCroix(p, XY[std::size_t(i)]);
    }
}
