/*
 * Runs the statistics options dialog, of which StatOptDlg holds the single instance, made on
 * demand under the main window. When shown, it lists the variables and loads the current page's
 * statistic settings. OK reads every number field before storing the names, indexes, grid option
 * and page settings, so a refused entry changes nothing. SetCoordonnee rebuilds the statistics
 * graph from the ticked choices and fills the tab's grids. The settings are written and read both
 * as line sections and as XML elements, and printing outputs the title, the two grids and the
 * graph.
 */
#include "views/optStat.h"

#include "app/mesMain.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "graph/graphkerDessin.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/protege.h"
#include "numerics/ligneswin.h"
#include "numerics/mesutil.h"
#include "numerics/noeudxml.h"
#include "numerics/saisienombre.h"
#include "platform/champNombre.h"
#include "platform/aide.h"
#include "platform/impression.h"
#include "platform/imprimantes.h"
#include "views/grapheStat.h"

#include <QAbstractTableModel>
#include <QDomElement>
#include <QPrinter>
#include <QSignalBlocker>
#include <QTableWidget>

#include <cmath>

namespace {

// A grid of the tab as the line printing reads it.
class TmodeleTableau final : public QAbstractTableModel
{
public:
    // Holds a reference only: the grid must outlive the model. In imprimeGrilles the model lasts
    // just for the call.
    explicit TmodeleTableau(const TgrilleLatex &g) : g_(g) {}
    // Children of a cell have no rows, so the table stays flat.
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : g_.Lignes(); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : g_.Colonnes(); }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role != Qt::DisplayRole || !i.isValid())
            return {};
        return g_.Cellule(i.row(), i.column());
    }

private:
    const TgrilleLatex &g_;
};

// A list or combo box selects the name, or the entry at index defaut when it is absent.
template <class Liste>
void selectionne(Liste *liste, const QString &nom, int defaut)
{
    // The last item with the name wins, since the loop does not stop early.
    int i = -1;
    for (int k = 0; k < liste->count(); ++k)
        if (liste->itemText(k) == nom)
            i = k;
    if (i < 0)
        i = std::min(defaut, liste->count() - 1);
    liste->setCurrentIndex(i);
}

// QListWidget under the names the combo box uses.
struct TlisteNoms
{
    // Gives QListWidget the count, itemText and setCurrentIndex that selectionne calls.
    QListWidget *l;
    int count() const { return l->count(); }
    QString itemText(int k) const { return l->item(k)->text(); }
    void setCurrentIndex(int i) const { l->setCurrentRow(i); }
};

// A number typed in an edit, NaN for an empty one; a text that does not read is refused,
// named, with the focus back on its field.
double nombre(QLineEdit *edit)
{
    // Blank or empty text gives NaN, without throwing.
    if (edit->text().trimmed().isEmpty())
        return NAN;
    try {
        return LitSaisie(edit->text());
    } catch (const EGetFloatError &) {
        edit->setFocus();
        throw;
    }
}

void imprimeGrilles(float &y)
{
    // Without a statistics tab, no grids are printed.
    if (OngletStat == nullptr)
        return;
    ImprimeGrille(TmodeleTableau(*OngletStat->grilleStat), y);
    ImprimeGrille(TmodeleTableau(*OngletStat->grilleDist), y);
}

} // namespace

TStatOptDlg::TStatOptDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setFixedSize(452, 329);
    // Registers itself as the single instance; the destructor clears it only if it still is that
    // instance.
    StatOptDlg = this;
    connect(ClasseGroupe, &QListWidget::currentRowChanged, this, Commande([this] { ClasseGroupeClick(); }));
    connect(ListeGr, &QListWidget::currentRowChanged, this, Commande(this, &TStatOptDlg::quantiteChoisie));
    // If OKBtnClick throws on a refused number, done is skipped and the dialog stays open.
    connect(OKBtn, &QPushButton::clicked, this, Commande([this] {
                OKBtnClick();
                done(QDialog::Accepted);
            }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, Commande([] { OuvreAide(RubriqueStatistique); }));
    FormCreate();
    for (QWidget *champ : std::initializer_list<QWidget *>{EditAmplitude, EditDebut, EditCible, editIncertCible})
        FiltreChampNombre(champ);
}

