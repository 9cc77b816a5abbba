/*
 * Connects the fit engine to the application's main window and graph. THoteGrapheVariab carries
 * model states, axes and options between the engine and the graph. TserviceModeles drives the
 * work. Compilation runs LanceCompileModele, then CompileModele, then ConstruitModele. A fit runs
 * LanceModele, then prepareModele, which brings the states up to date, then one EffectueModeleMono
 * per model or a single EffectueModele. The predefined-model dialog feeds ModeleMagnum through
 * ApresChoixModele. All of them share global state: NbreModele, Modeles, pages, GrapheVariab and
 * FMesurielMain. The model state set lives on the graph, so without a graph no model ever counts
 * as defined.
 */
#include "modelling/modelisation.h"

#include "app/mesMain.h"
#include "app/valeurs.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/modele/uniteParametres.h"
#include "files/latex.h"
#include "graph/graphker.h"
#include "modelling/choixmodele.h"
#include "modelling/modeleGr.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/mesutil.h"
#include "platform/fiche.h"
#include "views/grapheVariabU.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// The model lines of the memo, one per paragraph.
QStringList LignesMemo(const QPlainTextEdit &memo)
{
    // Splitting on '\n' keeps the memo's text and the joined lines identical, so the error
    // position of CompileModele maps directly onto the memo's cursor.
    return memo.toPlainText().split(u'\n');
}

// Each mark is added before the single repaint. Nothing happens when there is no graph.
void RedessineGraphe(std::initializer_list<TmodifGraphe> marques)
{
    if (GrapheVariab == nullptr)
        return;
    for (TmodifGraphe m : marques)
        GrapheVariab->modif.inclut(m);
    GrapheVariab->Repaint();
}

} // namespace

// --- the host

TetatsModele THoteGrapheVariab::EtatModele() const
{
    // Each graph state from ModeleConstruit to PasDeModele is carried across by its numeric value.
    // This relies on both enumerations sharing those values.
    TetatsModele r;
    if (GrapheVariab != nullptr)
        for (int e = ModeleConstruit; e <= PasDeModele; ++e)
            if (GrapheVariab->etatModele.contient(TetatModele(e)))
                r.inclut(TetatModeleHote(e));
    return r;
}

void THoteGrapheVariab::SetEtatModele(TetatsModele etat)
{
    if (GrapheVariab == nullptr)
        return;
    // The graph's set is cleared first, so states absent from etat are dropped rather than kept.
    GrapheVariab->etatModele = {};
    for (int e = ModeleConstruit; e <= PasDeModele; ++e)
        if (etat.contient(TetatModeleHote(e)))
            GrapheVariab->etatModele.inclut(TetatModele(e));
}

void THoteGrapheVariab::ModeleModifie()
{
    RedessineGraphe({gmModele});
}

TcoordonneeModele THoteGrapheVariab::Coordonnee(int i) const
{
    // Only slots 1 to 6 exist. Any other index, or no graph, gives empty names.
    if (GrapheVariab == nullptr || i < 1 || i > 6)
        return {};
    const TCoordonnee &c = GrapheVariab->coordonnee[i];
    return {c.nomX, c.nomY};
}

void THoteGrapheVariab::ImposeCoordonnees(const std::vector<TcoordonneeModele> &coordonnees)
{
    if (GrapheVariab == nullptr)
        return;
    // All six slots are rewritten. Those beyond the given list are emptied, and their codes are
    // looked up again from the names.
    for (int i = 1; i <= 6; ++i) {
        TCoordonnee &c = GrapheVariab->coordonnee[i];
        const bool donnee = i <= int(coordonnees.size());
        c.nomX = donnee ? coordonnees[std::size_t(i - 1)].nomX : QString();
        c.nomY = donnee ? coordonnees[std::size_t(i - 1)].nomY : QString();
        c.codeX = IndexNom(c.nomX);
        c.codeY = IndexNom(c.nomY);
        c.iMondeC = 1;
    }
    RedessineGraphe({gmXY});
}

CodeGrandeur THoteGrapheVariab::AbscisseMonde() const
{
    return IndexNom(Coordonnee(1).nomX);
}

bool THoteGrapheVariab::Extrapole() const
{
    return GrapheVariab != nullptr && GrapheVariab->OptionModele.contient(OmExtrapole);
}

