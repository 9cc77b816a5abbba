// The File menu of the main window and its relatives: opening, saving, merging, the
// clipboard and keyboard documents, the recovery, the recent files and the files the
// desktop hands over or drops on the window.
#include "app/mesMain.h"

#include "app/newClavier.h"
#include "app/options.h"
#include "app/servicesVues.h"
#include "app/valeurs.h"
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "files/mesLatex.h"
#include "files/mesPrint.h"
#include "files/mesfile.h"
#include "files/mesfileWin.h"
#include "files/pertesLecture.h"
#include "files/printPdfU.h"
#include "files/saveasU.h"
#include "graph/graphker.h"
#include "graph/graphkerDefs.h"
#include "graph/graphkerPaintBox.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fft.h"
#include "numerics/mesutil.h"
#include "numerics/protege.h"
#include "platform/fiche.h"
#include "platform/impression.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <new>

namespace {

// The hourglass for the time of a read, the arrow back whatever happens.
class TcurseurAttente
{
public:
    TcurseurAttente() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TcurseurAttente() { QApplication::restoreOverrideCursor(); }
    TcurseurAttente(const TcurseurAttente &) = delete;
    TcurseurAttente &operator=(const TcurseurAttente &) = delete;
};

// A reader that raises instead of answering false fails the same way: its message becomes
// the read's error.
template <class F>
bool litSansException(F lecture)
{
    try {
        return lecture();
    } catch (const Exception &e) {
        ErreurFichier = e.Message;
    } catch (const std::bad_alloc &) {
        ErreurFichier = constmes::erMemoireFichier;
    } catch (const std::exception &e) {
        ErreurFichier = QString::fromUtf8(e.what());
    }
    return false;
}

// The reader of a new document that the name's extension chose.
bool litDocument(const TchoixFichier &choix)
{
    TFichierMesuriel &f = FichierMesuriel;
    switch (choix.methode) {
    case TmethodeFichier::LitWin: return f.LitWin();
    case TmethodeFichier::LitCSV: return f.LitCSV(choix.nom, true);
    case TmethodeFichier::LitXML: return f.LitXML(choix.nom, true);
    case TmethodeFichier::LitWav: return f.LitWav(choix.nom);
    case TmethodeFichier::LitTableur: return f.LitTableur(choix.nom);
    default:
        ErreurFichier = constmes::erFormatFichier;
        return false;
    }
}

// The merge routine that the name's extension chose; isTableur: a text table.
bool ajouteDocument(const TchoixFichier &choix, bool &isTableur)
{
    TFichierMesuriel &f = FichierMesuriel;
    isTableur = choix.methode == TmethodeFichier::AjouteTableur;
    switch (choix.methode) {
    case TmethodeFichier::AjouteWin: return f.AjouteWin(choix.nom);
    case TmethodeFichier::AjouteCSV: return f.LitCSV(choix.nom, false);
    case TmethodeFichier::AjouteXML: return f.AjouteXML(choix.nom);
    case TmethodeFichier::AjouteTableur: return f.AjouteTableur(choix.nom);
    case TmethodeFichier::LitWav: return f.LitWav(choix.nom); // a page of the open document
    default:
        ErreurFichier = constmes::erFormatFichier;
        return false;
    }
}

// The recovery copy holds the document's own file.
bool copieDuDocument()
{
    return !NomFichierDonnees.isEmpty() && OrigineCopieTravail() == QFileInfo(NomFichierDonnees).absoluteFilePath();
}

QString titreDocument(const QString &nom) { return constmes::TitreProgramme + QStringLiteral(" [") + nom + u']'; }


// The local files a drag carries, in order.
QStringList fichiersLocaux(const QMimeData *donnees)
{
    QStringList noms;
    if (donnees == nullptr || !donnees->hasUrls())
        return noms;
    for (const QUrl &url : donnees->urls())
        if (url.isLocalFile())
            noms.append(url.toLocalFile());
    return noms;
}

} // namespace

QStringList FichiersLigneCommande(const QStringList &arguments)
{
    QStringList noms;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (!arguments[i].isEmpty())
            noms.append(QFileInfo(arguments[i]).absoluteFilePath());
    return noms;
}

