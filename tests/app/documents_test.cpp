// The document commands of the main window: open, save, save as, merge, recovery, the
// recent files, and the files the desktop hands over or drops, with the data they must not
// lose.
#include "programme_fixture.h"

#include "app/servicesVues.h"
#include "app/valeurs.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "files/mesLatex.h"
#include "files/mesPrint.h"
#include "files/printPdfU.h"
#include "files/mesfile.h"
#include "files/reponseNomFichier.h"
#include "files/saveasU.h"
#include "numerics/constmes.h"
#include "platform/bureauScripte.h"
#include "platform/impression.h"
#include "platform/imprimantes.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPrinter>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Vu = TServiceDialogueScripte;

QString titre(const QString &fichier) { return QStringLiteral("Mesuriel [") + fichier + u']'; }

// Runs repond on the modal dialog of type D that the next command opens, once its exec()
// runs; no such dialog fails the test. montre, when given, becomes true when it ran.
template <class D, class F>
void repondModal(F repond, bool *montre = nullptr)
{
    QTimer::singleShot(0, [repond, montre] {
        auto *dialogue = qobject_cast<D *>(QApplication::activeModalWidget());
        if (dialogue == nullptr) {
            ADD_FAILURE() << "no " << D::staticMetaObject.className();
            return;
        }
        if (montre != nullptr)
            *montre = true;
        repond(*dialogue);
    });
}

class Documents : public FenetreDemarree
{
protected:
    void SetUp() override
    {
        FenetreDemarree::SetUp();
        dossier = std::make_unique<QTemporaryDir>(QDir::home().filePath(QStringLiteral("mesures-XXXXXX")));
        ASSERT_TRUE(dossier->isValid());
        demarre();
    }
    // The window started again on this preferences file.
    void redemarre(const QByteArray &ini)
    {
        fenetre.reset();
        ResetDocument();
        ecritIni(ini);
        fenetre = std::make_unique<TFMesurielMain>();
        demarre();
    }
    // A copy of the two-page native fixture (t, x and computed quantities). The program
    // compiles the memo of a document it opens: there the fixture's derivative is written
    // as the formulas write it, and its line defining a quantity the file does not list
    // is a comment.
    QString copieFixture(const QString &nom) const
    {
        const QString chemin = dossier->filePath(nom);
        QFile::remove(chemin);
        return ecritFixture(chemin) ? chemin : QString();
    }
    static bool ecritFixture(const QString &chemin)
    {
        QByteArray texte = contenu(QStringLiteral(MESURIEL_FIXTURES "/complet.mw3"));
        texte.replace("\nv = dx/dt\n", "\nv = d(x)/d(t)\n");
        texte.replace("\ny = t\xA5+t\xA9 \n", "\n'y = t^4+t^5 \n");
        QFile f(chemin);
        return f.open(QIODevice::WriteOnly) && f.write(texte) == texte.size();
    }
    // Answers the next file-name dialog: the name typed and OK, or Cancel for an empty name.
    void repondNom(const QString &nom)
    {
        repondModal<TSaveAsForm>([this, nom](TSaveAsForm &dialogue) {
            titreNom = dialogue.windowTitle();
            if (nom.isEmpty()) {
                dialogue.reject();
                return;
            }
            dialogue.NomEdit->setText(nom);
            dialogue.OkBtnClick();
            if (dialogue.isVisible()) // the user would not replace the file: Cancel
                dialogue.reject();
        });
    }
    std::vector<QString> erreurs() const
    {
        std::vector<QString> r;
        for (const Vu::Tvu &v : dialogues->vus)
            if (v.genre == Vu::Erreur_)
                r.push_back(v.message);
        return r;
    }
    void ouvre(const QString &nom)
    {
        dialogues->noms = {nom};
        fenetre->FileOpenItem->trigger();
    }
    // The file nom of the test's folder holding texte; its path.
    QString ecrit(const QString &nom, const QByteArray &texte) const
    {
        const QString chemin = dossier->filePath(nom);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(texte) == texte.size()) << chemin.toStdString();
        return chemin;
    }

    std::unique_ptr<QTemporaryDir> dossier; // under the test's HOME
    QString titreNom;
};

// Opening "dir/data" reads dir/data.mw3, lists it first and shows the graph of its variables.
TEST_F(Documents, OpeningANameWithoutExtensionReadsTheNativeFile)
{
    const QString fichier = copieFixture(QStringLiteral("data.mw3"));
    fenetre->MruList = {dossier->filePath(QStringLiteral("autre.mw3"))};
    ouvre(dossier->filePath(QStringLiteral("data")));
    ASSERT_EQ(dialogues->demandes.size(), 1u);
    EXPECT_EQ(dialogues->demandes[0].fichier.titre, u"Ouvrir");
    EXPECT_TRUE(erreurs().empty());
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(pageCourante, 1);
    // The quantities counted as the document opened: at least the file's five Variables.
    EXPECT_GE(fenetre->NbreGrandeursSauvees, 5);
    EXPECT_LE(fenetre->NbreGrandeursSauvees, NbreGrandeurs);
    EXPECT_EQ(NomFichierDonnees, fichier);
    EXPECT_FALSE(ModifFichier);
    EXPECT_EQ(fenetre->MruList, (QStringList{fichier, dossier->filePath(QStringLiteral("autre.mw3"))}));
    EXPECT_EQ(fenetre->windowTitle(), titre(fichier));
    EXPECT_EQ(fenetre->WindowTab->currentWidget(), fenetre->GrapheTab);
    EXPECT_TRUE(fenetre->PanelPage->isVisibleTo(fenetre.get()));
    EXPECT_EQ(fenetre->MenuItem0->text(), u"data.mw3");
    EXPECT_TRUE(fenetre->MenuItem0->isVisible());
    EXPECT_EQ(fenetre->OpenDialog.dossier, dossier->path());
    capture(fenetre.get(), QStringLiteral("document_ouvert"));
}

// A missing file and a file its reader refuses: the message, the name out of the recent
// files, and the default simulation document; the file that was open stays listed.
TEST_F(Documents, AFailedOpenFallsBackToTheSimulationDocument)
{
    const QString bon = copieFixture(QStringLiteral("bon.mw3"));
    const QString mauvais = dossier->filePath(QStringLiteral("mauvais.mw3"));
    {
        QFile f(mauvais);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pas un document\n1 2 3\n");
    }
    const QString absent = dossier->filePath(QStringLiteral("absent"));
    const struct
    {
        QString nom, message, liste;
    } cas[] = {{absent, QStringLiteral("Fichier non trouvé : ") + absent, absent + QStringLiteral(".mw3")},
               {mauvais, QStringLiteral("Format fichier incorrect\nFichier : ") + mauvais, mauvais}};
    for (const auto &c : cas) {
        ouvre(bon);
        fenetre->MruList.append(c.liste);
        dialogues->vus.clear();
        ouvre(c.nom);
        EXPECT_EQ(erreurs(), std::vector<QString>{c.message});
        EXPECT_EQ(fenetre->MruList, QStringList{bon});
        EXPECT_EQ(NbrePages, 1);
        ASSERT_GE(NbreGrandeurs, 1);
        EXPECT_EQ(grandeurs[0]->nom, u"t");
        EXPECT_EQ(fenetre->NbreGrandeursSauvees, NbreGrandeurs); // the simulation's
        EXPECT_EQ(ModeAcquisition, AcqSimulation);
        EXPECT_TRUE(NomFichierDonnees.isEmpty());
        EXPECT_EQ(fenetre->windowTitle(), u"Mesuriel");
        EXPECT_FALSE(ModifFichier);
    }
}