TStatOptDlg::~TStatOptDlg()
{
    if (StatOptDlg == this)
        StatOptDlg = nullptr;
}

TStatOptDlg &CreeStatOptDlg()
{
    // Made once, with the main window as parent; later calls return the same dialog.
    if (StatOptDlg == nullptr)
        new TStatOptDlg(FMesurielMain); // owned by the main window
    return *StatOptDlg;
}

void TStatOptDlg::FormCreate()
{
    if (GrapheStat != nullptr)
        GrapheStat->monde[0].zeroInclus = false;
    // A default quantity "N", owned by the dialog; frequenceDefaut points into it.
    FrequenceGrDefault = std::make_unique<Tgrandeur>();
    FrequenceGrDefault->init(QStringLiteral("N"), QString(), QString(), Variable);
    frequenceDefaut = FrequenceGrDefault.get();
    NouveauDocument();
    // NouveauDocument leaves IndexStat unknown; this sets it back to 1 at creation only.
    IndexStat = 1;
}

void TStatOptDlg::NouveauDocument()
{
    if (GrapheStat != nullptr)
        GrapheStat->OptionGraphe.exclut(OgQuadrillage);
    {
        // The row is set without firing ClasseGroupeClick, which is called explicitly after.
        const QSignalBlocker bloque(ClasseGroupe);
        ClasseGroupe->setCurrentRow(0);
    }
    ClasseGroupeClick();
    for (QCheckBox *c : {CourbeGaussCB, DistributionCB, MoyenneCB, CourbePoissonCB, CourbeBinomeCB, int1umCB,
                         Int2umCB, int2SigmaCB, Int1SigmaCB, GrilleCB})
        c->setChecked(false);
    NomStat.clear();
    NomEffectif.clear();
    // None: the next document's own names, or its first variables, are taken.
    IndexStat = grandeurInconnue;
    IndexEffectif = grandeurInconnue;
    StatPage = nullptr;
    erreurStat.clear();
}

void TStatOptDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Protege([this] { FormShow(); });
}

void TStatOptDlg::FormShow()
{
    EffectifCB->clear();
    ListeGr->clear();
    // Only Variable quantities are listed, in the same order in both lists.
    for (int i = 0; i < NbreGrandeurs; ++i)
        if (grandeurs[i] != nullptr && grandeurs[i]->genreG == Variable) {
            EffectifCB->addItem(grandeurs[i]->nom);
            ListeGr->addItem(grandeurs[i]->nom);
        }
    TlisteNoms noms{ListeGr};
    // With no stored names, the list defaults to its second entry and the effectif box to its
    // first.
    selectionne(&noms, NomStat, 1);
    selectionne(EffectifCB, NomEffectif, 0);
    // Called explicitly because setting an unchanged row emits nothing.
    quantiteChoisie();
    // An invalid StatPage falls back to the current page's statistics, if it has any.
    if (!StatPageValide() && PageCourante() != nullptr && PageCourante()->Stat)
        StatPage = PageCourante()->Stat.get();
    if (StatPageValide()) {
        const TcalculStatistique &s = *StatPage;
        EditAmplitude->setText(FormatPrecision(s.EcartDist));
        EditDebut->setText(FormatPrecision(s.DebutDist));
        // An undefined target and a zero uncertainty both show as empty fields.
        EditCible->setText(std::isnan(s.Cible) ? QString() : FormatPrecision(s.Cible));
        editIncertCible->setText(s.ecartTypeCible == 0 ? QString() : FormatPrecision(s.ecartTypeCible));
        const QSignalBlocker bloque(ClasseGroupe);
        // A stored class outside the list's rows is clamped into range.
        ClasseGroupe->setCurrentRow(std::clamp(int(s.ClasseStat), 0, ClasseGroupe->count() - 1));
        NombreSpin->setValue(s.NbreClasse);
    }
    CourbePoissonCB->setVisible(PoissonPermis);
    CourbeBinomeCB->setVisible(PoissonPermis);
    GrilleCB->setChecked(GrapheStat != nullptr && GrapheStat->OptionGraphe.contient(OgQuadrillage));
    // When Poisson is not permitted, the Poisson and binomial boxes are unticked as well as
    // hidden.
    if (!PoissonPermis) {
        CourbePoissonCB->setChecked(false);
        CourbeBinomeCB->setChecked(false);
    }
    ClasseGroupeClick();
}

