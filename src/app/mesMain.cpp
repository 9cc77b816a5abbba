#include "app/mesMain.h"

#include "app/options.h"
#include "files/saveasU.h"
#include "app/reglagesProgramme.h"
#include "app/servicesVues.h"
#include "app/valeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/modeles.h"
#include "document/modele/registre.h"
#include "document/modele/pages.h"
#include "graph/graphker.h"
#include "graph/graphkerDefs.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/fichierIni.h"
#include "numerics/fmath.h"
#include "numerics/mesutil.h"
#include "numerics/reglagesCalcul.h"
#include "platform/fiche.h"
#include "numerics/protege.h"
#include "platform/impression.h"

#include <QCloseEvent>
#include <QFileOpenEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSessionManager>
#include <QStatusTipEvent>
#include <QTimer>

TApplicationMesuriel::TApplicationMesuriel(int &argc, char **argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Mesuriel"));
    // No display name: Qt would add it after every window title, which already holds it.
    setApplicationName(QStringLiteral("Mesuriel"));
    // The desktop ties the windows to their entry (its name and icon) through this name.
    setDesktopFileName(QStringLiteral("mesuriel"));
}

bool TApplicationMesuriel::notify(QObject *receiver, QEvent *event)
{
    bool traite = false;
    Protege([&] { traite = QApplication::notify(receiver, event); });
    return traite;
}

bool TApplicationMesuriel::event(QEvent *event)
{
    if (event->type() != QEvent::FileOpen)
        return QApplication::event(event);
    const QString nom = static_cast<QFileOpenEvent *>(event)->file();
    if (FMesurielMain != nullptr)
        Protege([&] { FMesurielMain->OuvreFichierExterieur(nom); });
    else if (!nom.isEmpty())
        FichiersRecus.append(nom);
    return true;
}

void TransfereControles(QWidget *form, QWidget *panel)
{
    QLayout *disposition = panel->layout();
    const QList<QWidget *> enfants = form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *enfant : enfants) {
        enfant->setParent(panel);
        if (disposition != nullptr)
            disposition->addWidget(enfant);
        enfant->show();
    }
}

namespace {

bool estCode(TtypeMaj typeMaj, std::initializer_list<TtypeMaj> codes)
{
    return std::find(codes.begin(), codes.end(), typeMaj) != codes.end();
}

bool ModeleCalculeSur(const Tpage *p) { return p != nullptr && p->ModeleCalcule; }

// The graph a service made, or a plain one when it made none.
std::unique_ptr<TgrapheMes> ouGrapheSimple(std::unique_ptr<TgrapheMes> graphe, TPaintBox *paintBox)
{
    return graphe ? std::move(graphe) : std::make_unique<TgrapheMes>(paintBox);
}


QByteArray cleMRU(int i) { return "MRU" + QByteArray::number(i); }

// The desktop's session manager behind the window's view of the session that ends.
class TfinSessionQt final : public TfinSession
{
public:
    explicit TfinSessionQt(QSessionManager &manager) : manager_(manager) {}
    bool PermetInteraction() override { return manager_.allowsInteraction(); }
    void Libere() override { manager_.release(); }
    void Annule() override { manager_.cancel(); }

private:
    QSessionManager &manager_;
};

} // namespace

TFMesurielMain::TFMesurielMain(QWidget *parent) : QMainWindow(parent)
{
    setupUi(this);
    FMesurielMain = this;
    FormCreate();
}

// The graphs go before the paint boxes they draw on; the preferences dialog, a child of the
// window, writes the end keys when it goes.
TFMesurielMain::~TFMesurielMain()
{
    GrapheVariab = nullptr;
    GrapheParam = nullptr;
    grapheVariab_.reset();
    grapheResidu_.reset();
    grapheStat_.reset();
    grapheParam_.reset();
    fourier_.reset();
    FValeurs = nullptr;
    valeurs_.reset();
    if (SaveAsForm != nullptr && SaveAsForm->parent() == this) // the one a save made here
        SaveAsForm = nullptr;
    if (FMesurielMain == this)
        FMesurielMain = nullptr;
}