// Whichever reader refuses a file, opened or merged, its message names the file.
TEST_F(Documents, EveryReadErrorNamesItsFile)
{
    const QString bon = copieFixture(QStringLiteral("bon.mw3"));
    for (const char *extension : {"mw3", "mxml", "csv", "txt", "wav"}) {
        SCOPED_TRACE(extension);
        const QString nom = ecrit(u"illisible."_s + QLatin1String(extension), QByteArray("\x01\x02\x03\n", 4));
        ouvre(bon);
        dialogues->vus.clear();
        ouvre(nom);
        EXPECT_EQ(NbrePages, 1);
        std::vector<QString> e = erreurs();
        ASSERT_EQ(e.size(), 1u);
        EXPECT_TRUE(e[0].contains(QDir::toNativeSeparators(nom))) << e[0].toStdString();
        ouvre(bon);
        const int avant = NbrePages;
        dialogues->vus.clear();
        dialogues->noms = {nom};
        fenetre->FileAddItem->trigger();
        EXPECT_EQ(NbrePages, avant);
        e = erreurs();
        ASSERT_EQ(e.size(), 1u);
        EXPECT_TRUE(e[0].contains(QDir::toNativeSeparators(nom))) << e[0].toStdString();
    }
}

// Save of a CSV document writes the XML variant beside it; Save As writes the native file
// and names the document after it.
TEST_F(Documents, SaveWritesXmlForAnotherFormatAndSaveAsTheNativeFile)
{
    const QString csv = dossier->filePath(QStringLiteral("mesures.csv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MESURIEL_FIXTURES "/csv/comma_point.csv"), csv));
    ouvre(csv);
    ASSERT_GE(NbrePages, 1);
    ModifFichier = true;
    EXPECT_TRUE(fenetre->FileSaveItemClick());
    const QString xml = dossier->filePath(QStringLiteral("mesures.mxml"));
    EXPECT_TRUE(contenu(xml).startsWith("<?xml"));
    EXPECT_TRUE(contenu(xml).contains("<Mesuriel"));
    EXPECT_EQ(NomFichierDonnees, xml);
    EXPECT_EQ(fenetre->windowTitle(), titre(xml));
    EXPECT_FALSE(ModifFichier);

    ModifFichier = true;
    repondNom(QStringLiteral("copie"));
    EXPECT_TRUE(fenetre->FileSaveAsItemClick());
    EXPECT_EQ(titreNom, u"Sauvegarde au format Mesuriel");
    const QString natif = RepDocuments + QStringLiteral("copie.mw3");
    EXPECT_TRUE(contenu(natif).startsWith("ORBELINE MESURIEL WINDOWS 1.0"));
    EXPECT_EQ(NomFichierDonnees, natif);
    EXPECT_EQ(fenetre->MruList.value(0), natif);
    EXPECT_EQ(fenetre->windowTitle(), titre(natif));
    EXPECT_FALSE(ModifFichier);

    repondNom(QStringLiteral("table")); // the current page as CSV; the document stays as it is
    fenetre->SaveCSVItem->trigger();
    EXPECT_EQ(titreNom, u"Sauvegarde au format CSV");
    EXPECT_TRUE(contenu(RepDocuments + QStringLiteral("table.csv")).startsWith("t,x"));
    EXPECT_EQ(NomFichierDonnees, natif);
}

// A CSV whose texts hold blanks and separators and whose dates are written year first opens
// with every value in its column, and the cell that is no number is said; exported by
// "Exporter CSV" and opened again, the page comes back whole.
TEST_F(Documents, ACsvOfTextsAndDatesOpensAndExportsWhole)
{
    const QString csv = dossier->filePath(QStringLiteral("meteo.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("date;remarque;T;P\n"
                "2026-12-01;beau temps;12.5;1013\n"
                "2026-12-02;\"vent; pluie\";9;1008\n"
                "2026-12-03;nuages, brume;7,5;1011\n"
                "2026-12-04;dit \"clair\";-2;1020\n"
                "2026-12-05;007;n/a;1019\n");
    }
    const QStringList textes = {"beau temps", "vent; pluie", "nuages, brume", "dit \"clair\"", "007"};
    auto verifie = [&textes] {
        ASSERT_EQ(NbreGrandeurs, 4);
        const CodeGrandeur remarque = IndexNom(QStringLiteral("remarque"));
        ASSERT_NE(remarque, grandeurInconnue);
        EXPECT_EQ(grandeurs[remarque]->fonct.genreC, g_texte);
        EXPECT_EQ(grandeurs[IndexNom(QStringLiteral("date"))]->FormatU, fDate);
        ASSERT_EQ(pages[1]->nmes(), 5);
        const double T[] = {12.5, 9, 7.5, -2, std::numeric_limits<double>::quiet_NaN()}, P[] = {1013, 1008, 1011, 1020, 1019};
        for (int r = 0; r < 5; ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(pages[1]->getTexteVar(remarque, r), textes[r]);
            EXPECT_EQ((*pages[1]->ValeurVar[IndexNom(QStringLiteral("date"))])[r], 46357 + r);
            EXPECT_THAT((*pages[1]->ValeurVar[IndexNom(QStringLiteral("T"))])[r], ::testing::NanSensitiveDoubleEq(T[r]));
            EXPECT_EQ((*pages[1]->ValeurVar[IndexNom(QStringLiteral("P"))])[r], P[r]);
        }
    };
    ouvre(csv);
    EXPECT_TRUE(erreurs().empty());
    verifie();
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, u"Colonne « T » : 1 cellule illisible, valeur manquante"_s);

    repondNom(QStringLiteral("meteo2"));
    fenetre->SaveCSVItem->trigger();
    const QString exporte = RepDocuments + QStringLiteral("meteo2.csv");
    EXPECT_TRUE(contenu(exporte).contains("\n2026-12-01,beau temps,12.5,1013\n")) << contenu(exporte).toStdString();
    dialogues->vus.clear();
    ouvre(exporte);
    EXPECT_TRUE(dialogues->vus.empty());
    verifie();
}

// Each save asks the name in the shared dialog, which gives the keys to the document's name,
// selected: what the user types replaces it, the second time as the first (not
// "tableautableau.csv", not keys lost on the button clicked last time).
TEST_F(Documents, TheNameDialogTakesWhatIsTypedEveryTime)
{
    ouvre(copieFixture(QStringLiteral("tableau.mw3")));
    ASSERT_EQ(QFileInfo(NomFichierDonnees).fileName(), u"tableau.mw3");
    for (const QString &nom : {QStringLiteral("premier"), QStringLiteral("second")}) {
        RepondNomFichier(constmes::TitreSauvegardeCSV, QStringLiteral(".csv"), nom);
        fenetre->SaveCSVItem->trigger();
        EXPECT_TRUE(QFile::exists(RepDocuments + nom + QStringLiteral(".csv"))) << nom.toStdString();
        EXPECT_EQ(SaveAsForm->NomEdit->text(), nom);
    }
    RepondNomFichier(constmes::TitreSauvegardeMesuriel, QStringLiteral(".mw3"), QStringLiteral("copie"));
    EXPECT_TRUE(fenetre->FileSaveAsItemClick());
    EXPECT_EQ(NomFichierDonnees, RepDocuments + QStringLiteral("copie.mw3"));
}

// A CSV whose units line holds U+FFFF, saved (as XML, beside it): the character XML forbids
// is replaced and said, and the document opens again with every quantity.
TEST_F(Documents, ACsvHoldingACharacterXmlForbidsIsSavedAndOpensAgain)
{
    const QString csv = dossier->filePath(QStringLiteral("interdit.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(u"t;x;y\ns;m\uFFFF;V\n0;1,5;2\n1;2,5;3\n"_s.toUtf8());
    }
    ouvre(csv);
    ASSERT_EQ(NbreGrandeurs, 3);
    ASSERT_TRUE(grandeurs[1]->nomUnite().contains(QChar(0xFFFF)));
    dialogues->vus.clear();
    ModifFichier = true;
    ASSERT_TRUE(fenetre->FileSaveItemClick());
    const QString xml = dossier->filePath(QStringLiteral("interdit.mxml"));
    ASSERT_EQ(NomFichierDonnees, xml);
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message,
              u"Caractères interdits en XML, remplacés par « ? » dans le fichier : « U+FFFF » (unités)"_s);

    dialogues->vus.clear();
    ouvre(xml);
    EXPECT_TRUE(erreurs().empty());
    ASSERT_EQ(NbreGrandeurs, 3);
    QStringList noms, unites;
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
        noms.append(grandeurs[c]->nom);
        unites.append(grandeurs[c]->nomUnite());
    }
    EXPECT_EQ(noms, (QStringList{"t", "x", "y"}));
    EXPECT_EQ(unites, (QStringList{"s", "m?", "V"}));
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ((*pages[1]->ValeurVar[1])[1], 2.5);
}

