// The Fourier window: its creation, the computation of what it draws and its painting.
#include "views/graphfft.h"

#include "app/images.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "graph/graphkerCurseur.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerPainter.h"
#include "graph/graphkerShape.h"
#include "numerics/constmes.h"
#include "numerics/entiers.h"
#include "numerics/mesutil.h"
#include "platform/impression.h"
#include "numerics/protege.h"

#include <QActionGroup>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

TFGrapheFFT *FGrapheFFT = nullptr;

const std::array<TdescriptionFenetre, 5> FenetresFFT{{
    {Tfenetre::rectangulaire, u"Fenêtre rectangulaire", u"Rectangle", 64},
    {Tfenetre::Hamming, u"Fenêtre de Hamming", u"Hamming", 67},
    {Tfenetre::FlatTop, u"Fenêtre à toit plat ", u"Toit plat", 69},
    {Tfenetre::Blackman, u"Fenêtre de Blackman", u"Blackman", 66},
    {Tfenetre::rectangleAjuste, u"Fenêtre rect. corrigée", u"Rect. corrigée", 65},
}};

namespace {

QIcon image(int index)
{
    if (ImagesData == nullptr || index < 0 || index >= ImagesData->ImagesList.size())
        return {};
    return ImagesData->ImagesList[index];
}

bool estVariable(CodeGrandeur c)
{
    return EstUtilisateur(c) && grandeurs[c]->genreG == Variable;
}

bool estDefinitionFiltre(CodeGrandeur c)
{
    return EstUtilisateur(c) && grandeurs[c]->fonct.genreC == g_definitionFiltre;
}

// The height a line of a spectrum must pass to be a peak, whatever the threshold asked, as a
// fraction of its tallest line: the span of a decibel axis. Lower bins never show on that
// axis, and are the transform's rounding noise rather than lines: an exactly sampled sine
// leaves its other bins some 300 dB down, at heights of no meaning.
double PlancherRelatif()
{
    return std::pow(10.0, -Tmonde::DynamiquedB / 20);
}

// That height for the spectrum A, whose tallest line is sought in bins 1..fin.
double PlancherRaies(const TVecteur &A, int fin)
{
    double maxi = 0;
    for (int i = 1; i <= std::min(fin, int(A.size()) - 1); ++i)
        maxi = std::max(maxi, A[std::size_t(i)]);
    return maxi * PlancherRelatif();
}

// A line of height h stands above the lowest value world w shows: a line at the floor of a
// decibel axis or under it is drawn as nothing, and a label there would name nothing.
bool AuDessusDeLAxe(const Tmonde &w, double h)
{
    if (w.Graduation == gdB && !(h > w.plancherdB()))
        return false;
    return !std::isfinite(w.mini) || w.versMonde(h) > w.mini;
}

TVecteurPartage copie(const TVecteur &v, int n)
{
    auto c = std::make_shared<TVecteur>(std::size_t(n) + 1, 0.0);
    std::copy_n(v.begin(), std::min<std::size_t>(std::size_t(n), v.size()), c->begin());
    return c;
}

} // namespace

TFGrapheFFT::TFGrapheFFT(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    FGrapheFFT = this;
    FormCreate();
}

TFGrapheFFT::~TFGrapheFFT()
{
    // The current annotations leave the graph's layer before the graph goes.
    GrapheFrequence->DessinTextCourant = nullptr;
    GrapheFrequence->DessinLineCourant = nullptr;
    texteCourant_.reset();
    ligneCourante_.reset();
    GrapheFrequence.reset();
    GrapheTemps.reset();
    listePic.Clear();
    for (QMenu *m : {FenetreMenu, SourisMenu, PopupMenuFFT, PopupMenuTemps})
        delete m;
    if (FGrapheFFT == this)
        FGrapheFFT = nullptr;
}

