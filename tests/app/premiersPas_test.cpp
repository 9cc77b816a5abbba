// The program as a new user meets it: a file opened is not a modified document, a typed
// value reaches the derivatives, the grid follows pages and quantities that come and go,
// a new document starts from its own defaults, and a saved simulation comes back as saved.
#include "valeurs_fixture.h"

#include "app/suppression.h"
#include "document/modele/sauvegarde.h"
#include "files/mesfile.h"
#include "numerics/constmes.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QRegularExpression>
#include <QStatusTipEvent>

#include <algorithm>
#include <cmath>

namespace {

// The name patterns of the first filter of a file dialog ("Données (*.mw3 *.csv)").
QStringList motifsPremierFiltre(const QStringList &filtres)
{
    if (filtres.isEmpty())
        return {};
    const QString &f = filtres.front();
    const qsizetype debut = f.lastIndexOf(u'('), fin = f.lastIndexOf(u')');
    return debut >= 0 && fin > debut ? f.mid(debut + 1, fin - debut - 1).split(u' ', Qt::SkipEmptyParts) : QStringList();
}

class PremiersPas : public FenetreValeurs
{
protected:
    TgrilleValeurs *grille() const { return f->GridVariab; }
    int lignesModele() const { return grille()->model()->rowCount(); }
    int colonnesModele() const { return grille()->model()->columnCount(); }
    // The grid column (from 1) whose header names the quantity.
    int colonne(const QString &nom) const
    {
        for (int c = 0; c < colonnesModele(); ++c)
            if (grille()->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().section(u'\n', 0, 0) ==
                nom)
                return c + 1;
        return 0;
    }
    CodeGrandeur code(const QString &nom) const { return IndexNom(nom); }
    QStringList listeGrandeurs() const
    {
        QStringList noms;
        for (int i = 0; i < f->ListGrandeurs->count(); ++i)
            noms.append(f->ListGrandeurs->item(i)->text());
        return noms;
    }
    // Opens the file as File > Ouvrir does, the dialog answering with its name.
    void ouvre(const QString &nom)
    {
        dialogues->noms = {nom};
        fenetre->FileOpenItemClick();
    }
    QString fichier(const QString &nom) const { return home.filePath(nom); }
};

// A file whose memo defines a quantity its name list does not hold (written by hand or by
// another program) opens unmodified: nothing asks to save it, whatever the user looks at.
TEST_F(PremiersPas, AFileWhoseMemoAddsAQuantityOpensUnmodified)
{
    document(AcqClavier, {QStringLiteral("u:V")}, 10);
    for (int i = 0; i < 10; ++i)
        (*pages[1]->ValeurVar[0])[i] = i;
    f->Memo->appendPlainText(QStringLiteral("w=2*u+1")); // not compiled: w is not in the file's names
    const QString nom = fichier(QStringLiteral("memo.mw3"));
    ASSERT_TRUE(FichierMesuriel.EcritWin(nom));
    ModifFichier = false;
    ouvre(nom);
    dialogues->vus.clear();
    for (QWidget *onglet : {fenetre->GrapheTab, fenetre->ValeursTab, fenetre->StatTab, fenetre->ValeursTab})
        fenetre->WindowTab->setCurrentWidget(onglet);
    montre(f->VariabSheet);
    ASSERT_NE(code(QStringLiteral("w")), grandeurInconnue);
    EXPECT_EQ(valeur(code(QStringLiteral("w")), 9), 19);
    EXPECT_EQ(pages[1]->nmes(), 10);
    EXPECT_FALSE(ModifFichier);
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Mesuriel [") + nom + u']');
    // Open, Close and Quit ask nothing.
    fenetre->fileCloseItemClick();
    EXPECT_TRUE(dialogues->vus.empty());
    ouvre(nom);
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    EXPECT_TRUE(fenetre->close());
    EXPECT_TRUE(dialogues->vus.empty());
}

// y = x² with a slip in row 3; typing the right value makes d(y)/d(x) and DIFF(y,x) exact
// (the sliding parabola fits exactly) on every row at once, in the document and the grid.
TEST_F(PremiersPas, ATypedValueRecomputesTheDerivativesAtOnce)
{
    document(AcqClavier, {QStringLiteral("x:s"), QStringLiteral("y:m")}, 8);
    for (int i = 0; i < 8; ++i) {
        (*pages[1]->ValeurVar[0])[i] = i;
        (*pages[1]->ValeurVar[1])[i] = i == 3 ? 0 : i * i;
    }
    compile({QStringLiteral("v=d(y)/d(x)"), QStringLiteral("w=DIFF(y,x)"), QStringLiteral("z=2*y+1")});
    ASSERT_FALSE(f->ErreurCompile) << MessageErreurCompile.toStdString();
    montre(f->VariabSheet);
    const CodeGrandeur v = code(QStringLiteral("v")), w = code(QStringLiteral("w")), z = code(QStringLiteral("z"));
    ASSERT_NE(v, grandeurInconnue);
    ASSERT_NE(w, grandeurInconnue);
    EXPECT_NE(valeur(v, 2), 4); // the slip shows in the derivative
    tape(grille(), 2 + 3, colonne(QStringLiteral("y")), QStringLiteral("9"));
    EXPECT_EQ(valeur(1, 3), 9);
    EXPECT_EQ(valeur(z, 3), 19);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(valeur(v, i), 2 * i, 1e-9) << i;
        EXPECT_NEAR(valeur(w, i), 2 * i, 1e-9) << i;
    }
    // What the grid shows is the new derivative, on rows that were not typed in.
    const double v5 = valeur(v, 5);
    EXPECT_EQ(cellule(grille(), 2 + 5, colonne(QStringLiteral("v"))), grandeurs[v]->formatNombre(v5, grandeurs[v]->CoeffAff));
    EXPECT_EQ(cellule(grille(), 2 + 5, colonne(QStringLiteral("v"))), u"10,00");
}

// Deleting a page, deleting a quantity and undoing show in the grid through the refresh,
// without a change of sheet.
TEST_F(PremiersPas, TheGridFollowsPagesAndQuantitiesThatComeAndGo)
{
    document(AcqClavier, {QStringLiteral("x:s"), QStringLiteral("y:m")}, 5);
    for (int i = 0; i < 5; ++i) {
        (*pages[1]->ValeurVar[0])[i] = i;
        (*pages[1]->ValeurVar[1])[i] = 10 * i;
    }
    compile({QStringLiteral("z=y+1")});
    fenetre->PageAddClick(); // page 2, empty, current
    ASSERT_EQ(NbrePages, 2);
    montre(f->VariabSheet);
    EXPECT_EQ(lignesModele(), 1); // the blank entry row only

    dialogues->reponses = {TreponseDialogue::Oui};
    fenetre->PageDelClick();
    ASSERT_EQ(pageCourante, 1);
    EXPECT_EQ(lignesModele(), 6); // five rows and the entry row
    EXPECT_EQ(cellule(grille(), 2 + 4, colonne(QStringLiteral("y"))), u"40,00");
    capture(fenetre.get(), QStringLiteral("premiers_page_supprimee"));

    fenetre->UndoItemClick(); // page 2 comes back, current
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(lignesModele(), pages[pageCourante]->nmes() + 1);
    EXPECT_EQ(fenetre->PanelNumPage->text(), QStringLiteral("%1/2").arg(pageCourante));
    capture(fenetre.get(), QStringLiteral("premiers_page_restauree"));
    fenetre->PagePrecClick();
    ASSERT_EQ(pageCourante, 1);

    const int colonnesAvant = colonnesModele();
    {
        TSuppressionDlg dlg;
        dlg.Operation = oSuppression;
        dlg.nomDefaut = QStringLiteral("y");
        dlg.FormShow();
        dialogues->reponses = {TreponseDialogue::Oui};
        dlg.OKBtnClick();
    }
    EXPECT_EQ(code(QStringLiteral("y")), grandeurInconnue);
    EXPECT_EQ(colonne(QStringLiteral("y")), 0);
    EXPECT_LT(colonnesModele(), colonnesAvant);
    capture(fenetre.get(), QStringLiteral("premiers_grandeur_supprimee"));

    fenetre->UndoItemClick();
    ASSERT_NE(code(QStringLiteral("y")), grandeurInconnue);
    EXPECT_EQ(colonnesModele(), colonnesAvant);
    EXPECT_EQ(cellule(grille(), 2 + 4, colonne(QStringLiteral("y"))), u"40,00");
    capture(fenetre.get(), QStringLiteral("premiers_grandeur_restauree"));
}

// The default document shows t from 0 to 1 at once; closing a document or a failed open
// leaves no old name in the expressions sheet's list, and the control variable is there.
TEST_F(PremiersPas, TheDefaultDocumentShowsItsAbscissaAndNothingOfTheOldOne)
{
    EXPECT_TRUE(CompileAfaire); // nothing compiled yet
    ASSERT_EQ(pages[1]->nmes(), 128);
    EXPECT_EQ(valeur(0, 0), 0);
    EXPECT_EQ(valeur(0, 127), 127.0 / 128);
    fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
    f->Feuillets->setCurrentWidget(f->VariabSheet);
    ASSERT_EQ(lignesModele(), 128);
    EXPECT_EQ(cellule(grille(), 2, 1), u"0,000");
    EXPECT_EQ(cellule(grille(), 2 + 127, 1), u"0,9922");
    capture(fenetre.get(), QStringLiteral("premiers_demarrage"));

    const struct
    {
        const char *cas;
        std::function<void()> action;
    } cas[] = {{"Fermer", [this] { fenetre->fileCloseItemClick(); }},
               {"failed open", [this] { ouvre(fichier(QStringLiteral("absent.mw3"))); }}};
    for (const auto &c : cas) {
        document(AcqClavier, {QStringLiteral("pression:Pa"), QStringLiteral("volume:L")}, 3);
        fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
        f->Feuillets->setCurrentWidget(f->ExpSheet);
        ASSERT_TRUE(listeGrandeurs().contains(u"pression"));
        c.action();
        EXPECT_FALSE(listeGrandeurs().contains(u"pression")) << c.cas;
        EXPECT_TRUE(listeGrandeurs().contains(u"t")) << c.cas;
        EXPECT_TRUE(f->SimulationGB->isVisibleTo(fenetre.get())) << c.cas;
    }
}

// The fixture of every section of the native file opens without a message: its memo
// compiles. A simulation saved and opened again shows the rows it had and its own settings,
// and a new simulation afterwards starts again from 0 to 1, on a linear scale.
TEST_F(PremiersPas, ASavedSimulationComesBackAsSavedAndANewOneFromTheDefaults)
{
    ouvre(QStringLiteral(MESURIEL_FIXTURES "/complet.mw3"));
    for (const auto &vu : dialogues->vus)
        ADD_FAILURE() << vu.message.toStdString();
    EXPECT_EQ(ModeAcquisition, AcqSimulation);
    EXPECT_FALSE(ErreurExpressions);
    EXPECT_NE(code(QStringLiteral("y")), grandeurInconnue);
    EXPECT_FALSE(ModifFichier);

    fenetre->FileNewSimulationItemClick();
    const struct
    {
        QLineEdit *champ;
        QString texte;
    } reglages[] = {{f->MiniXEdit, QStringLiteral("2")}, {f->MaxiXedit, QStringLiteral("5")}};
    for (const auto &r : reglages) {
        r.champ->setText(r.texte);
        f->VerifMinMax(r.champ);
    }
    f->NombreXSB->setValue(24);
    f->LogBox->setChecked(true);
    f->MajBtnClick(f->MajBtn);
    ASSERT_EQ(pages[1]->nmes(), 24);
    std::vector<double> t(pages[1]->ValeurVar[0]->begin(), pages[1]->ValeurVar[0]->begin() + 24);
    EXPECT_DOUBLE_EQ(t[0], 2);
    EXPECT_NEAR(t[23], 5 / std::pow(2.5, 1.0 / 24), 1e-9); // geometric, the last step short of 5
    const QString nom = fichier(QStringLiteral("simulation.mw3"));
    ASSERT_TRUE(FichierMesuriel.EcritWin(nom));

    fenetre->FileNewSimulationItemClick(); // the fields go back to the defaults meanwhile
    ouvre(nom);
    ASSERT_EQ(pages[1]->nmes(), 24);
    for (int i = 0; i < 24; ++i)
        EXPECT_NEAR(valeur(0, i), t[i], 1e-12 * t[i]) << i;
    EXPECT_EQ(f->MiniXEdit->text(), u"2");
    EXPECT_EQ(f->NombreXSB->value(), 24);
    EXPECT_TRUE(f->LogBox->isChecked());
    f->MajBtnClick(f->MajBtn); // nothing to regenerate
    for (int i = 0; i < 24; ++i)
        EXPECT_NEAR(valeur(0, i), t[i], 1e-12 * t[i]) << i;

    fenetre->FileNewSimulationItemClick();
    EXPECT_EQ(f->MiniXEdit->text(), u"0");
    EXPECT_EQ(f->MaxiXedit->text(), u"1");
    EXPECT_FALSE(f->LogBox->isChecked());
    EXPECT_FALSE(EchelleLogSimulation);
    EXPECT_EQ(MinSimulation, 0);
    EXPECT_EQ(MaxSimulation, 1);
    ASSERT_EQ(pages[1]->nmes(), 24); // the number of points is the user's choice
    EXPECT_EQ(valeur(0, 12), 0.5);
}

// Qt's own texts: the buttons of the question boxes and the file dialogs are French, and
// English once the user picks English.
TEST_F(PremiersPas, QuestionBoxesAndFileDialogsSpeakTheLanguageChosen)
{
    const auto boutons = [] {
        QMessageBox boite(QMessageBox::Question, QStringLiteral("Mesuriel"), QStringLiteral("?"),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Help);
        QStringList textes;
        for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Help})
            textes.append(boite.button(b)->text());
        return textes;
    };
    const auto typesFichiers = [] {
        QFileDialog dialogue;
        dialogue.setOption(QFileDialog::DontUseNativeDialog);
        const QLabel *label = dialogue.findChild<QLabel *>(QStringLiteral("fileTypeLabel"));
        return label != nullptr ? label->text() : QString();
    };
    EXPECT_EQ(boutons(), (QStringList{"&Oui", "&Non", "Annuler", "Aide"}));
    EXPECT_EQ(typesFichiers(), u"Fichiers de type :");
    fenetre->EnglishActionExecute();
    EXPECT_EQ(boutons(), (QStringList{"&Yes", "&No", "Cancel", "Help"}));
    EXPECT_EQ(typesFichiers(), u"Files of type:");
    fenetre->FrenchActionExecute();
    EXPECT_EQ(boutons().front(), u"&Oui");
}