// "g ≈ 9,81" in the memo, saved as a native file, which cannot hold ≈: the save asks, naming
// it. Yes writes the XML document instead, under the name given, and the memo comes back
// whole; No writes the native file, where ≈ becomes "?".
TEST_F(Documents, ASaveAsOfCharactersTheNativeFileCannotHoldOffersXml)
{
    const struct
    {
        TreponseDialogue reponse;
        const char *fichier;
        const char *memo;
    } cas[] = {{TreponseDialogue::Oui, "copie.mxml", "'g ≈ 9,81"}, {TreponseDialogue::Non, "copie.mw3", "'g ? 9,81"}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.fichier);
        ouvre(copieFixture(QStringLiteral("essai.mw3")));
        FValeurs->Memo->appendPlainText(u"'g ≈ 9,81"_s);
        ModifFichier = true;
        dialogues->vus.clear();
        dialogues->reponses = {c.reponse};
        QFile::remove(RepDocuments + QStringLiteral("copie.mw3"));
        QFile::remove(RepDocuments + QStringLiteral("copie.mxml"));
        repondNom(QStringLiteral("copie"));
        ASSERT_TRUE(fenetre->FileSaveAsItemClick());
        ASSERT_EQ(dialogues->vus.size(), 1u);
        EXPECT_EQ(dialogues->vus[0].genre, Vu::QuestionAnnuler_);
        EXPECT_TRUE(dialogues->vus[0].message.startsWith(
            u"Le format .mw3 ne peut pas garder ces caractères, qu'il remplace : « ≈→? » (mémo).\n"_s));
        const QString fichier = RepDocuments + QString::fromUtf8(c.fichier);
        EXPECT_EQ(NomFichierDonnees, fichier);
        EXPECT_EQ(fenetre->windowTitle(), titre(fichier));
        EXPECT_EQ(fenetre->MruList.value(0), fichier);
        EXPECT_FALSE(ModifFichier);
        EXPECT_EQ(QFileInfo::exists(RepDocuments + QStringLiteral("copie.mw3")), c.reponse == TreponseDialogue::Non);

        ouvre(fichier);
        EXPECT_TRUE(erreurs().empty());
        EXPECT_TRUE(FValeurs->Memo->toPlainText().split(u'\n').contains(QString::fromUtf8(c.memo)))
            << FValeurs->Memo->toPlainText().toStdString();
    }
    // Cancel saves nothing and keeps the document's name and mark; the question comes first,
    // and no name is asked after it.
    const QString nom = NomFichierDonnees;
    FValeurs->Memo->appendPlainText(u"'g ≈ 9,81"_s);
    ModifFichier = true;
    dialogues->reponses = {TreponseDialogue::Annuler};
    EXPECT_FALSE(fenetre->FileSaveAsItemClick());
    EXPECT_EQ(NomFichierDonnees, nom);
    EXPECT_TRUE(ModifFichier);
}

