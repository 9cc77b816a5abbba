// The page commands of the main window, the states of its Edit and Pages menus, the undo of
// deletions and the pages pasted from the clipboard.
#include "app/mesMain.h"

#include "app/selectPage.h"
#include "app/servicesVues.h"
#include "app/valeurs.h"
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/sauvegarde.h"
#include "files/mesfile.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/mesutil.h"
#include "platform/fiche.h"

namespace {

// The caption of the undo item for the deletion on top of the stack; empty: left unchanged.
QString texteAnnulation(const Tsauvegarde &s)
{
    // A deleted variable or constant is named by the quantity the stack kept; without one the
    // caption is empty, so the Edit menu leaves the undo item's previous text.
    switch (s.undo) {
    case UsupprVariab:
    case UsupprConst:
        return s.GrandeurSauvee != nullptr ? constmes::AnnulerSuppressionDe + s.GrandeurSauvee->nom : QString();
    case UsupprPage: return constmes::AnnulerSuppressionDe + constmes::UndoPage;
    case uSupprPoint: return constmes::AnnulerSuppressionDe + constmes::UndoPoints;
    default: return {};
    }
}

} // namespace

void TFMesurielMain::PageSuivClick()
{
    if (NbrePages == 0)
        return;
    // The views are told while the page being left is still current; the index changes only after
    // that.
    WMMesMaj(TtypeMaj::AvantChangePage);
    // The pages wrap around: with 3 pages, Next on page 3 gives page 1.
    pageCourante = pageCourante < NbrePages ? pageCourante + 1 : 1;
    MajPageCourante();
}

void TFMesurielMain::PagePrecClick()
{
    if (NbrePages == 0)
        return;
    WMMesMaj(TtypeMaj::AvantChangePage);
    // Going back from page 1 wraps to the last page: with 3 pages, page 1 gives page 3.
    pageCourante = pageCourante >= 2 ? pageCourante - 1 : NbrePages;
    MajPageCourante();
}

void TFMesurielMain::MajPageCourante()
{
    // The quantities are loaded with the current page's constants, parameters and variables before
    // the refresh. With no page, only the refresh runs.
    if (Tpage *p = ::PageCourante()) {
        p->affecteConstParam();
        p->affecteVariableP(false);
    }
    WMMesMaj(TtypeMaj::PageCourante);
}

void TFMesurielMain::PageAddClick()
{
    // Only keyboard and simulation documents get a page appended here. A file document merges a
    // file instead. The acquisition modes open their window with nouvellePage true, which skips
    // the save question in OuvreAcquisition.
    switch (ModeAcquisition) {
    case AcqClavier:
    case AcqSimulation: break; // a page appended, below
    case AcqFichier: FileAddItemClick(); return;
    case AcqBitMap: OuvreAcquisition(TfenetreAcquisition::Interferences, true); return;
    case AcqVideo: OuvreAcquisition(TfenetreAcquisition::Video, true); return;
    case AcqChrono: OuvreAcquisition(TfenetreAcquisition::Chronophotographie, true); return;
    case AcqCourbes: OuvreAcquisition(TfenetreAcquisition::Courbes, true); return;
    case AcqArduino: OuvreAcquisition(TfenetreAcquisition::Arduino, true); return;
    case AcqOscilloArduino: OuvreAcquisition(TfenetreAcquisition::OscilloArduino, true); return;
    default: return; // clipboard, sound, external: "Presse-papiers" or nothing
    }
    if (NbrePages == 0 || !AjoutePage())
        return; // 32 pages already
    Tpage &nouvelle = *pages[NbrePages];
    // A second or later page starts with the previous page's experimental constants, and a
    // simulation page also starts with its number of points.
    if (NbrePages > 1) {
        const Tpage &precedente = *pages[NbrePages - 1];
        for (int k = 0; k < NbreConstExp; ++k) {
            const CodeGrandeur c = indexConstExp[k];
            nouvelle.ValeurConst[c] = precedente.ValeurConst[c];
        }
        if (ModeAcquisition == AcqSimulation)
            nouvelle.SetNmes(precedente.nmes());
    }
    // The page is computed and made current, and its values loaded, before the NouvellePage
    // refresh shows it.
    nouvelle.RecalculP();
    pageCourante = NbrePages;
    nouvelle.affecteConstParam();
    nouvelle.affecteVariableP(false);
    WMMesMaj(TtypeMaj::NouvellePage);
    ModifFichier = true;
    if (NbreConstExp > 0) { // the new page's constants are typed next
        WindowTab->setCurrentWidget(ValeursTab);
        FValeurs->Feuillets->setCurrentWidget(FValeurs->ParamSheet);
    } else if (FValeurs->Feuillets->currentWidget() == FValeurs->VariabSheet)
        FValeurs->TraceGridVariab();
}

