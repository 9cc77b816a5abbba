// A document read with a loss (rows beyond a page, a damaged file) keeps no file name: the
// save question then asks for a new name, and the file it came from stays whole.
#include "programme_fixture.h"

#include "document/modele/pages.h"
#include "files/saveasU.h"

#include <QAction>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

class LecturePerte : public FenetreDemarree
{
protected:
    void SetUp() override
    {
        FenetreDemarree::SetUp();
        demarre();
    }
};

TEST_F(LecturePerte, ALossyReadIsNeverSavedOverItsFile)
{
    QByteArray texte = "ORBELINE MESURIEL WINDOWS 1.0\n\xA3" "1 NOM VAR\nt\n\xA3" "1 PAGE COMMENT\n\n&200000 VALEUR VAR\n";
    for (int i = 0; i < 200000; ++i)
        texte += QByteArray::number(i) + '\n';
    const QString nom = QDir::home().filePath(QStringLiteral("long.mw3"));
    {
        QFile f(nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte);
    }
    dialogues->noms = {nom};
    fenetre->FileOpenItem->trigger();
    ASSERT_EQ(pages[1]->nmes(), 131072);
    ASSERT_FALSE(dialogues->vus.empty());
    EXPECT_EQ(dialogues->vus.back().message, u"131072 lignes au maximum par page, non lues : 68928");
    EXPECT_TRUE(NomFichierDonnees.isEmpty());

    // A change, then "Oui" at the save question: the name is asked for (here refused).
    ModifFichier = true;
    dialogues->vus.clear();
    dialogues->reponses = {TreponseDialogue::Oui};
    bool demande = false;
    QTimer::singleShot(0, [&demande] {
        if (auto *d = qobject_cast<TSaveAsForm *>(QApplication::activeModalWidget())) {
            demande = true;
            d->reject();
        }
    });
    EXPECT_FALSE(fenetre->VerifSauve());
    EXPECT_TRUE(demande);
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].genre, TServiceDialogueScripte::QuestionAnnuler_);
    EXPECT_EQ(contenu(nom), texte); // byte for byte
}

} // namespace
