#include "acquisition/bitmapForm.h"

#include "acquisition/echelleBitmapDlg.h"
#include "acquisition/imageCanvas.h"
#include "acquisition/imageOutils.h"
#include "acquisition/reglagesAcquisition.h"
#include "acquisition/transfertAcquisition.h"
#include "app/mesMain.h"
#include "document/modele/pages.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/fichierIni.h"
#include "numerics/protege.h"

#include <QCloseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace bitmapU2;

namespace {

constexpr TAlphaColor Rouge = 0xFFFF0000;
constexpr TAlphaColor Bleu = 0xFF0000FF;
constexpr double RadianEnDegre = 57.29577951308232;

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

} // namespace

TBitmapForm::TBitmapForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setupUi(this);
    ImgPreview = new ImageCanvas(PanelPreview);
    ImgPreview->setDessus([this](QPainter &p) { Dessine(p); });
    CouleurPointCB->setCouleur(Rouge);
    CouleurAxeCB->setCouleur(Bleu);
    connect(OpenBtn, &QToolButton::clicked, this, Commande([this] { OpenButtonClick(); }));
    connect(MesureBtn, &QToolButton::clicked, this, Commande([this] { MesureBtnClick(); }));
    connect(RazBtn, &QToolButton::clicked, this, Commande([this] { RazBtnClick(); }));
    connect(UndoBtn, &QToolButton::clicked, this, Commande([this] { UndoBtnClick(); }));
    connect(EchelleBtn, &QToolButton::clicked, this, Commande([this] { EchelleBtnClick(); }));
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
    LitReglages();
    UndoBtn->setEnabled(false);
    MajBoutons();
}

TBitmapForm::~TBitmapForm()
{
    if (BitmapForm == this)
        BitmapForm = nullptr;
}

// --- settings

void TBitmapForm::LitReglages()
{
    TreglagesBitmap &r = ReglagesAcquisition.Bitmap;
    r.Lit(TfichierIni(NomFichierIni));
    nomX = r.nomX;
    nomY = r.nomY;
    nomT = r.nomT;
    uniteX = r.uniteX;
    uniteY = r.uniteY;
    uniteT = r.uniteT;
    avecT = r.avecT;
    echelleX = r.polaire ? ePolaire : r.logX ? eLog : eLin;
    echelleY = r.polaire ? ePolaire : r.logY ? eLog : eLin;
}

void TBitmapForm::EcritReglages() const
{
    TreglagesBitmap &r = ReglagesAcquisition.Bitmap;
    r.nomX = nomX;
    r.nomY = nomY;
    r.nomT = nomT;
    r.uniteX = uniteX;
    r.uniteY = uniteY;
    r.uniteT = uniteT;
    r.polaire = echelleX == ePolaire;
    r.avecT = avecT;
    r.logX = echelleX == eLog;
    r.logY = echelleY == eLog;
    TfichierIni ini(NomFichierIni);
    r.Ecrit(ini);
    ini.Enregistre();
}

// --- image

void TBitmapForm::OpenButtonClick()
{
    const QString nom = ChoisitImage();
    if (!nom.isEmpty())
        OuvreImage(nom);
}

void TBitmapForm::OuvreImage(const QString &nom)
{
    const QImage image = ChargeImage(nom);
    nomFichier = nom;
    NmesVideo = 0;
    setBorneSelect(bsNone);
    setWindowTitle(TitreLecture(nom));
    ImgPreview->setImage(image);
    const double l = image.width(), h = image.height();
    PointRepere[bsOrigine] = {l / 3, 2 * h / 3};
    PointRepere[bsEchelleX] = {2 * l / 3, 2 * h / 3};
    PointRepere[bsEchelleY] = {l / 3, h / 3};
    deltat = 0.04;
    MajEcran();
    MajBoutons();
}

void TBitmapForm::MajEcran()
{
    for (std::size_t k = 0; k < PointRepere.size(); ++k)
        e_PointRepere[k] = ImgPreview->versControle(PointRepere[k]);
    ImgPreview->update();
}

void TBitmapForm::setBorneSelect(TstyleDrag mode)
{
    BorneSelect = mode;
    ImgPreview->setCurseur(mode == bsMesure   ? ImageCanvas::Croix
                           : mode == bsNone ? ImageCanvas::Defaut
                                            : ImageCanvas::Deplacement);
}