void TFGrapheFFT::FormCreate()
{
    enveloppeSpectre = false;
    GrapheFrequence = std::make_unique<TgrapheMes>(PaintBoxFrequence);
    GrapheTemps = std::make_unique<TgrapheMes>(PaintBoxTemps);
    TgrapheMes &G = *GrapheFrequence;
    G.OnMouseDown = [this](const TsourisGraphe &e) { FrequenceMouseDown(e); };
    G.OnMouseMove = [this](const TsourisGraphe &e) { FrequenceMouseMove(e); };
    G.OnMouseUp = [this](const TsourisGraphe &e) { FrequenceMouseUp(e); };
    G.Selection->SetMoveDown(G.OnMouseMove, G.OnMouseDown, G.OnMouseUp);
    G.CurseurOsc->SetMoveDown(G.OnMouseMove, G.OnMouseDown, G.OnMouseUp);
    G.CurseurOsc->textesImposes = true; // the readout places it and writes its texts
    TgrapheMes &T = *GrapheTemps;
    T.OnMouseDown = [this](const TsourisGraphe &e) { TempsMouseDown(e); };
    T.OnMouseMove = [this](const TsourisGraphe &e) { TempsMouseMove(e); };
    T.OnMouseUp = [this](const TsourisGraphe &e) { TempsMouseUp(e); };
    T.Selection->SetMoveDown(T.OnMouseMove, T.OnMouseDown, T.OnMouseUp);
    PaintBoxFrequence->OnPaint = [this](Tcanvas &c) { FrequencePaint(c); };
    PaintBoxTemps->OnPaint = [this](Tcanvas &c) { TempsPaint(c); };
    G.OptionGraphe = {OgPseudo3D};
    G.margeDecibel = true; // a line at the top of its panel would touch the axis's arrow
    G.modif = {gmXY};
    G.curseur = curSelect;
    majRaiesAfaire = true;
    T.monde[0].zeroInclus = false;
    freqSon_ = std::make_shared<TVecteur>();

    // The frequency quantity is named after the sort quantity: "t" for "f", "σ" for "λ".
    if (NbreGrandeurs > 0 && nomGrandeurTri.isEmpty() && grandeurs[cFrequence] != nullptr
        && grandeurs[cFrequence]->nom == u"f" && EstUtilisateur(indexTri)) {
        if (grandeurs[indexTri]->nom == u"f")
            grandeurs[cFrequence]->nom = QStringLiteral("t");
        if (grandeurs[indexTri]->nom == u"λ")
            grandeurs[cFrequence]->nom = QStringLiteral("σ");
    }

    PaintBoxTemps->hide();
    AffecteNbreRaies(NbreHarmAff);
    const QIcon icones[8] = {image(69), image(60), image(49), image(54), image(41), image(48), image(51), image(27)};
    QToolButton *boutons[8] = {FenetreBtn, SourisBtn,    OptionsBtn, limitesBtn,
                               SonagrammeBtn, ZoomBtn, ZoomAutoBtn, TempsBtn};
    for (int i = 0; i < 8; ++i)
        boutons[i]->setIcon(icones[i]);
    creeMenus();
    MajFenetreBtn();

    connect(FenetreBtn, &QToolButton::clicked, this, Commande(this, &TFGrapheFFT::FenetreBtnClick));
    connect(SourisBtn, &QToolButton::clicked, this, Commande(this, &TFGrapheFFT::SourisBtnClick));
    connect(OptionsBtn, &QToolButton::clicked, this, Commande(this, &TFGrapheFFT::OptionsFourierItemClick));
    connect(limitesBtn, &QToolButton::clicked, this, Commande(this, &TFGrapheFFT::PeriodeBtnClick));
    connect(SonagrammeBtn, &QToolButton::clicked, this, Commande(this, &TFGrapheFFT::SonagrammeBtnClick));
    connect(ZoomBtn, &QToolButton::clicked, this, Commande(this, &TFGrapheFFT::ZoomAvantItemClick));
    connect(ZoomAutoBtn, &QToolButton::clicked, this, Commande(this, &TFGrapheFFT::zoomAutoItemClick));
    connect(TempsBtn, &QToolButton::clicked, this, Commande(this, &TFGrapheFFT::TempsBtnClick));
    connect(NbreHarmAffSpin, &QSpinBox::valueChanged, this, Commande(this, &TFGrapheFFT::NbreHarmAffSpinChange));
    connect(PaintBoxFrequence, &QWidget::customContextMenuRequested, this,
            Commande([this](QPoint p) { PopupMenuFFT->popup(PaintBoxFrequence->mapToGlobal(p)); }));
    PaintBoxTemps->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PaintBoxTemps, &QWidget::customContextMenuRequested, this,
            Commande([this](QPoint p) { PopupMenuTemps->popup(PaintBoxTemps->mapToGlobal(p)); }));
    connect(SplitterTemps, &QSplitter::splitterMoved, this, Commande([this] { PaintBoxTemps->update(); }));
    // The keys of the window go to the spectrum panel.
    PaintBoxFrequence->installEventFilter(this);
    installEventFilter(this);
}

// The menus are windows of their own, not children of the form: the main window moves every
// child widget of the form into its tab.
void TFGrapheFFT::creeMenus()
{
    FenetreMenu = new QMenu();
    auto *groupeFenetre = new QActionGroup(FenetreMenu);
    for (std::size_t i = 0; i < FenetresFFT.size(); ++i) {
        const TdescriptionFenetre &d = FenetresFFT[i];
        QAction *a = FenetreMenu->addAction(QString::fromUtf16(d.menu));
        a->setCheckable(true);
        a->setActionGroup(groupeFenetre);
        a->setData(int(d.fenetre));
        connect(a, &QAction::triggered, this, Commande([this, f = d.fenetre] { RectangleItemClick(f); }));
        FenetreItems[i] = a;
    }
    FenetreItems[1]->setChecked(true);

    SourisMenu = new QMenu();
    auto *groupeSouris = new QActionGroup(SourisMenu);
    auto outil = [&](const QString &texte, void (TFGrapheFFT::*f)()) {
        QAction *a = SourisMenu->addAction(texte);
        a->setCheckable(true);
        a->setActionGroup(groupeSouris);
        connect(a, &QAction::triggered, this, Commande(this, f));
        return a;
    };
    StandardItem = outil(QStringLiteral("Standard"), &TFGrapheFFT::StandardItemClick);
    TexteItem = outil(QStringLiteral("Texte"), &TFGrapheFFT::TexteItemClick);
    LigneItem = outil(QStringLiteral("Ligne"), &TFGrapheFFT::LigneItemClick);
    ReticuleItem = outil(QStringLiteral("Reticule"), &TFGrapheFFT::ReticuleBtnClick);
    StandardItem->setChecked(true);

    // The actions of the graphs' own menus run their command under Commande.
    auto action = [this](QMenu *menu, const QString &texte, void (TFGrapheFFT::*f)()) {
        return menu->addAction(texte, this, Commande(this, f));
    };
    PopupMenuFFT = new QMenu();
    ImprimeItemFFT = action(PopupMenuFFT, QStringLiteral("Imprimer"), &TFGrapheFFT::ImprimeBtnClick);
    SaveItemFFT = action(PopupMenuFFT, QStringLiteral("Enregistrer graphe"), &TFGrapheFFT::SaveGraphItemClick);
    CopierItemFFT = action(PopupMenuFFT, QStringLiteral("Copier graphe"), &TFGrapheFFT::CopierItemClick);
    CopierItemFFT->setShortcut(QKeySequence::Copy);
    CouleursItem = action(PopupMenuFFT, QStringLiteral("Options graphiques"), &TFGrapheFFT::CouleursItemClick);

    PopupMenuTemps = new QMenu();
    ImprimeItemTemps = action(PopupMenuTemps, QStringLiteral("Imprimer"), &TFGrapheFFT::ImprimeBtnClick);
    action(PopupMenuTemps, QStringLiteral("Enregistrer graphe"), &TFGrapheFFT::SaveGraphItemClick);
    action(PopupMenuTemps, QStringLiteral("Copier graphe"), &TFGrapheFFT::CopierItemClick);
}