void THoteGrapheVariab::PassageEnRadian(bool force)
{
    if (FValeurs != nullptr)
        FValeurs->PassageEnRadian(force);
}

// --- the drivers

void TserviceModeles::LanceCompileModele()
{
    // The state, the model count, the superposed-function count and the parameter count are reset,
    // as CompileModele expects.
    HoteModele().SetEtatModele({});
    NbreModele = NbreFonctionSuperposee = NbreParam = 0;
    QPlainTextEdit *memo = FMesurielMain != nullptr ? FMesurielMain->MemoModele : nullptr;
    if (memo == nullptr)
        return;
    QStringList lignes = LignesMemo(*memo);
    // Leading blank lines are dropped, and trailing blank runs shrink to one blank line. For
    // example, "y=a*x", "", "" becomes "y=a*x", "".
    while (!lignes.isEmpty() && lignes.first().trimmed().isEmpty())
        lignes.removeFirst();
    while (lignes.size() >= 3 && lignes.last().trimmed().isEmpty() && lignes[lignes.size() - 2].trimmed().isEmpty())
        lignes.removeLast();
    // ModifFichier is restored after the rewrite, so trimming alone does not mark the file as
    // changed.
    if (lignes != LignesMemo(*memo)) {
        // Blank lines at the ends are not the document's: an untouched file stays unchanged.
        const bool modifie = ModifFichier;
        memo->setPlainText(lignes.join(u'\n'));
        ModifFichier = modifie;
    }
    if (Tpage *p = PageCourante())
        p->VerifIntervalles();
    // No row of the previous model stays in the grid while an error of this text is shown.
    FMesurielMain->ParamGrid->setRowCount(0);
    int pos = 0, lon = 0;
    // The result is read back from the host's state rather than from the return value.
    moteur.CompileModele(lignes, pos, lon);
    const TetatsModele etat = HoteModele().EtatModele();
    // Neither "defined" nor "no model" means a compile error, so the faulty characters are
    // selected. The position is 1-based: pos=5 with lon=3 selects characters 4 to 7. The end is
    // clamped to the text's length.
    if (!etat.contient(TetatModeleHote::ModeleDefini) && !etat.contient(TetatModeleHote::PasDeModele)) {
        QTextCursor c(memo->document());
        c.setPosition(std::max(pos - 1, 0));
        c.setPosition(std::min(std::max(pos - 1, 0) + lon, int(memo->toPlainText().size())), QTextCursor::KeepAnchor);
        memo->setTextCursor(c);
        if (memo->isVisible())
            memo->setFocus();
    }
    // After a success the model is built, and the page's parameter names are copied. Slots beyond
    // NbreParam are emptied.
    if (etat.contient(TetatModeleHote::ModeleDefini)) {
        moteur.ConstruitModele();
        if (Tpage *p = PageCourante())
            for (int j = 1; j <= MaxParametres; ++j)
                p->nomParam[std::size_t(j)] = j <= NbreParam ? Parametres[std::size_t(j)]->nom : QString();
    }
    RemplitParamGrid();
    AjustePanelModele();
    FMesurielMain->ParamGrid->setEnabled(true);
}

void TserviceModeles::CompileSansQuestion()
{
    // The graph check is switched off for this compilation only, and the previous value is put
    // back afterwards.
    const bool verifie = moteur.verifGraphe;
    moteur.verifGraphe = false;
    LanceCompileModele();
    moteur.verifGraphe = verifie;
}

void TserviceModeles::LanceModele(bool ajuste)
{
    TFMesurielMain *f = FMesurielMain;
    Tpage *p = PageCourante();
    if (f == nullptr || f->PanelModele->isHidden() || p == nullptr)
        return; // the panel is closed: nothing to compute
    f->PanelAjuste->setEnabled(true);
    if (prepareModele()) {
        // The grid shows the parameters of the model fitted, at their start, before any
        // error box of the fit: not the rows of the model before it.
        RemplitParamGrid();
        // Independent models are fitted one at a time, and their crossings are computed
        // afterwards. Dependent models, or a plain computation, go through one joint
        // EffectueModele.
        if (!moteur.modeleDependant && ajuste) {
            for (int m = 1; m <= NbreModele; ++m)
                moteur.EffectueModeleMono(m);
            moteur.CalcIntersection();
        } else
            moteur.EffectueModele(ajuste, true);
        // A fit that failed said why and gave its start back: the models drawn there, without
        // saying it again.
        if (ajuste && !p->ModeleCalcule)
            moteur.EffectueModele(false, false);
        // With the scale option, the x world is marked undefined so that the next drawing rescales
        // it.
        if (GrapheVariab != nullptr && GrapheVariab->OptionModele.contient(OmEchelle))
            GrapheVariab->monde[mondeX].defini = false;
    }
    f->PanelAjuste->setEnabled(true);
    if (ajuste)
        ModifFichier = true;
    // While Monte Carlo runs, neither the main window nor the graph is refreshed.
    if (!MonteCarloActif) {
        f->WMMesMaj(TtypeMaj::ModeleAjuste);
        RedessineGraphe({gmModele, gmValeurModele});
    }
    f->ParamGrid->setEnabled(true);
    f->BornesBtn->setEnabled(NbreModele > 0);
}