// Whatever name a save writes, another file of that name is replaced only after a question
// that names it: the XML document of a CSV (Enregistrer), the XML document chosen at the
// native save's question (Enregistrer; Enregistrer sous…, whose name dialog then asks about
// the .mxml it writes, never about the .mw3 it does not).
TEST_F(Documents, ASaveReplacesAnotherFileOnlyWhenTheUserAgrees)
{
    const QByteArray autre = "un autre document\n";
    const auto ecrit = [&autre](const QString &chemin) {
        QFile f(chemin);
        return f.open(QIODevice::WriteOnly) && f.write(autre) == autre.size();
    };
    const auto remplacer = [](const QString &fichier) { return u"Le fichier %1 existe déjà. Le remplacer ?"_s.arg(fichier); };

    // A CSV document: Enregistrer writes mesures.mxml, which belongs to another document.
    const QString csv = dossier->filePath(QStringLiteral("mesures.csv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MESURIEL_FIXTURES "/csv/comma_point.csv"), csv));
    const QString xml = dossier->filePath(QStringLiteral("mesures.mxml"));
    ASSERT_TRUE(ecrit(xml));
    ouvre(csv);
    for (const bool accepte : {false, true}) {
        SCOPED_TRACE(accepte);
        ModifFichier = true;
        dialogues->vus.clear();
        dialogues->reponses = {accepte ? TreponseDialogue::Oui : TreponseDialogue::Non};
        fenetre->FileSaveItem->trigger();
        ASSERT_EQ(dialogues->vus.size(), 1u);
        EXPECT_EQ(dialogues->vus[0].genre, Vu::Question_);
        EXPECT_EQ(dialogues->vus[0].message, remplacer(xml));
        EXPECT_EQ(contenu(xml) == autre, !accepte);
        EXPECT_EQ(ModifFichier, !accepte);
        EXPECT_EQ(NomFichierDonnees, accepte ? xml : csv);
    }

    // A native document whose memo holds ≈: Yes to the XML document at Enregistrer, whose
    // essai.mxml is another document; the native file is left as it was either way.
    const QString natif = copieFixture(QStringLiteral("essai.mw3"));
    const QString xmlNatif = dossier->filePath(QStringLiteral("essai.mxml"));
    ASSERT_TRUE(ecrit(xmlNatif));
    ouvre(natif);
    const QByteArray avant = contenu(natif);
    FValeurs->Memo->appendPlainText(u"'g ≈ 9,81"_s);
    for (const bool accepte : {false, true}) {
        SCOPED_TRACE(accepte);
        ModifFichier = true;
        dialogues->vus.clear();
        dialogues->reponses = {TreponseDialogue::Oui, accepte ? TreponseDialogue::Oui : TreponseDialogue::Non};
        fenetre->FileSaveItem->trigger();
        ASSERT_EQ(dialogues->vus.size(), 2u);
        EXPECT_EQ(dialogues->vus[0].genre, Vu::QuestionAnnuler_);
        EXPECT_EQ(dialogues->vus[1].genre, Vu::Question_);
        EXPECT_EQ(dialogues->vus[1].message, remplacer(xmlNatif));
        EXPECT_EQ(contenu(natif), avant);
        EXPECT_EQ(contenu(xmlNatif) == autre, !accepte);
        EXPECT_EQ(NomFichierDonnees, accepte ? xmlNatif : natif);
    }

    // Enregistrer sous… "copie", Yes to the XML document: copie.mw3 is not asked about, being
    // left alone; copie.mxml is, and is replaced only after Yes.
    const QString copieNatif = RepDocuments + QStringLiteral("copie.mw3");
    const QString copieXml = RepDocuments + QStringLiteral("copie.mxml");
    ASSERT_TRUE(ecrit(copieNatif));
    ASSERT_TRUE(ecrit(copieXml));
    for (const bool accepte : {false, true}) {
        SCOPED_TRACE(accepte);
        ModifFichier = true;
        dialogues->vus.clear();
        dialogues->reponses = {TreponseDialogue::Oui, accepte ? TreponseDialogue::Oui : TreponseDialogue::Non};
        repondNom(QStringLiteral("copie"));
        fenetre->FileSaveAsItem->trigger();
        ASSERT_EQ(dialogues->vus.size(), 2u);
        EXPECT_EQ(dialogues->vus[0].genre, Vu::QuestionAnnuler_);
        EXPECT_EQ(dialogues->vus[1].message, remplacer(copieXml));
        EXPECT_EQ(contenu(copieNatif), autre);
        EXPECT_EQ(contenu(copieXml) == autre, !accepte);
        EXPECT_EQ(NomFichierDonnees, accepte ? copieXml : xmlNatif);
        EXPECT_EQ(ModifFichier, !accepte);
    }
}

// A document whose names the native file's coding makes one (Φ and ρ are both the byte of
// ρ), with a text Variable's meaning and a last row holding only an uncertainty, saved by
// Enregistrer sous… with No at the question (the native file, with its replacements): the
// question says what Φ becomes, and the file opens again, as does the recovery copy, with
// every quantity, the formula that names Φ, the meaning and the last row.
TEST_F(Documents, ANativeFileOfNamesItsCodingMakesOneOpensAgainWithAll)
{
    const QString xml = dossier->filePath(QStringLiteral("grec.mxml"));
    {
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Mesuriel>\n"
                u"<Memo>\"s = Φ + 10*ρ\"</Memo>\n"
                u"<VARIABLE Nom=\"t\"><GenreCalcul>0</GenreCalcul><Valeur Page=\"1\">0 1 \"\"</Valeur></VARIABLE>\n"
                u"<VARIABLE Nom=\"Φ\"><GenreCalcul>0</GenreCalcul><Valeur Page=\"1\">1 2 \"\"</Valeur></VARIABLE>\n"
                u"<VARIABLE Nom=\"ρ\"><GenreCalcul>0</GenreCalcul><Valeur Page=\"1\">3 4 \"\"</Valeur>"
                u"<ValIncert Page=\"1\">\"\" \"\" 0.5</ValIncert></VARIABLE>\n"
                u"<VARIABLE Nom=\"nom\"><GenreCalcul>19</GenreCalcul><Description>étiquette</Description>"
                u"<Valeur Page=\"1\">a b \"\"</Valeur></VARIABLE>\n"
                u"<PAGE Page=\"1\"><Commentaire>p</Commentaire><Active>1</Active></PAGE>\n</Mesuriel>\n"_s.toUtf8());
    }
    ouvre(xml);
    ASSERT_TRUE(erreurs().empty());
    ASSERT_EQ(IndexNom(u"Φ"_s), 1);
    const QString natif = RepDocuments + QStringLiteral("grec.mw3");
    QFile::remove(natif);
    dialogues->vus.clear();
    dialogues->reponses = {TreponseDialogue::Non};
    repondNom(QStringLiteral("grec"));
    fenetre->FileSaveAsItem->trigger();
    ASSERT_EQ(NomFichierDonnees, natif);
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_TRUE(dialogues->vus[0].message.startsWith(
        u"Le format .mw3 ne peut pas garder ces caractères, qu'il remplace : « Φ→ρ » (noms des grandeurs).\n"
        u"Noms changés pour rester distincts : Φ→Phi2.\n"_s))
        << dialogues->vus[0].message.toStdString();
    for (const bool recuperation : {false, true}) {
        SCOPED_TRACE(recuperation);
        dialogues->vus.clear();
        if (recuperation)
            fenetre->RecupItem->trigger();
        else
            ouvre(natif);
        EXPECT_TRUE(erreurs().empty());
        ASSERT_EQ(NbrePages, 1);
        const Tpage &p = *pages[1];
        ASSERT_EQ(p.nmes(), 3);
        const CodeGrandeur phi = IndexNom(u"Phi2"_s), rho = IndexNom(u"ρ"_s), nom = IndexNom(u"nom"_s);
        const CodeGrandeur somme = IndexNom(u"s"_s);
        ASSERT_TRUE(phi < NbreGrandeurs && rho < NbreGrandeurs && nom < NbreGrandeurs && somme < NbreGrandeurs);
        EXPECT_EQ((*p.ValeurVar[phi])[1], 2);
        EXPECT_EQ((*p.ValeurVar[rho])[1], 4);
        EXPECT_EQ((*p.ValeurVar[somme])[1], 42);
        ASSERT_NE(p.IncertVar[rho].lue(), nullptr);
        EXPECT_EQ((*p.IncertVar[rho].lue())[2], 0.5);
        EXPECT_EQ(grandeurs[nom]->fonct.genreC, g_texte);
        EXPECT_EQ(grandeurs[nom]->fonct.expression, u"étiquette"_s);
    }
}

// A save that cannot write shows the error, leaves the file on disk and the modified mark.
TEST_F(Documents, AFailedSaveKeepsTheFileAndTheModifiedMark)
{
    const QString fichier = copieFixture(QStringLiteral("garde.mw3"));
    ouvre(fichier);
    const QByteArray avant = contenu(fichier);
    const QString sansDossier = dossier->filePath(QStringLiteral("absent/garde.mw3"));
    // Where the superuser writes anyway: a folder in the place of the file.
    const QString occupe = dossier->filePath(QStringLiteral("occupe.mw3"));
    ASSERT_TRUE(QDir().mkpath(occupe + QStringLiteral("/dedans")));
    QFile(dossier->path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool dossierProtege = ::access(dossier->path().toLocal8Bit().constData(), W_OK) != 0;
    for (const QString &nom : {fichier, sansDossier, occupe}) {
        if (nom == fichier && !dossierProtege)
            continue; // the superuser writes anywhere
        NomFichierDonnees = nom;
        ModifFichier = true;
        dialogues->vus.clear();
        EXPECT_FALSE(fenetre->FileSaveItemClick());
        EXPECT_EQ(erreurs().size(), 1u);
        EXPECT_TRUE(ModifFichier);
        EXPECT_EQ(NomFichierDonnees, nom);
    }
    QFile(dossier->path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(contenu(fichier), avant);
    EXPECT_FALSE(QFileInfo::exists(sansDossier));
    EXPECT_TRUE(QFileInfo::exists(occupe + QStringLiteral("/dedans")));
}

// Cancel at the save question stops every command that replaces the document.
TEST_F(Documents, CancelAtTheSaveQuestionStopsTheCommand)
{
    const QString fichier = copieFixture(QStringLiteral("essai.mw3"));
    fenetre->MruList = {fichier};
    fenetre->UpdateMenuItems();
    QAction *commandes[] = {fenetre->FileOpenItem, fenetre->FileNewSimulationItem, fenetre->FileNewClipItem,
                            fenetre->CollerNewDocItem, fenetre->MenuItem0, fenetre->ExemplesItem};
    for (QAction *commande : commandes) {
        ModifFichier = true;
        dialogues->reponses = {TreponseDialogue::Annuler};
        dialogues->noms = {fichier};
        dialogues->vus.clear();
        commande->trigger();
        ASSERT_EQ(dialogues->vus.size(), 1u) << commande->text().toStdString();
        EXPECT_EQ(dialogues->vus[0].message, u"Sauvegarde des données");
        EXPECT_EQ(NbrePages, 1);
        EXPECT_TRUE(ModifFichier);
        EXPECT_EQ(fenetre->windowTitle(), u"Mesuriel");
        EXPECT_EQ(dialogues->noms.size(), 1u); // no file was asked for
    }
}

// The memo of the charge changed in Expressions, "q=C*uC" made "q=C*uC*2" with "Mise à jour"
// (the q column doubles) or a comment line added: "Fermer" and "Quitter" ask to save it, and
// a yes writes it; the file stays as it was until then. Changed back as it was read, the memo
// asks nothing.
TEST_F(Documents, TheMemosChangesAreChangesOfTheDocument)
{
    const QString fichier = dossier->filePath(QStringLiteral("ChargeRC.mw3"));
    ASSERT_TRUE(QFile::copy(RepExemples + QStringLiteral("ChargeRC.mw3"), fichier));
    const QByteArray lu = contenu(fichier);
    const QString question = constmes::SauvegardeDes + constmes::ModificationsDe + QStringLiteral("ChargeRC.mw3");
    QPlainTextEdit *memo = FValeurs->Memo;
    const auto change = [&](const QString &de, const QString &en) {
        const QString texte = memo->toPlainText();
        ASSERT_TRUE(texte.contains(de)) << texte.toStdString();
        QTextCursor curseur(memo->document());
        curseur.setPosition(int(texte.indexOf(de)));
        curseur.setPosition(int(texte.indexOf(de) + de.size()), QTextCursor::KeepAnchor);
        curseur.insertText(en);
    };
    const struct
    {
        const char *cas;
        QString de, en;
        bool miseAJour;
        QAction *commande;
    } cas[] = {
        {"expression updated, Fermer", QStringLiteral("q=C*uC"), QStringLiteral("q=C*uC*2"), true, fenetre->fileCloseItem},
        {"comment added, Quitter", QStringLiteral("q=C*uC"), QStringLiteral("q=C*uC\n'charge du condensateur"), false,
         fenetre->ExitItem},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.cas);
        ouvre(fichier);
        ASSERT_EQ(NomFichierDonnees, fichier);
        ASSERT_FALSE(ModifFichier);
        const CodeGrandeur q = IndexNom(QStringLiteral("q"));
        ASSERT_TRUE(EstUtilisateur(q));
        const double avant = (*PageCourante()->ValeurVar[std::size_t(q)])[10];
        fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
        FValeurs->Feuillets->setCurrentWidget(FValeurs->ExpSheet);
        change(c.de, c.en);
        if (c.miseAJour) {
            FValeurs->MajBtn->click();
            ASSERT_EQ((*PageCourante()->ValeurVar[std::size_t(IndexNom(QStringLiteral("q")))])[10], 2 * avant);
        }
        const QString texteChange = memo->toPlainText();
        capture(fenetre.get(), QStringLiteral("memoChange"));

        // Cancelled: the document stays, the file as it was.
        dialogues->vus.clear();
        dialogues->reponses = {TreponseDialogue::Annuler};
        c.commande->trigger();
        ASSERT_EQ(dialogues->vus.size(), 1u);
        EXPECT_EQ(dialogues->vus[0].message, question);
        EXPECT_EQ(memo->toPlainText(), texteChange);
        EXPECT_EQ(contenu(fichier), lu);

        // Yes: the file holds the memo as changed.
        dialogues->vus.clear();
        dialogues->reponses = {TreponseDialogue::Oui};
        c.commande->trigger();
        ASSERT_EQ(dialogues->vus.size(), 1u);
        EXPECT_EQ(dialogues->vus[0].message, question);
        if (c.commande == fenetre->ExitItem)
            demarre(); // the window closed: shown again for the next document
        ouvre(fichier);
        EXPECT_EQ(memo->toPlainText(), texteChange);
        ASSERT_TRUE(QFile::remove(fichier));
        ASSERT_TRUE(QFile::copy(RepExemples + QStringLiteral("ChargeRC.mw3"), fichier));
    }

    // Changed and changed back: nothing to save.
    ouvre(fichier);
    change(QStringLiteral("q=C*uC"), QStringLiteral("q=C*uC*2"));
    change(QStringLiteral("q=C*uC*2"), QStringLiteral("q=C*uC"));
    dialogues->vus.clear();
    fenetre->fileCloseItem->trigger();
    EXPECT_TRUE(dialogues->vus.empty()) << dialogues->vus[0].message.toStdString();
}

// Opening is not a change: a native document whose memo is empty (a table typed, no
// expressions; its memo section holds no line or a blank one, as files of other versions
// have it), written by hand or by the program, opened with Ouvrir or given at start, closes
// with Fermer or Nouveau without a question and its file as it was; a line typed in the memo
// still asks.
TEST_F(Documents, AnUntouchedDocumentClosesWithoutAQuestion)
{
    const QString fichier = dossier->filePath(QStringLiteral("table.mw3"));
    const auto table = [](const QByteArray &memo) {
        return "ORBELINE MESURIEL WINDOWS 1.0\n\xA3" "2 NOM VAR\nt\nx\n" + memo
               + "\xA3" "1 PAGE COMMENT\nessai\n&3 VALEUR VAR\n0 1\n1 3\n2 5\n&2 OPTIONS\n1\n1\n";
    };
    const QByteArray blanc = table("\xA3" "1 MEMO GRANDEURS\n\n");
    const QByteArray vide = table("\xA3" "0 MEMO GRANDEURS\n");
    const auto ecrit = [&](const QByteArray &octets) {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(octets), octets.size());
    };
    // The same table as the program writes it.
    ecrit(blanc);
    ouvre(fichier);
    ASSERT_EQ(NomFichierDonnees, fichier);
    ModifFichier = true;
    ASSERT_TRUE(fenetre->FileSaveItemClick());
    const QByteArray sauve = contenu(fichier);
    ASSERT_TRUE(sauve.startsWith("ORBELINE MESURIEL WINDOWS 1.0"));
    fenetre->fileCloseItem->trigger();

    const struct
    {
        const char *cas;
        QByteArray octets;
        bool auDemarrage;
        QAction *commande;
    } cas[] = {
        {"blank memo, Ouvrir, Fermer", blanc, false, fenetre->fileCloseItem},
        {"blank memo, Ouvrir, Nouveau", blanc, false, fenetre->FileNewSimulationItem},
        {"blank memo, at start, Fermer", blanc, true, fenetre->fileCloseItem},
        {"empty memo, Ouvrir, Fermer", vide, false, fenetre->fileCloseItem},
        {"empty memo, at start, Nouveau", vide, true, fenetre->FileNewSimulationItem},
        {"saved, Ouvrir, Fermer", sauve, false, fenetre->fileCloseItem},
        {"saved, Ouvrir, Nouveau", sauve, false, fenetre->FileNewSimulationItem},
        {"saved, at start, Fermer", sauve, true, fenetre->fileCloseItem},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.cas);
        ecrit(c.octets);
        if (c.auDemarrage) {
            fenetre->OuvreFichiersExterieurs({fichier});
            fenetre->TimerDemarrageTimer();
        } else {
            ouvre(fichier);
        }
        ASSERT_EQ(NomFichierDonnees, fichier);
        ASSERT_EQ(NbreGrandeurs, 2);
        dialogues->vus.clear();
        dialogues->reponses = {TreponseDialogue::Oui};
        c.commande->trigger();
        EXPECT_TRUE(dialogues->vus.empty()) << dialogues->vus[0].message.toStdString();
        EXPECT_EQ(contenu(fichier), c.octets);
        EXPECT_TRUE(NomFichierDonnees.isEmpty());
    }

    // A line typed in the memo is a change.
    for (const QByteArray &octets : {blanc, vide}) {
        ecrit(octets);
        ouvre(fichier);
        FValeurs->Memo->appendPlainText(QStringLiteral("'mesures du 12"));
        dialogues->vus.clear();
        dialogues->reponses = {TreponseDialogue::Non};
        fenetre->fileCloseItem->trigger();
        ASSERT_EQ(dialogues->vus.size(), 1u);
        EXPECT_EQ(dialogues->vus[0].message,
                  constmes::SauvegardeDes + constmes::ModificationsDe + QStringLiteral("table.mw3"));
    }
}