void TFMesurielMain::FormCreate()
{
    if (const QScreen *ecran = screen())
        move(ecran->availableGeometry().center() - rect().center());
    ModeAcquisition = AcqSimulation;
    // The hints of the controls go to the help line (event).
    AideDocument = constmes::AideInitiale;
    Aide = new QLabel(AideDocument, StatusBar);
    StatusBar->addWidget(Aide, 1);
    // A hint belongs to its tab: it goes when another tab shows (connected before the tabs'
    // own handlers, which may show theirs).
    connect(WindowTab, &QTabWidget::currentChanged, this, Commande([this] { MontreAide({}); }));
    StatusBar->setSizeGripEnabled(false); // the window's frame resizes it; no strip under the line
    ReglagesProgramme.LanguePstCirc = TLanguagePstCirc::fr;
    ReglagesProgramme.Langue = QStringLiteral("fr");
    MRUseparator->setSeparator(true);
    InitMRU();
    PanelAnimation->hide();
    setAcceptDrops(true);
    ModifFichier = false;
    NomFichierDonnees.clear();
    UpdateMenuItems();

    valeurs_ = std::make_unique<TFValeurs>();
    FValeurs = valeurs_.get();
    FValeurs->SetGrapheValeur(
        ouGrapheSimple(ServiceVues().CreeGrapheValeur(FValeurs->PaintBox1), FValeurs->PaintBox1));
    TransfereControles(FValeurs, ValeursPanel);
    fourier_ = ServiceVues().CreeFGrapheFFT(); // the Fourier window, when there is one
    if (fourier_)
        TransfereControles(fourier_.get(), FourierPanel);

    creeMenusGraphe();
    PanelAjuste->setEnabled(true);
    SelectItem->setChecked(true);
    PanelModele->hide();
    PanelPage->hide();

    grapheResidu_ = ouGrapheSimple(ServiceVues().CreeGrapheResidu(PaintBoxResidu), PaintBoxResidu);
    grapheVariab_ = ouGrapheSimple(ServiceVues().CreeGrapheVariab(PaintBox1), PaintBox1);
    GrapheVariab = grapheVariab_.get();
    ServiceModelisation().CreeGroupesAnimation(PanelAnimation);
    grapheParam_ = ouGrapheSimple(
        ServiceModelisation().CreeGrapheParam(PaintBoxParam, paramGlbGrid, MemoModeleGlb, MemoResultatGlb),
        PaintBoxParam);
    GrapheParam = grapheParam_.get();

    OpenDialog.dossier = RepDocuments;
    OpenDialog.filtres = QStringList(std::begin(constmes::FiltresOuvrir), std::end(constmes::FiltresOuvrir));
    WindowTab->setCurrentWidget(ValeursTab);
    ResiduVisible(false);

    grapheStat_ = ouGrapheSimple(ServiceVues().CreeGrapheStat(PaintBoxStat), PaintBoxStat);

    // Keys on the graph tab go to the graph; the central panel's size is the graph's.
    PanelCentral->installEventFilter(this);
    GraphePanel->installEventFilter(this);

    TimerDemarrage = new QTimer(this);
    TimerDemarrage->setInterval(300);
    TimerDemarrage->setSingleShot(true);
    TimerLoupe = new QTimer(this);
    TimerLoupe->setInterval(100);
    connecteCommandes();
    // Called while the session manager waits for the answer: the connection is direct.
    connect(qApp, &QGuiApplication::commitDataRequest, this, Commande([this](QSessionManager &manager) {
        TfinSessionQt session(manager);
        FinSessionBureau(session);
    }), Qt::DirectConnection);
}

void TFMesurielMain::creeMenusGraphe()
{
    CurseurMenu = new QMenu(this);
    SelectItem = CurseurMenu->addAction(QStringLiteral("Standard"));
    SelectItem->setCheckable(true);
    AxesMenu = new QMenu(this);
    PrintGraphItem = AxesMenu->addAction(QStringLiteral("Imprimer graphe"));
    PopupMenuModele = new QMenu(this);
    ResidusItem = PopupMenuModele->addAction(QStringLiteral("Avec résidus"));
    ResidusItem->setCheckable(true);
    connect(OptionsModeleBtn, &QToolButton::clicked, this,
            Commande([this] { PopupMenuModele->popup(OptionsModeleBtn->mapToGlobal(QPoint(0, OptionsModeleBtn->height()))); }));
    // The panel's commands beyond these are modelling's (the tool bar's own buttons are the
    // graph tab's).
    ServiceModelisation().CreePanelModele();
}

void TFMesurielMain::connecteCommandes()
{
    connect(ExitItem, &QAction::triggered, this, Commande(this, &TFMesurielMain::FileExitItemClick));
    connect(OptionsItem, &QAction::triggered, this, Commande([this] { OptionsItemClick(); }));
    connect(FileNewSimulationItem, &QAction::triggered, this, Commande([this] { FileNewSimulationItemClick(); }));
    connect(TrigoBtn, &QToolButton::clicked, this, Commande([this] { TrigoBtnClick(); }));
    connect(WindowTab, &QTabWidget::currentChanged, this, Commande([this] { WindowTabChange(); }));
    connect(FileItem, &QMenu::aboutToShow, this, Commande([this] { UpdateMenuItems(); }));
    connect(EditionItem, &QMenu::aboutToShow, this, Commande([this] { EditionItemClick(); }));
    connect(PagesItem, &QMenu::aboutToShow, this, Commande([this] { PagesItemClick(); }));
    connect(TimerDemarrage, &QTimer::timeout, this, Commande([this] { TimerDemarrageTimer(); }));
    connecteDocument();
    connectePages();
    connecteAide();
}