void TStatOptDlg::quantiteChoisie()
{
    const QListWidgetItem *choisie = ListeGr->currentItem();
    if (choisie == nullptr)
        return;
    const QString nom = choisie->text();
    setWindowTitle(QStringLiteral("Statistique : ") + nom);
    // When the effectif box shows the chosen quantity, it moves to the first other name. With only
    // that name listed, it stays.
    if (EffectifCB->currentText() != nom)
        return;
    for (int k = 0; k < EffectifCB->count(); ++k)
        if (EffectifCB->itemText(k) != nom) {
            EffectifCB->setCurrentIndex(k);
            return;
        }
}

void TStatOptDlg::ClasseGroupeClick()
{
    // Everything is hidden first; only the chosen class's widgets are shown again, and any other
    // row shows none.
    for (QWidget *w : std::initializer_list<QWidget *>{LabelNombre, NombreSpin, LabelAmplitude, EditAmplitude,
                                                       LabelDebut, EditDebut, EffectifGB})
        w->hide();
    switch (ClasseGroupe->currentRow()) {
    case csNombreImpose:
        NombreSpin->show();
        LabelNombre->show();
        break;
    case csEcartImpose:
        for (QWidget *w : std::initializer_list<QWidget *>{LabelAmplitude, EditAmplitude, LabelDebut, EditDebut})
            w->show();
        break;
    case csEffectifDonne:
        EffectifGB->setTitle(QStringLiteral("Effectif"));
        EffectifGB->show();
        break;
    case csFrequenceDonnee:
        EffectifGB->setTitle(QStringLiteral("Fréquence"));
        EffectifGB->show();
        break;
    default: break;
    }
}

void TStatOptDlg::OKBtnClick()
{
    // Every field read before any setting is taken: a refused text changes nothing.
    const bool ecartImpose = ClasseGroupe->currentRow() == int(csEcartImpose);
    // Only the fixed-width class reads the width and start, so other classes cannot be refused for
    // those fields.
    const double ecart = ecartImpose ? nombre(EditAmplitude) : NAN;
    const double debut = ecartImpose ? nombre(EditDebut) : NAN;
    const double cible = nombre(EditCible);
    // The reference's standard uncertainty weighs in the Z-score; none typed is none.
    const double incertitude = nombre(editIncertCible);
    Tpage *page = PageCourante();
    // StatPage is reset to the current page's statistics, or null.
    StatPage = page != nullptr && page->Stat ? page->Stat.get() : nullptr;
    if (ListeGr->currentRow() < 0 && ListeGr->count() > 0)
        ListeGr->setCurrentRow(std::min(1, ListeGr->count() - 1));
    if (ListeGr->currentItem() != nullptr)
        NomStat = ListeGr->currentItem()->text();
    if (EffectifCB->currentIndex() < 0 && EffectifCB->count() > 0)
        EffectifCB->setCurrentIndex(0);
    NomEffectif = EffectifCB->currentText();
    if (GrapheStat != nullptr) {
        if (GrilleCB->isChecked())
            GrapheStat->OptionGraphe.inclut(OgQuadrillage);
        else
            GrapheStat->OptionGraphe.exclut(OgQuadrillage);
    }
    IndexStat = IndexNom(NomStat);
    IndexEffectif = IndexNom(NomEffectif);
    // Without page statistics, only the names, indexes and grid option are stored.
    if (StatPage == nullptr)
        return;
    TcalculStatistique &s = *StatPage;
    // The row is clamped to the known classes, so no row stays out of range.
    s.ClasseStat = TClasseStat(std::clamp(ClasseGroupe->currentRow(), 0, int(csFrequenceDonnee)));
    if (s.ClasseStat == csNombreImpose)
        s.NbreClasse = NombreSpin->value();
    if (s.ClasseStat == csEcartImpose) {
        // An empty field, or a width that is not positive, leaves the setting as it was.
        if (std::isfinite(ecart) && ecart > 0)
            s.EcartDist = ecart;
        if (std::isfinite(debut))
            s.DebutDist = debut;
    }
    s.Cible = cible;
    // The sign is dropped (-0.3 becomes 0.3), and an empty field gives 0.
    s.ecartTypeCible = std::isfinite(incertitude) ? std::abs(incertitude) : 0;
}