void TFGrapheFFT::MajFenetreBtn()
{
    for (std::size_t i = 0; i < FenetresFFT.size(); ++i) {
        const TdescriptionFenetre &d = FenetresFFT[i];
        if (d.fenetre != Fourier().FenetreFFT)
            continue;
        FenetreItems[i]->setChecked(true);
        FenetreBtn->setText(QString::fromUtf16(d.bouton));
        FenetreBtn->setIcon(image(d.image));
    }
}

bool TFGrapheFFT::sonagramme() const { return SonagrammeBtn->isChecked(); }

// --- the quantities and the computation

void TFGrapheFFT::ValideListeY()
{
    for (qsizetype i = ListeY.size() - 1; i >= 0; --i) {
        const CodeGrandeur c = IndexNom(ListeY[i]);
        if (c == grandeurInconnue || c == 0 || !estVariable(c))
            ListeY.removeAt(i);
    }
    if (ListeY.isEmpty() && NbreVariab > 1)
        ListeY.append(grandeurs[indexVariab[1]]->nom);
}

void TFGrapheFFT::CalculSpectres()
{
    AffecteGrandeurTri();
    TgrapheMes &G = *GrapheFrequence;
    if (G.modif.contient(gmXY)) {
        if (sonagramme() && !TempsBtn->isChecked()) {
            TempsBtn->setChecked(true);
            ResetTemps();
        }
        G.Reset();
        GrapheTemps->Reset();
        if (sonagramme()) {
            G.monde[0].zeroInclus = false;
            G.monde[1].zeroInclus = true;
        }
    } else {
        G.courbes.clear();
        GrapheTemps->courbes.clear();
    }
    if (NbreVariab <= 1) {
        // Found while painting: shown once the paint is over.
        DiffereMessage(constmes::PasAssezVariables);
        return;
    }
    ValideListeY();
    if (sonagramme())
        TraceSonagramme();
    else
        TraceSpectres();
}

void TFGrapheFFT::TraceSpectres()
{
    TgrapheMes &G = *GrapheFrequence;
    for (int i = 1; i <= 6; ++i)
        G.coordonnee[i].iMondeC = 1;
    G.NbreOrdonnee = int(std::min<qsizetype>(ListeY.size(), 6));
    fMax_ = 0;
    decalage_ = 0;
    raiesPages_.clear();
    TindiceMonde w = 1;
    const bool separees = G.OptionGraphe.contient(OgAnalyseurLogique);
    // Separated curves beyond the last world share it.
    auto suivant = [&] {
        if (separees && w < mondeMax)
            ++w;
    };
    for (int i = 0; i < G.NbreOrdonnee; ++i) {
        TCoordonnee &coord = G.coordonnee[i + 1];
        coord.nomY = ListeY[i];
        const CodeGrandeur code = IndexNom(ListeY[i]);
        coord.codeY = code;
        if (i == 0)
            indexFonction = code;
        if (G.superposePage && NbrePages >= 2) {
            for (int p = 1; p <= NbrePages; ++p) {
                if (pages[p] == nullptr || !pages[p]->Active)
                    continue;
                TraceSpectreP(GetCouleurPage(p), p, w, code);
                suivant();
            }
        } else {
            TraceSpectreP(ReglagesGraphe.CouleurCoord[i + 1], pageCourante, w, code);
            suivant();
        }
    }
    RaiesDeLaPage();
    G.grapheOK = true;
    if (fMax_ > 0) {
        Tmonde &X = G.monde[0];
        if (G.modif.contient(gmXY)) {
            X.defini = false;
            X.SetMinMaxDefaut(0, fMax_);
            G.useDefautX = false;
        } else if (!G.useDefautX) {
            X.SetMinMaxDefaut(0, fMax_);
        }
    }
    if (!G.useDefautX && fMax_ > 0) {
        // Each curve up to the highest frequency drawn, within what it holds.
        for (auto &c : G.courbes) {
            const int dernier = int(std::min(c->valX->size(), c->valY->size())) - 1;
            const int f = std::clamp(c->finC, 0, dernier);
            const double x = (*c->valX)[std::size_t(f)];
            if (x > 0 && std::isfinite(x)) {
                const auto n = ArrondiEntier<long long>(f * fMax_ / x);
                c->finC = int(std::clamp<long long>(n.value_or(dernier), 0, dernier));
            }
        }
    }
    G.modif = {};
    GrapheTemps->modif = {};
    GrapheTemps->grapheOK = true;
    for (QWidget *b : {static_cast<QWidget *>(OptionsBtn), static_cast<QWidget *>(FenetreBtn),
                       static_cast<QWidget *>(limitesBtn), static_cast<QWidget *>(ZoomBtn),
                       static_cast<QWidget *>(ZoomAutoBtn), static_cast<QWidget *>(NbreHarmAffSpin)})
        b->setEnabled(true);
}

void TFGrapheFFT::TraceSpectreP(TAlphaColor couleur, int p, TindiceMonde w, CodeGrandeur code)
{
    if (p < 1 || p > NbrePages || pages[p] == nullptr || !estVariable(code))
        return;
    Tpage &page = *pages[p];
    page.Tri();
    page.GenereSpectreFourierP(code);
    if (page.NbreFFT < 2 || !page.FFTampl[code] || grandeurs[cFrequence] == nullptr)
        return;
    int N2 = page.NbreFFT / 2;
    A_ = copie(*page.FFTampl[code], N2);
    F_ = copie(*grandeurs[cFrequence]->valeur, N2);
    const double a1 = PremierPic(N2, *A_);
    const bool avecEnveloppe = enveloppeSpectre && Fourier().FenetreFFT != Tfenetre::rectangleAjuste;
    const bool enveloppe = avecEnveloppe && page.NbreFFT <= 32768;
    EchelleFrequenceAuto(couleur, p, w, code, N2, a1);
    TraceTemps(couleur, p, w, code);
    // Over one period the envelope's maxima lie between the lines (their lobes are as wide as
    // the lines are apart): the labels stay on the lines.
    const bool unePeriode = page.FFTunePeriode;
    if (enveloppe)
        TraceEnveloppe(couleur, p, w, code, a1, !unePeriode);
    if (avecEnveloppe && !enveloppe) // too many points for the envelope: neither it nor the labels
        listePic.Clear();
    else
        CherchePics(N2, code, page);
    if (enveloppe && !unePeriode)
        PicsSurEnveloppe();
    // Every page drawn keeps its peaks, those of its last quantity: superposed pages show
    // the current one's, whichever it becomes.
    raiesPages_[p] = {listePic, w};
    decalage_ += ReglagesGraphe.DecalageCourbes;
}