// A menu item or button runs its command under Protege.
template <class F>
void TFMesurielMain::relie(QAction *item, F f)
{
    connect(item, &QAction::triggered, this, Commande(f));
}

std::array<std::pair<QAction *, TfenetreAcquisition>, 6> TFMesurielMain::itemsAcquisition() const
{
    return {{{ChronoPhotoMenu, TfenetreAcquisition::Chronophotographie},
             {ImageItem, TfenetreAcquisition::Courbes},
             {OptiqueItem, TfenetreAcquisition::Interferences},
             {VideoItem, TfenetreAcquisition::Video},
             {ArduinoItem, TfenetreAcquisition::Arduino},
             {OscilloArduinoItem, TfenetreAcquisition::OscilloArduino}}};
}

void TFMesurielMain::connecteDocument()
{
    relie(FileOpenItem, [this] { FileOpenItemClick(); });
    relie(FileSaveItem, [this] { FileSaveItemClick(); });
    relie(FileSaveAsItem, [this] { FileSaveAsItemClick(); });
    relie(SaveCSVItem, [this] { SaveCSVItemClick(); });
    relie(LatexMenu, [this] { LatexMenuClick(); });
    relie(FilePrintItem, [this] { FilePrintItemClick(); });
    relie(PrintPdfItem, [this] { PrintPdfItemClick(); });
    relie(fileCloseItem, [this] { fileCloseItemClick(); });
    relie(FileAddItem, [this] { FileAddItemClick(); });
    relie(FileNewClavierItem, [this] { FileNewClavierItemClick(); });
    relie(FileNewClipItem, [this] { FileNewClipItemClick(); });
    relie(CollerNewDocItem, [this] { FileNewClipItemClick(); });
    relie(RecupItem, [this] { RecupItemClick(); });
    relie(FiltreItem, [this] { FiltreItemClick(); });
    for (const auto &[item, fenetre] : itemsAcquisition())
        relie(item, [this, f = fenetre] { OuvreAcquisition(f); });
    for (int i = 0; i < int(MRUitem.size()); ++i)
        relie(MRUitem[i], [this, i] { MruItemClick(i); });
    for (QAction *item : {CutItem, CopyItem, PasteItem, DeleteItem})
        relie(item, [this, item] { EditeTexte(item); });
}

void TFMesurielMain::connectePages()
{
    relie(PageSuivItem, [this] { PageSuivClick(); });
    relie(PagePrecItem, [this] { PagePrecClick(); });
    relie(PageNewItem, [this] { PageAddClick(); });
    relie(PageDelItem, [this] { PageDelClick(); });
    relie(PageSelectItem, [this] { PageSelectItemClick(); });
    relie(UndoItem, [this] { UndoItemClick(); });
    relie(CollerPageItem, [this] { CollerPageItemClick(); });
    relie(PageNewClipItem, [this] { CollerPageItemClick(); });
    connect(PageSuivBtn, &QToolButton::clicked, this, Commande([this] { PageSuivClick(); }));
    connect(PagePrecBtn, &QToolButton::clicked, this, Commande([this] { PagePrecClick(); }));
    connect(PageAddBtn, &QToolButton::clicked, this, Commande([this] { PageAddClick(); }));
    connect(PagesBtn, &QToolButton::clicked, this, Commande([this] { PageSelectItemClick(); }));
    connect(CommentaireEdit, &QLineEdit::textChanged, this, Commande([this] { CommentaireEditChange(); }));
    // A comment typed by the user changes the document.
    connect(CommentaireEdit, &QLineEdit::textEdited, this, Commande([] {
        if (pageCourante > 0)
            ModifFichier = true;
    }));
}

void TFMesurielMain::connecteAide()
{
    relie(AideItem, [this] { AideItemClick(); });
    relie(TOCitem, [this] { TOCitemClick(); });
    relie(ListeMesItem, [this] { ListeMesItemClick(); });
    relie(WebItem, [this] { WebItemClick(); });
    relie(ExemplesItem, [this] { ExemplesItemClick(); });
    relie(AboutItem, [this] { AboutItemClick(); });
    relie(EnglishAction, [this] { EnglishActionExecute(); });
    relie(FrenchAction, [this] { FrenchActionExecute(); });
}

// --- start-up

void TFMesurielMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    Protege([this] { FormActivate(); });
}

void TFMesurielMain::FormActivate()
{
    if (!premiereFois)
        return;
    premiereFois = false;
    ServiceVues().CreeDialoguesPermanents();
    if (OptionsDlg == nullptr)
        OptionsDlg = new TOptionsDlg(this);
    PrintGraphItem->setEnabled(ImprimanteOK);
    TimerDemarrage->start();
}