// --- mouse

void TBitmapForm::FormMouseDown(QPointF pos, Qt::MouseButton bouton)
{
    if (bouton != Qt::LeftButton || !ImgPreview->aImage() || !ImgPreview->dedans(pos))
        return;
    if (BorneSelect == bsNone) {
        const QPointF candidats[] = {e_PointRepere[bsOrigine], e_PointRepere[bsEchelleX], e_PointRepere[bsEchelleY]};
        const int k = ImageCanvas::pointProche(pos, candidats, RayonSelection);
        if (k >= 0)
            setBorneSelect(TstyleDrag(bsOrigine + k));
    }
    DeplacePoint(pos);
    MajEcran();
}

void TBitmapForm::FormMouseMove(QPointF pos)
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
    setBorneSelect(BorneSelect); // the mode's cursor again after leaving the picture
    DeplacePoint(pos);
    if (BorneSelect != bsMesure)
        MajEcran();
}

// The scale kinds are left as the axes dialog set them: a click keeps a logarithmic or
// polar axis.
void TBitmapForm::FormMouseUp(QPointF pos, Qt::MouseButton bouton)
{
    if (bouton != Qt::LeftButton || !ImgPreview->aImage())
        return;
    const bool dedans = ImgPreview->dedans(pos);
    if (dedans)
        DeplacePoint(pos);
    if (BorneSelect == bsMesure) {
        if (dedans)
            EnregistrePoint();
    } else if (BorneSelect != bsNone)
        setBorneSelect(bsNone);
    MajEcran();
}

void TBitmapForm::DeplacePoint(QPointF pos)
{
    const QPointF p = ImgPreview->versImage(pos);
    QPointF &o = PointRepere[bsOrigine];
    QPointF &x = PointRepere[bsEchelleX];
    QPointF &y = PointRepere[bsEchelleY];
    PointRepere[BorneSelect] = p;
    switch (BorneSelect) {
    case bsOrigine:
        x.setY(o.y());
        y.setX(o.x());
        break;
    case bsEchelleX:
        o.setY(x.y());
        if (orthonorme)
            y.setY(o.y() - std::abs(x.x() - o.x()));
        break;
    case bsEchelleY:
        o.setX(y.x());
        if (orthonorme)
            x.setX(o.x() + std::abs(y.y() - o.y()));
        break;
    default:
        break;
    }
    for (std::size_t k = 0; k < PointRepere.size(); ++k)
        e_PointRepere[k] = ImgPreview->versControle(PointRepere[k]);
}

void TBitmapForm::EnregistrePoint()
{
    if (NmesVideo >= NbreMaxPoints)
        throw EMesuriel(constmes::erMaxPointsImage);
    XY[std::size_t(NmesVideo)] = PointRepere[bsMesure];
    ++NmesVideo;
    UndoBtn->setEnabled(true);
    MajBoutons();
}

// --- buttons

void TBitmapForm::MesureBtnClick()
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

void TBitmapForm::RazBtnClick()
{
    if (!OKMes(constmes::SuppressionDonnees))
        return;
    NmesVideo = 0;
    UndoBtn->setEnabled(false);
    MajBoutons();
    ImgPreview->update();
}

void TBitmapForm::UndoBtnClick()
{
    if (NmesVideo > 0)
        --NmesVideo;
    UndoBtn->setEnabled(NmesVideo > 0);
    MajBoutons();
    ImgPreview->update();
}

void TBitmapForm::EchelleBtnClick()
{
    if (EchelleBitmapDlg == nullptr)
        EchelleBitmapDlg = new TEchelleBitmapDlg(this);
    if (EchelleBitmapDlg->exec() != QDialog::Accepted)
        return;
    setBorneSelect(bsNone);
    if (ImgPreview->aImage())
        CalculPente();
}

void TBitmapForm::MajBoutons()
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

// --- scales

