// The Help menu: help files and web pages through the desktop, the examples, the about box,
// and the language of the interface; the dialogs' "Aide" buttons.
#include "programme_fixture.h"

#include "app/aPropos.h"
#include "app/adresses.h"
#include "app/langue.h"
#include "app/reglagesProgramme.h"
#include "document/modele/pages.h"
#include "platform/bureauScripte.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace {

class Aide : public FenetreDemarree
{
protected:
    void SetUp() override
    {
        FenetreDemarree::SetUp();
        demarre();
    }
    std::vector<QString> messages() const
    {
        std::vector<QString> r;
        for (const auto &v : dialogues->vus)
            r.push_back(v.message);
        return r;
    }
};

// The help files and web pages go to the desktop; when it fails, the user is told which.
TEST_F(Aide, HelpAndWebPagesGoThroughTheDesktop)
{
    TServiceBureauScripte bureau;
    for (QAction *item : {fenetre->AideItem, fenetre->TOCitem, fenetre->ListeMesItem, fenetre->WebItem})
        item->trigger();
    EXPECT_EQ(bureau.fichiers, (QStringList{FichierAideHtml, FichierAidePdf}));
    EXPECT_EQ(bureau.urls, (QStringList{AdresseListe, AdresseSite}));
    EXPECT_TRUE(dialogues->vus.empty());
    EXPECT_TRUE(FichierAideHtml.endsWith(QStringLiteral("share/mesuriel/Aide/Mesuriel.html")));

    bureau.accepte = false;
    for (QAction *item : {fenetre->AideItem, fenetre->TOCitem, fenetre->ListeMesItem, fenetre->WebItem})
        item->trigger();
    EXPECT_EQ(messages(), (std::vector<QString>{QStringLiteral("impossible de trouver l'aide"),
                                                QStringLiteral("Impossible d'accéder à Aide Mesuriel"),
                                                QStringLiteral("Impossible d'accéder à ") + AdresseListe,
                                                QStringLiteral("Impossible d'accéder à ") + AdresseSite}));
    for (const auto &v : dialogues->vus)
        EXPECT_EQ(v.genre, TServiceDialogueScripte::Erreur_);
}

// "Aide" in the keyboard entry of a new document and in the LaTeX export opens the help at
// its topic and leaves the dialog open; when the desktop cannot, the user is told.
TEST_F(Aide, TheDialogsHelpButtonsOpenTheHelpAtTheirTopic)
{
    TServiceBureauScripte bureau;
    const QString aide = QUrl::fromLocalFile(FichierAideHtml).toString(QUrl::FullyEncoded);
    const struct
    {
        QAction *item;
        const char *rubrique;
    } cas[] = {{fenetre->FileNewClavierItem, "saisie"}, {fenetre->LatexMenu, "fichiers"}};
    for (const bool accepte : {true, false})
        for (const auto &c : cas) {
            SCOPED_TRACE(c.rubrique);
            bureau.urls.clear();
            bureau.accepte = accepte;
            dialogues->vus.clear();
            bool ouvert = false, resteOuvert = false;
            QTimer::singleShot(0, [&] {
                auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                ASSERT_NE(d, nullptr);
                ouvert = true;
                auto *bouton = d->findChild<QPushButton *>(QStringLiteral("HelpBtn"));
                ASSERT_NE(bouton, nullptr);
                EXPECT_TRUE(bouton->isVisible());
                bouton->click();
                resteOuvert = d->isVisible();
                d->reject();
            });
            c.item->trigger();
            EXPECT_TRUE(ouvert);
            EXPECT_TRUE(resteOuvert);
            EXPECT_EQ(bureau.urls, QStringList{aide + u'#' + QString::fromLatin1(c.rubrique)});
            EXPECT_EQ(messages(), accepte ? std::vector<QString>{}
                                          : std::vector<QString>{QStringLiteral("impossible de trouver l'aide")});
        }
}