void TFMesurielMain::TimerDemarrageTimer()
{
    TimerDemarrage->stop();
    if (!appelExterieur)
        FileNewSimulationItemClick();
}

void TFMesurielMain::FileNewSimulationItemClick()
{
    if (!VerifSauve())
        return;
    majFichierEnCours = true;
    PreferencesNouveauDocument();
    GrapheVariab->configCharge = true;
    GrapheVariab->useDefaut = false;
    TriDonnees = true;
    NomFichierDonnees.clear();
    ModeAcquisition = AcqSimulation;
    // A new simulation starts from the defaults, whatever document came before it.
    MinSimulation = 0;
    MaxSimulation = 1;
    EchelleLogSimulation = false;
    {
        const QSignalBlocker bloque(FValeurs->LogBox); // nothing to regenerate: the page is made below
        FValeurs->LogBox->setChecked(false);
    }
    const CodeGrandeur t = AjouteExperimentale(QStringLiteral("t"), Variable);
    if (t != grandeurInconnue) {
        grandeurs[t]->fonct.expression = constmes::VariableControle;
        grandeurs[t]->setNomUnite(QStringLiteral("s"));
    }
    FValeurs->nomXedit->setText(QStringLiteral("t"));
    FValeurs->UniteXedit->setText(QStringLiteral("s"));
    FValeurs->MiniXEdit->setText(affichenombre::Generale(MinSimulation, 15, 1, SeparateurDecimal));
    FValeurs->MaxiXedit->setText(affichenombre::Generale(MaxSimulation, 15, 1, SeparateurDecimal));
    if (AjoutePage()) {
        pages[pageCourante]->SetNmes(FValeurs->NombreXSB->value());
        pages[pageCourante]->RecalculP(); // t from Mini to Maxi at once, before any compilation
        pages[pageCourante]->affecteVariableP(false);
    }
    ModifFichier = false;
    LectureEnCours = false;
    AjoutEnCours = false;
    WMMesMaj(TtypeMaj::NouvellesDonnees);
    FValeurs->Memo->appendPlainText(constmes::MemoSimulation[0]);
    FValeurs->Memo->appendPlainText(constmes::ExempleSimulation[AngleEnDegre ? 1 : 0]);
    FValeurs->Memo->appendPlainText(constmes::MemoSimulation[1]);
    FValeurs->NoteMemoEnregistre(); // the program's own lines, which no user wrote
    AideDocument = constmes::AideNouveauOuvrir;
    MontreAide({});
    WindowTab->setCurrentWidget(ValeursTab);
    FValeurs->SimulationGB->setVisible(true);
}

void TFMesurielMain::TrigoBtnClick()
{
    if (OKMes(AngleEnDegre ? constmes::QuestionAngleRadian : constmes::QuestionAngleDegre))
        FValeurs->ChangeAngle(!AngleEnDegre);
    TrigoBtn->setText(constmes::NomAngle[AngleEnDegre]);
    TrigoBtn->setToolTip(constmes::HintAngle[AngleEnDegre]);
    TrigoBtn->setStatusTip(constmes::HintAngle[AngleEnDegre]);
}

// --- layout and tabs

void TFMesurielMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Protege([this] { FormResize(); });
}

void TFMesurielMain::FormResize()
{
    if (PanelModele->isVisible())
        ServiceModelisation().AjustePanelModele();
    if (PanelModeleGlb->isVisible())
        ServiceModelisation().AjustePanelModeleGlb();
    if (!PaintBoxResidu->isHidden()) {
        const int residu = PanelCentral->height() / 3;
        const int graphe = SplitterResidu->height() - residu - SplitterResidu->handleWidth();
        SplitterResidu->setSizes({std::max(graphe, 0), residu});
    }
    TailleFenetreGraphe = QPointF(PanelCentral->width(), PanelCentral->height());
}

void TFMesurielMain::ResiduVisible(bool visible)
{
    PaintBoxResidu->setVisible(visible);
    if (visible)
        FormResize();
}

void TFMesurielMain::WindowTabChange()
{
    QWidget *onglet = WindowTab->currentWidget();
    if (onglet != ValeursTab)
        ServiceModelisation().GardeAjustement([] { FValeurs->Recalculer(); });
    if (onglet == StatTab) {
        ServiceVues().OuvreStatistique();
        remplitListeNom();
    } else if (onglet == FFTtab) {
        ServiceVues().ResetTempsFourier();
        FourierPanel->update();
    } else if (onglet == ValeursTab) {
        FValeurs->ExpressionsToolBar->setEnabled(pageCourante > 0 && NbrePages > 0);
        FValeurs->ImprimeGridMenu->setEnabled(ImprimanteOK);
        FValeurs->ImprimeMenu->setEnabled(ImprimanteOK);
        FValeurs->SimulationGB->setVisible(ModeAcquisition == AcqSimulation);
    }
}