void TBitmapForm::CalculPente()
{
    QPointF &o = PointRepere[bsOrigine];
    QPointF &x = PointRepere[bsEchelleX];
    QPointF &y = PointRepere[bsEchelleY];
    y.setY(std::clamp(y.y(), 0.0, double(ImgPreview->hauteur())));
    x.setX(std::clamp(x.x(), 0.0, double(ImgPreview->largeur())));
    const double dX = distance(x, o), dY = distance(y, o);
    if (dX == 0 || dY == 0)
        throw EMesuriel(constmes::erAxesConfondus);
    PenteX = echelleX == eLog ? std::log10(MaxiX / MiniX) / dX : (MaxiX - MiniX) / dX;
    PenteY = echelleY == eLog ? std::log10(MaxiY / MiniY) / dY : (MaxiY - MiniY) / dY;
    if (orthonorme)
        PenteX = PenteY;
}

QPointF TBitmapForm::Conversion(int i) const
{
    if (i < 0 || i >= NmesVideo)
        return {0, 0};
    const QPointF &o = PointRepere[bsOrigine];
    const QPointF &p = XY[std::size_t(i)];
    const double u = (p.x() - o.x()) * PenteX;
    const double v = -(p.y() - o.y()) * PenteY; // image ordinates grow downward
    double abscisse = 0, ordonnee = 0;
    switch (echelleX) {
    case eLin: abscisse = MiniX + u; break;
    case eLog: abscisse = MiniX * std::pow(10.0, u); break;
    case ePolaire:
        abscisse = std::atan2(v, u);
        if (uniteX == QStringLiteral("°"))
            abscisse *= RadianEnDegre;
        break;
    }
    switch (echelleY) {
    case eLin: ordonnee = MiniY + v; break;
    case eLog: ordonnee = MiniY * std::pow(10.0, v); break;
    case ePolaire: ordonnee = std::hypot(u, v); break;
    }
    return {abscisse, ordonnee};
}

// --- transfer

void TBitmapForm::MesurielBtnClick()
{
    CalculPente();
    mesureEnCours = false;
    setBorneSelect(bsNone);
    AcquisitionTransfer transfert(AcqCourbes);
    const std::size_t n = std::size_t(NmesVideo);
    TcolonneAcquisition t{nomT, uniteT, std::vector<double>(n), signifT};
    TcolonneAcquisition x{nomX, uniteX, std::vector<double>(n), signifX};
    TcolonneAcquisition y{nomY, uniteY, std::vector<double>(n), signifY};
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF c = Conversion(int(i));
        t.valeurs[i] = double(i) * deltat;
        x.valeurs[i] = c.x();
        y.valeurs[i] = c.y();
    }
    if (avecT)
        transfert.colonnes.push_back(std::move(t));
    transfert.colonnes.push_back(std::move(x));
    transfert.colonnes.push_back(std::move(y));
    transfert.coordonnee.nomX = nomX;
    transfert.coordonnee.nomY = nomY;
    transfert.orthonorme = orthonorme;
    MajBoutons();
    transfert.Execute();
    close();
}

// --- window

void TBitmapForm::closeEvent(QCloseEvent *event)
{
    Protege([this] { FormClose(); });
    event->accept();
}

void TBitmapForm::FormClose()
{
    const Tpage *p = PageCourante();
    if ((p == nullptr || p->nmes() == 0) && FMesurielMain != nullptr)
        FMesurielMain->FileNewSimulationItemClick();
    EcritReglages();
}

// --- drawing, in image pixels

void TBitmapForm::Dessine(QPainter &p) const
{
    if (!ImgPreview->aImage())
        return;
    QPen stylo;
    stylo.setWidthF(std::ceil(1 / ImgPreview->pasZoom()));
    if (TraceEchCB->isChecked()) {
        stylo.setColor(QColor::fromRgba(CouleurAxeCB->couleur()));
        p.setPen(stylo);
        const QPointF o = PointRepere[bsOrigine], x = PointRepere[bsEchelleX], y = PointRepere[bsEchelleY];
        p.drawLine(o, x);
        p.drawLine(o, y);
        const double L = std::min(ImgPreview->largeur(), ImgPreview->hauteur()) / 25.0;
        DessineFleche(p, x, x - QPointF(L, 0), L / 3);
        DessineFleche(p, y, y + QPointF(0, L), L / 3);
    }
    if (TracePointsCB->isChecked()) {
        stylo.setColor(QColor::fromRgba(CouleurPointCB->couleur()));
        p.setPen(stylo);
        for (int i = 0; i < NmesVideo; ++i)
            DessineCroix(p, XY[std::size_t(i)]);
    }
}