// Yes on a document without a name asks for one; cancelling that keeps the document.
TEST_F(Documents, YesThenACancelledSaveAsKeepsTheDocument)
{
    AjoutePage();
    pages[2]->SetNmes(5);
    fenetre->WMMesMaj(TtypeMaj::NouvellePage);
    ModifFichier = true;
    dialogues->reponses = {TreponseDialogue::Oui};
    dialogues->noms = {copieFixture(QStringLiteral("x.mw3"))};
    repondNom({});
    fenetre->FileOpenItem->trigger();
    EXPECT_EQ(titreNom, u"Sauvegarde au format Mesuriel");
    EXPECT_EQ(NbrePages, 2);
    EXPECT_TRUE(ModifFichier);
    EXPECT_TRUE(dialogues->demandes.empty());
    EXPECT_EQ(dialogues->noms.size(), 1u);
}

class Depot : public Documents
{
protected:
    // Drags the files onto the window and drops them; the files open once the drop is over.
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
        EXPECT_TRUE(entre.isAccepted());
        QDropEvent depot(centre, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fenetre.get(), &depot);
        QCoreApplication::processEvents();
    }
};

TEST_F(Depot, DroppedFilesAskOnceThenOpenInOrder)
{
    const QString a = copieFixture(QStringLiteral("a.mw3"));
    const QString b = copieFixture(QStringLiteral("b.mw3"));
    ModifFichier = true;
    dialogues->reponses = {TreponseDialogue::Annuler};
    depose({a, b});
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].genre, Vu::QuestionAnnuler_);
    EXPECT_EQ(NbrePages, 1);
    EXPECT_TRUE(ModifFichier);
    EXPECT_TRUE(fenetre->MruList.isEmpty());

    ModifFichier = false;
    dialogues->vus.clear();
    depose({a, b});
    EXPECT_TRUE(dialogues->vus.empty());
    EXPECT_EQ(fenetre->MruList, (QStringList{b, a}));
    EXPECT_EQ(NomFichierDonnees, b);
    EXPECT_EQ(NbrePages, 2);

    // A drag of text is not a file: the window leaves it alone.
    QMimeData texte;
    texte.setText(QStringLiteral("y=2*t"));
    QDragEnterEvent entre(QPoint(5, 5), Qt::CopyAction, &texte, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fenetre.get(), &entre);
    EXPECT_FALSE(fenetre->FHandleDragDirectly);
}