// The quantities of kind Variable, the one the statistics show selected: the second when
// that one is absent, the first when there is only one.
void TFMesurielMain::remplitListeNom()
{
    ListeNom->setEnabled(false);
    {
        const QSignalBlocker bloque(ListeNom);
        ListeNom->clear();
        for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i)
            if (grandeurs[i]->genreG == Variable)
                ListeNom->addItem(grandeurs[i]->nom);
        int index = ListeNom->findText(ServiceVues().NomStat());
        if (index < 0)
            index = std::min(1, ListeNom->count() - 1);
        ListeNom->setCurrentIndex(index);
    }
    ListeNom->setEnabled(true);
    ServiceVues().ListeNomChange();
}

// --- closing

// Closing the main window ends the program.
void TFMesurielMain::FileExitItemClick() { close(); }

void TFMesurielMain::closeEvent(QCloseEvent *event)
{
    bool fermer = false;
    Protege([this, &fermer] {
        fermer = VerifSauve();
        if (!fermer)
            return;
        GrapheVariab->Reset();
        grapheResidu_->Reset();
        ServiceVues().FermeStatOptDlg();
        EcritMRU();
    });
    // A cancelled question keeps the window, its document and its graphs.
    if (fermer)
        event->accept();
    else
        event->ignore();
}

// --- hints and keys

bool TFMesurielMain::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        AfficheHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TFMesurielMain::MontreAide(const QString &aide)
{
    Aide->setText(aide.isEmpty() ? AideDocument : aide);
}

// The hint of the control under the mouse goes to the help line; when the mouse leaves the
// control, the line shows again what it showed before the hint.
void TFMesurielMain::AfficheHint(const QString &texte)
{
    static constexpr char Repos[] = "texteRepos";
    if (!texte.isEmpty()) {
        if (!Aide->property(Repos).isValid())
            Aide->setProperty(Repos, Aide->text());
        Aide->setText(texte);
    } else if (const QVariant repos = Aide->property(Repos); repos.isValid()) {
        Aide->setText(repos.toString());
        Aide->setProperty(Repos, QVariant());
    }
}

bool TFMesurielMain::eventFilter(QObject *objet, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (objet == PanelCentral || objet == GraphePanel)) {
        bool utilisee = false;
        Protege([&] { utilisee = ServiceVues().ToucheGraphe(static_cast<QKeyEvent *>(event)); });
        return utilisee;
    }
    if (event->type() == QEvent::Resize && objet == PanelCentral)
        Protege([this] { FormResize(); });
    return QMainWindow::eventFilter(objet, event);
}

// --- preferences

void TFMesurielMain::OptionsItemClick()
{
    if (OptionsDlg == nullptr)
        OptionsDlg = new TOptionsDlg(this);
    CentreFiche(OptionsDlg);
    if (OptionsDlg->exec() == QDialog::Accepted)
        AppliqueOptions();
}

void TFMesurielMain::AppliqueOptions()
{
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i)
        if (grandeurs[i]->FormatU == fDefaut)
            grandeurs[i]->PrecisionU = ReglagesCalcul.Precision;
    if (OptionsDlg->modifDerivee) {
        RecalculToutesPages();
        WMMesMaj(TtypeMaj::ValeursRecalculees);
    }
    if (OptionsDlg->modifGraphe) {
        for (ToptionGraphe o : {OgQuadrillage, OgZeroGradue}) {
            if (ReglagesGraphe.OptionGrapheDefaut.contient(o))
                GrapheVariab->OptionGraphe.inclut(o);
            else
                GrapheVariab->OptionGraphe.exclut(o);
        }
        // The graph in view shows them at once, not at the next change of tab.
        GrapheVariab->modif.inclut(gmOptions);
        WindowTab->currentWidget()->update();
    }
}

// --- the refresh

void TFMesurielMain::WMMesMaj(TtypeMaj typeMaj)
{
    using enum TtypeMaj;
    if (estCode(typeMaj, {NouvellesDonnees, PageCourante, NouvellePage, PageSupprimee, SelectionPages}))
        MajBarrePage();
    UpdateMenuItems();
    MajParType(typeMaj);
    // Pages, quantities and rows that changed show at once in the grids in front.
    if (estCode(typeMaj, {ListeGrandeurs, ValeursRecalculees, NouvellesDonnees, PageCourante, NouvellePage,
                          PageSupprimee, UniteGrandeur, ValeursModifiees, NomGrandeur, LignesModifiees})) {
        FValeurs->TraceGridVariab();
        FValeurs->TraceGridParam();
    }
    if (estCode(typeMaj, {ListeGrandeurs, NouvellesDonnees, NomGrandeur}))
        FValeurs->RemplitListeGrandeurs();
    // A closed document's statistics settings go with it, whichever tab is in front.
    if (WindowTab->currentWidget() == StatTab || typeMaj == TtypeMaj::DocumentFerme)
        ServiceVues().MajStatistique(typeMaj);
    ServiceVues().MajFourier(typeMaj);
    // A closed document leaves nothing in the parameters graph, shown or not: its annotations
    // would otherwise come back with the next document's.
    if (MajOngletGrapheParam() || typeMaj == TtypeMaj::DocumentFerme)
        ServiceModelisation().MajGrapheParam(typeMaj);
}