void TFMesurielMain::PageDelClick()
{
    if (pageCourante == 0 || pageCourante > NbrePages)
        return;
    // The user confirms with the page number shown; a refusal changes nothing.
    if (!OKformat(constmes::SuppressionPage, {QString::number(pageCourante)}))
        return;
    SupprimePage(pageCourante, true);
    ModifFichier = true;
    WMMesMaj(TtypeMaj::PageSupprimee);
}

void TFMesurielMain::PagesItemClick()
{
    // Next, previous and delete need at least two pages, so a single page disables them.
    for (QAction *item : {PageSuivItem, PagePrecItem, PageDelItem})
        item->setEnabled(NbrePages > 1);
    PageNewClipItem->setVisible(ModeAcquisition == AcqClipBoard);
    PageNewItem->setVisible(ModeAcquisition != AcqCan && ModeAcquisition != AcqSon);
}

void TFMesurielMain::PageSelectItemClick()
{
    if (NbrePages == 0)
        return;
    TSelectPageDlg dialogue(this);
    dialogue.setWindowTitle(constmes::ChoixPagesActives);
    CentreFiche(&dialogue);
    dialogue.exec();
}

void TFMesurielMain::CommentaireEditChange()
{
    // Each edit of the comment field is written to the current page at once; with no page it is
    // dropped.
    if (Tpage *p = ::PageCourante())
        p->CommentaireP = CommentaireEdit->text();
}

void TFMesurielMain::EditionItemClick()
{
    CollerPageItem->setEnabled(NbrePages > 0);
    // The undo item shows only while a deletion is stacked, and its caption describes the most
    // recent one.
    UndoItem->setVisible(!PileSauvegarde.empty());
    if (!PileSauvegarde.empty())
        if (const QString texte = texteAnnulation(*PileSauvegarde.back()); !texte.isEmpty())
            UndoItem->setText(texte);
}

void TFMesurielMain::UndoItemClick()
{
    // AnnuleSuppression writes the kind of deletion it restored into genre. That kind chooses the
    // refresh, and a failed undo changes nothing.
    Tundo genre = UsupprVariab;
    if (!AnnuleSuppression(genre))
        return;
    ModifFichier = true;
    switch (genre) {
    case UsupprVariab:
    case UsupprConst: WMMesMaj(TtypeMaj::ListeGrandeurs); break;
    case UsupprPage: WMMesMaj(TtypeMaj::NouvellePage); break;
    case uSupprPoint: WMMesMaj(TtypeMaj::LignesModifiees); break;
    default: UpdateMenuItems(); break; // text columns come back without a refresh
    }
}

void TFMesurielMain::CollerPageItemClick()
{
    const int avant = NbrePages;
    // The page count is compared before and after, so the page bar is refreshed only when the
    // paste really added pages. A failure shows ErreurFichier only when the reader left a message.
    if (FichierMesuriel.AjoutePressePapier()) {
        if (NbrePages > avant) // the page bar and the views show the new pages
            WMMesMaj(TtypeMaj::NouvellePage);
        WindowTab->setCurrentWidget(GrapheTab);
    } else if (!ErreurFichier.isEmpty())
        AfficheErreur(ErreurFichier);
}