// A file handed over by the desktop onto a modified document asks first; the command line
// opens its file and the start-up tick then builds no simulation document.
TEST_F(Documents, FilesHandedOverAskFirstAndKeepTheStartUpDocument)
{
    const QString fichier = copieFixture(QStringLiteral("donne.mw3"));
    ModifFichier = true;
    dialogues->reponses = {TreponseDialogue::Annuler};
    fenetre->OuvreFichierExterieur(fichier);
    EXPECT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(NbrePages, 1);
    EXPECT_TRUE(NomFichierDonnees.isEmpty());

    fenetre.reset();
    ResetDocument();
    fenetre = std::make_unique<TFMesurielMain>();
    fenetre->show();
    QDir::setCurrent(dossier->path());
    const QStringList noms = FichiersLigneCommande({QStringLiteral("mesuriel"), QStringLiteral("donne.mw3")});
    EXPECT_EQ(noms, QStringList{fichier});
    fenetre->OuvreFichiersExterieurs(noms);
    fenetre->TimerDemarrageTimer();
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(NomFichierDonnees, fichier);
    EXPECT_EQ(fenetre->windowTitle(), titre(fichier));
}

// Eight recent files, one of which is gone: choosing it says so and leaves seven, which is
// what closing writes and the next start reads. A ninth file drops the oldest.
class FichiersRecents : public Documents
{
protected:
    void SetUp() override
    {
        Documents::SetUp();
        QByteArray ini = "[Fichier]\n";
        for (int i = 0; i < 8; ++i)
            ini += "MRU" + QByteArray::number(i) + '=' + nom(i).toUtf8() + '\n';
        redemarre(ini + "[Autre]\ncle=1\n");
    }
    static QString nom(int i) { return QDir::home().filePath(QStringLiteral("recent%1.mw3").arg(i)); }
};

TEST_F(FichiersRecents, AMissingRecentFileLeavesTheListAndTheFile)
{
    ASSERT_EQ(fenetre->MruList.size(), 8);
    for (int i = 0; i < 8; ++i) {
        if (i != 3) {
            ASSERT_TRUE(ecritFixture(nom(i)));
        }
    }
    fenetre->UpdateMenuItems();
    EXPECT_EQ(fenetre->MenuItem3->text(), u"recent3.mw3");
    fenetre->MenuItem3->trigger();
    EXPECT_EQ(erreurs(), std::vector<QString>{QStringLiteral("recent3.mw3 n'existe plus")});
    EXPECT_EQ(fenetre->MruList.size(), 7);
    EXPECT_FALSE(fenetre->MruList.contains(nom(3)));
    EXPECT_FALSE(fenetre->MenuItem7->isVisible());

    fenetre->MenuItem0->trigger(); // an entry that exists opens
    EXPECT_EQ(NomFichierDonnees, nom(0));
    EXPECT_EQ(fenetre->MruList.size(), 7);

    ASSERT_TRUE(fenetre->close());
    const QByteArray ini = litIni();
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(ini.contains("MRU" + QByteArray::number(i) + '=')) << i;
    EXPECT_FALSE(ini.contains("MRU7"));
    EXPECT_TRUE(ini.contains("[Autre]\ncle=1"));
    fenetre = std::make_unique<TFMesurielMain>();
    EXPECT_EQ(fenetre->MruList.size(), 7);
    EXPECT_FALSE(fenetre->MruList.contains(nom(3)));
}

TEST_F(FichiersRecents, ANinthFileDropsTheOldestAndAnotherFolderReplacesItsNamesake)
{
    const QString neuvieme = copieFixture(QStringLiteral("neuf.mw3"));
    ouvre(neuvieme);
    ASSERT_EQ(fenetre->MruList.size(), 8);
    EXPECT_EQ(fenetre->MruList.first(), neuvieme);
    EXPECT_FALSE(fenetre->MruList.contains(nom(7)));
    // The same name in another folder takes the older entry's place.
    fenetre->AjouteMRU(dossier->filePath(QStringLiteral("RECENT2.mw3")));
    EXPECT_EQ(fenetre->MruList.size(), 8);
    EXPECT_FALSE(fenetre->MruList.contains(nom(2)));
    EXPECT_EQ(fenetre->MruList.first(), dossier->filePath(QStringLiteral("RECENT2.mw3")));
}

TEST_F(Documents, AnEntryOutsideTheHomeFolderIsDroppedAtStart)
{
    redemarre("[Fichier]\nMRU0=/media/cle/a.mw3\nMRU1=" + QDir::home().filePath(QStringLiteral("b.mw3")).toUtf8() +
              "\nMRU2=\n");
    EXPECT_EQ(fenetre->MruList, QStringList{QDir::home().filePath(QStringLiteral("b.mw3"))});
}

// "Fusionner" of a table whose x is in cm into a document in m: x is converted and the read
// says so; a table in hours is refused with its column named, and the document keeps its page.
TEST_F(Documents, MergingATableInOtherUnitsConvertsOrRefuses)
{
    ouvre(ecrit(QStringLiteral("m.csv"), "t (s);x (m)\n0;1\n1;2\n"));
    ASSERT_EQ(NbrePages, 1);
    dialogues->vus.clear();
    dialogues->noms = {ecrit(QStringLiteral("cm.csv"), "t (s);x (cm)\n0;250\n1;300\n")};
    fenetre->FileAddItem->trigger();
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ((*pages[2]->ValeurVar[1])[0], 2.5);
    EXPECT_EQ((*pages[2]->ValeurVar[1])[1], 3);
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, constmes::ColonneConvertie.arg(u"x (cm)"_s, u"cm"_s, u"m"_s));

    dialogues->vus.clear();
    dialogues->noms = {ecrit(QStringLiteral("h.csv"), "t (h);x (m)\n0;1\n")};
    fenetre->FileAddItem->trigger();
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(erreurs(), std::vector<QString>{constmes::erUniteFusion.arg(u"t (h)"_s, u"h"_s, u"s"_s)
                                                  + u"\nFichier : "_s + dossier->filePath(u"h.csv"_s)});
}

// "Fusionner" of a column whose unit is a unit of its own, or which names another quantity:
// refused with the column named, never read as femto-tonnes nor as a quantity xmin.
TEST_F(Documents, MergingAColumnInFeetOrMinutesIsRefusedWithTheColumnNamed)
{
    ouvre(ecrit(QStringLiteral("t.csv"), "t (s);x (t)\n0;1\n1;2\n"));
    ASSERT_EQ(NbrePages, 1);
    const struct
    {
        QByteArray table;
        QString erreur;
    } cas[] = {
        {"t (s);x (ft)\n0;1\n", constmes::erUniteFusion.arg(u"x (ft)"_s, u"ft"_s, u"t"_s)},
        {"t (min);x (t)\n0;1\n", constmes::erUniteFusion.arg(u"t (min)"_s, u"min"_s, u"s"_s)},
    };
    const QString fusion = u"\nFichier : "_s + dossier->filePath(u"fusion.csv"_s);
    for (const auto &c : cas) {
        SCOPED_TRACE(c.table.toStdString());
        dialogues->vus.clear();
        dialogues->noms = {ecrit(QStringLiteral("fusion.csv"), c.table)};
        fenetre->FileAddItem->trigger();
        EXPECT_EQ(NbrePages, 1);
        EXPECT_EQ(erreurs(), std::vector<QString>{c.erreur + fusion});
    }
}

