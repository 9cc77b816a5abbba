#pragma once
// The Fourier window: the amplitude spectra of up to six Variables on the current page or on
// every active page, with the main lines labelled or the spectral envelope drawn, or the
// sonagram of one quantity; above them, on demand, the analysed signal and its interval.
// The main window moves the form's direct children into its Fourier tab and keeps the form.
#include "document/genres.h"
#include "graph/graphker.h"
#include "graph/graphkerPics.h"
#include "numerics/fft.h"
#include "numerics/servicesPrincipal.h"
#include "ui_graphfft.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class Tpage;

class QAction;
class QActionGroup;
class QDomElement;
class QMenu;
class TOptionsFFTDlg;

// A window of the window menu: its caption, the text then shown on the window button and the
// picture of the button.
struct TdescriptionFenetre
{
    Tfenetre fenetre;
    const char16_t *menu;
    const char16_t *bouton;
    int image;
};
extern const std::array<TdescriptionFenetre, 5> FenetresFFT;

class TFGrapheFFT : public QWidget, public Ui::TFGrapheFFT
{
    Q_OBJECT
public:
    explicit TFGrapheFFT(QWidget *parent = nullptr);
    ~TFGrapheFFT() override;

    // --- refresh and painting
    void WMMesMaj(TtypeMaj typeMaj);
    // Shows or hides the time panel after the Temps button.
    void ResetTemps();
    void Repeint();
    void FrequencePaint(Tcanvas &canvas);
    void TempsPaint(Tcanvas &canvas);
    // The spectrum graph on the open print job, below Bas.
    void ImprimerGraphe(float &Bas);

    // --- computation (public for the tests and the benchmark)
    void CalculSpectres();
    void ValideListeY();

    // --- commands
    void FenetreBtnClick();
    void SourisBtnClick();
    void OptionsFourierItemClick();
    void PeriodeBtnClick();
    void SonagrammeBtnClick();
    void ZoomAvantItemClick();
    void zoomAutoItemClick();
    void TempsBtnClick();
    void NbreHarmAffSpinChange(int valeur);
    // The count of labelled lines asked for (preferences, document, spin box): NbreHarmAff
    // keeps it; the spin box shows it, lowered at each paint to the lines found.
    void AffecteNbreRaies(int n);
    void RectangleItemClick(Tfenetre fenetre);
    void StandardItemClick();
    void TexteItemClick();
    void LigneItemClick();
    void ReticuleBtnClick();
    void ImprimeBtnClick();
    void SaveGraphItemClick();
    void CopierItemClick();
    void CouleursItemClick();
    void SetCurseurFFT(Tcurseur c);
    // A key of the window: the space bar toggles a label at the crosshair. Every key is used.
    bool EditBidonKeyUp(int key);
    // The options dialog's answer, on OK: envelope, scale, analysed quantities.
    void AppliqueOptions(const TOptionsFFTDlg &dlg);
    // ListeY from the names checked in the options list (in list order, at most six; the
    // first offered one when none is); true when it changed.
    bool MajListeY(const QStringList &coches, const QStringList &offerts);

    // --- mouse
    void FrequenceMouseDown(const TsourisGraphe &e);
    void FrequenceMouseMove(const TsourisGraphe &e);
    void FrequenceMouseUp(const TsourisGraphe &e);
    void TempsMouseDown(const TsourisGraphe &e);
    void TempsMouseMove(const TsourisGraphe &e);
    void TempsMouseUp(const TsourisGraphe &e);

    // --- settings in the document file
    void ecritConfig();
    void litConfig();
    void ecritConfigXML(QDomElement &noeud);
    void litConfigXML(const QDomElement &noeud);

    std::unique_ptr<TgrapheMes> GrapheFrequence;
    std::unique_ptr<TgrapheMes> GrapheTemps;
    QStringList ListeY;
    TlistePic listePic;
    CodeGrandeur indexFonction = 0;
    int CourbeCourante = 0;
    bool majRaiesAfaire = true;
    bool enveloppeSpectre = false;
    CodeGrandeur indexSonagramme = 0;
    bool CurMovePermis = false;
    float xCurseurEchelleFreq = 0;
    QPointF origin;
    Tcurseur curseurTemps = curSelect;