TchoixStat TStatOptDlg::Choix() const
{
    TchoixStat c;
    c.gauss = CourbeGaussCB->isChecked();
    c.distribution = DistributionCB->isChecked();
    c.moyenne = MoyenneCB->isChecked();
    c.poisson = CourbePoissonCB->isChecked();
    c.binome = CourbeBinomeCB->isChecked();
    c.int1um = int1umCB->isChecked();
    c.int2um = Int2umCB->isChecked();
    c.int2Sigma = int2SigmaCB->isChecked();
    c.int1Sigma = Int1SigmaCB->isChecked();
    return c;
}

void TStatOptDlg::SetCoordonnee()
{
    if (GrapheStat == nullptr)
        return;
    TgrapheMes &g = *GrapheStat;
    // The axes' quantities may be gone with a closed document: the reset must not read them.
    for (int m = 0; m <= mondeMax; ++m)
        g.monde[m].Axe = nullptr;
    g.Reset();
    g.DessinTexts.clear();
    g.DessinLines.clear();
    // With no quantities, the graph is not ready and nothing is built.
    g.grapheOK = NbreGrandeurs > 0;
    if (!g.grapheOK)
        return;
    ConstruitStatistique(*this, Choix(), construction);
    g.grapheOK = construction.grapheOK;
    if (!g.grapheOK)
        return; // the grids keep what they showed
    setWindowTitle(construction.titre);
    if (OngletStat != nullptr)
        OngletStat->RemplitGrilles(construction);
    TraceConstruction(g, construction);
    // The change flags are cleared once the construction is traced.
    g.modif = {};
}

// --- the native file

void TStatOptDlg::ecritConfig() const
{
    // The names in the coding of the file's names section, as the reader takes them.
    EcritSousSectionWin(1, QStringLiteral("X"));
    EcritChaineWin(NomStat);
    EcritSousSectionWin(1, QStringLiteral("Y"));
    EcritChaineWin(NomEffectif);
    EcritSousSectionWin(5, QStringLiteral("Options"));
    EcritEntierWin(CourbeGaussCB->isChecked());
    EcritEntierWin(DistributionCB->isChecked());
    EcritEntierWin(ClasseGroupe->currentRow());
    EcritEntierWin(CourbePoissonCB->isChecked());
    EcritEntierWin(CourbeBinomeCB->isChecked());
}