bool TserviceModeles::prepareModele()
{
    // Each stage runs only when its state is missing, and the state is checked again afterwards. A
    // false return stops LanceModele before any fit.
    if (!HoteModele().EtatModele().contient(TetatModeleHote::ModeleDefini)) {
        LanceCompileModele();
        if (!HoteModele().EtatModele().contient(TetatModeleHote::ModeleDefini))
            return false;
    }
    if (!HoteModele().EtatModele().contient(TetatModeleHote::ModeleConstruit)) {
        moteur.ConstruitModele();
        if (!HoteModele().EtatModele().contient(TetatModeleHote::ModeleConstruit))
            return false;
    }
    TetatsModele etat = HoteModele().EtatModele();
    if (!etat.contient(TetatModeleHote::UniteParamDefinie)) {
        UniteParametres();
        etat.inclut(TetatModeleHote::UniteParamDefinie);
        HoteModele().SetEtatModele(etat);
    }
    return true;
}

void TserviceModeles::AppliqueParametresMagnum(int s)
{
    Tpage *p = PageCourante();
    if (p == nullptr)
        return;
    // The current parameters are saved first. They are put back if the shape gives none, and
    // otherwise the models are computed without a fit or a message box.
    const TableauParam sauve = p->ValeurParam;
    const TmodeleGr &forme = ModeleGraphique[std::size_t(s)];
    forme.GetParametres(p->ValeurParam);
    if (!forme.modeleOK)
        p->ValeurParam = sauve;
    else {
        moteur.EffectueModele(false, false);
        RemplitParamGrid();
        MajResultat();
    }
    RedessineGraphe({gmEchelle, gmValeurModele});
}

void TserviceModeles::ModeleMagnum(bool changeDebut)
{
    Tpage *p = PageCourante();
    // The shape used belongs to the last model slot, which must lie within 1..NbreIntervalles.
    const int s = NbreModele;
    if (p == nullptr || s < 1 || s > NbreIntervalles || ChoixModeleDlg == nullptr || FMesurielMain == nullptr)
        return;
    TmodeleGr &forme = ModeleGraphique[std::size_t(s)];
    forme.Init(ChoixModeleDlg->ModeleChoisi, HoteModele(), s);
    int debut = p->Debut[std::size_t(s)], fin = p->Fin[std::size_t(s)];
    forme.InitialiseParametre(debut, fin, changeDebut);
    // On inconsistent data the model count becomes 0, and the memo is left as it was.
    if (!forme.modeleOK) {
        AfficheErreur(constmes::erDonneesNonCoherentes);
        NbreModele = 0;
        return;
    }
    QPlainTextEdit *memo = FMesurielMain->MemoModele;
    if (ChoixModeleDlg->EffaceModele)
        memo->clear();
    for (const QString &ligne : forme.Expression)
        memo->appendPlainText(ligne);
    // The state is cleared so that LanceCompileModele compiles again. After that, the intervals
    // are reset, the shape's parameters are applied, and everything is fitted.
    HoteModele().SetEtatModele({});
    modeleMagnum = true;
    LanceCompileModele();
    if (GrapheVariab != nullptr) {
        GrapheVariab->modif.inclut(gmModele);
        GrapheVariab->curseur = curSelect;
    }
    p->ResetDebutFin(s);
    AppliqueParametresMagnum(s);
    LanceModele(true);
}

