// The shared file-name dialog, offscreen and without exec(): its captions, the names it
// gives, Cancel, and the question before an existing file is replaced.
#include "files/saveasU.h"

#include "numerics/constmes.h"
#include "numerics/dialogueScripte.h"
#include "numerics/mesutil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

// Each test gets its own documents folder: RepDocuments, a global, points at a temporary directory
// for the test and is put back afterwards, and dialogues scripts the answers to any question while
// recording each message shown.
class SaveAs : public ::testing::Test
{
protected:
    // An ASSERT here stops the test before any name is built, so no test runs against the real
    // documents folder when a temporary directory could not be made.
    void SetUp() override
    {
        ASSERT_TRUE(documents.isValid() && ailleurs.isValid());
        // The trailing '/' matters: the dialog shows RepDocuments as it stands, and a name typed
        // without a folder must come out as documents.filePath(name).
        RepDocuments = documents.path() + u'/';
        dialogue.extension = u".csv"_s;
    }
    // avant was read when the fixture was built, before SetUp changed RepDocuments, so this
    // restores the value from before the test.
    void TearDown() override { RepDocuments = avant; }

    // Types the name, shows the folder and clicks OK; true when the dialog closed with OK.
    bool Choisit(const QString &nom)
    {
        dialogue.NomEdit->setText(nom);
        dialogue.FormActivate();
        // Set to Rejected first, so an Accepted left by an earlier call cannot pass for this one
        // when OkBtnClick keeps the dialog open, as after a No.
        dialogue.setResult(QDialog::Rejected);
        dialogue.OkBtnClick();
        return dialogue.result() == QDialog::Accepted;
    }
    QString Doc(const QString &nom) const { return documents.filePath(nom); }

    QString avant = RepDocuments;
    QTemporaryDir documents, ailleurs;
    // vus holds each message the code showed, and reponses gives the answers in the order the
    // questions come.
    TServiceDialogueScripte dialogues;
    TSaveAsForm dialogue;
};

TEST_F(SaveAs, CaptionsAndFolderAreShown)
{
    EXPECT_EQ(dialogue.windowTitle(), "Enregistrer");
    EXPECT_EQ(dialogue.findChild<QLabel *>("Label1")->text(), "Nom du fichier :");
    EXPECT_EQ(dialogue.findChild<QLabel *>("Label3")->text(), u"Les fichiers sont enregistrés dans  :"_s);
    EXPECT_EQ(dialogue.OkBtn->text(), "Enregistrer");
    EXPECT_EQ(dialogue.CancelBtn->text(), "Abandon");
    dialogue.FormActivate();
    EXPECT_EQ(dialogue.PathLabel->text(), RepDocuments);

    dialogue.setWindowTitle(u"Sauvegarde au format CSV"_s);
    dialogue.NomEdit->setText(u"mesures de la séance"_s);
    dialogue.show();
    const QImage image = dialogue.grab().toImage();
    EXPECT_GE(image.width(), 374);
    EXPECT_GE(image.height(), 121);
    // Only when MESURIEL_CAPTURES names a folder is the picture saved there; otherwise nothing is
    // written.
    if (const QByteArray dossier = qgetenv("MESURIEL_CAPTURES"); !dossier.isEmpty())
        image.save(QString::fromLocal8Bit(dossier) + u"/saveas.png"_s);
}