bool TFMesurielMain::MajOngletGrapheParam()
{
    const bool visible = NbrePages >= 3 && NbreConst + NbreParam > 1;
    const int onglet = WindowTab->indexOf(GrapheParamTab);
    if (WindowTab->isTabVisible(onglet) != visible) // the tabs are laid out again
        WindowTab->setTabVisible(onglet, visible);
    return visible;
}

void TFMesurielMain::MajParType(TtypeMaj typeMaj)
{
    const bool modeleEnCours = ServiceVues().ModeleEnCours();
    GrapheVariab->modif.inclut(gmXY);
    const bool ajusteAvant = ModeleCalculeSur(::PageCourante());
    if (!MajSelonLeType(typeMaj, modeleEnCours))
        return;
    MajModeleApres(typeMaj, modeleEnCours, ajusteAvant);
    if (!GrapheVariab->modif.vide() && !majFichierEnCours)
        PaintBox1->update();
    if (estCode(typeMaj, {TtypeMaj::PageCourante, TtypeMaj::NouvellePage, TtypeMaj::PageSupprimee,
                          TtypeMaj::SelectionPages}) &&
        WindowTab->currentWidget() == ValeursTab && FValeurs->Feuillets->currentWidget() == FValeurs->VariabSheet)
        FValeurs->MajGraphe(typeMaj);
}

bool TFMesurielMain::MajSelonLeType(TtypeMaj typeMaj, bool modeleEnCours)
{
    using enum TtypeMaj;
    TsetModifGraphe &modif = GrapheVariab->modif;
    TserviceModelisation &modelisation = ServiceModelisation();
    switch (typeMaj) {
    case ModeleAjuste:
        MajModeleAjuste();
        break;
    case ValeursRecalculees:
    case ValeurEditee:
    case ValeursModifiees:
    case ParametresEdites:
        modif = {gmValeurs};
        break;
    case NouvellesDonnees:
        AideDocument.clear(); // a document is open: no more invitation to open one
        MontreAide({});
        FValeurs->TraceGridVariab(); // the new document's rows, when its grid is in front
        if (!majFichierEnCours)
            return false;
        modelisation.ChargeModeleDocument();
        break;
    case PageCourante:
        MajPageCourante(modeleEnCours);
        break;
    case NouvellePage:
        MajNouvellePage(modeleEnCours);
        break;
    case DocumentFerme:
        AideDocument = constmes::AideInitiale;
        MontreAide({});
        modelisation.RazGrapheEtModele();
        break;
    case DocumentTrie:
        grandeurs[cDeltaT]->nom = QStringLiteral("Δ") + grandeurs[0]->nom;
        FValeurs->TraceGridVariab();
        return false;
    case UniteGrandeur:
        GrapheVariab->etatModele.exclut(UniteParamDefinie);
        break;
    case UniteParametre:
        modelisation.MajResultat();
        FValeurs->TraceGridParam();
        break;
    case ValeursGraphe:
    case ValeursEtGrille:
        modif = {gmValeurs};
        FValeurs->TraceGridVariab();
        break;
    case NomGrandeur:
        GrapheVariab->MajNomGr();
        break;
    case LignesModifiees:
        modif = {gmValeurs};
        EtendIntervallesALaPage();
        break;
    case SelectionPages:
        modif = {gmOptions, gmXY};
        break;
    case AvantChangePage:
        modif = {};
        break;
    default: // the common steps only
        break;
    }
    return true;
}

void TFMesurielMain::MajModeleAjuste()
{
    FValeurs->TraceGridParam();
    if (!PanelModele->isHidden() && ResidusItem->isChecked()) {
        ResiduVisible(true);
        ServiceVues().SetCoordonneeResidu(GrapheVariab->monde[mondeX].mini, GrapheVariab->monde[mondeX].maxi);
    } else if (!ResidusItem->isChecked())
        ResiduVisible(false);
}

// When pages are drawn together, another page changes nothing on the graph unless the data
// cursor follows the current page.
void TFMesurielMain::ModifPage()
{
    TsetModifGraphe &modif = GrapheVariab->modif;
    if (GrapheVariab->superposePage && GrapheVariab->curseur != curReticuleData)
        modif = {};
    else
        modif.inclut(gmPage);
}

