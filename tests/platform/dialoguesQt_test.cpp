// The real message boxes and file dialogs, shown offscreen and answered from a timer.
#include "platform/dialoguesQt.h"

#include "numerics/constmes.h"
#include "numerics/mesutil.h"
#include "platform/bureauScripte.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScopeGuard>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Once the next modal box of type B is up, hands it to the action (which answers it).
template <class B = QMessageBox, class F>
void repondra(F f)
{
    std::function<void(B &)> action = f;
    auto *attente = new QTimer;
    QObject::connect(attente, &QTimer::timeout, [attente, action] {
        if (auto *boite = qobject_cast<B *>(QApplication::activeModalWidget())) {
            attente->stop();
            attente->deleteLater();
            action(*boite);
        }
    });
    attente->start(5);
}

class DialoguesQt : public ::testing::Test
{
protected:
    TServiceDialogueQt qt;
    TgardeServiceDialogue garde{&qt};
};

} // namespace

TEST_F(DialoguesQt, OKMesShowsYesNoHelpAndReturnsYes)
{
    QMessageBox::StandardButtons vus;
    QString texte;
    QMessageBox::Icon icone{};
    QAbstractButton *defaut = nullptr, *oui = nullptr;
    repondra<>([&](QMessageBox &b) {
        vus = b.standardButtons();
        texte = b.text();
        icone = b.icon();
        defaut = b.defaultButton();
        oui = b.button(QMessageBox::Yes);
        b.button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(OKMes(QStringLiteral("Supprimer la page ?"), 7));
    EXPECT_EQ(vus, QMessageBox::Yes | QMessageBox::No | QMessageBox::Help);
    EXPECT_EQ(texte, QStringLiteral("Supprimer la page ?"));
    EXPECT_EQ(icone, QMessageBox::Question);
    EXPECT_EQ(defaut, oui);
}

TEST_F(DialoguesQt, NoHelpWithoutContextAndClosingIsNotYes)
{
    QMessageBox::StandardButtons vus;
    repondra<>([&](QMessageBox &b) {
        vus = b.standardButtons();
        b.reject(); // closed without choosing
    });
    EXPECT_FALSE(OKMes(QStringLiteral("Continuer ?"), 0));
    EXPECT_EQ(vus, QMessageBox::Yes | QMessageBox::No);

    repondra<>([](QMessageBox &b) { b.button(QMessageBox::No)->click(); });
    EXPECT_FALSE(OKformat(QStringLiteral("Supprimer %d points ?"), {4}));

}

// "Aide" opens the help at the topic of the message's context (the units' for a unit not
// recognised, the start of the help for a context without a topic), then the box comes back
// and its answer is the one given then.
TEST_F(DialoguesQt, HelpOpensTheHelpAtItsTopicAndTheQuestionComesBack)
{
    TServiceBureauScripte bureau;
    const QString aide = QUrl::fromLocalFile(FichierAideHtml).toString(QUrl::FullyEncoded);
    const struct
    {
        int contexte;
        QString adresse;
        QMessageBox::StandardButton reponse;
    } cas[] = {{constmes::AideUniteNonReconnue, aide + QStringLiteral("#formules"), QMessageBox::Yes},
               {3, aide, QMessageBox::No}};
    for (const auto &c : cas) {
        bureau.urls.clear();
        int montrees = 0;
        repondra<>([&](QMessageBox &b) {
            ++montrees;
            b.button(QMessageBox::Help)->click();
            repondra<>([&](QMessageBox &encore) {
                ++montrees;
                encore.button(c.reponse)->click();
            });
        });
        EXPECT_EQ(OKMes(constmes::UniteNonReconnue.arg(QStringLiteral("furlong")), c.contexte),
                  c.reponse == QMessageBox::Yes);
        EXPECT_EQ(montrees, 2);
        EXPECT_EQ(bureau.urls, QStringList{c.adresse});
    }
    // An error box too: its help, then its OK.
    bureau.urls.clear();
    repondra<>([&](QMessageBox &b) {
        b.button(QMessageBox::Help)->click();
        repondra<>([](QMessageBox &encore) { encore.button(QMessageBox::Ok)->click(); });
    });
    AfficheErreur(QStringLiteral("Unité non reconnue"), constmes::AideUniteNonReconnue);
    EXPECT_EQ(bureau.urls, QStringList{aide + QStringLiteral("#formules")});
}

TEST_F(DialoguesQt, ErrorBoxAndThreeWayQuestion)
{
    QMessageBox::StandardButtons vus;
    QMessageBox::Icon icone{};
    repondra<>([&](QMessageBox &b) {
        vus = b.standardButtons();
        icone = b.icon();
        b.button(QMessageBox::Ok)->click();
    });
    AfficheErreur(QStringLiteral("Erreur résolution système linéaire"), -2);
    EXPECT_EQ(vus, QMessageBox::Ok | QMessageBox::Help);
    EXPECT_EQ(icone, QMessageBox::Critical);

    repondra<>([](QMessageBox &b) { b.reject(); });
    EXPECT_EQ(ServiceDialogue().QuestionAnnuler(QStringLiteral("Enregistrer ?")), TreponseDialogue::Annuler);
    repondra<>([](QMessageBox &b) { b.button(QMessageBox::No)->click(); });
    EXPECT_EQ(ServiceDialogue().QuestionAnnuler(QStringLiteral("Enregistrer ?")), TreponseDialogue::Non);
}

// The box of a short message, "Manque )", is wide enough for its whole title beside the title
// bar's icon and three buttons (32 pixels each at least), however long the title.
TEST_F(DialoguesQt, AShortMessageKeepsItsTitleWhole)
{
    const QString nom = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(QStringLiteral("Mesuriel : chute libre de la balle"));
    const auto remet = qScopeGuard([nom] { QApplication::setApplicationDisplayName(nom); });
    int largeur = 0;
    QString titre;
    repondra<>([&](QMessageBox &b) {
        largeur = b.width();
        titre = b.windowTitle();
        if (!qEnvironmentVariable("MESURIEL_CAPTURES").isEmpty())
            b.grab().save(qEnvironmentVariable("MESURIEL_CAPTURES") + QStringLiteral("/manque_parenthese.png"));
        b.button(QMessageBox::Ok)->click();
    });
    AfficheErreur(constmes::erManqueParFermante);
    ASSERT_FALSE(titre.isEmpty());
    EXPECT_GE(largeur, QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(titre) + 4 * 32);
}

// The lines of a box's text as its label wraps them.
QStringList lignes(const QLabel &texte)
{
    QStringList r;
    for (const QString &paragraphe : texte.text().split(u'\n')) {
        QTextLayout mise(paragraphe, texte.font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        mise.setTextOption(option);
        mise.beginLayout();
        for (QTextLine l = mise.createLine(); l.isValid(); l = mise.createLine()) {
            l.setLineWidth(texte.contentsRect().width());
            r << paragraphe.mid(l.textStart(), l.textLength()).trimmed();
        }
        mise.endLayout();
    }
    return r;
}

// The native-format question with more and more characters lost: wherever its lines break,
// none ends on the opening guillemet nor starts with the closing one.
TEST_F(DialoguesQt, TheNativeFormatQuestionKeepsItsGuillemetsWithTheirWords)
{
    QString perdus = QStringLiteral("Φ→ρ");
    for (int n = 0; n < 16; ++n, perdus += QStringLiteral(" Θ→Ω")) {
        const QString message = constmes::QuestionFormatXML.arg(
            constmes::CaracteresLieu.arg(perdus, constmes::LieuNoms) + QStringLiteral(", ")
                + constmes::CaracteresLieu.arg(QStringLiteral("≈→?"), constmes::LieuMemo),
            QString());
        QStringList vues;
        repondra<>([&](QMessageBox &b) {
            if (const auto *texte = b.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                vues = lignes(*texte);
            if (n == 0 && !qEnvironmentVariable("MESURIEL_CAPTURES").isEmpty())
                b.grab().save(qEnvironmentVariable("MESURIEL_CAPTURES") + QStringLiteral("/question_format_natif.png"));
            b.reject();
        });
        ServiceDialogue().QuestionAnnuler(message);
        ASSERT_GT(vues.size(), 3) << n;
        for (const QString &l : vues)
            EXPECT_FALSE(l.endsWith(u'«') || l.startsWith(u'»')) << n << ": " << l.toStdString();
    }
}

TEST_F(DialoguesQt, FileChoicesOpenInTheFolderWithTheFiltersAndCancelGivesNoName)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString existant = dossier.filePath(QStringLiteral("mesures.mw3"));
    QFile(existant).open(QIODevice::WriteOnly);
    const QStringList filtres{QStringLiteral("Mesuriel (*.mw3)"), QStringLiteral("Tous (*)")};

    QString titre, repertoire;
    QStringList filtresVus;
    QFileDialog::AcceptMode mode{};
    repondra<QFileDialog>([&](QFileDialog &d) {
        titre = d.windowTitle();
        repertoire = d.directory().absolutePath();
        filtresVus = d.nameFilters();
        mode = d.acceptMode();
        d.selectFile(existant);
        static_cast<QDialog &>(d).accept(); // as the Open or Save button does
    });
    EXPECT_EQ(NomFichierOuvrir({QStringLiteral("Ouvrir"), dossier.path(), {}, filtres}), existant);
    EXPECT_EQ(titre, QStringLiteral("Ouvrir"));
    EXPECT_EQ(repertoire, QDir(dossier.path()).absolutePath());
    EXPECT_EQ(filtresVus, filtres);
    EXPECT_EQ(mode, QFileDialog::AcceptOpen);

    repondra<QFileDialog>([](QFileDialog &d) { d.reject(); });
    EXPECT_TRUE(NomFichierOuvrir({QString(), dossier.path(), {}, filtres}).isEmpty());
}

// What a user without a printer reads, and the open dialog in a folder of examples: the
// first filter shows every file the program opens. Kept as pictures in $MESURIEL_CAPTURES.
TEST_F(DialoguesQt, NoPrinterBoxAndTheOpenDialogShowEverythingThatOpens)
{
    const QString dossierCaptures = qEnvironmentVariable("MESURIEL_CAPTURES");
    QString texte;
    repondra<>([&](QMessageBox &b) {
        texte = b.text();
        if (!dossierCaptures.isEmpty())
            b.grab().save(dossierCaptures + QStringLiteral("/aucune_imprimante.png"));
        b.button(QMessageBox::Ok)->click();
    });
    AfficheErreur(constmes::AucuneImprimante);
    EXPECT_EQ(texte, constmes::AucuneImprimante);

    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QStringList exemples{QStringLiteral("ChuteLibre.mw3"), QStringLiteral("Diapason.wav"),
                               QStringLiteral("mesures.csv"), QStringLiteral("releve.txt"), QStringLiteral("titrage.mxml")};
    for (const QString &nom : exemples)
        QFile(dossier.filePath(nom)).open(QIODevice::WriteOnly);
    QStringList vus;
    repondra<QFileDialog>([&](QFileDialog &d) {
        const QStringList motifs = d.selectedNameFilter().section(u'(', 1).chopped(1).split(u' ');
        for (const QString &nom : exemples)
            if (QDir::match(motifs, nom))
                vus.append(nom);
        // The listing fills in the background: given time before the picture.
        for (int i = 0; i < 30; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!dossierCaptures.isEmpty())
            d.grab().save(dossierCaptures + QStringLiteral("/ouvrir_exemples.png"));
        d.reject();
    });
    QStringList filtres(std::begin(constmes::FiltresOuvrir), std::end(constmes::FiltresOuvrir));
    EXPECT_TRUE(NomFichierOuvrir({QStringLiteral("Ouvrir"), dossier.path(), {}, filtres}).isEmpty());
    EXPECT_EQ(vus, exemples);
}

// A message of more lines than the screen holds (the losses of a file of garbage), or a list
// of titles longer than it, fits the screen with its buttons in sight: the lines past the
// room left out and said ("… et 38 autres"), the list cut after whole titles.
TEST_F(DialoguesQt, AMessageTallerThanTheScreenIsCutToFitIt)
{
    QStringList lignesPerdues;
    for (int i = 1; i <= 43; ++i)
        lignesPerdues.append(QStringLiteral("Colonne « V%1 » : %2 cellules illisibles, valeurs manquantes").arg(i).arg(i * 7));
    QStringList titres;
    for (int i = 1; i <= 400; ++i)
        titres.append(QStringLiteral("« colonne %1 »").arg(i));
    const QString liste = constmes::ColonnesSansValeur.arg(titres.join(QStringLiteral(", ")));
    const struct
    {
        const char *capture;
        QString message;
    } cas[] = {{"message_43_lignes.png", lignesPerdues.join(u'\n')}, {"message_longue_liste.png", liste}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.capture);
        QRect boite, ecran, bouton;
        QString texte;
        repondra<>([&](QMessageBox &b) {
            boite = b.frameGeometry();
            ecran = b.screen()->availableGeometry();
            QAbstractButton *ok = b.button(QMessageBox::Ok);
            bouton = QRect(ok->mapTo(&b, QPoint(0, 0)), ok->size());
            texte = b.text();
            if (!qEnvironmentVariable("MESURIEL_CAPTURES").isEmpty())
                b.grab().save(qEnvironmentVariable("MESURIEL_CAPTURES") + u'/' + QLatin1String(c.capture));
            ok->click();
        });
        AfficheErreur(c.message);
        EXPECT_LE(boite.height(), ecran.height());
        EXPECT_LE(boite.width(), ecran.width());
        EXPECT_LE(bouton.bottom(), boite.height());
        EXPECT_TRUE(texte.endsWith(QStringLiteral(" autres"))) << texte.toStdString();
        EXPECT_LT(texte.size(), c.message.size());
    }
    // The first lines are kept whole, and the count of those left out is said.
    QString texte;
    repondra<>([&](QMessageBox &b) {
        texte = b.text();
        b.button(QMessageBox::Ok)->click();
    });
    AfficheErreur(lignesPerdues.join(u'\n'));
    const QStringList montrees = texte.split(u'\n');
    ASSERT_GE(montrees.size(), 3);
    EXPECT_EQ(montrees.front(), QString(lignesPerdues.front()).replace(QStringLiteral("« "), QStringLiteral("«\u00A0"))
                                    .replace(QStringLiteral(" »"), QStringLiteral("\u00A0»")));
    EXPECT_EQ(montrees.back(), constmes::EtAutres.arg(43 - (montrees.size() - 1)));
    // A short message is shown whole.
    repondra<>([&](QMessageBox &b) {
        texte = b.text();
        b.button(QMessageBox::Ok)->click();
    });
    AfficheErreur(constmes::erFormatFichier);
    EXPECT_EQ(texte, constmes::erFormatFichier);
}