    QMenu *FenetreMenu = nullptr;
    QMenu *SourisMenu = nullptr;
    QMenu *PopupMenuFFT = nullptr;
    QMenu *PopupMenuTemps = nullptr;
    std::array<QAction *, 5> FenetreItems{};
    QAction *StandardItem = nullptr, *TexteItem = nullptr, *LigneItem = nullptr, *ReticuleItem = nullptr;
    QAction *ImprimeItemFFT = nullptr, *ImprimeItemTemps = nullptr;
    QAction *SaveItemFFT = nullptr, *CopierItemFFT = nullptr, *CouleursItem = nullptr;
    TOptionsFFTDlg *OptionsFFTDlg = nullptr; // made on first use, kept

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    void creeMenus();
    void MajFenetreBtn();
    bool sonagramme() const;
    // Computation of what is drawn
    void TraceSpectres();
    void TraceSpectreP(TAlphaColor couleur, int p, TindiceMonde w, CodeGrandeur code);
    void EchelleFrequenceAuto(TAlphaColor couleur, int p, TindiceMonde w, CodeGrandeur code, int &N2, double a1);
    void CherchePics(int N2, CodeGrandeur code, const Tpage &page);
    void RemplitPics(const TVecteur &A, const TVecteur &F, int N2, CodeGrandeur code);
    void RemplitRaiesPeriode(const TVecteur &A, const TVecteur &F, int N2, CodeGrandeur code);
    const TVecteur &PeriodeSansFenetre(CodeGrandeur code, TVecteur &amp) const;
    // The envelope of page p's spectrum; kept for the labels of its lines when pics.
    void TraceEnveloppe(TAlphaColor couleur, int p, TindiceMonde w, CodeGrandeur code, double a1, bool pics);
    void PicsSurEnveloppe();
    void TraceTemps(TAlphaColor couleur, int p, TindiceMonde w, CodeGrandeur code);
    void TraceSonagramme();
    void AfficheRaies();
    // The peaks of the current page's spectrum become the list (none when it has none).
    void RaiesDeLaPage();
    std::optional<QRectF> PlaceEtiquette(QPointF P, QSizeF taille, const std::vector<QRectF> &places,
                                         const std::vector<double> &hautColonnes) const;
    std::vector<double> HautColonnes() const;
    void AfficheSelectionTemps();
    void AfficheReticule(QPointF P);
    void ChangeFreqSon(float y, float y0);
    void AjusteBornesFFT();
    void RecalculPageFFT();

    // The copies of the spectrum being drawn (N2 + 1 values).
    TVecteurPartage A_, F_;
    // The envelope just drawn, whose lobes the lines' labels climb to (TraceEnveloppe).
    TVecteurPartage enveloppeF_, enveloppeA_;
    TVecteurPartage freqSon_; // the sonagram's frequency axis
    double fMax_ = 0;
    float decalage_ = 0;
    // A page chosen with superposed pages: CourbeCourante holds through the paints.
    bool courbeFixee_ = false;
    // The peaks of each page's spectrum drawn, with the world of its curve: when superposed
    // pages are drawn, another current page shows its own at once.
    struct TraiesPage
    {
        TlistePic pics;
        TindiceMonde monde = 1;
    };
    std::map<int, TraiesPage> raiesPages_;
    TindiceMonde mondeRaies_ = 1; // the world of the spectrum the list belongs to
    std::unique_ptr<TdessinText> texteCourant_;
    std::unique_ptr<TdessinLine> ligneCourante_;
};

// The Fourier window, while the main window holds it.
extern TFGrapheFFT *FGrapheFFT;

// What writes and reads the window's settings in the document files (under CleFourier).
struct TsectionReglages;
TsectionReglages SectionFourier();