void TFGrapheFFT::EchelleFrequenceAuto(TAlphaColor couleur, int p, TindiceMonde w, CodeGrandeur code, int &N2,
                                       double a1)
{
    TgrapheMes &G = *GrapheFrequence;
    const bool filtre = estDefinitionFiltre(code);
    const TVecteur &A = *A_;
    const TVecteur &F = *F_;
    if (!filtre) {
        if (OptimiseFFT) {
            const double seuil = ReglagesGraphe.PrecisionFFT * a1;
            while (N2 > 1 && seuil > A[std::size_t(N2)])
                --N2;
            N2 = int(std::min<int64_t>(PuissanceDeDeuxSup(N2), int64_t(A.size()) - 1));
        }
        if (F[std::size_t(N2 - 1)] > fMax_)
            fMax_ = F[std::size_t(N2 - 1)];
    }
    auto c = G.AjouteCourbe(F_, A_, w, N2, grandeurs[cFrequence], grandeurs[code], p);
    G.monde[w].Graduation = G.monde[1].Graduation;
    G.monde[w].MinidB = G.monde[1].MinidB;
    c->setStyle(couleur, TStrokeDash::Solid, mCroix);
    c->DebutC = 1; // line 0, the mean value, is not drawn
    c->decalage = decalage_;
    c->Adetruire = true;
    if (filtre)
        c->trace = {trLigne};
    else {
        c->trace = {trPoint};
        c->Motif = mSpectre;
    }
}

void TFGrapheFFT::CherchePics(int N2, CodeGrandeur code, const Tpage &page)
{
    // The page's analysed interval may be one period of its signal: its lines are then the
    // harmonics, each on its own bin, however close they lie.
    if (page.FFTunePeriode) {
        RemplitRaiesPeriode(*A_, *F_, N2, code);
        listePic.Tri();
        return;
    }
    RemplitPics(*A_, *F_, N2, code);
    listePic.Nettoie(fMax_);
    listePic.Tri();
}

// The lines of a spectrum over one period (indexes 1..N2 - 1) into listePic: every bin is a
// harmonic, a line when it stands above the tallest one times the precision, and never below
// PlancherRelatif of it (a precision of 0 keeps the rounding noise out). A window other
// than the rectangle spreads each harmonic over the bins beside it, harmonics too, where it
// may stand taller than a harmonic of its own (the even ones of a square wave under Hamming):
// the lines are then those of the period as it is, without the window, each at the height of
// its bar.
// The fundamental's own bin is 1, below where ChercheFondamental looks.
void TFGrapheFFT::RemplitRaiesPeriode(const TVecteur &A, const TVecteur &F, int N2, CodeGrandeur code)
{
    listePic.index = code;
    listePic.Clear();
    TVecteur sansFenetre;
    const Tfenetre fenetre = Fourier().FenetreFFT;
    const bool rectangle = fenetre == Tfenetre::rectangulaire || fenetre == Tfenetre::rectangleAjuste;
    const TVecteur &raies = rectangle ? A : PeriodeSansFenetre(code, sansFenetre);
    const int fin = std::min({N2 - 1, int(A.size()) - 2, int(raies.size()) - 2});
    double maxi = 0;
    for (int i = 1; i <= fin; ++i)
        maxi = std::max(maxi, raies[std::size_t(i)]);
    const double s = maxi * std::max(double(ReglagesGraphe.PrecisionFFT), PlancherRelatif());
    for (int i = 1; i <= fin; ++i)
        if (raies[std::size_t(i)] > s)
            listePic.Add(F[std::size_t(i)], A[std::size_t(i)]);
}

// The amplitudes of the current page's period of code, transformed without a window, into
// amp; empty when they cannot be computed.
const TVecteur &TFGrapheFFT::PeriodeSansFenetre(CodeGrandeur code, TVecteur &amp) const
{
    amp.clear();
    Tpage *page = PageCourante();
    if (page == nullptr || !page->ValeurVar[indexTri] || !page->ValeurVar[code])
        return amp;
    Tfourier &fourier = Fourier();
    const Tfenetre fenetre = std::exchange(fourier.FenetreFFT, Tfenetre::rectangulaire);
    TVecteur freq, t, y, re, im;
    const Tspectre s = fourier.CalculSpectre(page->debutFFT, page->finFFT, 0, *page->ValeurVar[indexTri],
                                             *page->ValeurVar[code], {freq, t, y, re, im, amp}, 3);
    fourier.FenetreFFT = fenetre;
    if (s.M != page->NbreFFT)
        amp.clear();
    return amp;
}

// The peaks of amplitudes A over frequencies F (indexes below N2 - 1) into listePic: above the
// fundamental times the precision and above PlancherRaies, each separated from the previous
// one by a deep enough dip.
void TFGrapheFFT::RemplitPics(const TVecteur &A, const TVecteur &F, int N2, CodeGrandeur code)
{
    const double plancher = PlancherRaies(A, N2 - 1);
    int k = ChercheFondamental(N2, A);
    // No line where the fundamental is sought, only rounding noise: the signal holds whole
    // periods of lines outside that band, and its tallest one leads.
    if (!(A[std::size_t(k)] > plancher))
        k = RaieFondamentale(N2, A);
    const double precision = ReglagesGraphe.PrecisionFFT;
    const double s = std::max(A[std::size_t(k)] * precision, plancher);
    const int j = std::max(k / 8, 1);
    listePic.index = code;
    listePic.Clear();
    const double h = 5 * precision;
    double m = 0;
    double L = s;
    for (int i = j + 1; i <= N2 - 2; ++i) {
        const double a = A[std::size_t(i - 1)], b = A[std::size_t(i)], c = A[std::size_t(i + 1)];
        if (b > s && b > a && b > c && b - m > b * h) {
            listePic.Add(F[std::size_t(i)], b);
            L = b;
        }
        if (a > b && c > b) {
            m = b;
            if (b * h > L - b) // the dip after the last peak is too shallow
                listePic.removeLast();
        }
    }
}