// A documents folder whose path wraps on two lines or more: every line shown whole, inside the
// dialog, however often it is shown.
TEST_F(SaveAs, AFolderThatWrapsIsShownWhole)
{
    QDir(documents.path()).mkpath(u"Travaux pratiques de physique et chimie/Classe de première S3/Mécanique"_s);
    RepDocuments = documents.filePath(u"Travaux pratiques de physique et chimie/Classe de première S3/Mécanique"_s)
                   + u'/';
    // Two showings, so a layout computed the first time cannot hide a wrong height the second
    // time.
    for (int fois = 0; fois < 2; ++fois) {
        int hauteur = 0, besoin = 0, bas = 0, interieur = 0;
        // DemandeNomFichier blocks in the dialog's modal loop; this single-shot timer runs inside
        // that loop, measures, then rejects so the call returns.
        QTimer::singleShot(0, [&] {
            auto *f = qobject_cast<TSaveAsForm *>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            // Lets pending layout events settle before the sizes are read.
            QCoreApplication::processEvents();
            hauteur = f->PathLabel->height();
            // heightForWidth gives what the wrapped text needs at the label's actual width; a
            // smaller height would clip a line.
            besoin = f->PathLabel->heightForWidth(f->PathLabel->width());
            bas = f->PathLabel->geometry().bottom();
            // The label's bottom must stay above the buttons' top, or the buttons would cover the
            // path.
            interieur = f->OkBtn->geometry().top();
            if (const QByteArray dossier = qgetenv("MESURIEL_CAPTURES"); !dossier.isEmpty() && fois == 0)
                f->grab().save(QString::fromLocal8Bit(dossier) + u"/saveas_dossier_long.png"_s);
            f->reject();
        });
        QString nom;
        DemandeNomFichier(nullptr, u"Sauvegarde au format Latex"_s, u".tex"_s, nom, u"compte rendu"_s);
        // More than 1.5 line spacings proves at least two lines: with a 16-pixel spacing the
        // threshold is 24, and one line needs only 16.
        EXPECT_GT(besoin, QFontMetrics(dialogue.PathLabel->font()).lineSpacing() * 3 / 2); // it wraps
        EXPECT_GE(hauteur, besoin) << fois;
        EXPECT_LT(bas, interieur) << fois;
    }
}

TEST_F(SaveAs, NamesGetTheExtensionAndTheDocumentsFolder)
{
    const QString dir = ailleurs.path();
    // Empty input gets the default name; a different extension is replaced; the extension is
    // matched without regard to case, so B.CSV is kept; a relative folder stays under documents;
    // an absolute one is kept; and the dot in v1.2 is not taken for an extension.
    const std::pair<QString, QString> cas[] = {
        {u""_s, Doc(u"azerty.csv"_s)},
        {u"a.txt"_s, Doc(u"a.csv"_s)},
        {u"mesures"_s, Doc(u"mesures.csv"_s)},
        {u"B.CSV"_s, Doc(u"B.CSV"_s)},
        {u"sous/c"_s, Doc(u"sous/c.csv"_s)},
        {dir + u"/x/y.txt"_s, dir + u"/x/y.csv"_s},
        {dir + u"/v1.2/rapport"_s, dir + u"/v1.2/rapport.csv"_s},
    };
    for (const auto &[tape, attendu] : cas) {
        EXPECT_TRUE(Choisit(tape)) << tape.toStdString();
        EXPECT_EQ(dialogue.nomFichier, attendu);
    }
    // None of these files exists, so no replacement question was asked.
    EXPECT_TRUE(dialogues.vus.empty());
    // NomFichierImpose builds the same kind of name without any dialog.
    EXPECT_EQ(NomFichierImpose(u"essai"_s, u".pdf"_s, dir), dir + u"/essai.pdf"_s);
}

