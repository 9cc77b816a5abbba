#include "views/coordphys.h"

#include "app/mesMain.h"
#include "app/selectPage.h"
#include "app/valeurs.h"
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/reglagesAjustement.h"
#include "graph/graphker.h"
#include "numerics/constmes.h"
#include "numerics/mesutil.h"
#include "numerics/protege.h"
#include "platform/aide.h"
#include "platform/fiche.h"

#include <QButtonGroup>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include <cmath>

namespace {

// Entries of the line kind list.
constexpr int ligneSegments = LiDroite, ligneModele = LiModele, ligneSpline = LiSpline;
// A spline goes through at most this many points.
constexpr int maxPointsSpline = 1024;
// Vectors on a longer page are drawn along lines rather than at markers.
constexpr int maxPointsMarqueurs = 256;

TdialogueOptionsVitesse dialogueOptionsVitesse;

// Programmatic changes of a control do not run its handler.
void met(QComboBox *c, int index)
{
    const QSignalBlocker bloque(c);
    c->setCurrentIndex(index);
}
void met(QAbstractButton *b, bool coche)
{
    const QSignalBlocker bloque(b);
    b->setChecked(coche);
}
void met(QSpinBox *s, int valeur)
{
    const QSignalBlocker bloque(s);
    s->setValue(valeur);
}
bool montre(const QWidget *w) { return !w->isHidden(); }

// Enables one entry of a combo box.
void permetEntree(QComboBox *c, int index, bool permis)
{
    if (auto *modele = qobject_cast<QStandardItemModel *>(c->model()))
        if (QStandardItem *item = modele->item(index))
            item->setEnabled(permis);
}

Tgrandeur *grandeurNom(const QString &nom) { return nom.isEmpty() ? nullptr : GrandeurDeCode(IndexNom(nom)); }

bool enUsage(const TtransfertGraphe &t, int i) { return !t.nomX[i].isEmpty() && !t.nomY[i].isEmpty(); }

} // namespace

TdialogueOptionsVitesse InstalleDialogueOptionsVitesse(TdialogueOptionsVitesse dialogue)
{
    return std::exchange(dialogueOptionsVitesse, std::move(dialogue));
}

TFcoordonneesPhys::TFcoordonneesPhys(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setFixedSize(570, 550);
    FcoordonneesPhys = this;
    Transfert = std::make_unique<TtransfertGraphe>();
    ListeConst = false;
    for (int i = 1; i <= 6; ++i)
        VariableLB->addTab(QString());
    VariableLB->setExpanding(false);
    ReperePageGroupe = new QButtonGroup(this);
    ReperePageGroupe->addButton(TraitRB, SPstyle);
    ReperePageGroupe->addButton(MotifRB, SPmotif);
    ReperePageGroupe->addButton(CouleurRB, SPcouleur);
    CouleurRB->setChecked(true);
    connecte();
}

TFcoordonneesPhys::~TFcoordonneesPhys()
{
    if (FcoordonneesPhys == this)
        FcoordonneesPhys = nullptr;
}