void TFGrapheFFT::TraceEnveloppe(TAlphaColor couleur, int p, TindiceMonde w, CodeGrandeur code, double a1,
                                 bool pics)
{
    Tpage &page = *pages[p];
    if (page.NbreFFT > 32768 || !page.FenetreFourier[code])
        return;
    // A power of two however many samples were transformed (one period has its own count).
    const int M = int(std::clamp<int64_t>(8 * PuissanceDeDeuxSup(page.NbreFFT), 2048, 32768));
    auto freq = std::make_shared<TVecteur>(std::size_t(M) + 1, 0.0);
    auto E = std::make_shared<TVecteur>(std::size_t(M) + 1, 0.0);
    // The NbreFFT windowed samples alone: the page's column is longer, and missing beyond them.
    const TVecteur &fenetre = *page.FenetreFourier[code];
    const TVecteur echantillons(fenetre.begin(), fenetre.begin() + std::min<std::ptrdiff_t>(page.NbreFFT, std::ssize(fenetre)));
    Fourier().SpectreRectangle(page.NbreFFT, M, echantillons, *freq, *E, page.PeriodeFFT);
    TgrapheMes &G = *GrapheFrequence;
    const int demi = M / 2;
    auto c = G.AjouteCourbe(freq, E, w, demi, grandeurs[cFrequence], grandeurs[code], p);
    c->trace = {trLigne};
    c->setStyle(EclaircitCouleur(couleur), TStrokeDash::Solid, mCroix);
    c->decalage = decalage_;
    c->Adetruire = true;
    c->traceFin = true;
    c->couleurPropre = true; // lighter than its page's lines, superposed or not
    const TVecteur &e = *E;
    int i = 1;
    while (!(i > demi / 64 || e[std::size_t(i)] > e[std::size_t(i - 1)] || e[std::size_t(i)] < a1))
        ++i;
    c->DebutC = i;
    // Its maxima are mostly the lobes of the window beside each line: the lines are sought
    // on the spectrum, and their labels then read the envelope.
    if (pics) {
        enveloppeF_ = freq;
        enveloppeA_ = E;
    }
}

// Each line of the list moves to the top of the envelope's lobe it stands in, within one
// bin, where its frequency and height are read finer than on the bins; the strongest first.
void TFGrapheFFT::PicsSurEnveloppe()
{
    const TVecteurPartage freq = std::exchange(enveloppeF_, nullptr), E = std::exchange(enveloppeA_, nullptr);
    if (!freq || !E || !F_ || F_->size() < 2 || freq->size() < 2)
        return;
    const TVecteur &f = *freq, &e = *E;
    const double bin = (*F_)[1] - (*F_)[0], pas = f[1] - f[0];
    if (!(bin > 0) || !(pas > 0))
        return;
    const auto dernier = std::ptrdiff_t(std::min(f.size(), e.size())) - 1;
    const auto ecart = std::ptrdiff_t(std::ceil(bin / pas));
    for (int n = 0; n < listePic.Nbre; ++n) {
        Tpic &pic = listePic.pics[std::size_t(n)];
        const auto i0 = std::clamp<std::ptrdiff_t>(std::lround((pic.valeurF - f[0]) / pas), 0, dernier);
        const std::ptrdiff_t bas = std::max<std::ptrdiff_t>(i0 - ecart, 0), haut = std::min(i0 + ecart, dernier);
        std::ptrdiff_t i = i0;
        // Uphill from the line's bin, never over a dip into a neighbour's lobe.
        while (i < haut && e[std::size_t(i + 1)] > e[std::size_t(i)])
            ++i;
        while (i > bas && e[std::size_t(i - 1)] > e[std::size_t(i)])
            --i;
        if (std::isfinite(e[std::size_t(i)])) {
            pic.valeurF = f[std::size_t(i)];
            pic.valeurH = e[std::size_t(i)];
        }
    }
    listePic.Tri();
}

void TFGrapheFFT::TraceTemps(TAlphaColor couleur, int p, TindiceMonde w, CodeGrandeur code)
{
    if (estDefinitionFiltre(code))
        return;
    Tpage &page = *pages[p];
    if (!page.ValeurVar[indexTri] || !page.ValeurVar[code])
        return;
    TgrapheMes &T = *GrapheTemps;
    const Tfenetre f = Fourier().FenetreFFT;
    const bool fenetree = f == Tfenetre::Hamming || f == Tfenetre::FlatTop || f == Tfenetre::Blackman;
    if (fenetree && page.FenetreFourier[code] && page.AbscisseFourier) {
        const int n = std::min({page.NbreFFT, int(page.FenetreFourier[code]->size()),
                                int(page.AbscisseFourier->size())});
        auto c = T.AjouteCourbe(page.AbscisseFourier, page.FenetreFourier[code], w, n,
                                grandeurs[indexTri], grandeurs[code], p);
        c->trace = {trLigne};
        c->setStyle(EclaircitCouleur(couleur), TStrokeDash::Solid, mCroix);
    }
    auto c = T.AjouteCourbe(page.ValeurVar[indexTri], page.ValeurVar[code], w, page.nmes(),
                            grandeurs[indexTri], grandeurs[code], p);
    c->trace = {trLigne};
    c->setStyle(couleur, TStrokeDash::Solid, mCroix);
}

