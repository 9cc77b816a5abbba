// The save question on every path that closes or replaces a modified document, in the
// program as main() starts it (views, modelling and acquisition installed before the main
// window): what each answer leaves of the document, its pages, its name and its mark.
#include "acquisition/acquisition.h"
#include "acquisition/arduino.h"
#include "acquisition/arduinoOscillo.h"
#include "acquisition/bitmapForm.h"
#include "acquisition/chronoBitmap.h"
#include "acquisition/ffmpegU.h"
#include "acquisition/optiqueBitmap.h"
#include "acquisition/transfertAcquisition.h"
#include "app/newClavier.h"
#include "app/programme_fixture.h"
#include "app/servicesVues.h"
#include "app/suppression.h"
#include "app/valeurs.h"
#include "document/modele/pages.h"
#include "files/saveasU.h"
#include "modelling/modelisation.h"
#include "numerics/affichenombre.h"
#include "platform/bureauScripte.h"
#include "views/coordphys.h"
#include "views/vues.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

using Vu = TServiceDialogueScripte;

// What the user does at the save question, and what the save then does.
enum class Treponse { Annuler, OuiSaveAsAnnule, OuiEcritureEchoue, Non, OuiEnregistre };

const char *nomReponse(Treponse r)
{
    switch (r) {
    case Treponse::Annuler: return "Cancel";
    case Treponse::OuiSaveAsAnnule: return "Yes, Save As cancelled";
    case Treponse::OuiEcritureEchoue: return "Yes, write fails";
    case Treponse::Non: return "No";
    case Treponse::OuiEnregistre: return "Yes, saved";
    }
    return "";
}

// The answers after which the document must be there as it was.
bool garde(Treponse r)
{
    return r == Treponse::Annuler || r == Treponse::OuiSaveAsAnnule || r == Treponse::OuiEcritureEchoue;
}

// The desktop session that ends, as the window sees it.
struct TsessionEssai final : TfinSession
{
    bool interaction = true;
    int demandes = 0, liberee = 0;
    bool annulee = false;
    bool PermetInteraction() override { return ++demandes, interaction; }
    void Libere() override { ++liberee; }
    void Annule() override { annulee = true; }
};

QWidget *fenetreAcquisition(TfenetreAcquisition f)
{
    switch (f) {
    case TfenetreAcquisition::Chronophotographie: return ChronoBitmapForm;
    case TfenetreAcquisition::Courbes: return BitmapForm;
    case TfenetreAcquisition::Interferences: return OptiqueBitmapForm;
    case TfenetreAcquisition::Video: return ffmpegForm;
    case TfenetreAcquisition::Arduino: return ArduinoForm;
    case TfenetreAcquisition::OscilloArduino: return ArduinoOscilloForm;
    }
    return nullptr;
}

constexpr TfenetreAcquisition Acquisitions[] = {
    TfenetreAcquisition::Chronophotographie, TfenetreAcquisition::Courbes, TfenetreAcquisition::Interferences,
    TfenetreAcquisition::Video, TfenetreAcquisition::Arduino, TfenetreAcquisition::OscilloArduino};

const QString Marque = QStringLiteral("page modifiée");