void TFcoordonneesPhys::connecte()
{
    const auto clic = [this](QAbstractButton *b, void (TFcoordonneesPhys::*h)()) {
        connect(b, &QAbstractButton::clicked, this, Commande([this, h] { (this->*h)(); }));
    };
    const auto coche = [this](QAbstractButton *b, void (TFcoordonneesPhys::*h)()) {
        connect(b, &QAbstractButton::toggled, this, Commande([this, h] { (this->*h)(); }));
    };
    const auto liste = [this](QComboBox *c, void (TFcoordonneesPhys::*h)()) {
        connect(c, &QComboBox::currentIndexChanged, this, Commande([this, h] { (this->*h)(); }));
    };
    connect(OKBtn, &QPushButton::clicked, this, Commande([this] {
                apply();
                done(QDialog::Accepted);
            }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, Commande([] { OuvreAide(RubriqueGraphes); }));
    clic(FinModeleBtn, &TFcoordonneesPhys::FinModeleBtnClick);
    clic(AddBtn, &TFcoordonneesPhys::AddBtnClick);
    clic(DeleteBtn, &TFcoordonneesPhys::DeleteBtnClick);
    clic(PagesBtn, &TFcoordonneesPhys::PagesBtnClick);
    clic(PagePrecBtn, &TFcoordonneesPhys::PagePrecBtnClick);
    clic(PageSuivBtn, &TFcoordonneesPhys::PageSuivBtnClick);
    clic(OptionsVitesseBtn, &TFcoordonneesPhys::OptionsVitesseBtnClick);
    connect(VariableLB, &QTabBar::currentChanged, this, Commande([this] { AfficheCoordonnee(); }));
    liste(ListeX, &TFcoordonneesPhys::ListeXChange);
    liste(ListeY, &TFcoordonneesPhys::ListeYChange);
    liste(GraduationX, &TFcoordonneesPhys::GraduationXChange);
    liste(GraduationY, &TFcoordonneesPhys::GraduationYChange);
    liste(MondeCB, &TFcoordonneesPhys::MondeCBChange);
    liste(LigneRG, &TFcoordonneesPhys::LigneRGChange);
    liste(LigneCombo, &TFcoordonneesPhys::LigneComboChange);
    liste(PointCombo, &TFcoordonneesPhys::PointComboChange);
    coche(ZeroXCB, &TFcoordonneesPhys::ZeroXCBChange);
    coche(ZeroYCB, &TFcoordonneesPhys::ZeroYCBChange);
    coche(LigneCB, &TFcoordonneesPhys::LigneCBChange);
    coche(PointCB, &TFcoordonneesPhys::PointCBChange);
    coche(PolaireCB, &TFcoordonneesPhys::PolaireCBClick);
    coche(MemeXCB, &TFcoordonneesPhys::MemeXCBClick);
    coche(AnalyseurCB, &TFcoordonneesPhys::AfficheCoordonnee);
    coche(SuperPagesCB, &TFcoordonneesPhys::AffichePageActive);
    connect(MinidBEdit, &QSpinBox::valueChanged, this, Commande([this] { MinidBEditChange(); }));
    connect(CouleurCombo, &TboutonCouleur::couleurChoisie, this,
            Commande([this](TAlphaColor c) { CouleurComboColorSelected(c); }));
    connect(VitesseCB, &QCheckBox::toggled, this, Commande([this](bool b) {
        b ? Transfert->Trace[CourbeCourante].inclut(trVitesse) : Transfert->Trace[CourbeCourante].exclut(trVitesse);
    }));
    connect(AccelerationCB, &QCheckBox::toggled, this, Commande([this](bool b) {
        b ? Transfert->Trace[CourbeCourante].inclut(trAcceleration)
          : Transfert->Trace[CourbeCourante].exclut(trAcceleration);
    }));
    connect(OrthonormeCB, &QCheckBox::toggled, this, Commande([this](bool b) {
        b ? Transfert->optionGr.inclut(OgOrthonorme) : Transfert->optionGr.exclut(OgOrthonorme);
    }));
    connect(MemeEchelleCB, &QCheckBox::toggled, this, Commande([this](bool b) {
        b ? Transfert->optionGr.inclut(OgMemeEchelle) : Transfert->optionGr.exclut(OgMemeEchelle);
    }));
}

int TFcoordonneesPhys::nmesCourant() const
{
    const Tpage *p = ::PageCourante();
    return p != nullptr ? p->nmes() : 0;
}

// The name of entry k of the list without its prefix; the separator gives the entry after
// it; empty past the end of the list.
static QString entreeNom(const TstrListe &liste, int k)
{
    if (k >= 0 && k < liste.size() && liste.at(k) == SeparateurListe)
        ++k;
    if (k < 0 || k >= liste.size())
        return {};
    return EnleveCte(liste.at(k));
}

Tgrandeur *TFcoordonneesPhys::grandeurListe(int index) const { return grandeurNom(entreeNom(ListeVar, index)); }

// --- showing

bool TFcoordonneesPhys::Montre()
{
    init();
    CentreFiche(this);
    return exec() == QDialog::Accepted;
}

void TFcoordonneesPhys::init()
{
    TtransfertGraphe &t = *Transfert;
    // The graph's snapshot; activation keeps the handlers out until every control is filled.
    t.agraphe = Agraphe;
    t.AssignEntree();
    activation = true;
    pageActive = std::max(pageCourante, 1);
    modeleEnCours = Agraphe != nullptr && Agraphe->modeleEnCours;
    // How pages are told apart, the pen and the point size belong to every graph; the
    // marker step to this one.
    met(TraitRB, ReglagesGraphe.ReperePage == SPstyle);
    met(MotifRB, ReglagesGraphe.ReperePage == SPmotif);
    met(CouleurRB, ReglagesGraphe.ReperePage == SPcouleur);
    met(WidthEcranSE, int(std::lround(ReglagesGraphe.WidthEcran)));
    met(DimPointSE, ReglagesGraphe.TaillePoint);
    met(PasPointSE, t.PasPoint);
    remplitListes();
    const bool memeX = completeNoms();
    // The first coordinate's tab, and the graph's options.
    {
        const QSignalBlocker bloque(VariableLB);
        VariableLB->setCurrentIndex(0);
    }
    met(GrilleCB, t.optionGr.contient(OgQuadrillage));
    met(MemeZeroCB, t.optionGr.contient(OgMemeZero));
    met(AnalyseurCB, t.optionGr.contient(OgAnalyseurLogique));
    met(MemeEchelleCB, t.optionGr.contient(OgMemeEchelle));
    met(PolaireCB, t.optionGr.contient(OgPolaire));
    met(OrthonormeCB, t.optionGr.contient(OgOrthonorme));
    met(GraduationZeroCB, t.optionGr.contient(OgZeroGradue));
    met(OrdreLissageSE, ReglagesGraphe.OrdreLissage);
    // The axis controls a polar graph hides; one abscissa for all when they all had the first's.
    PolaireCBClick();
    met(MemeXCB, memeX);
    MemeXCBClick();
    // Superposed pages when the document has pages; choosing them and how they are told
    // apart when it has two or more.
    SuperPagesCB->setVisible(NbrePages > 0);
    met(SuperPagesCB, NbrePages > 0 && t.SuperPage);
    pagesGB->setVisible(SuperPagesCB->isChecked());
    PagesBtn->setVisible(NbrePages >= 2 && SuperPagesCB->isChecked());
    ReperePageGB->setVisible(PagesBtn->isVisibleTo(this));
    OptionsVitesseBtn->setVisible(static_cast<bool>(dialogueOptionsVitesse));
    CourbeCourante = 1;
    activation = false;
    AfficheCoordonnee();
    MajOnglets();
    AffichePageActive();
}

void TFcoordonneesPhys::remplitListes()
{
    ListeVar.clear();
    const bool separateur = NbreConst + NbreConstGlb > 0;
    const auto ajouteGenre = [this](TgenreGrandeur genre, const QString &prefixe) {
        for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
            if (grandeurs[std::size_t(c)] != nullptr && grandeurs[std::size_t(c)]->genreG == genre)
                ListeVar.append(prefixe + grandeurs[std::size_t(c)]->nom);
    };
    const QString cte = QStringLiteral("Cte:");
    if (!ListeConst) {
        ajouteGenre(Variable, {});
        if (separateur)
            ListeVar.append(SeparateurListe);
        ajouteGenre(Constante, cte);
        ajouteGenre(ConstanteGlb, cte);
    } else {
        ajouteGenre(Constante, {});
        for (int i = 1; i <= NbreParam; ++i)
            if (Parametres[std::size_t(i)] != nullptr)
                ListeVar.append(Parametres[std::size_t(i)]->nom);
        if (separateur)
            ListeVar.append(SeparateurListe);
        ajouteGenre(ConstanteGlb, cte);
    }
    for (QComboBox *c : {ListeX, ListeY}) {
        const QSignalBlocker bloque(c);
        c->clear();
        c->addItems(ListeVar);
    }
}

bool TFcoordonneesPhys::completeNoms()
{
    TtransfertGraphe &t = *Transfert;
    // The lists may be shorter than the defaults ask (a parameters graph with one or two
    // names): missing entries leave the names empty.
    bool memeX = true;
    for (int i = 1; i <= 6; ++i) {
        int ix = t.nomX[i].isEmpty() ? -1 : ListeVar.MyIndexOf(t.nomX[i]);
        int iy = t.nomY[i].isEmpty() ? -1 : ListeVar.MyIndexOf(t.nomY[i]);
        if (ix < 0) {
            t.nomX[i] = i == 1 ? entreeNom(ListeVar, 0) : QString();
            ix = t.nomX[i].isEmpty() ? -1 : 0;
        }
        if (iy < 0) {
            t.nomY[i] = i == 1 ? entreeNom(ListeVar, 1) : QString();
            if (i == 1 && t.nomY[i].isEmpty())
                t.nomY[i] = entreeNom(ListeVar, 0);
            iy = t.nomY[i].isEmpty() ? -1 : 1;
        }
        memeX = memeX && (t.nomX[i] == t.nomX[1] || t.nomX[i].isEmpty());
        if (iy >= 0 && ix < 0 && memeX) {
            t.nomX[i] = t.nomX[1];
            ix = 0;
        }
        if (ix < 0 || iy < 0)
            t.nomX[i] = t.nomY[i] = QString();
    }
    return memeX;
}

int TFcoordonneesPhys::mondeCourant() const
{
    const int m = Transfert->iMonde[CourbeCourante];
    return std::clamp(m, 1, mondeMax);
}

void TFcoordonneesPhys::majOrthonorme()
{
    const TtransfertGraphe &t = *Transfert;
    if (polaire()) {
        met(OrthonormeCB, true);
        OrthonormeCB->setEnabled(false);
        return;
    }
    const bool lineaires =
        t.Grad[0] == gLin && (t.nomY[CourbeCourante].isEmpty() || t.Grad[mondeCourant()] == gLin);
    OrthonormeCB->setEnabled(lineaires);
    if (!lineaires)
        met(OrthonormeCB, false);
}

void TFcoordonneesPhys::majPointCB()
{
    const bool point = PointCB->isChecked();
    PointCombo->setVisible(point);
    PasPointSE->setVisible(point);
    Label5->setVisible(point);
    DimPointSE->setVisible(point && !ReglagesAjustement.TraceEllipse);
    LabelDimPoint->setVisible(point && !ReglagesAjustement.TraceEllipse);
    const bool modele = LigneCB->isChecked() && LigneRG->currentIndex() == ligneModele;
    PointCB->setEnabled(!modele);
    OrdreLissageSE->setVisible(montre(LigneRG) && LigneRG->currentIndex() == ligneSpline);
}

void TFcoordonneesPhys::AfficheCoordonnee()
{
    CourbeCourante = std::clamp(VariableLB->currentIndex() + 1, 1, 6);
    if (activation)
        return;
    TtransfertGraphe &t = *Transfert;
    const int c = CourbeCourante;
    MajCoordonnee();
    afficheAxes(c);
    // A tab for each coordinate in use, from one to six of them.
    t.nbreCourbes = 0;
    for (int i = 1; i <= 6; ++i) {
        const bool usage = enUsage(t, i);
        t.nbreCourbes += usage;
        VariableLB->setTabVisible(i - 1, usage);
    }
    AddBtn->setVisible(t.nbreCourbes < 6);
    DeleteBtn->setVisible(t.nbreCourbes > 1);
    met(ListeY, ListeVar.MyIndexOf(t.nomY[c]));
    met(ListeX, ListeVar.MyIndexOf(t.nomX[c]));
    afficheLigne(c);
    // A polar graph plots a radius against an angle.
    MajOnglets();
    const bool polar = polaire();
    AbscisseGB->setTitle(polar ? QStringLiteral("Angle") : QStringLiteral("Abscisse"));
    OrdonneeGB->setTitle(polar ? QStringLiteral("Rayon") : QStringLiteral("Ordonnée"));
    // Its style, colour and marker; drawn ellipses make the marker the uncertainty one.
    met(LigneCombo, int(t.Style[c]));
    CouleurCombo->setCouleur(t.Couleur[c]);
    if (ReglagesAjustement.TraceEllipse)
        t.Motif[c] = mIncert;
    if (t.Motif[c] < PointCombo->count())
        met(PointCombo, int(t.Motif[c]));
    majPointCB();
}

void TFcoordonneesPhys::afficheAxes(int c)
{
    TtransfertGraphe &t = *Transfert;
    // Stacked worlds share the abscissa and are never polar.
    if (separees()) {
        met(MemeXCB, true);
        met(PolaireCB, false);
        t.optionGr.exclut(OgPolaire);
    }
    const bool polar = polaire();
    LabelAxeY->setVisible(!separees() && !polar);
    MemeZeroCB->setVisible(!separees() && !polar);
    MemeXCB->setVisible(!separees());
    PolaireCB->setVisible(!separees());
    MemeEchelleCB->setVisible(separees());
    // The abscissa, linear or logarithmic; no zero to show on a polar or logarithmic axis.
    met(GraduationX, std::min(int(t.Grad[0]), 1));
    met(ZeroXCB, t.Zero[0]);
    ZeroXCB->setVisible(!polar && t.Grad[0] != gLog);
    // The ordinate's world and axis, when there is an ordinate and the graph is not polar.
    const int m = mondeCourant();
    const bool ordonnee = !polar && !t.nomY[c].isEmpty();
    met(MondeCB, std::min(m, 3) - 1);
    MondeCB->setVisible(ordonnee && !separees());
    MinidBEdit->setVisible(ordonnee && t.Grad[m] == gdB);
    montrePlancher(m);
    met(ZeroYCB, t.Zero[m]);
    ZeroYCB->setVisible(ordonnee && t.Grad[m] != gLog);
    labelZeroY->setVisible(ordonnee && !polar);
    met(GraduationY, int(t.Grad[m]));
    GraduationY->setVisible(ordonnee);
    LabelGradY->setVisible(ordonnee);
    majOrthonorme();
}

void TFcoordonneesPhys::afficheLigne(int c)
{
    TtransfertGraphe &t = *Transfert;
    LigneRG->setVisible(LigneCB->isChecked());
    const bool splinePermis = nmesCourant() <= maxPointsSpline;
    int ligne = t.Ligne[c];
    if ((ligne == ligneModele && !modelePermis) || (ligne == ligneSpline && !splinePermis))
        ligne = ligneSegments;
    permetEntree(LigneRG, ligneModele, modelePermis);
    permetEntree(LigneRG, ligneSpline, splinePermis);
    FinModeleBtn->setVisible(modeleEnCours);
    if (modeleEnCours) {
        met(LigneCB, true);
        ligne = ligneModele;
        met(PointCB, true);
        t.Trace[c].inclut(trLigne);
        t.Trace[c].inclut(trPoint);
        LigneRG->setVisible(true);
    }
    met(LigneRG, ligne);
    t.Ligne[c] = Tligne(ligne);
    LigneCB->setEnabled(!modeleEnCours);
    LigneRG->setEnabled(!modeleEnCours);
}

void TFcoordonneesPhys::MajCoordonnee()
{
    TtransfertGraphe &t = *Transfert;
    const int c = CourbeCourante;
    // The default names are looked up by name, the lists being possibly short.
    if (grandeurNom(t.nomX[c]) == nullptr)
        t.nomX[c] = entreeNom(ListeVar, 1);
    if (grandeurNom(t.nomY[c]) == nullptr)
        t.nomY[c] = entreeNom(ListeVar, 2);
    const CodeGrandeur X = IndexNom(t.nomX[c]), Y = IndexNom(t.nomY[c]);
    Tgrandeur *gX = GrandeurDeCode(X), *gY = GrandeurDeCode(Y);
    OptionsGB->setTitle(QStringLiteral("Options de représentation de ") + t.nomY[c] + u'(' + t.nomX[c] + u')');
    met(LigneRG, int(t.Ligne[c]));
    met(LigneCB, t.Trace[c].contient(trLigne));
    LigneRG->setVisible(LigneCB->isChecked());
    met(PointCB, t.Trace[c].contient(trPoint));
    // Vectors only between two variables other than the first quantity, the one they are
    // derived against.
    const bool vecteurs = gX != nullptr && gY != nullptr && gX->genreG == Variable && gY->genreG == Variable &&
                          X != 0 && Y != 0;
    VitesseCB->setEnabled(vecteurs);
    AccelerationCB->setEnabled(vecteurs);
    // A graph against the quantity vectors are derived against (time) is no trajectory and
    // nothing in it is wrong: the boxes stay grey without a warning. The warning is for a
    // trajectory whose coordinates cannot carry vectors.
    LabelVitesse->setVisible(!vecteurs && X != 0 && Y != 0);
    met(VitesseCB, vecteurs && t.Trace[c].contient(trVitesse));
    if (!VitesseCB->isChecked())
        t.Trace[c].exclut(trVitesse);
    met(AccelerationCB, vecteurs && t.Trace[c].contient(trAcceleration));
    if (!AccelerationCB->isChecked())
        t.Trace[c].exclut(trAcceleration);
    // Vectors stand on the markers, or along the line on a long page: one of them is drawn.
    if ((VitesseCB->isChecked() || AccelerationCB->isChecked()) &&
        !t.Trace[c].contient(trLigne) && !t.Trace[c].contient(trPoint)) {
        t.Trace[c].inclut(nmesCourant() <= maxPointsMarqueurs ? trPoint : trLigne);
        met(PointCB, t.Trace[c].contient(trPoint));
        met(LigneCB, t.Trace[c].contient(trLigne));
        LigneRG->setVisible(LigneCB->isChecked());
    }
    // An orthonormal frame only between quantities of one unit.
    OrthonormeCB->setVisible(gX != nullptr && gY != nullptr && gX->nomUnite() == gY->nomUnite());
    majPointCB();
}

void TFcoordonneesPhys::MajOnglets()
{
    const TtransfertGraphe &t = *Transfert;
    for (int i = 1; i <= 6; ++i) {
        VariableLB->setTabText(i - 1, t.nomY[i] + QStringLiteral("=f(") + t.nomX[i] + u')');
        VariableLB->setTabTextColor(i - 1, QColor::fromRgba(t.Couleur[i]));
    }
}

void TFcoordonneesPhys::MemeXCBClick()
{
    if (MemeXCB->isChecked())
        for (int i = 2; i <= 6; ++i)
            if (!Transfert->nomX[i].isEmpty())
                Transfert->nomX[i] = Transfert->nomX[1];
    MajOnglets();
}

void TFcoordonneesPhys::PolaireCBClick()
{
    const bool polar = polaire();
    polar ? Transfert->optionGr.inclut(OgPolaire) : Transfert->optionGr.exclut(OgPolaire);
    if (polar) {
        met(OrthonormeCB, true);
        met(AnalyseurCB, false);
    }
    OrthonormeCB->setEnabled(!polar);
    for (QWidget *w : std::initializer_list<QWidget *>{MemeZeroCB, LabelAxeY, LabelGradX, LabelGradY, labelZeroY,
                                                       GraduationX, AnalyseurCB})
        w->setVisible(!polar);
    AfficheCoordonnee();
}

// --- lists

void TFcoordonneesPhys::ListeXChange()
{
    if (activation)
        return;
    int k = ListeX->currentIndex();
    if (k >= 0 && k < ListeVar.size() && ListeVar.at(k) == SeparateurListe)
        met(ListeX, k = k - 1);
    const QString nom = k >= 0 && k < ListeVar.size() ? EnleveCte(ListeVar.at(k)) : QString();
    TtransfertGraphe &t = *Transfert;
    if (MemeXCB->isChecked()) {
        for (int i = 1; i <= 6; ++i)
            if (i == CourbeCourante || enUsage(t, i))
                t.nomX[i] = nom;
    } else
        t.nomX[CourbeCourante] = nom;
    MajCoordonnee();
    MajOnglets();
}

void TFcoordonneesPhys::ListeYChange()
{
    if (activation)
        return;
    int k = ListeY->currentIndex();
    if (k >= 0 && k < ListeVar.size() && ListeVar.at(k) == SeparateurListe)
        met(ListeY, k = k - 1);
    Transfert->nomY[CourbeCourante] = k >= 0 && k < ListeVar.size() ? EnleveCte(ListeVar.at(k)) : QString();
    MajCoordonnee();
    MajOnglets();
}

// --- adding and deleting coordinates

void TFcoordonneesPhys::selectionneOnglet(int index)
{
    const QSignalBlocker bloque(VariableLB);
    VariableLB->setTabVisible(index, true);
    VariableLB->setCurrentIndex(index);
}

void TFcoordonneesPhys::AddBtnClick()
{
    TtransfertGraphe &t = *Transfert;
    int k = 1;
    while (k <= 6 && enUsage(t, k))
        ++k;
    if (k > 6)
        return;
    t.nomX[k] = t.nomX[1];
    QString nomY;
    for (int e = 0; e < ListeVar.size() && nomY.isEmpty(); ++e) {
        const QString nom = EnleveCte(ListeVar.at(e));
        const Tgrandeur *g = grandeurNom(nom);
        if (g == nullptr || g->genreG != Variable)
            continue;
        bool pris = false;
        for (int j = 1; j <= 6; ++j)
            pris = pris || (j != k && enUsage(t, j) && (t.nomX[j] == nom || t.nomY[j] == nom));
        if (!pris)
            nomY = nom;
    }
    t.nomY[k] = nomY.isEmpty() ? entreeNom(ListeVar, 1) : nomY;
    // Its world: that of a coordinate in the same unit, else a free axis, else none.
    const Tgrandeur *gY = grandeurNom(t.nomY[k]);
    int monde = 0;
    bool gauche = false, droite = false;
    for (int j = 1; j <= 6; ++j) {
        if (j == k || !enUsage(t, j))
            continue;
        gauche = gauche || t.iMonde[j] == 1;
        droite = droite || t.iMonde[j] == 2;
        const Tgrandeur *g = grandeurNom(t.nomY[j]);
        if (monde == 0 && gY != nullptr && g != nullptr && g->UniteEgale(*gY))
            monde = t.iMonde[j];
    }
    if (monde == 0)
        monde = !gauche ? 1 : !droite ? 2 : 3;
    t.iMonde[k] = monde;
    ++t.nbreCourbes;
    selectionneOnglet(k - 1);
    AfficheCoordonnee();
}

void TFcoordonneesPhys::DeleteBtnClick()
{
    TtransfertGraphe &t = *Transfert;
    const int c = CourbeCourante;
    t.nomX[c] = t.nomY[c] = QString();
    t.iMonde[c] = 1;
    t.Trace[c] = {};
    --t.nbreCourbes;
    int premier = 1;
    while (premier < 6 && !enUsage(t, premier))
        ++premier;
    selectionneOnglet(premier - 1);
    AfficheCoordonnee();
}

// --- immediate changes

void TFcoordonneesPhys::ZoomAutoBtnClick()
{
    Transfert->UseDefaut = false;
    Transfert->AutoTick = true;
}

void TFcoordonneesPhys::GraduationXChange()
{
    TtransfertGraphe &t = *Transfert;
    t.Grad[0] = Tgraduation(std::max(GraduationX->currentIndex(), 0));
    ZeroXCB->setVisible(!polaire() && t.Grad[0] == gLin);
    majOrthonorme();
    ZoomAutoBtnClick();
    t.UseDefautX = false;
}

void TFcoordonneesPhys::GraduationYChange()
{
    TtransfertGraphe &t = *Transfert;
    const int m = mondeCourant();
    t.Grad[m] = Tgraduation(std::max(GraduationY->currentIndex(), 0));
    const bool ordonnee = !polaire() && !t.nomY[CourbeCourante].isEmpty();
    ZeroYCB->setVisible(ordonnee && t.Grad[m] == gLin);
    MinidBEdit->setVisible(ordonnee && t.Grad[m] == gdB);
    montrePlancher(m);
    majOrthonorme();
    ZoomAutoBtnClick();
}

void TFcoordonneesPhys::MondeCBChange()
{
    TtransfertGraphe &t = *Transfert;
    const int m = std::max(MondeCB->currentIndex(), 0) + 1;
    t.iMonde[CourbeCourante] = m;
    t.Grad[m] = Tgraduation(std::max(GraduationY->currentIndex(), 0));
}

void TFcoordonneesPhys::ZeroXCBChange()
{
    Transfert->Zero[0] = ZeroXCB->isChecked();
    AfficheCoordonnee();
}

void TFcoordonneesPhys::ZeroYCBChange()
{
    Transfert->Zero[mondeCourant()] = ZeroYCB->isChecked();
    AfficheCoordonnee();
}

// The spin is in decibels; the world keeps its floor as a data value. An untouched spin
// leaves the floor exact; a floor that is no positive value (log10 of it gives no range)
// becomes the default one, the figure shown.
void TFcoordonneesPhys::montrePlancher(int m)
{
    double &plancher = Transfert->MinidB[m];
    if (Transfert->Grad[m] == gdB && (!std::isfinite(plancher) || plancher <= 0))
        plancher = Tmonde::MinidBDefaut;
    met(MinidBEdit, PlancherEnDecibels(plancher));
}

void TFcoordonneesPhys::MinidBEditChange()
{
    Transfert->MinidB[mondeCourant()] = PlancherDeDecibels(MinidBEdit->value());
}

void TFcoordonneesPhys::LigneCBChange()
{
    TsetTrace &trace = Transfert->Trace[CourbeCourante];
    LigneCB->isChecked() ? trace.inclut(trLigne) : trace.exclut(trLigne);
    LigneRG->setVisible(LigneCB->isChecked());
    if (LigneCB->isChecked() && LigneRG->currentIndex() != ligneSegments) {
        met(PointCB, true);
        trace.inclut(trPoint);
    }
    majPointCB();
}

void TFcoordonneesPhys::LigneRGChange()
{
    TtransfertGraphe &t = *Transfert;
    t.Ligne[CourbeCourante] = Tligne(std::max(LigneRG->currentIndex(), 0));
    if (LigneCB->isChecked() && LigneRG->currentIndex() != ligneSegments) {
        met(PointCB, true);
        t.Trace[CourbeCourante].inclut(trPoint);
    }
    majPointCB();
}

void TFcoordonneesPhys::PointCBChange()
{
    TsetTrace &trace = Transfert->Trace[CourbeCourante];
    PointCB->isChecked() ? trace.inclut(trPoint) : trace.exclut(trPoint);
    majPointCB();
}

void TFcoordonneesPhys::LigneComboChange()
{
    const auto style = TStrokeDash(std::max(LigneCombo->currentIndex(), 0));
    if (montre(pagesGB) && TraitRB->isChecked())
        ReglagesGraphe.StylePages[IndexPage(pageActive)] = style;
    else {
        ReglagesGraphe.StyleCoord[CourbeCourante] = style;
        Transfert->Style[CourbeCourante] = style;
    }
}

void TFcoordonneesPhys::PointComboChange()
{
    const auto motif = Tmotif(std::max(PointCombo->currentIndex(), 0));
    if (montre(pagesGB) && MotifRB->isChecked())
        ReglagesGraphe.MotifPages[IndexPage(pageActive)] = motif;
    else {
        ReglagesGraphe.MotifCoord[CourbeCourante] = motif;
        Transfert->Motif[CourbeCourante] = motif;
        if (motif == mIncert)
            ReglagesAjustement.TraceEllipse = true;
    }
    majPointCB();
}

void TFcoordonneesPhys::CouleurComboColorSelected(TAlphaColor couleur)
{
    if (montre(pagesGB) && CouleurRB->isChecked())
        ReglagesGraphe.CouleurPages[IndexPage(pageActive)] = couleur;
    else {
        ReglagesGraphe.CouleurCoord[CourbeCourante] = couleur;
        Transfert->Couleur[CourbeCourante] = couleur;
    }
    MajOnglets();
}

// --- pages

void TFcoordonneesPhys::PagePrecBtnClick()
{
    pageActive = pageActive <= 1 ? std::max(NbrePages, 1) : pageActive - 1;
    AffichePageActive();
}

void TFcoordonneesPhys::PageSuivBtnClick()
{
    pageActive = pageActive >= NbrePages ? 1 : pageActive + 1;
    AffichePageActive();
}

void TFcoordonneesPhys::AffichePageActive()
{
    pagesGB->setVisible(SuperPagesCB->isChecked());
    PagesBtn->setVisible(NbrePages >= 2 && SuperPagesCB->isChecked());
    ReperePageGB->setVisible(NbrePages >= 2 && SuperPagesCB->isChecked());
    if (pageActive < 1 || pageActive > NbrePages)
        return;
    const Tpage &p = *pages[std::size_t(pageActive)];
    // The whole comment, on as many lines as it takes: a long one is not cut at the group's edge.
    CommentaireLabel->setText(p.CommentaireP.isEmpty()
                                  ? QString::number(pageActive) + u'/' + QString::number(NbrePages)
                                  : p.CommentaireP);
    const int k = IndexPage(pageActive);
    QPalette palette = CommentaireLabel->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(ReglagesGraphe.CouleurPages[k]));
    CommentaireLabel->setPalette(palette);
    // The dialog grows down by the height the whole comment needs beyond what it is given, at
    // the width of its group (the label itself may not be placed yet).
    setFixedSize(570, 550);
    if (pagesGB->isVisibleTo(this) && layout() != nullptr) {
        const QMargins marges = pagesGB->layout()->contentsMargins();
        for (int essai = 0; essai < 3; ++essai) {
            layout()->activate();
            const int largeur = std::max(pagesGB->contentsRect().width() - marges.left() - marges.right(),
                                         CommentaireLabel->width());
            const int hauteur = CommentaireLabel->heightForWidth(largeur);
            const int manque = hauteur - CommentaireLabel->height();
            // One line keeps the usual size, squeezed as the other rows are.
            if (manque <= 0 || hauteur < 2 * CommentaireLabel->fontMetrics().lineSpacing())
                break;
            setFixedSize(570, height() + manque);
        }
    }
    if (TraitRB->isChecked())
        met(LigneCombo, int(ReglagesGraphe.StylePages[k]));
    if (MotifRB->isChecked())
        met(PointCombo, int(ReglagesGraphe.MotifPages[k]));
    if (CouleurRB->isChecked())
        CouleurCombo->setCouleur(ReglagesGraphe.CouleurPages[k]);
}