// However the dialog was left last time (Enter in the name, a click on a button, Cancel), the
// next showing gives the keys to the name field with its text selected: what the user types
// replaces the name proposed.
TEST_F(SaveAs, EveryShowingGivesTheKeysToTheSelectedName)
{
    // Makes the fixture's dialog the shared one, and clears that again even when an assertion
    // leaves the test early.
    struct Partage
    {
        explicit Partage(TSaveAsForm *f) { SaveAsForm = f; }
        ~Partage() { SaveAsForm = nullptr; }
    } partage(&dialogue);
    const std::pair<const char *, std::function<void(TSaveAsForm &)>> sorties[] = {
        {"Entrée", [](TSaveAsForm &f) { QTest::keyClick(f.NomEdit, Qt::Key_Return); }},
        {"clic sur Enregistrer", [](TSaveAsForm &f) { QTest::mouseClick(f.OkBtn, Qt::LeftButton); }},
        {"Abandon", [](TSaveAsForm &f) { QTest::mouseClick(f.CancelBtn, Qt::LeftButton); }},
        {"Entrée après Abandon", [](TSaveAsForm &f) { QTest::keyClick(f.NomEdit, Qt::Key_Return); }},
    };
    for (const auto &[sortie, ferme] : sorties) {
        QTimer::singleShot(0, [&] {
            auto *f = qobject_cast<TSaveAsForm *>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            // Focus can arrive a few events after the dialog shows, hence the wait instead of a
            // single check.
            EXPECT_TRUE(QTest::qWaitFor([f] { return QApplication::focusWidget() == f->NomEdit; })) << sortie;
            EXPECT_EQ(f->NomEdit->selectedText(), u"tableau"_s) << sortie;
            // The keys go wherever focus is, as the user's would; if that is not the name field,
            // the name stays "tableau" and the check below fails.
            if (QWidget *touches = QApplication::focusWidget())
                QTest::keyClicks(touches, u"mesures"_s);
            ferme(*f);
        });
        QString nom;
        const bool choisi = DemandeNomFichier(nullptr, u"Sauvegarde au format CSV"_s, u".csv"_s, nom, u"tableau"_s);
        // Only Cancel gives false; Enter after a Cancel must still choose.
        EXPECT_EQ(choisi, std::string_view(sortie) != "Abandon") << sortie;
        if (choisi) {
            EXPECT_EQ(nom, Doc(u"mesures.csv"_s)) << sortie;
        }
    }
}

TEST_F(SaveAs, CancelKeepsTheFormerName)
{
    ASSERT_TRUE(Choisit(u"premier"_s));
    dialogue.NomEdit->setText(u"second"_s);
    dialogue.CancelBtn->click();
    EXPECT_EQ(dialogue.result(), QDialog::Rejected);
    // Cancel leaves nomFichier as the last OK set it, not the text in the field.
    EXPECT_EQ(dialogue.nomFichier, Doc(u"premier.csv"_s));
}

TEST_F(SaveAs, AnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    {
        QFile f(Doc(u"a.csv"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ancien");
    }
    // Shown first, so isVisible below proves the No kept the dialog open.
    dialogue.show();
    // The first Choisit uses the No, the second the Yes.
    dialogues.reponses = {TreponseDialogue::Non, TreponseDialogue::Oui};
    EXPECT_FALSE(Choisit(u"a"_s));
    EXPECT_TRUE(dialogue.isVisible()); // still open for another name
    EXPECT_TRUE(dialogue.nomFichier.isEmpty());
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].genre, TServiceDialogueScripte::Question_);
    EXPECT_EQ(dialogues.vus[0].message, u"Le fichier "_s + Doc(u"a.csv"_s) + u" existe déjà. Le remplacer ?"_s);
    QFile f(Doc(u"a.csv"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // After the No the old content is untouched.
    EXPECT_EQ(f.readAll(), "ancien");

    EXPECT_TRUE(Choisit(u"a"_s));
    EXPECT_FALSE(dialogue.isVisible());
    EXPECT_EQ(dialogue.nomFichier, Doc(u"a.csv"_s));
}

// A name that is a symbolic link: the question names the file the save would replace.
TEST_F(SaveAs, TheQuestionNamesTheFileALinkWouldReplace)
{
    const QString cible = ailleurs.filePath(u"notes.csv"_s);
    {
        QFile f(cible);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mes notes");
    }
    // lien.csv in documents points to a file elsewhere; the question must name that target, cible,
    // since it is the one a save would overwrite.
    ASSERT_TRUE(QFile::link(cible, Doc(u"lien.csv"_s)));
    dialogues.reponses = {TreponseDialogue::Non};
    EXPECT_FALSE(Choisit(u"lien"_s));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"Le fichier "_s + cible + u" existe déjà. Le remplacer ?"_s);
}

} // namespace