class QuestionSauvegarde : public FenetreDemarree
{
protected:
    void SetUp() override
    {
        SeparateurDecimal = u'.';
        InstalleVues();
        InstalleModelisation();
        InstalleAcquisition();
        FenetreDemarree::SetUp();
        bureau = std::make_unique<TServiceBureauScripte>(); // after the start-up's own
        dossier = std::make_unique<QTemporaryDir>(QDir::home().filePath(QStringLiteral("mesures-XXXXXX")));
        ASSERT_TRUE(dossier->isValid());
        doc = dossier->filePath(QStringLiteral("doc.mw3"));
        cible = dossier->filePath(QStringLiteral("cible.mw3"));
        ASSERT_TRUE(ecritFixture(cible));
        RepExemples = dossier->path();
        demarre();
    }
    void TearDown() override
    {
        repondeur.stop();
        QFile(dossier->path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        fenetre.reset();
        FinModelisation();
        bureau.reset();
        FenetreDemarree::TearDown();
    }

    // The two-page native fixture, its memo as the formulas write it.
    static bool ecritFixture(const QString &chemin)
    {
        QByteArray texte = contenu(QStringLiteral(MESURIEL_FIXTURES "/complet.mw3"));
        texte.replace("\nv = dx/dt\n", "\nv = d(x)/d(t)\n");
        texte.replace("\ny = t\xA5+t\xA9 \n", "\n'y = t^4+t^5 \n");
        QFile::remove(chemin);
        QFile f(chemin);
        return f.open(QIODevice::WriteOnly) && f.write(texte) == texte.size();
    }

    // doc.mw3 opened and changed; the question will get r, and the save do what r says.
    void prepare(Treponse r)
    {
        ASSERT_TRUE(ecritFixture(doc));
        ModifFichier = false;
        dialogues->noms = {doc};
        fenetre->FileOpenItem->trigger();
        ASSERT_EQ(NomFichierDonnees, doc);
        ASSERT_EQ(NbrePages, 2);
        pages[1]->CommentaireP = Marque;
        ModifFichier = true;
        switch (r) {
        case Treponse::OuiSaveAsAnnule:
            NomFichierDonnees.clear(); // data of no file: Yes asks for a name
            break;
        case Treponse::OuiEcritureEchoue:
            // A folder where the file was, in a folder that cannot be written: nothing can
            // replace it, even for the superuser.
            ASSERT_TRUE(QFile::remove(doc));
            ASSERT_TRUE(QDir().mkpath(doc + QStringLiteral("/dedans")));
            QFile(dossier->path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            break;
        default: break;
        }
        dialogues->reponses = {r == Treponse::Annuler ? TreponseDialogue::Annuler
                               : r == Treponse::Non   ? TreponseDialogue::Non
                                                      : TreponseDialogue::Oui};
        dialogues->noms = {cible}; // for an open that goes on
        dialogues->vus.clear();
        dialogues->demandes.clear();
        fenetre->MruList = {cible};
        fenetre->UpdateMenuItems();
        QGuiApplication::clipboard()->setText(QStringLiteral("t\tx\r\n0\t1\r\n1\t3\r\n"));
        nomAvant = NomFichierDonnees;
        titreAvant = fenetre->windowTitle();
        saveAsVu = false;
        autresModaux.clear();
        // The Save As dialog is answered with r's choice; any other modal dialog the
        // command goes on to (the keyboard entry) is closed.
        repondeur.disconnect();
        QObject::connect(&repondeur, &QTimer::timeout, [this, r] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *s = qobject_cast<TSaveAsForm *>(modal)) {
                saveAsVu = true;
                if (r == Treponse::OuiSaveAsAnnule) {
                    s->reject();
                    return;
                }
                s->NomEdit->setText(QStringLiteral("autre"));
                s->OkBtnClick();
            } else if (auto *d = qobject_cast<QDialog *>(modal)) {
                autresModaux.append(QString::fromLatin1(d->metaObject()->className()));
                d->reject();
            }
        });
        repondeur.start(0);
    }
public:
    void instantane()
    {
        pagesAvant = NbrePages;
        pageCouranteAvant = pageCourante;
    }
    // The document is the one prepare() changed, as it was.
    bool intact() const
    {
        return NbrePages >= 1 && NbrePages == pagesAvant && pageCourante == pageCouranteAvant && pages[1]->CommentaireP == Marque
               && NomFichierDonnees == nomAvant && ModifFichier && fenetre->windowTitle() == titreAvant;
    }
    // The changed document, whatever became of its mark.
    bool toujoursLa() const
    {
        return NbrePages >= 1 && NbrePages == pagesAvant && pages[1]->CommentaireP == Marque && NomFichierDonnees == nomAvant;
    }
    void depose(const QStringList &noms)
    {
        QMimeData donnees;
        QList<QUrl> urls;
        for (const QString &n : noms)
            urls.append(QUrl::fromLocalFile(n));
        donnees.setUrls(urls);
        const QPoint centre = fenetre->rect().center();
        QDragEnterEvent entre(centre, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fenetre.get(), &entre);
        QDropEvent depot(centre, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fenetre.get(), &depot);
    }
    static bool acquisitionVisible()
    {
        for (TfenetreAcquisition f : Acquisitions)
            if (QWidget *w = fenetreAcquisition(f); w != nullptr && w->isVisible())
                return true;
        return false;
    }
    int questions() const
    {
        int n = 0;
        for (const Vu::Tvu &v : dialogues->vus)
            n += v.genre == Vu::QuestionAnnuler_;
        return n;
    }

public: // reached by the paths of the tables
    using FenetreDemarree::dialogues;
    using FenetreDemarree::fenetre;
    std::unique_ptr<TServiceBureauScripte> bureau;
    std::unique_ptr<QTemporaryDir> dossier;
    QString doc, cible, nomAvant, titreAvant;
    int pagesAvant = 0, pageCouranteAvant = 0;
    QTimer repondeur;
    bool saveAsVu = false;
    QStringList autresModaux;
    TsessionEssai session;
};