void TFMesurielMain::PreferencesNouveauDocument()
{
    TOptionsDlg::LitConfig();
    GrapheVariab->OptionGraphe = ReglagesGraphe.OptionGrapheDefaut;
    GrapheVariab->modif.inclut(gmOptions);
}

// --- open

void TFMesurielMain::OuvreFichier(const QString &nom)
{
    const TchoixFichier choix = ChoixOuverture(nom);
    if (!QFileInfo(choix.nom).isFile()) {
        ErreurFichier = constmes::FichierNonTrouve + QStringLiteral(" : ") + nom;
        NomFichierDonnees = choix.nom; // the name the recent files lose
        FinOuvertureFichier(false);
        return;
    }
    PreferencesNouveauDocument();
    majFichierEnCours = true;
    ModeAcquisition = AcqFichier;
    bool ok = false;
    {
        const TcurseurAttente attente;
        PanelAnimation->hide();
        NomFichierDonnees = choix.nom;
        ErreurExpressions = false;
        ok = litSansException([&choix] { return litDocument(choix); });
    }
    FinOuvertureFichier(ok);
}

void TFMesurielMain::FinOuvertureFichier(bool LectureOK)
{
    LectureEnCours = false;
    AjoutEnCours = false;
    ModifFichier = false;
    if (!LectureOK) {
        const QString nom = NomFichierDonnees;
        SupprimeMRU(NomFichierDonnees);
        NomFichierDonnees.clear();
        if (!ErreurFichier.isEmpty()) // a reader that showed its error left it empty
            AfficheErreur(constmes::ErreurDuFichier(ErreurFichier, nom));
        setWindowTitle(constmes::TitreProgramme);
        FileNewSimulationItemClick(); // which refreshes the views itself
        NbreGrandeursSauvees = NbreGrandeurs;
        return;
    }
    bool active = false;
    for (int p = 1; p <= NbrePages; ++p)
        active = active || pages[p]->Active;
    if (!active && NbrePages > 0)
        pages[1]->Active = true;
    AjouteMRU(NomFichierDonnees);
    setWindowTitle(titreDocument(NomFichierDonnees));
    if (LectureAvecPertes()) // the document lacks part of its file: a save asks for a name
        NomFichierDonnees.clear();
    for (int p = 1; p <= NbrePages; ++p)
        pages[p]->NbrePointsSauves = pages[p]->nmes();
    pageCourante = NbrePages > 0 ? 1 : 0;
    // The memo is the file's until the user changes it; a simulation shows its own settings.
    FValeurs->Memo->document()->setModified(false);
    FValeurs->NoteMemoEnregistre();
    if (ModeAcquisition == AcqSimulation)
        FValeurs->AfficheSimulation();
    WMMesMaj(TtypeMaj::NouvellesDonnees); // the page bar and the menus too
    NbreGrandeursSauvees = NbreGrandeurs;
    WindowTab->setCurrentWidget(ErreurExpressions || NbreVariab <= 1 ? ValeursTab : GrapheTab);
}

void TFMesurielMain::FileOpenItemClick()
{
    if (!VerifSauve())
        return;
    TdemandeFichier demande = OpenDialog;
    demande.titre = constmes::TitreOuvrir;
    const QString nom = NomFichierOuvrir(demande);
    if (nom.isEmpty())
        return;
    OuvreFichier(nom);
    OpenDialog.dossier = QFileInfo(nom).absolutePath();
}

// --- save

bool TFMesurielMain::DemandeNom(const QString &extension, const QString &titre, QString &nom)
{
    if (SaveAsForm == nullptr) // the program block makes it; a window alone makes its own
        SaveAsForm = new TSaveAsForm(this);
    SaveAsForm->NomEdit->setText(QFileInfo(NomFichierDonnees).completeBaseName());
    SaveAsForm->nomFichier.clear();
    CentreFiche(SaveAsForm);
    return DemandeNomFichier(this, titre, extension, nom) && !nom.isEmpty();
}

namespace {

// The memo written is the one a later change is told from.
bool ecritDocument(const TchoixFichier &choix)
{
    const bool ecrit = choix.methode == TmethodeFichier::EcritWin ? FichierMesuriel.EcritWin(choix.nom)
                                                                  : FichierMesuriel.EcritXML(choix.nom);
    if (ecrit)
        FValeurs->NoteMemoEnregistre();
    return ecrit;
}

} // namespace