// Merge: a cancelled choice still refreshes and marks the document; a native file adds its
// pages.
TEST_F(Documents, MergeAddsThePagesAndMarksTheDocument)
{
    CodesVus vues;
    const TgardeServiceVues garde(&vues);
    fenetre->FileAddItem->trigger();
    ASSERT_EQ(dialogues->demandes.size(), 1u);
    EXPECT_EQ(dialogues->demandes[0].fichier.titre, u"Fusionner");
    EXPECT_EQ(vues.codes, std::vector<TtypeMaj>{TtypeMaj::NouvellesDonnees});
    EXPECT_TRUE(ModifFichier);
    EXPECT_EQ(NbrePages, 1);

    // The fixture as typed at the keyboard: a simulation would make its abscissa again.
    const QString fichier = copieFixture(QStringLiteral("fusion.mw3"));
    {
        QByteArray texte = contenu(fichier);
        texte.replace("\nSIMULATION\n", "\nCLAVIER\n");
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte);
    }
    ouvre(fichier);
    ASSERT_EQ(ModeAcquisition, AcqClavier);
    ASSERT_EQ(NbrePages, 2);
    dialogues->noms = {fichier};
    fenetre->FileAddItem->trigger();
    EXPECT_EQ(NbrePages, 4);
    EXPECT_TRUE(ModifFichier);
    EXPECT_EQ(pages[3]->nmes(), pages[1]->nmes());
    EXPECT_EQ(pages[4]->nmes(), pages[2]->nmes());
    EXPECT_EQ(pages[3]->getTexteVar(IndexNom(QStringLiteral("nom")), 3), u"fin");
    EXPECT_TRUE(erreurs().empty());
}

// "Fusionner" of a native document whose memo defines quantities the open one lacks: they
// are added to the memo and computed on the merged page at once; "Mise à jour" then runs.
TEST_F(Documents, MergedDefinitionsAreComputed)
{
    ouvre(ecrit(QStringLiteral("pendule.csv"), "t (s);theta (rad)\n0;0,2\n0,1;0,19\n0,2;0,17\n"));
    ASSERT_EQ(NbrePages, 1);
    dialogues->noms = {RepExemples + QStringLiteral("Pendule.mw3")};
    fenetre->FileAddItem->trigger();
    ASSERT_EQ(NbrePages, 2);
    EXPECT_TRUE(erreurs().empty());
    EXPECT_TRUE(FValeurs->Memo->toPlainText().contains(u"omega=d(theta)/d(t)"_s));
    const Tpage &p = *pages[2];
    for (const QString &nom : {u"omega"_s, u"Ep"_s, u"Ec"_s, u"E"_s}) {
        const CodeGrandeur c = IndexNom(nom);
        ASSERT_NE(c, grandeurInconnue) << nom.toStdString();
        ASSERT_TRUE(p.ValeurVar[c]) << nom.toStdString();
        EXPECT_TRUE(std::isfinite((*p.ValeurVar[c])[5])) << nom.toStdString();
    }
    // E = Ep + Ec, each from the page's constants m, L and g.
    const auto val = [&p](const QString &nom, int i) { return (*p.ValeurVar[IndexNom(nom)])[i]; };
    EXPECT_DOUBLE_EQ(val(u"E"_s, 5), val(u"Ep"_s, 5) + val(u"Ec"_s, 5));
    EXPECT_FALSE(CompileAfaire);

    // A line typed after the merge: "Mise à jour" computes it.
    FValeurs->Memo->appendPlainText(QStringLiteral("E2=2*E"));
    fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
    FValeurs->MajBtn->click();
    const CodeGrandeur e2 = IndexNom(u"E2"_s);
    ASSERT_NE(e2, grandeurInconnue);
    EXPECT_DOUBLE_EQ((*pages[2]->ValeurVar[e2])[5], 2 * val(u"E"_s, 5));
}

// A simulation merged with a native file (itself a simulation) keeps the merged pages' rows
// as read: their abscissa is not made again, nor their row count raised to 8.
TEST_F(Documents, AMergeIntoASimulationKeepsTheRowsRead)
{
    const QString fichier = copieFixture(QStringLiteral("simulation.mw3"));
    ouvre(fichier);
    ASSERT_EQ(ModeAcquisition, AcqSimulation);
    ASSERT_EQ(NbrePages, 2);
    const CodeGrandeur t = IndexNom(QStringLiteral("t"));
    ASSERT_EQ(t, 0);
    dialogues->noms = {fichier};
    fenetre->FileAddItem->trigger();
    EXPECT_TRUE(erreurs().empty());
    ASSERT_EQ(NbrePages, 4);
    // The fixture's pages: 4 rows from t = 0 by 0.1, and 2 rows.
    EXPECT_EQ(pages[3]->nmes(), 4);
    EXPECT_EQ(pages[4]->nmes(), 2);
    EXPECT_EQ((*pages[3]->ValeurVar[t])[1], 0.1);
    EXPECT_EQ((*pages[3]->ValeurVar[t])[3], 0.3);
    EXPECT_EQ(ModeAcquisition, AcqFichier);
    fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
    EXPECT_TRUE(FValeurs->SimulationGB->isHidden());
}

// Recovery answered No: the saved data come back under the document's name, which the data
// then lose; the next save asks for a name. Without a file the item is disabled.
TEST_F(Documents, RecoveryBringsBackTheSavedData)
{
    fenetre->UpdateMenuItems();
    EXPECT_FALSE(fenetre->RecupItem->isEnabled());
    const QString fichier = copieFixture(QStringLiteral("sauve.mw3"));
    ouvre(fichier);
    ASSERT_EQ(NbrePages, 2);
    const int lignes = pages[2]->nmes();
    EXPECT_TRUE(fenetre->RecupItem->isEnabled());
    pages[2]->SetNmes(lignes + 5);
    ModifFichier = true;
    dialogues->reponses = {TreponseDialogue::Non};
    fenetre->RecupItem->trigger();
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, u"Sauvegarde des modifications de sauve.mw3");
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(pages[2]->nmes(), lignes);
    EXPECT_EQ(fenetre->windowTitle(), titre(fichier));
    EXPECT_TRUE(NomFichierDonnees.isEmpty());
    EXPECT_TRUE(ModifFichier);
    EXPECT_FALSE(fenetre->RecupItem->isEnabled());
}

} // namespace