void TFGrapheFFT::TraceSonagramme()
{
    TgrapheMes &G = *GrapheFrequence;
    G.coordonnee[1].iMondeC = 1;
    G.NbreOrdonnee = 1;
    G.coordonnee[1].nomY = ListeY.value(0);
    indexSonagramme = IndexNom(ListeY.value(0));
    G.coordonnee[1].codeY = indexSonagramme;
    if (G.monde[1].Graduation != gdB)
        ReglagesGraphe.DecadedB = 0;
    Tpage *page = PageCourante();
    if (page == nullptr || !estVariable(indexSonagramme) || !page->ValeurVar[indexTri]
        || !page->ValeurVar[indexSonagramme])
        return;
    const int n = page->nmes();
    page->debutFFT = 0;
    page->finFFT = n - 1;
    page->FFTunePeriode = false;
    page->AllDataFFT = true;
    const TVecteur &t = *page->ValeurVar[indexTri];
    if (n < 2)
        return;
    // The sonagram takes the sampling rate, not the time step.
    const double fe = (n - 1) / (t[std::size_t(n - 1)] - t[0]);
    if (!(fe > 0) || !std::isfinite(fe))
        return;
    Fourier().CalculSonagramme(n, *page->ValeurVar[indexSonagramme], fe);
    page->PeriodeFFT = t[std::size_t(n - 1)];
    page->NbreFFT = 1024;
    // The frequency axis: filled at each paint up to FreqSonMax, zeros beyond.
    freqSon_->assign(std::size_t(std::max(n, 1026)), 0.0);
    auto c = G.AjouteCourbe(page->ValeurVar[indexTri], freqSon_, 1, n, grandeurs[indexTri],
                            grandeurs[cFrequence], pageCourante);
    c->trace = {trSonagramme};
    G.monde[1].Graduation = gLin;
    G.useDefautX = false;
    c->finC = n - 1;
    G.OptionGraphe.exclut(OgAnalyseurLogique);
    G.grapheOK = true;
    GrapheTemps->grapheOK = true;
    G.modif = {};
    GrapheTemps->modif = {};
    auto s = GrapheTemps->AjouteCourbe(page->ValeurVar[indexTri], page->ValeurVar[indexSonagramme],
                                       1, n, grandeurs[indexTri], grandeurs[indexSonagramme], pageCourante);
    s->trace = {trLigne};
    s->setStyle(ReglagesGraphe.CouleurCoord[1], TStrokeDash::Solid, mCroix);
    majRaiesAfaire = true;
    for (QWidget *b : {static_cast<QWidget *>(OptionsBtn), static_cast<QWidget *>(FenetreBtn),
                       static_cast<QWidget *>(limitesBtn), static_cast<QWidget *>(ZoomBtn),
                       static_cast<QWidget *>(ZoomAutoBtn)})
        b->setEnabled(false);
}

// --- painting

void TFGrapheFFT::FrequencePaint(Tcanvas &canvas)
{
    if (!PaintBoxFrequence->isEnabled())
        return;
    TgrapheMes &G = *GrapheFrequence;
    Tpage *page = PageCourante();
    if (page != nullptr) {
        const bool permis = page->nmes() > 8192; // the button's own state: the tool bar may be off
        SonagrammeBtn->setEnabled(permis);
        if (!permis)
            SonagrammeBtn->setChecked(false);
    }
    TailleFenetreGraphe = QPointF(PaintBoxFrequence->width(), PaintBoxFrequence->height());
    if (!(courbeFixee_ && G.superposePage))
        CourbeCourante = 0;
    G.grapheOK = page != nullptr && NbrePages > 0 && !LectureEnCours && !AjoutEnCours;
    if (NbrePages <= 1)
        G.superposePage = false;
    G.grapheOK = G.grapheOK && page->nmes() >= 9 && NbreVariab > 1;
    if (!G.modif.vide())
        G.curseur = curSelect;
    const bool aCalculer = G.modif.contient(gmXY) || G.modif.contient(gmEchelle) || G.modif.contient(gmValeurs);
    if (G.grapheOK && (aCalculer || page->PeriodeFFT == 0))
        CalculSpectres();
    G.grapheOK = G.grapheOK && !G.courbes.empty();
    if (page != nullptr && page->PeriodeFFT == 0 && !sonagramme())
        G.grapheOK = false;
    CourbeCourante = std::clamp(CourbeCourante, 0, std::max(0, int(G.courbes.size()) - 1));
    if (sonagramme() && G.grapheOK) {
        const Tfourier &F = Fourier();
        const int n = std::clamp(ArrondiEntier(F.FreqSonMax / F.PasFreqSon).value_or(0), 0, 1024);
        TVecteur &f = *freqSon_;
        if (f.size() < std::size_t(n) + 1)
            f.resize(std::size_t(n) + 1, 0.0);
        for (std::size_t i = 0; i < f.size(); ++i)
            f[i] = int(i) <= n ? double(i) * F.PasFreqSon : 0.0;
        NbreHarmAffSpin->setEnabled(false);
    }
    G.Draw(canvas, QSizeF(PaintBoxFrequence->size()));
    if (G.grapheOK) {
        if (majRaiesAfaire)
            AfficheRaies();
        if (G.curseur == curReticule)
            G.CurseurOsc->BringToFront();
        else
            SetCurseurFFT(G.curseur);
    }
    FFTToolBar->setEnabled(G.grapheOK);
}

// For each pixel column of the spectrum's graph, the highest point, in pixels, that its curves
// draw there (+inf where none): one pass over the points for all the labels to be placed. A
// label stays above the columns it spans: a bar, or the envelope, drawn across a label hides
// its letters (the fundamental's bar through its harmonic's first digit).
std::vector<double> TFGrapheFFT::HautColonnes() const
{
    const TgrapheMes &G = *GrapheFrequence;
    std::vector<double> haut(std::size_t(std::max(PaintBoxFrequence->width(), 0)) + 1,
                             std::numeric_limits<double>::infinity());
    const bool separees = G.OptionGraphe.contient(OgAnalyseurLogique);
    for (const auto &c : G.courbes) {
        if (!c->valX || !c->valY || (separees && c->iMondeC != mondeRaies_)) // another panel
            continue;
        const TVecteur &x = *c->valX, &y = *c->valY;
        const int fin = std::min(FinCourbe(*c), int(std::min(x.size(), y.size())) - 1);
        for (int i = std::max(c->DebutC, 0); i <= fin; ++i) {
            const double px = std::round(G.WindowX(x[std::size_t(i)]));
            if (px >= 0 && px < double(haut.size()) && std::isfinite(y[std::size_t(i)])) {
                double &h = haut[std::size_t(px)];
                h = std::min(h, double(G.WindowY(y[std::size_t(i)], c->iMondeC)));
            }
        }
    }
    return haut;
}