// Empty axis names of the first shape are taken from the graph's first coordinate.
void TserviceModeles::RecalculModeleMagnum()
{
    const TcoordonneeModele c = HoteModele().Coordonnee(1);
    TmodeleGr &premier = ModeleGraphique[1];
    if (premier.nX.isEmpty())
        premier.nX = c.nomX;
    if (premier.nY.isEmpty())
        premier.nY = c.nomY;
    Tpage *p = PageCourante();
    if (p == nullptr)
        return;
    p->VerifIntervalles(); // a new page has no interval of its own yet
    // Each shape restarts from the current page's intervals. The first one that fails cuts
    // NbreModele back to the models before it.
    for (int k = 1; k <= NbreModele; ++k) {
        int debut = p->Debut[std::size_t(k)], fin = p->Fin[std::size_t(k)];
        ModeleGraphique[std::size_t(k)].InitialiseParametre(debut, fin, true);
        if (!ModeleGraphique[std::size_t(k)].modeleOK) {
            AfficheErreur(constmes::erDonneesNonCoherentes);
            NbreModele = k - 1;
            return;
        }
        AppliqueParametresMagnum(k);
    }
    LanceModele(true);
}

void TserviceModeles::ApresChoixModele()
{
    if (FMesurielMain == nullptr || ChoixModeleDlg == nullptr)
        return;
    // A model chosen from the graph with the panel closed is shown and fitted there.
    if (FMesurielMain->PanelModele->isHidden() && GrapheVariab != nullptr && GrapheVariab->grapheOK) {
        FMesurielMain->PanelModele->show();
        FMesurielMain->ModeleBtn->setChecked(true);
    }
    // The intervals of every page are reset for the new model count.
    for (int p = 1; p <= NbrePages; ++p)
        pages[p]->ResetDebutFin(NbreModele);
    // A predefined shape goes through ModeleMagnum, with its start computed again.
    if (ChoixModeleDlg->ModeleChoisi != mgManuel) {
        ModeleMagnum(true);
        return;
    }
    modeleMagnum = false;
    QPlainTextEdit *memo = FMesurielMain->MemoModele;
    if (ChoixModeleDlg->EffaceModele)
        memo->clear();
    // A manual choice appends the last model's line, and it is fitted only when that model is an
    // explicit function.
    const Tmodele &m = *Modeles[std::size_t(NbreModele)];
    if (!m.enTete.isEmpty())
        memo->appendPlainText(m.enTete + u'=' + m.expression);
    HoteModele().SetEtatModele({});
    LanceModele(m.genreC == g_fonction);
    RedessineGraphe({});
}

// The predefined-models command: the next slot takes the graph's axes; with four models the
// fourth is the one replaced, and none can be added.
void TserviceModeles::ModeleGrBtnClick()
{
    if (FMesurielMain == nullptr)
        return;
    TChoixModeleDlg &dlg = creeChoix();
    const int nbreAvant = NbreModele;
    // With every slot used, NbreModele is lowered for the dialog, so that the last slot is reused.
    // With 4 slots and 4 models it becomes 3, and slot 4 takes the axes. A cancelled dialog
    // restores the count.
    dlg.ModelesComplets = NbreModele >= NbreIntervalles;
    if (dlg.ModelesComplets)
        NbreModele = NbreIntervalles - 1;
    const TcoordonneeModele c = HoteModele().Coordonnee(1);
    Tmodele &suivant = *Modeles[std::size_t(NbreModele + 1)];
    suivant.indexX = IndexNom(c.nomX);
    suivant.indexY = IndexNom(c.nomY);
    dlg.AppelMagnum = true;
    dlg.PageControl->setCurrentWidget(dlg.PredefinieTab);
    if (!montreChoix(dlg))
        NbreModele = nbreAvant;
}

void TserviceModeles::ChoixModeleGraphe()
{
    if (FMesurielMain == nullptr)
        return;
    TChoixModeleDlg &dlg = creeChoix();
    dlg.ModelesComplets = false;
    dlg.AppelMagnum = false;
    dlg.PageControl->setCurrentWidget(dlg.ManuelleTab);
    montreChoix(dlg);
}

TChoixModeleDlg &TserviceModeles::creeChoix()
{
    // The dialog is created once, on first use, with the main window as its parent, and is reused
    // after that.
    if (ChoixModeleDlg == nullptr)
        ChoixModeleDlg = new TChoixModeleDlg(FMesurielMain);
    return *ChoixModeleDlg;
}