// "Exemples" asks to save first, then opens the chosen example from the examples folder.
TEST_F(Aide, ExamplesAskToSaveThenOpenFromTheirFolder)
{
    ModifFichier = true;
    dialogues->reponses = {TreponseDialogue::Annuler};
    fenetre->ExemplesItem->trigger();
    EXPECT_EQ(dialogues->vus.size(), 1u);
    EXPECT_TRUE(dialogues->demandes.empty());
    EXPECT_EQ(NbrePages, 1);
    ModifFichier = false;
    fenetre->ExemplesItem->trigger(); // the choice cancelled: the document was closed
    ASSERT_EQ(dialogues->demandes.size(), 1u);
    EXPECT_EQ(dialogues->demandes[0].fichier.titre, u"Ouvrir");
    EXPECT_EQ(dialogues->demandes[0].fichier.dossier, RepExemples);
    EXPECT_EQ(NbrePages, 0);
}

// The about box names the platform; its update page goes through the desktop.
TEST_F(Aide, TheAboutBoxReadsMesurielPourLinux)
{
    TAboutBox boite(fenetre.get());
    boite.show();
    EXPECT_EQ(boite.windowTitle(), u"A propos");
    EXPECT_EQ(boite.ProductName->text(), u"Mesuriel pour Linux");
    EXPECT_EQ(boite.OKButton->text(), u"OK");
    EXPECT_EQ(boite.ReleaseBtn->text(), u"Version à jour");
    EXPECT_FALSE(boite.ProgramIcon->pixmap().toImage().pixelColor(32, 32).alpha() == 0);
    capture(&boite, QStringLiteral("a_propos"));
    TServiceBureauScripte bureau;
    boite.ReleaseBtn->click();
    EXPECT_EQ(bureau.urls, QStringList{AdresseVersion});
    bureau.accepte = false;
    boite.ReleaseBtn->click();
    EXPECT_EQ(messages(), std::vector<QString>{QStringLiteral("Accès impossible à ") + AdresseVersion});
    boite.OKButton->click();
    EXPECT_EQ(boite.result(), QDialog::Accepted);
}

// Every text of the window: the actions, the widgets' texts and the tabs.
std::map<QString, QString> textes(QWidget *fenetre)
{
    std::map<QString, QString> r;
    int n = 0;
    const auto note = [&](const QObject *o, const QString &texte) {
        r[o->objectName() + u'#' + QString::number(n++)] = texte;
    };
    for (QAction *a : fenetre->findChildren<QAction *>())
        note(a, a->text());
    for (QAbstractButton *b : fenetre->findChildren<QAbstractButton *>())
        note(b, b->text());
    for (QLabel *l : fenetre->findChildren<QLabel *>())
        note(l, l->text());
    for (QTabBar *t : fenetre->findChildren<QTabBar *>())
        for (int i = 0; i < t->count(); ++i)
            note(t, t->tabText(i));
    return r;
}