void TFMesurielMain::MajPageCourante(bool modeleEnCours)
{
    TserviceModelisation &modelisation = ServiceModelisation();
    ModifPage();
    const setEtatModele etat = GrapheVariab->etatModele;
    const bool defini = etat.contient(ModeleConstruit) && etat.contient(ModeleDefini);
    if (modeleEnCours) {
        modelisation.RemplitParamGrid();
        GrapheVariab->modif.inclut(gmValeurModele);
        // The results shown are the new page's: none when its model is not computed,
        // rather than those of the page left.
        if (defini || !ModeleCalculeSur(::PageCourante()))
            modelisation.MajResultat();
    }
    Tpage *p = ::PageCourante();
    if (defini && p != nullptr && !p->ModeleCalcule && !p->ModeleErrone && modeleEnCours) {
        if (modelisation.IsModeleMagnum())
            modelisation.RecalculModeleMagnum();
        else if (NbrePages > 0 && pages[1]->ModeleCalcule)
            modelisation.LanceModele(true);
    }
    if (Tpage *courante = ::PageCourante())
        courante->affecteVariableP(false);
    FValeurs->TraceGridVariab();
}

void TFMesurielMain::MajNouvellePage(bool modeleEnCours)
{
    TserviceModelisation &modelisation = ServiceModelisation();
    ModifPage();
    if (Tpage *p = ::PageCourante(); p != nullptr && NbrePages > 0)
        p->ModeleErrone = pages[1]->ModeleErrone;
    if (modeleEnCours) {
        modelisation.RemplitParamGrid();
        GrapheVariab->modif.inclut(gmValeurModele);
    }
    const setEtatModele etat = GrapheVariab->etatModele;
    if (etat.contient(ModeleConstruit) && etat.contient(ModeleDefini) && NbrePages > 0 &&
        !pages[1]->ModeleErrone && modeleEnCours) {
        if (modelisation.IsModeleMagnum())
            modelisation.RecalculModeleMagnum();
        else if (pages[1]->ModeleCalcule)
            modelisation.LanceModele(true);
    }
}

// A fit range that covered the page before a row was added covers it again.
void TFMesurielMain::EtendIntervallesALaPage()
{
    Tpage *p = ::PageCourante();
    if (p == nullptr)
        return;
    const int n = p->nmes();
    for (int k = 1; k <= std::min(NbreModele, int(NbreIntervalles)); ++k)
        if (p->Debut[k] == 0 && (p->Fin[k] == -1 || p->Fin[k] == n - 2))
            p->Fin[k] = n - 1;
}

// What every refresh does to the animation button and the model: a change of values drops
// the fit of the current page; a fit dropped takes its result lines with it.
void TFMesurielMain::MajModeleApres(TtypeMaj typeMaj, bool modeleEnCours, bool ajusteAvant)
{
    using enum TtypeMaj;
    TserviceModelisation &modelisation = ServiceModelisation();
    AnimationBtn->setVisible(NbreConstExp > 0);
    if (NbreConstExp == 0)
        AnimationBtn->setChecked(false);
    if (estCode(typeMaj, {ValeursRecalculees, ValeurEditee, ValeursModifiees}))
        if (Tpage *p = ::PageCourante()) {
            p->ModeleCalcule = false;
            p->ModeleErrone = false;
        }
    if (estCode(typeMaj, {ModeleAjuste, PageSupprimee}) && modeleEnCours) {
        modelisation.RemplitParamGrid();
        modelisation.MajResultat();
        GrapheVariab->modif.inclut(gmValeurModele);
    }
    if (typeMaj == ValeursGraphe) {
        const setEtatModele etat = GrapheVariab->etatModele;
        if (etat.contient(ModeleConstruit) && etat.contient(ModeleLineaire))
            modelisation.LanceModele(true);
    } else if (!estCode(typeMaj, {ModeleAjuste, PageCourante, NouvellePage, AvantChangePage})) {
        if (Tpage *p = ::PageCourante())
            p->ModeleCalcule = false;
        GrapheVariab->etatModele = {};
    }
    // A new or closed document brings its own result lines.
    if (ajusteAvant && modeleEnCours && !ModeleCalculeSur(::PageCourante()) &&
        !estCode(typeMaj, {NouvellesDonnees, DocumentFerme}))
        modelisation.MajResultat();
}

void TFMesurielMain::MajBarrePage()
{
    LectureEnCours = false;
    AjoutEnCours = false;
    if (pageCourante > NbrePages)
        pageCourante = NbrePages;
    PanelPage->setVisible(NbrePages > 1);
    if (Tpage *p = ::PageCourante())
        CommentaireEdit->setText(p->CommentaireP);
    for (int i = 1; i <= NbrePages; ++i)
        pages[i]->Numero = i;
    PanelNumPage->setText(QString::number(pageCourante) + u'/' + QString::number(NbrePages));
    QPalette palette = CommentaireEdit->palette();
    palette.setColor(QPalette::Text, QColor::fromRgba(GetCouleurPage(pageCourante)));
    CommentaireEdit->setPalette(palette);
}