bool TFMesurielMain::FileSaveItemClick()
{
    if (pageCourante == 0)
        return false;
    if (NomFichierDonnees.isEmpty())
        return FileSaveAsItemClick();
    // A native file that would not give back some of the texts may become the XML document;
    // a document read from another format becomes one. Another file of that name is replaced
    // only when the user agrees.
    const std::optional<TchoixFichier> choix = ChoixFormatNatif(ChoixEnregistrement(NomFichierDonnees));
    if (!choix || !RemplacementAccepte(choix->nom, NomFichierDonnees))
        return false;
    if (!ecritDocument(*choix)) // the writer showed why; the document keeps its name and its mark
        return false;
    // A document read from another format is now the XML file: the caption and the recent
    // files name the file that holds it.
    if (choix->nom != NomFichierDonnees) {
        NomFichierDonnees = choix->nom;
        setWindowTitle(titreDocument(NomFichierDonnees));
        AjouteMRU(NomFichierDonnees);
        MajMenuMRU();
    }
    ModifFichier = false;
    return true;
}

bool TFMesurielMain::FileSaveAsItemClick()
{
    if (pageCourante == 0)
        return false;
    // The format first: the name dialog then imposes its extension, and asks before it
    // replaces the very file that is written.
    const std::optional<TchoixFichier> format = ChoixFormatNatif(ChoixEnregistrementSous(QString()));
    if (!format)
        return false;
    const bool natif = format->methode == TmethodeFichier::EcritWin;
    QString nom;
    if (!DemandeNom(natif ? QStringLiteral(".mw3") : QStringLiteral(".mxml"), constmes::TitreSauvegardeMesuriel, nom))
        return false;
    if (!ecritDocument({format->methode, nom}))
        return false;
    AjouteMRU(nom);
    NomFichierDonnees = nom;
    setWindowTitle(titreDocument(NomFichierDonnees));
    ModifFichier = false;
    UpdateMenuItems();
    return true;
}

void TFMesurielMain::SaveCSVItemClick()
{
    QString nom;
    if (pageCourante > 0 && DemandeNom(QStringLiteral(".csv"), constmes::TitreSauvegardeCSV, nom))
        FichierMesuriel.EcritTableur(nom);
}

// The exports and the print reach the variables graph, the model panel and the values
// window's parameters grid; the Fourier and statistics graphs belong to windows built on
// the main window, which hand them over when they are there.
TcontexteLatex TFMesurielMain::ContexteExport() const
{
    TcontexteLatex contexte;
    // The variables graph builds its curves when its tab paints: changed while hidden (a
    // compilation, an edit, another document), it is painted off screen first.
    TPaintBox *boite = PaintBox1;
    const auto aJour = [boite] {
        if (!GrapheVariab->modif.vide())
            boite->PeintHorsEcran();
    };
    contexte.grapheVariab = [aJour](const QString &nom, QChar suffixe) {
        aJour();
        GrapheVariab->VersLatex(nom, suffixe);
    };
    contexte.imprimeVariab = [aJour](float &bas) {
        aJour();
        GrapheVariab->VersImprimante(bas);
    };
    contexte.imageVariab = [aJour](int largeur) {
        aJour();
        return GrapheVariab->ImageRapport(largeur);
    };
    contexte.titreVariab = [aJour] {
        aJour();
        return GrapheVariab->TitreRapport();
    };
    contexte.panelModeleVisible = !PanelModele->isHidden();
    contexte.modeleDefini = GrapheVariab->etatModele.contient(ModeleDefini);
    contexte.gridParam = &FValeurs->GrilleParamTexte();
    ServiceVues().CompleteContexte(contexte);
    return contexte;
}

void TFMesurielMain::LatexMenuClick()
{
    TLatexDlg dialogue(ContexteExport(), this);
    CentreFiche(&dialogue);
    dialogue.exec();
}

void TFMesurielMain::FilePrintItemClick()
{
    TPrintDlg dialogue(ContexteExport(), this);
    CentreFiche(&dialogue);
    dialogue.exec();
    MajMenusFichier(); // a job that could not start leaves printing off
}

void TFMesurielMain::PrintPdfItemClick()
{
    TPrintPdfForm dialogue(ContexteExport(), this);
    CentreFiche(&dialogue);
    dialogue.exec();
}