// The help items and the examples folder find what the build put beside the program, and
// every example opens without a message, unmodified.
TEST_F(PremiersPas, TheHelpAndEveryExampleAreThere)
{
    EXPECT_TRUE(QFileInfo(FichierAideHtml).isFile()) << FichierAideHtml.toStdString();
    EXPECT_GT(QFileInfo(FichierAidePdf).size(), 10000) << FichierAidePdf.toStdString();
    EXPECT_TRUE(contenu(FichierAidePdf).startsWith("%PDF"));
    const QByteArray html = contenu(FichierAideHtml);
    for (const char *partie : {"Premiers pas", "Saisir et importer", "Formules et unités", "Incertitudes",
                               "Graphes", "Modélisation", "Fourier", "Statistique", "Acquisition", "Fichiers"})
        EXPECT_TRUE(html.contains(partie)) << partie;

    const QStringList exemples = QDir(RepExemples).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(exemples, (QStringList{"ChargeRC.mw3", "ChuteLibre.mw3", "Diapason.wav", "Pendule.mw3", "TitragePH.mw3"}));
    // Fichier > Ouvrir opens with a filter that shows every kind of file the program reads.
    dialogues->noms = {QString()};
    fenetre->FileOpenItemClick();
    ASSERT_FALSE(dialogues->demandes.empty());
    for (const char *nom : {"a.mw3", "a.mxml", "a.csv", "a.wav", "a.txt"})
        EXPECT_TRUE(QDir::match(motifsPremierFiltre(dialogues->demandes.back().fichier.filtres), QString::fromLatin1(nom)))
            << nom;
    for (const QString &exemple : exemples) {
        dialogues->vus.clear();
        dialogues->noms = {RepExemples + exemple};
        fenetre->ExemplesItemClick();
        ASSERT_FALSE(dialogues->demandes.empty());
        EXPECT_EQ(dialogues->demandes.back().fichier.dossier, RepExemples);
        // The filter the dialog opens with lists every example.
        EXPECT_TRUE(QDir::match(motifsPremierFiltre(dialogues->demandes.back().fichier.filtres), exemple))
            << exemple.toStdString();
        for (const auto &vu : dialogues->vus)
            ADD_FAILURE() << exemple.toStdString() << ": " << vu.message.toStdString();
        EXPECT_EQ(NomFichierDonnees, RepExemples + exemple);
        EXPECT_GE(pages[1]->nmes(), 16) << exemple.toStdString();
        for (QWidget *onglet : {fenetre->GrapheTab, fenetre->FFTtab, fenetre->StatTab, fenetre->ValeursTab})
            fenetre->WindowTab->setCurrentWidget(onglet);
        EXPECT_FALSE(ErreurExpressions) << exemple.toStdString();
        EXPECT_FALSE(ModifFichier) << exemple.toStdString();
        capture(fenetre.get(), QStringLiteral("premiers_exemple_") + QFileInfo(exemple).completeBaseName());
    }
}