void TStatOptDlg::litConfig()
{
    // Reads subsections while the current line is a subsection header and the file is not at its
    // end.
    while (!LigneWin.isEmpty() && LigneWin.startsWith(CarSousSection) && !FinFichierWin) {
        const QString entete = LigneWin;
        // A negative line count is treated as 0.
        const int n = std::max(0, NbreLignesSection(entete));
        // Headers are matched by what they contain, in this order, so any header containing X goes
        // to the quantity.
        if (entete.contains(u'X')) {
            NomStat = LitChaineWin();
            // Lines beyond the first are skipped, keeping the reader aligned.
            for (int i = 1; i < n; ++i)
                LitLigneWin();
        } else if (entete.contains(u'Y')) {
            NomEffectif = LitChaineWin();
            for (int i = 1; i < n; ++i)
                LitLigneWin();
        } else if (entete.contains(QStringLiteral("Options"))) {
            // Only as many options as the section declares are read, and extra lines past five are
            // skipped.
            if (n > 0)
                CourbeGaussCB->setChecked(LitBooleanWin());
            if (n > 1)
                DistributionCB->setChecked(LitBooleanWin());
            if (n > 2) {
                const int classe = LitEntierWin();
                const QSignalBlocker bloque(ClasseGroupe);
                ClasseGroupe->setCurrentRow(std::clamp(classe, 0, ClasseGroupe->count() - 1));
            }
            if (n > 3)
                CourbePoissonCB->setChecked(LitBooleanWin());
            if (n > 4)
                CourbeBinomeCB->setChecked(LitBooleanWin());
            for (int i = 5; i < n; ++i)
                LitLigneWin();
        } else
            for (int i = 0; i < n; ++i)
                LitLigneWin();
        // Moves to the next header for the loop's test.
        LitLigneWin();
    }
}

void TStatOptDlg::ecritConfigXML(QDomElement &noeud) const
{
    ecritChaineXML(noeud, QStringLiteral("X"), NomStat);
    ecritChaineXML(noeud, QStringLiteral("Y"), NomEffectif);
    ecritBoolXML(noeud, QStringLiteral("Gauss"), CourbeGaussCB->isChecked());
    ecritBoolXML(noeud, QStringLiteral("Distribution"), DistributionCB->isChecked());
    ecritEntXML(noeud, QStringLiteral("Classe"), ClasseGroupe->currentRow());
    ecritBoolXML(noeud, QStringLiteral("Poisson"), CourbePoissonCB->isChecked());
    ecritBoolXML(noeud, QStringLiteral("Binome"), CourbeBinomeCB->isChecked());
}

void TStatOptDlg::litConfigXML(const QDomElement &noeud)
{
    // Unknown tags are ignored, and each element is read in its own try.
    for (QDomElement e = noeud.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString cle = e.tagName();
        try {
            if (cle == u"X")
                NomStat = e.text();
            else if (cle == u"Y")
                NomEffectif = e.text();
            else if (cle == u"Gauss")
                CourbeGaussCB->setChecked(litBoolXML(e));
            else if (cle == u"Distribution")
                DistributionCB->setChecked(litBoolXML(e));
            else if (cle == u"Classe") {
                const QSignalBlocker bloque(ClasseGroupe);
                ClasseGroupe->setCurrentRow(std::clamp(litEntXML(e), 0, ClasseGroupe->count() - 1));
            } else if (cle == u"Poisson")
                CourbePoissonCB->setChecked(litBoolXML(e));
            else if (cle == u"Binome")
                CourbeBinomeCB->setChecked(litBoolXML(e));
        } catch (const Exception &) {
            // A value that does not read leaves its setting as it was.
        }
    }
}

// --- printing

void TStatOptDlg::ImprimerBeginEnd()
{
    // Prints only once the confirmation is accepted.
    if (!OKMes(constmes::ImpressionGraphe))
        return;
    QPrinter &printer = ImprimanteActive();
    if (!DebutImpression(printer))
        return;
    // fin is scoped to this method, so it lasts through all the printing below.
    TfinImpression fin;
    float y = 0;
    InitImpression(y);
    ImprimeLigne(TitreImpression(), y);
    imprimeGrilles(y);
    ImprimerGraphe(y);
}

void TStatOptDlg::Imprimer(float &bas)
{
    // Here the graph comes first, then the title and grids, all continuing from bas.
    ImprimerGraphe(bas);
    InitImpression(bas);
    ImprimeLigne(TitreImpression(), bas);
    imprimeGrilles(bas);
}

void TStatOptDlg::ImprimerGraphe(float &bas)
{
    if (GrapheStat != nullptr)
        GrapheStat->VersImprimante(bas);
}