void TFMesurielMain::UpdateMenuItems()
{
    MajMenusFichier();
    PagesItem->menuAction()->setEnabled(pageCourante > 0);
    PageSelectItem->setEnabled(NbrePages > 1);
    PagesItemClick();
    EditionItemClick();
    MajMenuMRU();
}

// --- the document

bool TFMesurielMain::DemandeSauvegarde()
{
    if (pageCourante == 0 || !documentModifie())
        return true;
    const QString question =
        constmes::SauvegardeDes + (NomFichierDonnees.isEmpty()
                                       ? constmes::DonneesSansNom
                                       : constmes::ModificationsDe + QFileInfo(NomFichierDonnees).fileName());
    switch (ServiceDialogue().QuestionAnnuler(question)) {
    case TreponseDialogue::Oui: return FileSaveItemClick(); // true only when the file was written
    case TreponseDialogue::Non: return true;
    case TreponseDialogue::Annuler: return false;
    }
    return false;
}

// The expressions typed since the document was read or saved are changes too, before any
// compilation counts them; so is a value typed in a grid and not yet entered, which is
// entered first.
bool TFMesurielMain::documentModifie()
{
    if (FValeurs != nullptr) {
        FValeurs->TermineSaisies();
        if (FValeurs->MemoDiffere())
            ModifFichier = true;
    }
    return ModifFichier;
}

bool TFMesurielMain::VerifSauve()
{
    const bool reponse = DemandeSauvegarde();
    if (reponse && pageCourante > 0)
        FermeDocument();
    return reponse;
}

void TFMesurielMain::FinSessionBureau(TfinSession &session)
{
    if (pageCourante == 0 || !documentModifie() || !session.PermetInteraction())
        return;
    const bool fin = DemandeSauvegarde();
    session.Libere();
    if (!fin)
        session.Annule();
}

void TFMesurielMain::FermeDocument()
{
    setWindowTitle(constmes::TitreProgramme);
    BornesBtn->setEnabled(false);
    ModeleBtn->setChecked(false);
    PanelModele->hide();
    PanelModeleGlb->hide();
    for (QPlainTextEdit *memo : {MemoModele, MemoResultat, MemoModeleGlb, MemoResultatGlb})
        memo->clear();
    GrapheVariab->etatModele = {};
    ResiduVisible(false);
    FValeurs->Feuillets->setCurrentWidget(FValeurs->ExpSheet);
    FValeurs->Memo->clear();
    FValeurs->NoteMemoEnregistre(); // no document, nothing typed
    WindowTab->setCurrentWidget(ValeursTab);
    WMMesMaj(TtypeMaj::DocumentFerme);
    ResetDocument();
    // The views show the emptied document, not the one that was closed.
    MajBarrePage();
    UpdateMenuItems();
    MajOngletGrapheParam();
    FValeurs->TraceGridVariab();
    FValeurs->TraceGridParam();
    FValeurs->RemplitListeGrandeurs();
}

// --- recent files

void TFMesurielMain::InitMRU()
{
    MruList.clear();
    const std::array<QAction *, 8> items{MenuItem0, MenuItem1, MenuItem2, MenuItem3,
                                          MenuItem4, MenuItem5, MenuItem6, MenuItem7};
    MRUitem = items;
    for (QAction *item : MRUitem) {
        item->setVisible(false);
        item->setText({});
    }
    MRUseparator->setVisible(false);
    LitMRU();
}

// Only files of the user's home folder: an entry on a volume that is gone is dropped.
void TFMesurielMain::LitMRU()
{
    if (!QFileInfo::exists(NomFichierIni))
        return;
    const TfichierIni ini(NomFichierIni);
    for (int i = 0; i < int(MRUitem.size()); ++i) {
        const QString nom = ini.LitChaine("Fichier", cleMRU(i).constData());
        if (!nom.isEmpty() && nom.contains(RepHome))
            MruList.append(nom);
    }
}

void TFMesurielMain::MajMenuMRU()
{
    while (MruList.size() > int(MRUitem.size()))
        MruList.removeLast();
    for (int i = 0; i < int(MRUitem.size()); ++i) {
        const bool present = i < MruList.size();
        if (present)
            MRUitem[i]->setText(QFileInfo(MruList[i]).fileName());
        MRUitem[i]->setVisible(present);
    }
    MRUseparator->setVisible(!MruList.isEmpty());
}

// The keys beyond the list are deleted: an entry removed during the run does not come back
// at the next start.
void TFMesurielMain::EcritMRU() const
{
    TfichierIni ini(NomFichierIni);
    for (int i = 0; i < int(MRUitem.size()); ++i) {
        const QByteArray cle = cleMRU(i);
        if (i < MruList.size())
            ini.EcritChaine("Fichier", cle.constData(), MruList[i]);
        else
            ini.SupprimeCle("Fichier", cle.constData());
    }
    ini.Enregistre();
}