// A path that closes or replaces the document.
struct Tchemin
{
    const char *nom;
    std::function<void(QuestionSauvegarde &)> avant; // after the change, before the snapshot
    std::function<void(QuestionSauvegarde &)> agit;
    bool question = true;   // the path asks (false: it keeps the document whatever happens)
    bool sansNom = true;    // the path exists for data of no file
};

} // namespace

// Every path, every answer: Cancel, and Yes with a save that wrote nothing, keep the
// document, its pages, name and mark, and stop the command; No and a save that wrote go on.
TEST_F(QuestionSauvegarde, EveryPathKeepsTheDocumentUnlessTheUserLetsItGo)
{
    std::vector<Tchemin> chemins = {
        {"Quitter", {}, [](QuestionSauvegarde &t) { t.fenetre->ExitItem->trigger(); }},
        {"close button", {}, [](QuestionSauvegarde &t) { t.fenetre->close(); }},
        {"Fermer", {}, [](QuestionSauvegarde &t) { t.fenetre->fileCloseItem->trigger(); }},
        {"Ouvrir...", {}, [](QuestionSauvegarde &t) { t.fenetre->FileOpenItem->trigger(); }},
        {"Exemples", {}, [](QuestionSauvegarde &t) { t.fenetre->ExemplesItem->trigger(); }},
        {"recent file", {}, [](QuestionSauvegarde &t) { t.fenetre->MenuItem0->trigger(); }},
        {"Nouveau > Simulation", {}, [](QuestionSauvegarde &t) { t.fenetre->FileNewSimulationItem->trigger(); }},
        {"Nouveau > Clavier", {}, [](QuestionSauvegarde &t) { t.fenetre->FileNewClavierItem->trigger(); }},
        {"Nouveau > Presse-papiers", {}, [](QuestionSauvegarde &t) { t.fenetre->FileNewClipItem->trigger(); }},
        {"Coller document", {}, [](QuestionSauvegarde &t) { t.fenetre->CollerNewDocItem->trigger(); }},
        {"Récupération sauvegarde auto.", {}, [](QuestionSauvegarde &t) { t.fenetre->RecupItem->trigger(); },
         true, false},
        {"drop", {},
         [](QuestionSauvegarde &t) {
             t.depose({t.cible});
             QCoreApplication::processEvents(); // the files open once the drop is over
         }},
        {"file handed over", {}, [](QuestionSauvegarde &t) { t.fenetre->OuvreFichierExterieur(t.cible); }},
        {"end of the desktop session", {}, [](QuestionSauvegarde &t) { t.fenetre->FinSessionBureau(t.session); }},
    };
    const std::pair<const char *, QAction *Ui::TFMesurielMain::*> items[] = {
        {"Chronophotographie", &Ui::TFMesurielMain::ChronoPhotoMenu},
        {"Numérisation courbes", &Ui::TFMesurielMain::ImageItem},
        {"Interférences", &Ui::TFMesurielMain::OptiqueItem},
        {"Vidéo", &Ui::TFMesurielMain::VideoItem},
        {"Arduino", &Ui::TFMesurielMain::ArduinoItem},
        {"Oscillo Arduino", &Ui::TFMesurielMain::OscilloArduinoItem}};
    for (const auto &[nom, item] : items)
        chemins.push_back({nom, {}, [item](QuestionSauvegarde &t) { (t.fenetre.get()->*item)->trigger(); }});
    const std::pair<const char *, TmodeAcquisition> sources[] = {
        {"new page, chronophotography document", AcqChrono}, {"new page, digitised document", AcqCourbes},
        {"new page, interference document", AcqBitMap},      {"new page, video document", AcqVideo},
        {"new page, Arduino document", AcqArduino},          {"new page, oscilloscope document", AcqOscilloArduino}};
    for (const auto &[nom, mode] : sources)
        chemins.push_back({nom, [m = mode](QuestionSauvegarde &) { ModeAcquisition = m; },
                           [](QuestionSauvegarde &t) { t.fenetre->PageAddBtn->click(); }, false});
    const char *fermetures[] = {"closing the chronophotography window on an empty page",
                                "closing the digitising window on an empty page",
                                "closing the interference window on an empty page",
                                "closing the video window on an empty page",
                                "closing the Arduino window on an empty page",
                                "closing the oscilloscope window on an empty page"};
    for (std::size_t k = 0; k < std::size(Acquisitions); ++k)
        chemins.push_back({fermetures[k],
                           [f = Acquisitions[k]](QuestionSauvegarde &t) {
                               // The window open beside a changed document whose current page is
                               // empty.
                               ServiceAcquisition().Montre(f);
                               ASSERT_TRUE(AjoutePage());
                               t.fenetre->MajPageCourante();
                               ModifFichier = true;
                           },
                           [f = Acquisitions[k]](QuestionSauvegarde &) { fenetreAcquisition(f)->close(); }});

    for (const Tchemin &c : chemins)
        for (Treponse r : {Treponse::Annuler, Treponse::OuiSaveAsAnnule, Treponse::OuiEcritureEchoue, Treponse::Non,
                           Treponse::OuiEnregistre}) {
            if (r == Treponse::OuiSaveAsAnnule && !c.sansNom)
                continue;
            SCOPED_TRACE(std::string(c.nom) + " / " + nomReponse(r));
            fenetre->show();
            for (TfenetreAcquisition f : Acquisitions)
                if (QWidget *w = fenetreAcquisition(f))
                    w->hide();
            session = {};
            prepare(r);
            if (c.avant)
                c.avant(*this);
            instantane();
            c.agit(*this);
            repondeur.stop();
            QFile(dossier->path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QDir(doc).removeRecursively(); // the folder a failed write stood against
            const bool fenetreOuverte = fenetre->isVisible();
            const bool session = std::string(c.nom) == "end of the desktop session";
            EXPECT_TRUE(autresModaux.isEmpty() || (!garde(r) && QString::fromLatin1(c.nom).contains(u"Clavier")))
                << autresModaux.join(u' ').toStdString();
            if (!c.question) { // the document stays: the window's transfer will add its page
                EXPECT_EQ(questions(), 0);
                EXPECT_TRUE(intact());
                EXPECT_TRUE(acquisitionVisible());
                continue;
            }
            ASSERT_EQ(questions(), 1);
            EXPECT_EQ(dialogues->vus[0].message, nomAvant.isEmpty()
                                                     ? QStringLiteral("Sauvegarde des données")
                                                     : QStringLiteral("Sauvegarde des modifications de doc.mw3"));
            EXPECT_EQ(saveAsVu, r == Treponse::OuiSaveAsAnnule);
            if (r == Treponse::OuiEcritureEchoue) { // the writer said why
                EXPECT_EQ(std::count_if(dialogues->vus.begin(), dialogues->vus.end(),
                                        [](const Vu::Tvu &v) { return v.genre == Vu::Erreur_; }),
                          1);
            }
            if (garde(r)) {
                EXPECT_TRUE(intact());
                EXPECT_TRUE(fenetreOuverte);
                EXPECT_FALSE(acquisitionVisible());
                EXPECT_TRUE(dialogues->demandes.empty()); // no file was asked for
                EXPECT_EQ(this->session.annulee, session);
                continue;
            }
            if (r == Treponse::OuiEnregistre) {
                EXPECT_TRUE(contenu(doc).contains(Marque.toLatin1())) << "the changed page was written";
            }
            if (session) {
                // The session goes on to its end; the document stays until the window closes.
                EXPECT_FALSE(this->session.annulee);
                EXPECT_EQ(this->session.liberee, 1);
                EXPECT_EQ(ModifFichier, r == Treponse::Non);
                EXPECT_TRUE(toujoursLa());
                continue;
            }
            // The command went on: the changed document is gone.
            EXPECT_FALSE(toujoursLa());
        }
}

// The session asks for leave to ask only when there is something to lose, and without that
// leave it asks nothing and lets the session end.
TEST_F(QuestionSauvegarde, TheSessionEndAsksOnlyWithLeaveAndSomethingToLose)
{
    TsessionEssai sansModif;
    fenetre->FinSessionBureau(sansModif);
    EXPECT_EQ(sansModif.demandes, 0);

    ModifFichier = true;
    TsessionEssai sansInteraction;
    sansInteraction.interaction = false;
    fenetre->FinSessionBureau(sansInteraction);
    EXPECT_EQ(sansInteraction.demandes, 1);
    EXPECT_TRUE(dialogues->vus.empty());
    EXPECT_FALSE(sansInteraction.annulee);
    EXPECT_TRUE(ModifFichier);
    EXPECT_EQ(NbrePages, 1);
}

// After No, the open dialog cancelled leaves no document; a recent file that is gone too.
TEST_F(QuestionSauvegarde, NoThenNothingOpenedLeavesNoDocument)
{
    for (int chemin = 0; chemin < 2; ++chemin) {
        prepare(Treponse::Non);
        repondeur.stop();
        if (chemin == 0) {
            dialogues->noms.clear(); // the open dialog cancelled
            fenetre->FileOpenItem->trigger();
        } else {
            fenetre->MruList = {dossier->filePath(QStringLiteral("parti.mw3"))};
            fenetre->UpdateMenuItems();
            fenetre->MenuItem0->trigger();
            ASSERT_FALSE(dialogues->vus.empty());
            EXPECT_EQ(dialogues->vus.back().genre, Vu::Erreur_);
        }
        SCOPED_TRACE(chemin);
        EXPECT_EQ(NbrePages, 0);
        EXPECT_EQ(pageCourante, 0);
        EXPECT_FALSE(fenetre->FileSaveItem->isEnabled());
        EXPECT_FALSE(fenetre->FileSaveAsItem->isEnabled());
        EXPECT_FALSE(fenetre->FileAddItem->isEnabled());
        EXPECT_FALSE(fenetre->PagesItem->menuAction()->isEnabled());
    }
}

namespace {

// A command that changes the document.
struct Tchangement
{
    const char *nom;
    std::function<void(QuestionSauvegarde &)> agit;
};

} // namespace

// Every command that changes the data marks the document; only a save that wrote it clears
// the mark.
TEST_F(QuestionSauvegarde, EveryChangeMarksTheDocumentAndOnlyASuccessfulSaveClearsIt)
{
    const auto choix = [](Toperation operation, const QString &nom) {
        TSuppressionDlg dlg(FMesurielMain);
        dlg.Operation = operation;
        dlg.nomDefaut = nom;
        dlg.FormShow();
        dlg.OKBtnClick();
    };
    const auto transfert = [] {
        AcquisitionTransfer t(AcqChrono);
        t.colonnes = {{QStringLiteral("t"), QStringLiteral("s"), {0, 0.04, 0.08}},
                      {QStringLiteral("x"), QStringLiteral("m"), {0, 0.1, 0.2}}};
        t.Execute();
    };
    const std::vector<Tchangement> changements = {
        {"page deletion",
         [](QuestionSauvegarde &t) {
             t.dialogues->reponses = {TreponseDialogue::Oui};
             t.fenetre->PageDelClick();
         }},
        {"page cleared",
         [](QuestionSauvegarde &t) {
             t.dialogues->reponses = {TreponseDialogue::Oui};
             FValeurs->RazBtnClick();
         }},
        {"undo of a deletion",
         [](QuestionSauvegarde &t) {
             t.dialogues->reponses = {TreponseDialogue::Oui};
             t.fenetre->PageDelClick();
             ModifFichier = false;
             t.fenetre->UndoItemClick();
         }},
        {"page pasted",
         [](QuestionSauvegarde &t) {
             QGuiApplication::clipboard()->setText(QStringLiteral("t\tx\r\n0\t1\r\n1\t3\r\n"));
             t.fenetre->CollerPageItemClick();
         }},
        {"merge",
         [](QuestionSauvegarde &t) {
             t.dialogues->noms = {t.cible};
             t.fenetre->FileAddItemClick();
         }},
        {"quantity deleted", [&](QuestionSauvegarde &t) {
             t.dialogues->reponses = {TreponseDialogue::Oui};
             choix(oSuppression, QStringLiteral("x"));
         }},
        {"sort", [&](QuestionSauvegarde &) { choix(oTriVariable, QStringLiteral("x")); }},
        {"phase in place", [&](QuestionSauvegarde &) { choix(oPhase, grandeurs[2]->nom); }},
        {"expression added",
         [](QuestionSauvegarde &) {
             FValeurs->Memo->appendPlainText(QStringLiteral("z=2*t"));
             FValeurs->CompileExpressions();
         }},
        {"coordinates OK",
         [](QuestionSauvegarde &t) {
             ASSERT_NE(FcoordonneesPhys, nullptr);
             QTimer::singleShot(0, [] { FcoordonneesPhys->OKBtn->click(); });
             FcoordonneesPhys->Montre();
             (void)t;
         }},
        {"model line typed", [](QuestionSauvegarde &t) { t.fenetre->MemoModele->setPlainText(QStringLiteral("x=a*t+b")); }},
        {"fit ranges reset", [](QuestionSauvegarde &) { ServiceModeles().RazBornesClick(); }},
        {"new keyboard document",
         [](QuestionSauvegarde &t) {
             QTimer::singleShot(0, [] {
                 auto *d = qobject_cast<TNewClavierDlg *>(QApplication::activeModalWidget());
                 ASSERT_NE(d, nullptr);
                 d->GridVariab->item(0, 0)->setText(QStringLiteral("t"));
                 d->OKBtn->click();
             });
             t.fenetre->FileNewClavierItem->trigger();
             EXPECT_EQ(ModeAcquisition, AcqClavier);
         }},
        {"new clipboard document",
         [](QuestionSauvegarde &t) {
             QGuiApplication::clipboard()->setText(QStringLiteral("t\tx\r\n0\t1\r\n1\t3\r\n"));
             t.fenetre->FileNewClipItem->trigger();
             EXPECT_EQ(ModeAcquisition, AcqClipBoard);
         }},
        {"transfer onto the document", [&](QuestionSauvegarde &) { transfert(); }},
        {"transfer after File > Nouveau",
         [&](QuestionSauvegarde &t) {
             ASSERT_TRUE(t.fenetre->VerifSauve()); // nothing to ask: the document closes
             ASSERT_EQ(NbrePages, 0);
             transfert();
         }},
    };
    for (const Tchangement &c : changements) {
        SCOPED_TRACE(c.nom);
        ModifFichier = false;
        prepare(Treponse::Non);
        repondeur.stop();
        ModifFichier = false;
        dialogues->reponses.clear();
        dialogues->vus.clear();
        c.agit(*this);
        EXPECT_TRUE(ModifFichier);
        for (const Vu::Tvu &v : dialogues->vus)
            EXPECT_NE(v.genre, Vu::Erreur_) << v.message.toStdString();
    }

    // Exports, a cancelled Save As and a failed write leave the mark; a save clears it.
    prepare(Treponse::OuiEnregistre); // the name dialog answered "autre" and OK
    fenetre->SaveCSVItemClick();
    EXPECT_TRUE(saveAsVu);
    EXPECT_TRUE(ModifFichier);
    repondeur.stop();
    QTimer refus;
    QObject::connect(&refus, &QTimer::timeout, [] {
        if (auto *s = qobject_cast<TSaveAsForm *>(QApplication::activeModalWidget()))
            s->reject();
    });
    refus.start(0);
    EXPECT_FALSE(fenetre->FileSaveAsItemClick());
    refus.stop();
    EXPECT_TRUE(ModifFichier);
    NomFichierDonnees = dossier->filePath(QStringLiteral("absent/doc.mw3"));
    EXPECT_FALSE(fenetre->FileSaveItemClick());
    EXPECT_TRUE(ModifFichier);
    NomFichierDonnees = doc;
    EXPECT_TRUE(fenetre->FileSaveItemClick());
    EXPECT_FALSE(ModifFichier);
}