// The first examples a new user meets, on a fresh installation (angles in degrees): the
// help's "Essayez" and the start memo's, typed into the Expressions sheet as written, draw a
// whole period of a sine of amplitude 3, not a straight line. With the radian chosen, the
// help's second form and the memo of a new document do the same.
TEST_F(PremiersPas, TheHelpAndStartMemoExamplesDrawASineAsWritten)
{
    ASSERT_FALSE(QFileInfo::exists(NomFichierIni)); // no preferences yet
    ASSERT_TRUE(AngleEnDegre);
    const QString aide = QString::fromUtf8(contenu(FichierAideHtml));
    // The example after "Essayez :", and its radian form.
    const auto code = [&aide](const QString &avant) {
        return QRegularExpression(avant + QStringLiteral(".*?<code>(.*?)</code>"),
                                  QRegularExpression::DotMatchesEverythingOption)
            .match(aide)
            .captured(1);
    };
    const QString essai = code(QStringLiteral("Essayez :")), essaiRadian = code(QStringLiteral("en radian"));
    ASSERT_FALSE(essai.isEmpty());
    const auto nouveau = [this] {
        ModifFichier = false;
        fenetre->FileNewSimulationItemClick();
    };
    // The memo's example line, without its comment mark.
    const auto exempleMemo = [this] {
        const QStringList lignes = f->Memo->toPlainText().split(u'\n');
        return lignes.size() == 3 && lignes[1].startsWith(u'\'') ? lignes[1].mid(1) : QString();
    };
    // Typed on a line of its own at the end of the memo, then Enter twice.
    const auto trace = [this](const QString &exemple) {
        montre(f->ExpSheet);
        f->Memo->setFocus();
        QTest::keyClick(f->Memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(f->Memo, Qt::Key_Return);
        QTest::keyClicks(f->Memo, exemple);
        QTest::keyClick(f->Memo, Qt::Key_Return);
        QTest::keyClick(f->Memo, Qt::Key_Return); // the second Enter in a row compiles
        const CodeGrandeur y = IndexNom(QStringLiteral("y"));
        ASSERT_NE(y, grandeurInconnue) << exemple.toStdString() << ": " << f->Memo->toPlainText().toStdString();
        const int n = pages[pageCourante]->nmes();
        ASSERT_EQ(n, 128);
        const TVecteur &v = *pages[pageCourante]->ValeurVar[y];
        const auto [bas, haut] = std::minmax_element(v.begin(), v.begin() + n);
        EXPECT_NEAR(*haut, 3, 0.01) << exemple.toStdString();
        EXPECT_NEAR(*bas, -3, 0.01) << exemple.toStdString();
    };
    nouveau();
    trace(essai);
    nouveau();
    trace(exempleMemo());

    nouveau();
    dialogues->reponses = {TreponseDialogue::Oui};
    f->RadDegExpBtn->click(); // "Angle": to radians
    ASSERT_FALSE(AngleEnDegre);
    ASSERT_FALSE(essaiRadian.isEmpty());
    trace(essaiRadian);
    // Radian chosen in the preferences: a new document's memo gives the radian form.
    ecritIni("[Calcul]\nDegre=0\n");
    nouveau();
    ASSERT_FALSE(AngleEnDegre);
    EXPECT_EQ(exempleMemo(), essaiRadian);
    trace(exempleMemo());
    // The question of the Angle button, and the save question of the lines typed before
    // each new document.
    for (const auto &vu : dialogues->vus)
        EXPECT_TRUE(vu.message == u"Passage en Radian" || vu.message == u"Sauvegarde des données")
            << vu.message.toStdString();
}

// Numbers show whole: a column is as wide as its longest number in its format.
TEST_F(PremiersPas, NumberCellsAreWideEnoughForTheirFormat)
{
    document(AcqClavier, {QStringLiteral("x:s"), QStringLiteral("tres_long_nom_de_grandeur:m")}, 3);
    grandeurs[1]->FormatU = fExponent;
    grandeurs[1]->PrecisionU = 8;
    remplit(0, {1, 2, 3});
    remplit(1, {-1.23456789e-10, 2, -3.5e+200});
    montre(f->VariabSheet);
    const QFontMetrics mesure(grille()->font());
    for (int r = 2; r < 2 + 3; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_LE(mesure.horizontalAdvance(cellule(grille(), r, c)) + 6,
                      grille()->horizontalHeader()->sectionSize(c - 1))
                << cellule(grille(), r, c).toStdString();
    EXPECT_EQ(grille()->horizontalHeader()->sectionSize(0), 96); // a short number keeps the usual width
    capture(fenetre.get(), QStringLiteral("premiers_largeurs"));
}

// "Coller page": the new columns of the pasted table get the units of its units line.
TEST_F(PremiersPas, PastingAPageKeepsTheUnitsOfItsNewColumns)
{
    document(AcqClavier, {QStringLiteral("x:s"), QStringLiteral("y:m")}, 2);
    remplit(0, {0, 1});
    remplit(1, {5, 6});
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ty\tU\r\ns\tm\tV\r\n0\t1\t2\r\n1\t3\t4\r\n"));
    fenetre->CollerPageItemClick();
    for (const auto &vu : dialogues->vus)
        ADD_FAILURE() << vu.message.toStdString();
    ASSERT_EQ(NbrePages, 2);
    const CodeGrandeur u = code(QStringLiteral("U"));
    ASSERT_NE(u, grandeurInconnue);
    EXPECT_EQ(grandeurs[u]->nomUnite(), u"V");
    EXPECT_EQ(grandeurs[0]->nomUnite(), u"s");
    EXPECT_EQ((*pages[2]->ValeurVar[u])[1], 4);
    EXPECT_TRUE(ModifFichier);
}

// The help line shows a control's hint while the mouse is on it, and no size grip sits under
// it.
TEST_F(PremiersPas, TheStatusLineHasNoGripAndForgetsHintsOfControlsLeft)
{
    EXPECT_FALSE(fenetre->StatusBar->isSizeGripEnabled());
    QStatusTipEvent astuce(QStringLiteral("Ajouter une page"));
    QCoreApplication::sendEvent(fenetre->PageAddBtn, &astuce);
    EXPECT_EQ(fenetre->Aide->text(), u"Ajouter une page");
    QStatusTipEvent vide{QString()};
    QCoreApplication::sendEvent(fenetre->PageAddBtn, &vide);
    EXPECT_EQ(fenetre->Aide->text(), u"Sélectionner Fichier Nouveau ou Ouvrir");
}

} // namespace