void TFMesurielMain::fileCloseItemClick()
{
    FileNewSimulationItemClick();
    showMinimized();
}

// --- merge

void TFMesurielMain::FileAddItemClick()
{
    TdemandeFichier demande = OpenDialog;
    demande.titre = constmes::TitreFusionner;
    AjoutEnCours = true;
    const QString memoAvant = FValeurs->Memo->toPlainText();
    for (const QString &nom : NomsFichiersOuvrir(demande))
        FusionneFichier(nom);
    WMMesMaj(TtypeMaj::NouvellesDonnees);
    // The definitions a native file brought are computed at once, as those of a document
    // opened are: no edit of the memo will ask for it.
    if (FValeurs->Memo->toPlainText() != memoAvant)
        ServiceModelisation().GardeAjustement([] { FValeurs->Recalculer(); });
    ModifFichier = true;
}

void TFMesurielMain::FusionneFichier(const QString &nom)
{
    const TchoixFichier choix = ChoixAjout(nom);
    const int avant = NbrePages;
    bool isTableur = false;
    const bool ok = litSansException([&] { return ajouteDocument(choix, isTableur); });
    if (isTableur && NbrePages > avant)
        WMMesMaj(TtypeMaj::NouvellePage);
    for (int p = avant + 1; p <= NbrePages; ++p)
        pages[p]->RecalculP();
    if (Tpage *p = PageCourante()) { // the quantities show the current page again
        p->affecteConstParam();
        p->affecteVariableP(false);
    }
    // A merge that failed says why, as an open does.
    if (!ok && !ErreurFichier.isEmpty())
        AfficheErreur(constmes::ErreurDuFichier(ErreurFichier, nom));
}

// --- new documents

bool TFMesurielMain::SaisieClavier()
{
    if (NewClavierDlg == nullptr)
        NewClavierDlg = new TNewClavierDlg(this);
    CentreFiche(NewClavierDlg);
    return NewClavierDlg->exec() == QDialog::Accepted;
}

void TFMesurielMain::FileNewClavierItemClick()
{
    if (!VerifSauve())
        return;
    // The preferences are read before the entry, so that the angle unit of the units typed
    // stays the document's.
    PreferencesNouveauDocument();
    if (!SaisieClavier()) {
        FileNewSimulationItemClick();
        return;
    }
    GrapheVariab->configCharge = true;
    GrapheVariab->useDefaut = false;
    WMMesMaj(TtypeMaj::NouvellesDonnees);
    ModifFichier = true; // after the refresh, which counts a new document as saved: typed data are in no file
    WindowTab->setCurrentWidget(ValeursTab);
    FValeurs->Feuillets->setCurrentWidget(FValeurs->VariabSheet);
}

void TFMesurielMain::FileNewClipItemClick()
{
    if (!VerifSauve())
        return;
    ModifFichier = true;
    NomFichierDonnees.clear(); // a failure takes no file out of the recent files
    const bool ok = litSansException([] { return FichierMesuriel.LitPressePapier(); });
    FinOuvertureFichier(ok);
    // Data that exist in no file count as changed, so that closing asks to save them.
    if (ok)
        ModifFichier = true;
}

// The recovery copy is the last native file this run read or wrote; it is read only when it
// holds the document's own file (the item is disabled otherwise).
void TFMesurielMain::RecupItemClick()
{
    if (!copieDuDocument() || !VerifSauve())
        return;
    // A save at the question wrote the same native file, and its copy.
    const QString nom = NomFichierDonnees;
    majFichierEnCours = true;
    ErreurExpressions = false;
    NomFichierDonnees = NomFichierTravail;
    bool ok = false;
    {
        const TcurseurAttente attente;
        ok = litSansException([] { return FichierMesuriel.LitWin(); });
    }
    if (ok)
        NomFichierDonnees = nom; // the caption and the recent files name the document's file
    FinOuvertureFichier(ok);
    if (ok) { // the data came back; saving them asks for a name
        NomFichierDonnees.clear();
        ModifFichier = true;
        UpdateMenuItems();
    }
}

void TFMesurielMain::FiltreItemClick()
{
    const Tfenetre avant = Fourier().FenetreFFT;
    if (ServiceVues().OptionsFiltre() && Fourier().FenetreFFT != avant) {
        RecalculToutesPages();
        WMMesMaj(TtypeMaj::ValeursRecalculees);
    }
}