namespace {

// The highest of the columns from x0 to x1 (pixels).
double HautEntre(const std::vector<double> &haut, double x0, double x1)
{
    const auto debut = std::size_t(std::clamp(std::floor(x0), 0.0, double(haut.size())));
    const auto fin = std::size_t(std::clamp(std::ceil(x1) + 1, double(debut), double(haut.size())));
    return debut < fin ? *std::min_element(haut.begin() + std::ptrdiff_t(debut), haut.begin() + std::ptrdiff_t(fin))
                       : std::numeric_limits<double>::infinity();
}

} // namespace

// A line's label, inside the plot area (the panel of its spectrum and the gap above it when
// the curves are separated; the ordinate axis on its left stays clear), its
// bottom at the line's top or above: centred over the line, or else beside it, on its right
// then on its left, wherever it sits lowest without a bar or the envelope crossing its text,
// and above the labels of taller lines that it would cover. Where every place is crossed (a
// curve up to the top of the plot), centred at the top. None for a line out of view or when
// no room is left above.
std::optional<QRectF> TFGrapheFFT::PlaceEtiquette(QPointF P, QSizeF taille, const std::vector<QRectF> &places,
                                                   const std::vector<double> &hautColonnes) const
{
    const TgrapheMes &G = *GrapheFrequence;
    QRectF zone = G.LimiteCourbe;
    if (G.OptionGraphe.contient(OgAnalyseurLogique)) {
        // Separated curves: the spectrum's own panel, and the gap above it up to the panel
        // over it, where the label of a line near the top stands.
        const Tmonde &w = G.monde[mondeRaies_];
        zone.setBottom(w.courbeBottom);
        for (int m = 1; m <= mondeMax; ++m)
            if (G.monde[m].defini && G.monde[m].courbeBottom < w.courbeTop)
                zone.setTop(std::max(zone.top(), double(G.monde[m].courbeBottom)));
    }
    if (!(P.x() >= zone.left() && P.x() <= zone.right()) || !(P.y() > 0))
        return std::nullopt;
    const double w = taille.width(), h = taille.height();
    const double gauche = zone.left() + 6; // clear of the axis and its arrow
    constexpr double marge = 4;            // a bar's half width and a pixel of air
    std::optional<QRectF> choisi;
    bool choisiLibre = false;
    for (const double x : {P.x() - w / 2, P.x() + marge, P.x() - marge - w}) {
        QRectF r(std::clamp(x, gauche, std::max(gauche, zone.right() - w)), 0, w, h);
        double bas = std::min({P.y(), zone.bottom(), HautEntre(hautColonnes, r.left() - marge, r.right() + marge) - 1});
        const bool libre = bas - h >= zone.top();
        if (!libre) {
            if (choisi || x != P.x() - w / 2)
                continue;
            bas = std::max(std::min(P.y(), zone.bottom()), zone.top() + h);
        }
        r.moveBottom(bas);
        for (bool croise = true; croise && r.top() >= zone.top();) {
            croise = false;
            for (const QRectF &q : places)
                if (r.intersects(q)) {
                    r.moveBottom(q.top() - 1);
                    croise = true;
                }
        }
        if (r.top() < zone.top())
            continue;
        if (!choisi || (libre && !choisiLibre) || (libre && r.bottom() > choisi->bottom() + 0.5)) {
            choisi = r;
            choisiLibre = libre;
        }
    }
    return choisi;
}

void TFGrapheFFT::RaiesDeLaPage()
{
    const auto r = raiesPages_.find(pageCourante);
    if (r == raiesPages_.end()) {
        listePic.Clear();
        mondeRaies_ = 1;
        return;
    }
    listePic = r->second.pics;
    mondeRaies_ = r->second.monde;
}

void TFGrapheFFT::AfficheRaies()
{
    TgrapheMes &G = *GrapheFrequence;
    for (std::size_t i = G.DessinTexts.size(); i-- > 0;)
        if (G.DessinTexts[i]->identification == identRaie)
            G.DessinTexts.erase(G.DessinTexts.begin() + std::ptrdiff_t(i));
    if (NbreHarmAff > 0 && !sonagramme()) {
        // NbreHarmAff stays the count asked for, which the settings, the preferences and the
        // next spectrum keep; the spin box shows the lines labelled, that count lowered to the
        // lines found (never to none, for a spectrum without any line).
        if (const int n = listePic.Nbre > 0 ? std::min(NbreHarmAff, listePic.Nbre) : NbreHarmAff;
            NbreHarmAffSpin->value() != n) {
            const QSignalBlocker bloque(NbreHarmAffSpin);
            NbreHarmAffSpin->setValue(n);
        }
        Tgrandeur *f = grandeurs[cFrequence];
        std::vector<QRectF> places;
        const std::vector<double> hautColonnes = HautColonnes();
        for (int i = 0; i < std::min(NbreHarmAff, listePic.Nbre); ++i) {
            const Tpic &pic = listePic.pics[std::size_t(i)];
            if (!AuDessusDeLAxe(G.monde[mondeRaies_], pic.valeurH))
                continue;
            QPointF P;
            G.WindowRT(pic.valeurF, pic.valeurH, mondeRaies_, P);
            const QString texte = f->formatValeurEtUnite(pic.valeurF);
            const std::optional<QRectF> r = PlaceEtiquette(P, TailleEtiquette(texte, 16), places, hautColonnes);
            if (!r)
                continue;
            places.push_back(*r);
            auto etiquette = std::make_unique<TdessinText>(G);
            etiquette->fontSize = 16;
            etiquette->Color = 0xFF0000FF;
            etiquette->TexteBrut = texte;
            etiquette->Text = texte;
            etiquette->Width = float(r->width());
            etiquette->Height = float(r->height());
            etiquette->iMonde = mondeRaies_;
            etiquette->affecteXY(float(r->left()), float(r->top()));
            etiquette->identification = identRaie;
            G.DessinTexts.Add(std::move(etiquette));
        }
    }
    majRaiesAfaire = false;
}