void TFcoordonneesPhys::PagesBtnClick()
{
    TSelectPageDlg dlg(this);
    dlg.setWindowTitle(constmes::ChoixPagesAffichees);
    CentreFiche(&dlg);
    dlg.exec();
}

void TFcoordonneesPhys::OptionsVitesseBtnClick()
{
    if (!dialogueOptionsVitesse)
        return;
    if (dialogueOptionsVitesse(grandeurListe(ListeX->currentIndex()), grandeurListe(ListeY->currentIndex())))
        MajCoordonnee();
}

void TFcoordonneesPhys::FinModeleBtnClick()
{
    FinModeleBtn->hide();
    modeleEnCours = false;
    modelePermis = false;
    if (Agraphe != nullptr)
        Agraphe->modeleEnCours = false;
    LigneCB->setEnabled(true);
    LigneRG->setEnabled(true);
    permetEntree(LigneRG, ligneModele, false);
}

// --- confirming

namespace {

// The coordinates in use move to slots 1..n in their order, each with its world and style.
void tasseCoordonnees(TtransfertGraphe &t)
{
    std::vector<int> ordre;
    for (int i = 1; i <= 6; ++i)
        if (enUsage(t, i))
            ordre.push_back(i);
    for (int i = 1; i <= 6; ++i)
        if (!enUsage(t, i))
            ordre.push_back(i);
    const TtransfertGraphe avant = t;
    for (int i = 1; i <= 6; ++i) {
        const int j = ordre[std::size_t(i - 1)];
        t.nomX[i] = avant.nomX[j];
        t.nomY[i] = avant.nomY[j];
        t.iMonde[i] = avant.iMonde[j];
        t.Trace[i] = avant.Trace[j];
        t.Ligne[i] = avant.Ligne[j];
        t.Couleur[i] = avant.Couleur[j];
        t.Style[i] = avant.Style[j];
        t.Motif[i] = avant.Motif[j];
    }
    t.nbreCourbes = 0;
    for (int i = 1; i <= 6; ++i)
        t.nbreCourbes += enUsage(t, i);
}

void option(TsetOptionGraphe &o, ToptionGraphe membre, bool oui) { oui ? o.inclut(membre) : o.exclut(membre); }

} // namespace