// English translates the menus, the tabs and the texts of the table, in the windows open and
// in those shown later; French puts back every caption.
TEST_F(Aide, EnglishAndBackToFrench)
{
    fenetre->Aide->setText(QStringLiteral("Aide")); // a text of the table in the help line
    const std::map<QString, QString> francais = textes(fenetre.get());
    fenetre->EnglishAction->trigger();
    EXPECT_EQ(ReglagesProgramme.LanguePstCirc, TLanguagePstCirc::en);
    EXPECT_EQ(ReglagesProgramme.Langue, u"en");
    EXPECT_EQ(fenetre->FileItem->title(), u"File");
    EXPECT_EQ(fenetre->PagesItem->title(), u"Sheets");
    EXPECT_EQ(fenetre->PageSuivItem->text(), u"Next");
    EXPECT_EQ(fenetre->ExitItem->text(), u"Quit Mesuriel");
    EXPECT_EQ(fenetre->WindowTab->tabText(fenetre->WindowTab->indexOf(fenetre->ValeursTab)), u"Quantities");
    EXPECT_EQ(fenetre->WindowTab->tabText(fenetre->WindowTab->indexOf(fenetre->StatTab)), u"Statistics");
    EXPECT_EQ(fenetre->ZoomBtn->text(), u"Magnifier");
    EXPECT_EQ(fenetre->CurseurBtn->text(), u"Tools");
    EXPECT_EQ(fenetre->AjusteBtn->text(), u"Fit");
    EXPECT_EQ(fenetre->BornesBtn->text(), u"Boundaries");
    EXPECT_EQ(fenetre->Aide->text(), u"Help");
    EXPECT_EQ(fenetre->LatexMenu->text(), u"Exporter Latex"); // not in the tables
    fenetre->resize(962, 574);
    capture(fenetre.get(), QStringLiteral("fenetre_anglais"));

    // A window shown later.
    QDialog plusTard;
    auto *disposition = new QVBoxLayout(&plusTard);
    auto *loupe = new QPushButton(QStringLiteral("Loupe"));
    auto *nom = new QLabel(QStringLiteral("Nom"));
    auto *autre = new QLabel(QStringLiteral("Pente"));
    disposition->addWidget(loupe);
    disposition->addWidget(nom);
    disposition->addWidget(autre);
    plusTard.show();
    EXPECT_EQ(loupe->text(), u"Magnifier");
    EXPECT_EQ(nom->text(), u"Name");
    EXPECT_EQ(autre->text(), u"Pente");

    fenetre->FrenchAction->trigger();
    EXPECT_EQ(ReglagesProgramme.LanguePstCirc, TLanguagePstCirc::fr);
    EXPECT_EQ(ReglagesProgramme.Langue, u"fr");
    EXPECT_EQ(textes(fenetre.get()), francais);
    EXPECT_EQ(loupe->text(), u"Loupe");
    EXPECT_EQ(nom->text(), u"Nom");

    // Each start is French.
    fenetre->EnglishAction->trigger();
    fenetre.reset();
    ResetDocument();
    fenetre = std::make_unique<TFMesurielMain>();
    EXPECT_EQ(ReglagesProgramme.LanguePstCirc, TLanguagePstCirc::fr);
    EXPECT_EQ(fenetre->FileItem->title(), u"Fichier");
}

// A text changed after the switch is not put back.
TEST(Langue, ATextChangedInEnglishIsLeftAsItIs)
{
    QPushButton bouton(QStringLiteral("Bornes"));
    bouton.show();
    ChoisitLangue(TLanguagePstCirc::en);
    EXPECT_EQ(bouton.text(), u"Boundaries");
    bouton.setText(QStringLiteral("Autre"));
    ChoisitLangue(TLanguagePstCirc::fr);
    EXPECT_EQ(bouton.text(), u"Autre");
    EXPECT_EQ(Lang1(TLanguagePstCirc::en).value(QStringLiteral("Début")), u"Start");
    EXPECT_EQ(Lang1(TLanguagePstCirc::en).size(), 43);
    EXPECT_TRUE(Lang1(TLanguagePstCirc::fr).isEmpty());
}

// Each acquisition window of Fichier > Nouveau has a how-to section in the help, named by
// its menu command as the menu shows it.
TEST_F(Aide, HelpHasAHowToForEachAcquisitionWindow)
{
    QFile f(QStringLiteral(MESURIEL_FIXTURES "/../../share/mesuriel/Aide/Mesuriel.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString aide = QString::fromUtf8(f.readAll());
    const QStringList sections = aide.split(QStringLiteral("<h3"));
    for (QAction *item : {fenetre->ArduinoItem, fenetre->OscilloArduinoItem, fenetre->VideoItem, fenetre->ImageItem,
                          fenetre->ChronoPhotoMenu, fenetre->OptiqueItem}) {
        const QString commande = QStringLiteral("<b>Fichier &gt; Nouveau &gt; ") + item->text() + QStringLiteral("</b>");
        EXPECT_TRUE(std::any_of(sections.begin() + 1, sections.end(),
                                [&commande](const QString &s) { return s.contains(commande); }))
            << item->text().toStdString();
    }
    // The board's protocol: the oscilloscope's commands.
    for (const char *ordre : {"<code>T</code>", "<code>C</code>", "<code>H</code>", "<code>G</code>",
                              "<code>Start</code>", "<code>Stop</code>"})
        EXPECT_TRUE(aide.contains(QLatin1String(ordre))) << ordre;
}

} // namespace