bool TserviceModeles::montreChoix(TChoixModeleDlg &dlg)
{
    CentreFiche(&dlg);
    // Only an accepted dialog goes on to ApresChoixModele.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    ApresChoixModele();
    return true;
}

void TserviceModeles::RazGrapheEtModele()
{
    // The derivative trees are freed before the base reset, because they read nodes that the reset
    // lets go.
    moteur.LibereDerivees();
    modeleMagnum = false;
    TserviceModelisation::RazGrapheEtModele();
    TFMesurielMain *f = FMesurielMain;
    if (f == nullptr)
        return;
    if (GrapheVariab != nullptr) {
        GrapheVariab->configCharge = false;
        GrapheVariab->curseur = curSelect;
        GrapheVariab->modif = {gmXY};
        GrapheVariab->grapheOK = false;
        GrapheVariab->etatModele = {};
        // The graph's own check flag exists only on TgrapheVariab, so other graphs skip it.
        if (TgrapheVariab *g = dynamic_cast<TgrapheVariab *>(GrapheVariab))
            g->verifGraphe = true;
        for (int i = 1; i <= 6; ++i) {
            TCoordonnee &c = GrapheVariab->coordonnee[i];
            c.nomX.clear();
            c.nomY.clear();
            c.codeX = c.codeY = grandeurInconnue;
            c.iMondeC = 1;
            c.Trace = {};
            c.Ligne = LiDroite; // the model's line kind goes with the model
        }
        // Nor are the pages of the next document drawn together, one colour per page, because
        // those of the one closed were: it starts as on a fresh start.
        GrapheVariab->superposePage = false;
        // The next document's axes start linear, as a new graph's: a logarithmic axis of
        // the one closed would refuse a time starting at 0.
        for (int m = 0; m <= mondeMax; ++m) {
            GrapheVariab->monde[m].Graduation = gLin;
            // zeroInclus returns to the value a default Tmonde holds.
            GrapheVariab->monde[m].zeroInclus = Tmonde{}.zeroInclus;
        }
    }
    moteur.verifGraphe = true;
    if (FValeurs != nullptr)
        FValeurs->prevenirPi = true;
    {
        // The hint as comment lines, as a new document shows it; writing it is no edit.
        const QSignalBlocker bloque(f->MemoModele);
        f->MemoModele->setPlainText(constmes::TapezFonctionMemo + u'\n' + constmes::ExempleFonctionMemo);
    }
    if (!f->PanelModele->isHidden())
        AffichePanelModele(false);
}

// --- what the graph reads of the fit engine

namespace {
// A read-only view of engine fields, reached through the service singleton on every call.
class TetatModeleMoteur final : public TetatModeleNum
{
public:
    bool IsModeleSysteme() const override;
    const MatriceFonction *derf() const override;
    const TVecteur *ValeurDeriveeX(int k) const override;
};
} // namespace

bool TetatModeleMoteur::IsModeleSysteme() const
{
    return ServiceModeles().moteur.IsModeleSysteme;
}

const MatriceFonction *TetatModeleMoteur::derf() const
{
    return &ServiceModeles().moteur.derf;
}

const TVecteur *TetatModeleMoteur::ValeurDeriveeX(int k) const
{
    // Outside 1..NbreIntervalles there is no vector, and nullptr is returned.
    return k >= 1 && k <= NbreIntervalles ? &ServiceModeles().moteur.ValeurDeriveeX[std::size_t(k)] : nullptr;
}

TserviceModeles &ServiceModeles()
{
    // The service is built on the first call, and every later caller shares it.
    static TserviceModeles service;
    return service;
}

void FinModelisation()
{
    ServiceModeles().moteur.LibereDerivees();
}

TetatModeleNum &EtatModeleMoteur()
{
    static TetatModeleMoteur etat;
    return etat;
}

// Wires the host, the engine state view and the LaTeX callback, seeds the Monte Carlo generator
// from std::random_device, and then installs the service.
void InstalleModelisation()
{
    static THoteGrapheVariab hote;
    InstalleHoteModele(&hote);
    InstalleEtatModeleNum(&EtatModeleMoteur());
    InstalleMajResultatLatex([](int page) { ServiceModeles().MajResultatLatex(page); });
    ServiceModeles().aleaMonteCarlo.seed(std::random_device{}());
    InstalleServiceModelisation(&ServiceModeles());
}