void TFcoordonneesPhys::apply()
{
    TtransfertGraphe &t = *Transfert;
    // The common zero is read only where it is offered: neither stacked nor polar.
    if (montre(MemeZeroCB))
        option(t.optionGr, OgMemeZero, MemeZeroCB->isChecked());
    option(t.optionGr, OgQuadrillage, GrilleCB->isChecked());
    // Settings of every graph.
    ReglagesGraphe.OrdreLissage = OrdreLissageSE->value();
    ReglagesGraphe.WidthEcran = float(WidthEcranSE->value());
    ReglagesGraphe.TaillePoint = DimPointSE->value();
    option(t.optionGr, OgOrthonorme, montre(OrthonormeCB) && OrthonormeCB->isChecked());
    // A marker step only where markers are drawn.
    t.PasPoint = montre(PasPointSE) ? PasPointSE->value() : 1;
    ReglagesGraphe.ReperePage = CouleurRB->isChecked() ? SPcouleur : MotifRB->isChecked() ? SPmotif : SPstyle;
    t.SuperPage = SuperPagesCB->isChecked();
    option(t.optionGr, OgZeroGradue, GraduationZeroCB->isChecked());
    option(t.optionGr, OgAnalyseurLogique, AnalyseurCB->isChecked());
    // A deleted coordinate leaves a gap that the settings writers would stop at.
    tasseCoordonnees(t);
    for (int i = 1; i <= 6; ++i)
        CreeVecteurs(i);
    // Stacked, each coordinate has its own world (the pages have them when superposed), and
    // no common zero. Otherwise a lone coordinate is not left on the right axis, and the
    // worlds past the two axes are numbered again from 3 in order.
    if (t.optionGr.contient(OgAnalyseurLogique)) {
        if (!SuperPagesCB->isChecked())
            for (int i = 1; i <= 6; ++i)
                t.iMonde[i] = i;
        t.optionGr.exclut(OgMemeZero);
    } else {
        if (t.nbreCourbes == 1 && t.iMonde[1] == 2)
            t.iMonde[1] = 1;
        int sans = 3;
        for (int i = 1; i <= 6; ++i)
            if (enUsage(t, i) && t.iMonde[i] >= 3)
                t.iMonde[i] = std::min(sans++, mondeMax);
    }
    t.AssignSortie();
    if (Agraphe != nullptr)
        Agraphe->modeleEnCours = modeleEnCours;
    ModifFichier = true; // the coordinates are the document's
}