void TFMesurielMain::OuvreAcquisition(TfenetreAcquisition fenetre, bool nouvellePage)
{
    if (ServiceAcquisition().Disponible(fenetre) && (nouvellePage || VerifSauve()))
        ServiceAcquisition().Montre(fenetre);
}

// --- files from the desktop

void TFMesurielMain::OuvreFichierExterieur(const QString &nom) { OuvreFichiersExterieurs({nom}); }

// A modified document is not lost: the question comes once, before the first file, and
// Cancel opens none.
void TFMesurielMain::OuvreFichiersExterieurs(const QStringList &noms)
{
    if (noms.isEmpty())
        return;
    appelExterieur = true;
    if (!VerifSauve())
        return;
    for (const QString &nom : noms) {
        if (pageCourante > 0)
            FermeDocument();
        OuvreFichier(nom);
        OpenDialog.dossier = QFileInfo(nom).absolutePath();
    }
}

void TFMesurielMain::dragEnterEvent(QDragEnterEvent *event)
{
    FHandleDragDirectly = !fichiersLocaux(event->mimeData()).isEmpty();
    if (FHandleDragDirectly)
        event->acceptProposedAction();
    else
        QMainWindow::dragEnterEvent(event);
}

void TFMesurielMain::dragMoveEvent(QDragMoveEvent *event)
{
    if (FHandleDragDirectly)
        event->acceptProposedAction();
    else
        QMainWindow::dragMoveEvent(event);
}

// The files open once the drop is over: the save question does not hold the application the
// drag came from.
void TFMesurielMain::dropEvent(QDropEvent *event)
{
    if (!FHandleDragDirectly) {
        QMainWindow::dropEvent(event);
        return;
    }
    const QStringList noms = fichiersLocaux(event->mimeData());
    event->acceptProposedAction();
    QMetaObject::invokeMethod(this, Commande([this, noms] { OuvreFichiersExterieurs(noms); }), Qt::QueuedConnection);
}

// --- recent files

void TFMesurielMain::AjouteMRU(const QString &nom)
{
    if (nom.isEmpty())
        return;
    SupprimeMRU(nom);
    MruList.prepend(nom);
}

void TFMesurielMain::SupprimeMRU(const QString &nom)
{
    const QString cle = QFileInfo(nom).fileName().toUpper();
    for (qsizetype i = MruList.size() - 1; i >= 0; --i)
        if (QFileInfo(MruList[i]).fileName().toUpper() == cle)
            MruList.removeAt(i);
}

void TFMesurielMain::MruItemClick(int i)
{
    if (i < 0 || i >= MruList.size() || !VerifSauve())
        return;
    const QString nom = MruList[i];
    if (QFileInfo(nom).isFile()) {
        OuvreFichier(nom);
        return;
    }
    AfficheErreur(MRUitem[i]->text() + constmes::NExistePlus);
    MruList.removeAt(i);
    UpdateMenuItems();
}

// --- the File and Edit items that depend on the document

void TFMesurielMain::MajMenusFichier()
{
    const bool page = pageCourante > 0;
    for (QAction *item : {FileSaveItem, FileSaveAsItem, FileAddItem, SaveCSVItem, LatexMenu, PrintPdfItem})
        item->setEnabled(page);
    FilePrintItem->setEnabled(page && ImprimanteOK);
    RecupItem->setEnabled(copieDuDocument());
    FiltreItem->setEnabled(ServiceVues().OptionsFiltreDisponibles());
    for (const auto &[item, fenetre] : itemsAcquisition())
        item->setEnabled(ServiceAcquisition().Disponible(fenetre));
}

void TFMesurielMain::EditeTexte(QAction *item)
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *edit = qobject_cast<QLineEdit *>(focus)) {
        if (item == CutItem)
            edit->cut();
        else if (item == CopyItem)
            edit->copy();
        else if (item == PasteItem)
            edit->paste();
        else if (item == DeleteItem)
            edit->del();
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(focus)) {
        if (item == CutItem)
            memo->cut();
        else if (item == CopyItem)
            memo->copy();
        else if (item == PasteItem)
            memo->paste();
        else if (item == DeleteItem && !memo->isReadOnly())
            memo->textCursor().removeSelectedText();
    }
}