namespace {

// A document from the clipboard has no file: its caption is "Mesuriel []" and closing it
// asks to save it. Unusable text says so and gives the simulation document.
TEST_F(Documents, TheClipboardDocumentHasNoFile)
{
    const QString fichier = copieFixture(QStringLiteral("ouvert.mw3"));
    ouvre(fichier);
    QGuiApplication::clipboard()->setText(QStringLiteral("t\tx\r\n0\t1,5\r\n1\t2,5\r\n2\t4\r\n"));
    fenetre->CollerNewDocItem->trigger();
    EXPECT_TRUE(erreurs().empty());
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(pages[1]->nmes(), 3);
    EXPECT_EQ(fenetre->windowTitle(), u"Mesuriel []");
    EXPECT_EQ(ModeAcquisition, AcqClipBoard);
    EXPECT_TRUE(NomFichierDonnees.isEmpty());
    EXPECT_TRUE(ModifFichier);
    EXPECT_EQ(fenetre->MruList, QStringList{fichier});
    fenetre->PagesItemClick();
    EXPECT_TRUE(fenetre->PageNewClipItem->isVisible());

    // Another table pasted as a page.
    QGuiApplication::clipboard()->setText(QStringLiteral("t\tx\r\n0\t3\r\n1\t5\r\n"));
    fenetre->PageNewClipItem->trigger();
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(pageCourante, 2);
    EXPECT_EQ(pages[2]->nmes(), 2);
    EXPECT_EQ(fenetre->PanelNumPage->text(), u"2/2");
    EXPECT_EQ(fenetre->WindowTab->currentWidget(), fenetre->GrapheTab);

    ModifFichier = false;
    QGuiApplication::clipboard()->setText(QStringLiteral("rien à lire ici"));
    fenetre->FileNewClipItem->trigger();
    // A refused paste names the clipboard, not a file.
    EXPECT_EQ(erreurs(), std::vector<QString>{QStringLiteral("Le presse-papiers ne contient pas de tableau de valeurs")});
    EXPECT_EQ(ModeAcquisition, AcqSimulation);
    EXPECT_EQ(fenetre->windowTitle(), u"Mesuriel");
    EXPECT_EQ(fenetre->MruList, QStringList{fichier});
}

// A CSV of an RC discharge whose current is i, with columns named pi and Npoints: "Enregistrer"
// writes the XML document, which opens with every column; formulas read the column i, and
// take pi for its own value, the columns of names formulas keep being renamed pi2 and
// Npoints2.
TEST_F(Documents, ColumnsNamedLikeFormulaValuesSurviveSaveAndOpen)
{
    const QString csv = ecrit(QStringLiteral("decharge.csv"), "t;i;u;pi;Npoints\n0;0,5;2;1;7\n1;0,25;4;2;8\n");
    ouvre(csv);
    ASSERT_EQ(NbrePages, 1);
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message,
              QStringLiteral("Nom réservé aux formules : la grandeur pi est renommée pi2\n"
                             "Nom réservé aux formules : la grandeur Npoints est renommée Npoints2"));
    ModifFichier = true;
    ASSERT_TRUE(fenetre->FileSaveItemClick());
    const QString xml = dossier->filePath(QStringLiteral("decharge.mxml"));
    ASSERT_EQ(NomFichierDonnees, xml);

    ouvre(xml);
    EXPECT_TRUE(erreurs().empty());
    ASSERT_EQ(NbreGrandeurs, 5);
    QStringList noms;
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
        noms.append(grandeurs[c]->nom);
    EXPECT_EQ(noms, (QStringList{"t", "i", "u", "pi2", "Npoints2"}));
    for (const char *ligne : {"P=u*i", "a=u*pi", "s=pi2+Npoints2"})
        FValeurs->Memo->appendPlainText(QString::fromLatin1(ligne));
    FValeurs->CompileExpressions();
    EXPECT_FALSE(FValeurs->ErreurCompile);
    auto colonne = [](const char *nom) {
        const CodeGrandeur c = IndexNom(QString::fromLatin1(nom));
        if (c >= NbreGrandeurs)
            return std::vector<double>{};
        const TVecteur &v = *pages[1]->ValeurVar[c];
        return std::vector<double>{v[0], v[1]};
    };
    EXPECT_EQ(colonne("P"), (std::vector<double>{1, 1}));
    constexpr double pi = std::numbers::pi;
    EXPECT_THAT(colonne("a"), testing::Pointwise(testing::DoubleNear(1e-12), std::vector<double>{2 * pi, 4 * pi}));
    EXPECT_EQ(colonne("s"), (std::vector<double>{8, 10}));
}

// A text table opens by its reader and merges as a page, with the refresh of a new page.
TEST_F(Documents, TextTablesOpenAndMerge)
{
    const QString table = dossier->filePath(QStringLiteral("sections.txt"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MESURIEL_FIXTURES "/txt/sections.txt"), table));
    ouvre(table);
    EXPECT_TRUE(erreurs().empty());
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(NomFichierDonnees, table);
    const int lignes = pages[1]->nmes();
    CodesVus vues;
    const TgardeServiceVues garde(&vues);
    dialogues->noms = {table};
    fenetre->PageNewItem->trigger(); // a file document: a new page is a merge
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(pages[2]->nmes(), lignes);
    EXPECT_EQ(vues.codes, (std::vector<TtypeMaj>{TtypeMaj::NouvellePage, TtypeMaj::NouvellesDonnees}));
    EXPECT_TRUE(ModifFichier);
}

} // namespace

namespace {

// "Exporter Latex" opens the export dialog on the document, which writes the file named.
TEST_F(Documents, TheLatexExportFromTheFileMenu)
{
    EXPECT_TRUE(fenetre->LatexMenu->isEnabled());
    bool montre = false;
    repondModal<TLatexDlg>(
        [this](TLatexDlg &dialogue) {
            EXPECT_TRUE(dialogue.GrapheVariabCB->isVisibleTo(&dialogue));
            EXPECT_FALSE(dialogue.ModeleVariabCB->isVisibleTo(&dialogue)); // no model
            repondNom(QStringLiteral("export"));
            dialogue.PrintBtnClick();
        },
        &montre);
    fenetre->LatexMenu->trigger();
    EXPECT_TRUE(montre);
    EXPECT_EQ(titreNom, u"Sauvegarde au format Latex");
    EXPECT_TRUE(contenu(RepDocuments + QStringLiteral("export.tex")).contains("\\begin{document}"));
    fenetre->VerifSauve();
    fenetre->UpdateMenuItems();
    EXPECT_FALSE(fenetre->LatexMenu->isEnabled()); // no page
}

// A printer that writes a PDF file (the build machine has no printer).
TserviceImprimantes ImprimantePdf(const QString &sortie)
{
    return {[] { return QStringList{QStringLiteral("PDF")}; }, [sortie](const QString &) {
                auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
                p->setOutputFormat(QPrinter::PdfFormat);
                p->setOutputFileName(sortie);
                return p;
            }};
}

// "Imprimer..." prints on the active printer; a job that cannot start turns the item off.
TEST_F(Documents, ThePrintFromTheFileMenu)
{
    const QString sortie = dossier->filePath(QStringLiteral("impression.pdf"));
    std::optional<TgardeServiceImprimantes> imprimantes(std::in_place, ImprimantePdf(sortie));
    ASSERT_TRUE(fenetre->FilePrintItem->isEnabled());
    bool montre = false;
    auto imprime = [&] {
        repondModal<TPrintDlg>(
            [](TPrintDlg &dialogue) {
                EXPECT_TRUE(dialogue.GrapheVariabCB->isChecked());
                EXPECT_FALSE(dialogue.ModeleVariabCB->isVisibleTo(&dialogue)); // no model
                dialogue.PrintBtnClick();
            },
            &montre);
        fenetre->FilePrintItem->trigger();
    };
    imprime();
    EXPECT_TRUE(montre);
    EXPECT_TRUE(ImprimanteOK);
    EXPECT_TRUE(contenu(sortie).startsWith("%PDF"));

    imprimantes.reset();
    imprimantes.emplace(ImprimantePdf(dossier->filePath(QStringLiteral("absent/impression.pdf"))));
    montre = false;
    imprime();
    EXPECT_TRUE(montre);
    EXPECT_FALSE(ImprimanteOK);
    EXPECT_FALSE(fenetre->FilePrintItem->isEnabled());
    ImprimanteOK = true;
}

// "Exporter PDF..." opens the report window: Test builds the report, PDF writes it.
TEST_F(Documents, ThePdfReportFromTheFileMenu)
{
    ASSERT_TRUE(fenetre->PrintPdfItem->isEnabled());
    bool montre = false;
    repondModal<TPrintPdfForm>(
        [this](TPrintPdfForm &form) {
            form.TestBtnClick();
            EXPECT_FALSE(form.Editor->document()->isEmpty());
            repondNom(QStringLiteral("rapport"));
            form.PdfBtnClick();
        },
        &montre);
    fenetre->PrintPdfItem->trigger();
    EXPECT_TRUE(montre);
    EXPECT_EQ(titreNom, u"Sauvegarde au format PDF");
    EXPECT_TRUE(contenu(RepDocuments + QStringLiteral("rapport.pdf")).startsWith("%PDF"));
    fenetre->VerifSauve();
    fenetre->UpdateMenuItems();
    EXPECT_FALSE(fenetre->PrintPdfItem->isEnabled()); // no page
    EXPECT_FALSE(fenetre->FilePrintItem->isEnabled());
}

} // namespace