void TFcoordonneesPhys::CreeVecteurs(int i)
{
    TtransfertGraphe &t = *Transfert;
    const Tgrandeur *gX = grandeurNom(t.nomX[i]), *gY = grandeurNom(t.nomY[i]);
    if (gX == nullptr || gY == nullptr || grandeurs[0] == nullptr)
        return;
    const bool vitesse = t.Trace[i].contient(trVitesse), acceleration = t.Trace[i].contient(trAcceleration);
    if (!vitesse && !acceleration)
        return;
    const QString T = grandeurs[0]->nom, X = gX->nom, Y = gY->nom, B = X.mid(1);
    QStringList lignes;
    // The name of a derivative: the quantity found, else one of the name asked for, which
    // the memo defines when it does not exist yet.
    const auto derivee = [&](CodeGrandeur trouvee, const QString &nom, const QString &source) {
        if (Tgrandeur *g = GrandeurDeCode(trouvee))
            return std::pair{g->nom, false};
        if (grandeurNom(nom) == nullptr)
            lignes.append(nom + QStringLiteral("=Diff(") + source + u',' + T + u')');
        return std::pair{nom, true};
    };
    const auto norme = [&](const QString &nom, const QString &a, const QString &b) {
        if (grandeurNom(nom) == nullptr)
            lignes.append(nom + QStringLiteral("=sqrt(") + a + QStringLiteral("^2+") + b + QStringLiteral("^2)"));
    };
    // The velocity's norm too when both its components are new.
    const auto [vX, vXmanque] = derivee(GrandeurVitesse(X), u'v' + X, X);
    const auto [vY, vYmanque] = derivee(GrandeurVitesse(Y), u'v' + Y, Y);
    if (vXmanque && vYmanque)
        norme(u'v' + B, vX, vY);
    if (acceleration) {
        const auto [aX, aXmanque] = derivee(GrandeurAcceleration(X), u'a' + X, vX);
        const auto [aY, aYmanque] = derivee(GrandeurAcceleration(Y), u'a' + Y, vY);
        if (aXmanque && aYmanque)
            norme(u'a' + B, aX, aY);
    }
    if (!lignes.isEmpty() && FValeurs != nullptr) {
        for (const QString &l : lignes)
            FValeurs->Memo->appendPlainText(l);
        FValeurs->Recalculer();
    }
    // Vectors stand on the markers, or along the line on a long page.
    t.Trace[i].inclut(nmesCourant() <= maxPointsMarqueurs ? trPoint : trLigne);
}

// --- the one instance

TFcoordonneesPhys &CreeFcoordonneesPhys()
{
    if (FcoordonneesPhys == nullptr)
        new TFcoordonneesPhys(FMesurielMain); // owned by the main window
    return *FcoordonneesPhys;
}

bool EditeCoordonnees(TgrapheMes &graphe, bool listeConst, bool modelePermis)
{
    TFcoordonneesPhys &d = CreeFcoordonneesPhys();
    d.Agraphe = &graphe;
    d.ListeConst = listeConst;
    d.modelePermis = modelePermis;
    return d.Montre();
}