void TFGrapheFFT::TempsPaint(Tcanvas &canvas)
{
    if (PaintBoxTemps->height() < 8)
        return;
    TgrapheMes &T = *GrapheTemps;
    const Tpage *page = PageCourante();
    T.grapheOK = page != nullptr && !LectureEnCours && page->nmes() > 8;
    if (T.grapheOK && (T.modif.contient(gmXY) || T.modif.contient(gmEchelle) || T.modif.contient(gmValeurs)))
        CalculSpectres();
    T.Draw(canvas, QSizeF(PaintBoxTemps->size()));
    if (T.grapheOK)
        AfficheSelectionTemps();
}

void TFGrapheFFT::AfficheSelectionTemps()
{
    TgrapheMes &T = *GrapheTemps;
    const Tpage *page = PageCourante();
    if (page == nullptr || !page->ValeurVar[indexTri] || page->nmes() < 2)
        return;
    const TVecteur &t = *page->ValeurVar[indexTri];
    const int n = page->nmes();
    const int debut = std::clamp(page->debutFFT, 0, n - 1);
    const int fin = page->finFFT >= n - 2 || page->finFFT < 0 ? n - 1 : page->finFFT + 1;
    double gauche = T.WindowX(t[std::size_t(debut)]);
    double droite = T.WindowX(t[std::size_t(fin)]);
    gauche = std::max(gauche, T.LimiteCourbe.left());
    droite = std::min(droite, double(T.WindowX(t[std::size_t(n - 1)])));
    T.Selection->Position = QPointF(gauche, 2);
    T.Selection->Width = float(std::max(0.0, droite - gauche));
    T.Selection->Height = float(PaintBoxTemps->height() - 4);
    T.Selection->Visible = !sonagramme();
}

void TFGrapheFFT::ResetTemps()
{
    const bool montre = !PaintBoxTemps->isHidden();
    if (TempsBtn->isChecked() && !montre) {
        PaintBoxTemps->show();
        const int tiers = height() / 3;
        QList<int> tailles = SplitterTemps->sizes();
        if (tailles.size() == 2 && tailles[0] < tiers) {
            const int total = tailles[0] + tailles[1];
            SplitterTemps->setSizes({tiers, std::max(50, total - tiers)});
        }
        GrapheTemps->Selection->Visible = !sonagramme();
    } else if (!TempsBtn->isChecked() && montre) {
        PaintBoxTemps->hide();
    }
    GrapheTemps->curseur = curSelect;
}

void TFGrapheFFT::Repeint()
{
    if (PageCourante() == nullptr)
        return;
    PaintBoxFrequence->update();
    if (TempsBtn->isChecked())
        PaintBoxTemps->update();
}

void TFGrapheFFT::ImprimerGraphe(float &Bas) { GrapheFrequence->VersImprimante(Bas); }

void TFGrapheFFT::resizeEvent(QResizeEvent *event)
{
    majRaiesAfaire = true;
    QWidget::resizeEvent(event);
}

// --- refresh

void TFGrapheFFT::WMMesMaj(TtypeMaj typeMaj)
{
    using enum TtypeMaj;
    TgrapheMes &G = *GrapheFrequence;
    G.modif = {};
    switch (typeMaj) {
    case ListeGrandeurs:
        G.modif = {gmXY};
        break;
    case ValeursRecalculees:
    case SelectionPages:
    case ParametresEdites:
        G.modif = {gmValeurs};
        break;
    case NouvellesDonnees: {
        MajFenetreBtn();
        // The count may come from the preferences or the document just read.
        AffecteNbreRaies(NbreHarmAff);
        G.modif = {gmXY};
        courbeFixee_ = false;
        ImprimeItemFFT->setVisible(ImprimanteOK);
        ImprimeItemTemps->setVisible(ImprimanteOK);
        ResetTemps();
        break;
    }
    case PageCourante:
    case NouvellePage:
        if (!G.superposePage) {
            if (typeMaj == PageCourante)
                G.modif = {gmValeurs};
        } else {
            // Every active page's spectrum stays drawn; the labels become the new page's.
            RaiesDeLaPage();
            majRaiesAfaire = true;
            Repeint();
        }
        break;
    case DocumentFerme:
        G.Reset();
        GrapheTemps->Reset();
        // The closed document's annotations go, those just read (which a reset keeps once) too.
        G.DessinTexts.clear();
        G.DessinLines.clear();
        for (int i = 1; i <= 6; ++i) {
            TCoordonnee &c = G.coordonnee[i];
            c.nomY.clear();
            c.nomX.clear();
            c.codeX = c.codeY = grandeurInconnue;
            c.iMondeC = 1;
            c.Trace = {};
        }
        G.modif = {};
        SonagrammeBtn->setChecked(false);
        TempsBtn->setChecked(false);
        courbeFixee_ = false;
        ResetTemps();
        break;
    case DocumentTrie: // the form itself is never the active window: its controls moved
        G.modif = {gmValeurs};
        break;
    case NomGrandeur:
        G.MajNomGr();
        break;
    default:
        break;
    }
    if (!G.modif.vide()) {
        GrapheTemps->modif = G.modif;
        majRaiesAfaire = true;
        Repeint();
    }
    if (G.superposePage && (typeMaj == PageCourante || typeMaj == NouvellePage)) {
        CourbeCourante = std::max(0, pageCourante - 1);
        courbeFixee_ = true;
    }
}
