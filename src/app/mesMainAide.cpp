// The Help menu of the main window: the help files, the web pages, the examples, the about
// box and the language of the interface.
#include "app/mesMain.h"

#include "app/aPropos.h"
#include "app/adresses.h"
#include "app/langue.h"
#include "app/reglagesProgramme.h"
#include "numerics/constmes.h"
#include "numerics/mesutil.h"
#include "platform/bureau.h"
#include "platform/fiche.h"

// Calls the global ::OuvreFichier, which hands the HTML help file to the desktop; the member
// OuvreFichier would instead read it as a document. When the file cannot be opened, an error is
// shown.
void TFMesurielMain::AideItemClick()
{
    if (!::OuvreFichier(FichierAideHtml))
        AfficheErreur(constmes::AideIntrouvable);
}

void TFMesurielMain::TOCitemClick()
{
    // A failure here names the help by its title, not by the PDF file's path.
    if (!::OuvreFichier(FichierAidePdf))
        AfficheErreur(constmes::ImpossibleAcceder + constmes::AideMesuriel);
}

void TFMesurielMain::ListeMesItemClick()
{
    // The error message carries the address it tried, so the user can open it by hand.
    if (!OuvreURL(AdresseListe))
        AfficheErreur(constmes::ImpossibleAcceder + AdresseListe);
}

void TFMesurielMain::WebItemClick()
{
    if (!OuvreURL(AdresseSite))
        AfficheErreur(constmes::ImpossibleAcceder + AdresseSite);
}

// As "Ouvrir…", in the examples folder; the next open starts there too.
void TFMesurielMain::ExemplesItemClick()
{
    // The save question comes first; Cancel leaves the document as it is and shows no dialog.
    if (!VerifSauve())
        return;
    OpenDialog.dossier = RepExemples;
    // The caption is set on a copy, so the shared open settings keep the folder change but not
    // this title.
    TdemandeFichier demande = OpenDialog;
    demande.titre = constmes::TitreOuvrir;
    const QString nom = NomFichierOuvrir(demande);
    // An empty name means the dialog was cancelled, and nothing is read.
    if (!nom.isEmpty())
        OuvreFichier(nom);
}

void TFMesurielMain::AboutItemClick()
{
    // The about box is made on the first click and kept; later clicks show the same dialog again.
    if (AboutBox == nullptr)
        AboutBox = new TAboutBox(this);
    CentreFiche(AboutBox);
    AboutBox->exec();
}

// --- language

void TFMesurielMain::EnglishActionExecute()
{
    ChoisitLangue(TLanguagePstCirc::en);
    TraduitMenus();
    // The setting keeps the choice as a two-letter code, separate from the language chosen for the
    // run.
    ReglagesProgramme.Langue = QStringLiteral("en");
}

void TFMesurielMain::FrenchActionExecute()
{
    ChoisitLangue(TLanguagePstCirc::fr);
    TraduitMenus();
    ReglagesProgramme.Langue = QStringLiteral("fr");
}

void TFMesurielMain::TraduitMenus()
{
    // Every value other than en gives the French captions.
    const bool en = ReglagesProgramme.LanguePstCirc == TLanguagePstCirc::en;
    const struct
    {
        QAction *item;
        const char16_t *anglais, *francais;
    } items[] = {
        {ExitItem, u"Quit Mesuriel", u"Quitter Mesuriel"},
        {OptionsItem, u"Preferences…", u"Préférences…"},
        {AboutItem, u"About…", u"A propos…"},
        {FileItem->menuAction(), u"File", u"Fichier"},
        {FileSaveItem, u"Save", u"Enregistrer"},
        {fileCloseItem, u"Close", u"Fermer"},
        {FileSaveAsItem, u"Save as…", u"Enregistrer sous…"},
        {FileOpenItem, u"Open…", u"Ouvrir…"},
        {FilePrintItem, u"Print…", u"Imprimer…"},
        {FileNewItem->menuAction(), u"New", u"Nouveau"},
        {FileNewClipItem, u"Clipboard", u"Presse-papiers"},
        {FileNewSimulationItem, u"Simulation", u"Simulation"},
        {FileNewClavierItem, u"Keyboard…", u"Clavier…"},
        {PrintPdfItem, u"to PDF…", u"Exporter PDF…"},
        {HelpItem->menuAction(), u"Help", u"Aide"},
        // The PDF help keeps its own name beside "Aide Mesuriel".
        {TOCitem, u"Help (PDF)", u"Aide PDF"},
        {EditionItem->menuAction(), u"Edition", u"Edition"},
        {CopyItem, u"Copy", u"Copier"},
        {CutItem, u"Cut", u"Couper"},
        {PasteItem, u"Paste", u"Coller"},
        {DeleteItem, u"Delete", u"Supprimer"},
        {CollerPageItem, u"Paste sheet", u"Coller page"},
        {CollerNewDocItem, u"Paste data", u"Coller document"},
        {FiltreItem, u"Filter options", u"Options filtrage"},
        {PageDelItem, u"Delete", u"Supprimer"},
        {PageNewClipItem, u"Clipboard", u"Presse-papiers"},
        {PageNewItem, u"New", u"Nouvelle"},
        {PagePrecItem, u"Previous", u"Précédente"},
        {PageSuivItem, u"Next", u"Suivante"},
        {PageSelectItem, u"Select", u"Selectionner"},
        {PagesItem->menuAction(), u"Sheets", u"Pages"},
    };
    // Menus are renamed through their menuAction, so the menu bar's titles change along with the
    // commands.
    for (const auto &i : items)
        i.item->setText(QString::fromUtf16(en ? i.anglais : i.francais));
    const struct
    {
        QWidget *onglet;
        const char16_t *anglais, *francais;
    } onglets[] = {{ValeursTab, u"Quantities", u"Grandeurs"},
                   {GrapheTab, u"Graph", u"Graphe"},
                   {FFTtab, u"Fourier", u"Fourier"},
                   {StatTab, u"Statistics", u"Statistique"}};
    // Each tab is found by its page widget, so its caption follows the tab wherever it sits in
    // WindowTab.
    for (const auto &o : onglets)
        WindowTab->setTabText(WindowTab->indexOf(o.onglet), QString::fromUtf16(en ? o.anglais : o.francais));
    // The results' messages name the fit button as it reads now.
    const TLanguagePstCirc avant = en ? TLanguagePstCirc::fr : TLanguagePstCirc::en;
    QString resultats = MemoResultat->toPlainText();
    const QString lu = resultats;
    for (const QString &message : {constmes::OptimisationAfaire, constmes::ReglageManuel})
        resultats.replace(NommeControles(message, avant), NommeControles(message));
    // The memo is written back only when at least one message was replaced; a memo without those
    // messages is left untouched.
    if (resultats != lu)
        MemoResultat->setPlainText(resultats);
}
