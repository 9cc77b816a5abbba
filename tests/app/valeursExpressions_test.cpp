// The expressions sheet: compiling the memo, its keys, the annotations, the messages and
// the insertion aids.
#include "valeurs_fixture.h"

#include "app/mesMain.h"
#include "files/memovaleurs.h"
#include "numerics/constmes.h"

#include <QLabel>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Starts each test from the default document with its memo compiled, then emptied, with the
// expressions sheet in front and no update recorded yet.
class Expressions : public FenetreValeurs
{
protected:
    void SetUp() override
    {
        FenetreValeurs::SetUp();
        f->Recalculer(); // the default document's memo compiled
        f->Memo->clear();
        montre(f->ExpSheet);
        codes.clear();
    }
    // Reads the lines as MemoValeurs gives them, the view the files use, not the widget's raw
    // text.
    QStringList lignes() const { return MemoValeurs().Lignes(); }
    void ecrit(const QStringList &texte) { f->Memo->setPlainText(texte.join(u'\n')); }
    // Null for a name that is unknown or not below MaxGrandeurs, so tests can tell a defined
    // quantity from a removed or never compiled one.
    static Tgrandeur *grandeur(const QString &nom)
    {
        const CodeGrandeur c = IndexNom(nom);
        return c < MaxGrandeurs ? grandeurs[c] : nullptr;
    }
};

TEST_F(Expressions, EnterTwiceCompilesEnterThenALetterDoesNot)
{
    // The first Return after the definition only opens a new line.
    QTest::keyClicks(f->Memo, QStringLiteral("y=2*t"));
    QTest::keyClick(f->Memo, Qt::Key_Return);
    // Return after a letter is not two Returns in a row: nothing compiles yet, compilation stays
    // pending.
    QTest::keyClicks(f->Memo, QStringLiteral("z"));
    QTest::keyClick(f->Memo, Qt::Key_Return);
    EXPECT_EQ(grandeur(QStringLiteral("y")), nullptr);
    EXPECT_TRUE(CompileAfaire);
    QTest::keyClick(f->Memo, Qt::Key_Return); // the second Enter in a row compiles
    ASSERT_NE(grandeur(QStringLiteral("y")), nullptr);
    EXPECT_FALSE(CompileAfaire);
    // The lone z could not compile and is marked with " ?"; the trailing empty line is the one the
    // last Return opened.
    EXPECT_EQ(lignes(), (QStringList{QStringLiteral("y=2*t"), QStringLiteral("z ?"), QString()}));
    EXPECT_EQ(codes, std::vector<TtypeMaj>{TtypeMaj::ListeGrandeurs});
    QTest::keyClicks(f->Memo, QStringLiteral("w=3*t"));
    // F2 compiles as well, without any Return.
    QTest::keyClick(f->Memo, Qt::Key_F2);
    EXPECT_NE(grandeur(QStringLiteral("w")), nullptr);
}

TEST_F(Expressions, AFailingLineSelectsItsFaultyText)
{
    // The error sits on the third line; its offset is the four characters of "a=1\n", the seven of
    // " b = 2\n", then six for "c = 3*", 4+7+6 = 17.
    ecrit({QStringLiteral("a=1"), QStringLiteral(" b = 2"), QStringLiteral("c = 3*zz+a"), QStringLiteral("d=4")});
    f->CompileExpressions();
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, u"Variable non reconnue : zz");
    EXPECT_TRUE(f->ErreurCompile);
    EXPECT_TRUE(ErreurExpressions);
    EXPECT_EQ(f->Memo->textCursor().selectedText(), u"zz");
    EXPECT_EQ(f->Memo->textCursor().selectionStart(), 4 + 7 + 6);
    // Compilation stops at the faulty line: b, compiled before it, stays, while c is removed and d
    // never reached.
    EXPECT_EQ(grandeur(QStringLiteral("c")), nullptr); // removed again
    EXPECT_EQ(grandeur(QStringLiteral("d")), nullptr); // not compiled
    EXPECT_NE(grandeur(QStringLiteral("b")), nullptr);
    // The main window is brought to the values tab so the selection is seen.
    EXPECT_EQ(fenetre->WindowTab->currentWidget(), fenetre->ValeursTab);
}

TEST_F(Expressions, TheNextTermOfARecurrenceIsRefused)
{
    // A comment line, then a recurrence written for the next term; the refusal carries a help
    // number, checked as is.
    ecrit({QStringLiteral("'suite"), QStringLiteral("x[i+1]=x+1")});
    f->CompileExpressions();
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, u"Syntaxe : x[i]= et non x[i+1]=");
    EXPECT_EQ(dialogues->vus[0].aide, 77);
    EXPECT_EQ(f->Memo->textCursor().selectedText(), u"x[i+1]");
}

TEST_F(Expressions, RecurrencesAndTheirFirstValue)
{
    // The first term alone creates x with genre g_forward, waiting for its defining line.
    ecrit({QStringLiteral("x[0]=2")});
    f->CompileExpressions();
    Tgrandeur *x = grandeur(QStringLiteral("x"));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->fonct.genreC, g_forward);
    // The first term, a definition in between, then the recurrence: x keeps its code while filled,
    // then ends last, after a.
    ecrit({QStringLiteral("x[0]=2"), QStringLiteral("a=3*t"), QStringLiteral("x[i]=x[i-1]+1")});
    f->CompileExpressions();
    EXPECT_TRUE(dialogues->vus.empty());
    const CodeGrandeur code = IndexNom(QStringLiteral("x"));
    ASSERT_EQ(code, NbreGrandeurs - 1); // filled where it was, then moved after the others
    EXPECT_EQ(grandeurs[code]->fonct.genreC, g_euler);
    EXPECT_EQ(grandeurs[code]->fonct.expression, u"x[i-1]+1");
    // From x[0]=2, each row adds one: rows 0 to 3 are 2, 3, 4 and 5.
    EXPECT_EQ((*pages[1]->ValeurVar[code])[3], 5);
    // A plain definition fills the quantity still to be defined the same way.
    ecrit({QStringLiteral("x[0]=2"), QStringLiteral("a=3*t"), QStringLiteral("x=a+1")});
    f->CompileExpressions();
    EXPECT_TRUE(dialogues->vus.empty());
    const CodeGrandeur simple = IndexNom(QStringLiteral("x"));
    ASSERT_EQ(simple, NbreGrandeurs - 1);
    EXPECT_EQ(IndexNom(QStringLiteral("a")), simple - 1);
    EXPECT_NE(grandeurs[simple]->fonct.genreC, g_forward);
    EXPECT_EQ(grandeurs[simple]->fonct.expression, u"a+1");
    // With a=3*t, row 1 of x is three times row 1 of quantity 0 plus one.
    EXPECT_DOUBLE_EQ((*pages[1]->ValeurVar[simple])[1], 3 * (*pages[1]->ValeurVar[0])[1] + 1);
}

TEST_F(Expressions, FormulasEvaluatedOnceShowTheirValue)
{
    // Lines without a name are evaluated once and annotated after "-->"; the unfinished "2*(" gets
    // " ?"; a named constant with a unit shows its value and unit with the decimal comma.
    ecrit({QStringLiteral("2*3"), QStringLiteral("2*("), QStringLiteral("g=9.81_m/s²"), QStringLiteral("g*2")});
    f->CompileExpressions();
    const QStringList attendu{QStringLiteral("2*3-->6"), QStringLiteral("2*( ?"),
                              QStringLiteral("g=9.81_m/s²-->g=9,810 m/s²"), QStringLiteral("g*2-->19,62 m/s²")};
    EXPECT_EQ(lignes(), attendu);
    // Compiling again replaces each annotation instead of appending a second one.
    f->Recalculer(); // again: the same lines
    EXPECT_EQ(lignes(), attendu);
    EXPECT_TRUE(dialogues->vus.empty());
    // A defining line that is no global constant loses its annotation.
    ecrit({QStringLiteral("y=2*t-->ancien")});
    f->CompileExpressions();
    EXPECT_EQ(lignes(), QStringList{QStringLiteral("y=2*t")});
}

TEST_F(Expressions, EmptyLinesAreTidied)
{
    // Leading empty and blank lines go, and the three trailing empty lines become one.
    ecrit({QString(), QStringLiteral("  "), QStringLiteral("a=1"), QString(), QString(), QString()});
    f->CompileExpressions();
    EXPECT_EQ(lignes(), (QStringList{QStringLiteral("a=1-->a=1"), QString()}));
    // The whole tidy, annotation included, is one undo step: undo gives back the text exactly as
    // written.
    f->Memo->undo(); // one compilation, one step to undo
    EXPECT_EQ(f->Memo->toPlainText(), u"\n  \na=1\n\n\n");
}

TEST_F(Expressions, AModelParameterIsFlaggedOnce)
{
    // One model parameter A; z=A*t uses it, so a comment line is inserted after z's line, and the
    // second compilation through Recalculer adds no second one.
    NbreParam = 1;
    Parametres[1]->init(QStringLiteral("A"), QString(), QString(), ParamNormal);
    ecrit({QStringLiteral("z=A*t"), QStringLiteral("w=2")});
    f->CompileExpressions();
    f->Recalculer();
    const QString commentaire = u'\'' + constmes::CommentaireParamModele;
    EXPECT_EQ(lignes(), (QStringList{QStringLiteral("z=A*t"), commentaire, QStringLiteral("w=2-->w=2")}));
}

TEST_F(Expressions, AMissingTypedConstantIsAskedFor)
{
    const CodeGrandeur k = AjouteExperimentale(QStringLiteral("k"), Constante);
    // NAN marks k as having no value yet on page 1.
    pages[1]->ValeurConst[k] = NAN;
    ecrit({QStringLiteral("y=k*t")});
    f->CompileExpressions();
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, u"Donnez une valeur aux paramètres");
    EXPECT_TRUE(ErreurExpressions);
    // The parameters sheet is shown so the value can be typed.
    EXPECT_EQ(f->Feuillets->currentWidget(), f->ParamSheet);
    EXPECT_TRUE(codes.empty()); // the compilation stops there
    // For a differential equation, its initial value.
    montre(f->ExpSheet);
    pages[1]->ValeurConst[k] = 1;
    const CodeGrandeur y0 = AjouteExperimentale(QStringLiteral("y0"), Constante);
    pages[1]->ValeurConst[y0] = NAN;
    ecrit({QStringLiteral("y'=-k*y")});
    f->CompileExpressions();
    ASSERT_EQ(dialogues->vus.size(), 2u);
    EXPECT_EQ(dialogues->vus[1].message, u"Donnez une valeur initiale dans l'onglet paramètres");
}

TEST_F(Expressions, UpdateCommands)
{
    ecrit({QStringLiteral("y=2*t")});
    // A button that is not an update button does nothing, so y is still unknown.
    f->MajBtnClick(f->ImprimerBtn); // not an update button
    EXPECT_EQ(grandeur(QStringLiteral("y")), nullptr);
    f->MajBtn->click();
    EXPECT_NE(grandeur(QStringLiteral("y")), nullptr);
    EXPECT_FALSE(CompileAfaire);
    codes.clear();
    // Without an argument and with no pending change, no update is sent.
    f->MajBtnClick(); // nothing changed: nothing done
    EXPECT_TRUE(codes.empty());
    // Leaving the Grandeurs tab compiles.
    ecrit({QStringLiteral("y=2*t"), QStringLiteral("z=3*t")});
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    EXPECT_NE(grandeur(QStringLiteral("z")), nullptr);
}

TEST_F(Expressions, InsertionAids)
{
    ecrit({QStringLiteral("y=2*t+")});
    QTextCursor curseur = f->Memo->textCursor();
    // Position 4 lies between "*" and "t", so insertions go before t.
    curseur.setPosition(4); // after "y=2*"
    f->Memo->setTextCursor(curseur);
    const auto item = [&](const QString &nom) {
        const QList<QTreeWidgetItem *> trouves = f->TreeView1->findItems(nom, Qt::MatchExactly | Qt::MatchRecursive);
        return trouves.isEmpty() ? nullptr : trouves.first();
    };
    // Sin is inserted with its parentheses and the cursor put inside them: 4 + 4 for "Sin(" gives
    // 8.
    f->FonctionBtnClick(item(QStringLiteral("Sin")));
    EXPECT_EQ(lignes().at(0), u"y=2*Sin()t+");
    EXPECT_EQ(f->Memo->textCursor().position(), 8);
    // Creneau comes with its two separating commas; inserted at 8, the cursor lands after
    // "Creneau(", 8 + 8 = 16.
    f->FonctionBtnClick(item(QStringLiteral("Creneau")));
    EXPECT_EQ(lignes().at(0), u"y=2*Sin(Creneau(,,))t+");
    EXPECT_EQ(f->Memo->textCursor().position(), 16);
    f->FonctionBtnClick(item(QStringLiteral("Classique"))); // a group: nothing
    EXPECT_EQ(lignes().at(0), u"y=2*Sin(Creneau(,,))t+");

    // Hovering a function shows its help in the main window's Aide label.
    f->FonctionBtnMouseMove(item(QStringLiteral("Ln")));
    EXPECT_EQ(fenetre->Aide->text(), u"logarithme népérien");
    EXPECT_EQ(f->aideFonction.value(QStringLiteral("Lisse")),
              u"lisse(y,N)=ôte les points \"incorrects\" puis filtre avec tau=N*Tech");
    // Not every function has a help entry: Mean has none.
    EXPECT_FALSE(f->aideFonction.contains(QStringLiteral("Mean")));

    f->Memo->clear();
    // Shift gives the capital letter: the three clicks type Α, Σ and, unshifted, ω, while the
    // button still shows its own lowercase ς.
    QTest::mouseClick(f->BoutonGrec(0, 0), Qt::LeftButton, Qt::ShiftModifier);
    QTest::mouseClick(f->BoutonGrec(2, 3), Qt::LeftButton, Qt::ShiftModifier); // ς
    QTest::mouseClick(f->BoutonGrec(4, 4), Qt::LeftButton);
    EXPECT_EQ(lignes(), QStringList{QStringLiteral("ΑΣω")});
    EXPECT_EQ(f->BoutonGrec(2, 3)->text(), u"ς");

    // Besides t, Δt and Npoints' name, the list offers the index i and its three bracket forms, in
    // this order.
    f->RemplitListeGrandeurs();
    QStringList noms;
    for (int i = 0; i < f->ListGrandeurs->count(); ++i)
        noms << f->ListGrandeurs->item(i)->text();
    EXPECT_EQ(noms, (QStringList{QStringLiteral("i"), QStringLiteral("[i]"), QStringLiteral("[i+1]"),
                                 QStringLiteral("[i-1]"), QStringLiteral("t"), QStringLiteral("Δt"),
                                 grandeurs[cNpoints]->nom}));
    // Choosing a name inserts it at the cursor, here after the Greek letters.
    f->ListGrandeursChange(QStringLiteral("t"));
    EXPECT_EQ(lignes(), QStringList{QStringLiteral("ΑΣωt")});
}

// The files read and write the memo's lines exactly as the stand-in list keeps them.
TEST_F(Expressions, TheFilesSeeTheLinesAsWritten)
{
    // TmemoListe is the reference: the memo must give the same lines for no line, one or two empty
    // lines, and lines holding non-breaking spaces and a comment.
    TmemoListe liste;
    const QStringList cas[] = {{},
                               {QString()},
                               {QString(), QString()},
                               {QStringLiteral("a\u00A0=\u00A01"), QString(), QStringLiteral("'fin")}};
    for (const QStringList &lignesCas : cas) {
        MemoValeurs().Vide();
        liste.Vide();
        for (const QString &l : lignesCas) {
            MemoValeurs().Ajoute(l);
            liste.Ajoute(l);
        }
        EXPECT_EQ(MemoValeurs().Lignes(), liste.Lignes());
    }
    // The empty line added is the memo's until its text changes.
    MemoValeurs().Vide();
    // An empty line added while the widget holds nothing: clearing the widget then leaves no line
    // at all.
    MemoValeurs().Ajoute(QString());
    f->Memo->clear();
    EXPECT_TRUE(MemoValeurs().Lignes().isEmpty());
    MemoValeurs().Ajoute(QString());
    // After another empty line is added, the first key typed replaces it instead of adding a line.
    QTest::keyClicks(f->Memo, QStringLiteral("a"));
    EXPECT_EQ(MemoValeurs().Lignes(), QStringList{QStringLiteral("a")});
}

// Alt with a letter types the Greek letter in the memo and in a grid's editor.
TEST_F(Expressions, GreekLettersFromTheKeyboard)
{
    // Alt+P in the memo gives π.
    QTest::keyClick(f->Memo, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(f->Memo->toPlainText(), u"π");
    document(AcqClavier, {QStringLiteral("x")}, 1);
    montre(f->VariabSheet);
    // Row 2 is the first data row, column 1 is x.
    QLineEdit *editeur = ouvre(f->GridVariab, 2, 1);
    ASSERT_NE(editeur, nullptr);
    editeur->clear();
    QTest::keyClicks(editeur, QStringLiteral("2*"));
    QTest::keyClick(editeur, Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(editeur, Qt::Key_Return);
    // The editor evaluates 2*π as a formula.
    EXPECT_DOUBLE_EQ(valeur(0, 0), 2 * M_PI);
    EXPECT_EQ(f->AidesToolBox->itemToolTip(f->AidesToolBox->indexOf(f->GrecExpander)),
              u"Taper Alt+lettre latine associée pour obtenir une lettre grecque");
}

// "Npoints" is the number of rows of the page: in a constant, a formula evaluated once, the
// parameters grid, and again after a row is typed in the table.
TEST_F(Expressions, NpointsCountsTheRowsOfThePage)
{
    document(AcqClavier, {QStringLiteral("x:m")}, 3);
    // x holds 1, 2 and 6: SOMME gives 9, over 3 rows m is 3, and nb is 3 as well.
    remplit(0, {1, 2, 6});
    compile({QStringLiteral("nb=Npoints"), QStringLiteral("m=SOMME(x)/Npoints"), QStringLiteral("Npoints")});
    EXPECT_TRUE(dialogues->vus.empty());
    EXPECT_EQ(lignes().at(2), u"Npoints-->3");
    montre(f->ParamSheet);
    // Only nb and m become columns; the unnamed Npoints line is just annotated.
    ASSERT_EQ(f->GridParam->model()->columnCount(), 2);
    EXPECT_EQ(cellule(f->GridParam, 0, 1), u"nb");
    EXPECT_EQ(cellule(f->GridParam, 0, 2), u"m");
    EXPECT_EQ(cellule(f->GridParam, 2, 1), u"3,000");
    EXPECT_EQ(cellule(f->GridParam, 2, 2), u"3,000");
    montre(f->VariabSheet);
    // Row 2 + 3 is the blank row after the three data rows; typing 11 there adds a fourth row, so
    // nb becomes 4 and m (1+2+6+11)/4 = 5.
    tape(f->GridVariab, 2 + 3, 1, QStringLiteral("11")); // a fourth row
    ASSERT_EQ(pages[1]->nmes(), 4);
    montre(f->ParamSheet);
    EXPECT_EQ(cellule(f->GridParam, 2, 1), u"4,000");
    EXPECT_EQ(cellule(f->GridParam, 2, 2), u"5,000");
}

// A constant given by numbers is as exact as the numbers written in a formula: x*g and
// x*9.81 show the same uncertainties, and h=C*g keeps the typed constant's.
TEST_F(Expressions, NamedNumbersAreExact)
{
    document(AcqClavier, {QStringLiteral("x:m")}, 3);
    remplit(0, {1, 2, 3});
    // Every row of x gets an uncertainty of 0.1.
    for (int r = 0; r < 3; ++r)
        (*pages[1]->IncertVar[0])[r] = 0.1;
    const CodeGrandeur C = AjouteExperimentale(QStringLiteral("C"), Constante);
    pages[1]->ValeurConst[C] = 2;
    pages[1]->IncertConst[C] = 0.05;
    compile({QStringLiteral("g=9.81_m/s2"), QStringLiteral("P1=x*g"), QStringLiteral("P2=x*9.81"),
             QStringLiteral("h=C*g")});
    EXPECT_TRUE(dialogues->vus.empty());
    f->DeltaItem->setChecked(true);
    montre(f->VariabSheet);
    const TgrilleValeurs *grille = f->GridVariab;
    // Six columns: x, u(x), P1, u(P1), P2, u(P2).
    ASSERT_EQ(grille->model()->columnCount(), 6);
    EXPECT_EQ(cellule(grille, 0, 4), u"u(P1)");
    EXPECT_EQ(cellule(grille, 0, 6), u"u(P2)");
    for (int r = 2; r < 5; ++r) {
        // 0.1 × 9.81 = 0.981 shown as 0,98: g adds no uncertainty of its own, so P1 and P2 agree
        // on each row.
        EXPECT_EQ(cellule(grille, r, 4), u"0,98") << r;
        EXPECT_EQ(cellule(grille, r, 4), cellule(grille, r, 6)) << r;
    }
    montre(f->ParamSheet);
    EXPECT_EQ(cellule(f->GridParam, 0, 4), u"u(h)");
    // Only C's 0.05 counts: 0.05 × 9.81 = 0.4905, shown 0,49.
    EXPECT_EQ(cellule(f->GridParam, 2, 4), u"0,49");
    // The setting is put back for the tests that follow.
    f->DeltaItem->setChecked(false);
}

// A number beyond the largest double is refused where it is written, as the number
// fields refuse it, instead of an infinity without a word.
TEST_F(Expressions, ANumberTooLargeIsRefusedWhereItIsWritten)
{
    // The selected text is the number alone, without its sign or unit: "1E400", not "-1E400", and
    // "2e308" before "_m".
    const struct {
        QString ligne, nombre;
    } cas[] = {
        {QStringLiteral("y=2*t+1e999999"), QStringLiteral("1e999999")},
        {QStringLiteral("y = t ^ -1E400"), QStringLiteral("1E400")},
        {QStringLiteral("k=2e308_m"), QStringLiteral("2e308")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.ligne.toStdString());
        dialogues->vus.clear();
        ecrit({QStringLiteral("a=1"), c.ligne});
        f->CompileExpressions();
        ASSERT_EQ(dialogues->vus.size(), 1u);
        EXPECT_EQ(dialogues->vus[0].message, u"Nombre mal écrit");
        EXPECT_EQ(f->Memo->textCursor().selectedText(), c.nombre);
        // The offset of the number starts after the four characters of "a=1\n".
        EXPECT_EQ(f->Memo->textCursor().selectionStart(), 4 + c.ligne.indexOf(c.nombre));
        // The first letter is the quantity's name, y or k, which is not created.
        EXPECT_EQ(grandeur(c.ligne.left(1)), nullptr);
    }
    // Evaluated once, it is no value either.
    dialogues->vus.clear();
    ecrit({QStringLiteral("1e999999")});
    f->CompileExpressions();
    // Evaluated once, the overflowing number is annotated " ?" instead of given a value.
    EXPECT_EQ(lignes(), QStringList{QStringLiteral("1e999999 ?")});
}

// s=s*2+x has no value to start from: said, with the name selected, not left as an empty
// column with a wrong unit.
TEST_F(Expressions, AQuantityDefinedFromItselfIsSaid)
{
    // The error's offset is the six characters of "a=2*t\n", then 4 to reach the s on the
    // right-hand side, not the one being defined.
    ecrit({QStringLiteral("a=2*t"), QStringLiteral("s = s*2 + t")});
    f->CompileExpressions();
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, u"Définition circulaire : s utilise sa propre valeur");
    EXPECT_EQ(f->Memo->textCursor().selectedText(), u"s");
    EXPECT_EQ(f->Memo->textCursor().selectionStart(), 6 + 4);
    EXPECT_EQ(grandeur(QStringLiteral("s")), nullptr);
    EXPECT_NE(grandeur(QStringLiteral("a")), nullptr);
    EXPECT_TRUE(ErreurExpressions);
}

// HARM typed in the expressions, on a page of 10 whole periods of 50 Hz (200 samples each):
// the first harmonic of a ±1 square is (4/π)·sin(2π·50t) (0 at t = 0, 1.273 at 5 ms), that of
// a ±1 triangle (8/π²)·sin(2π·50t), and each sine of a sum comes back alone.
TEST_F(Expressions, HarmGivesTheExactHarmonicsOfAPageOfWholePeriods)
{
    constexpr double pi = std::numbers::pi;
    // 2000 rows at 1e-4 s make 0.2 s, ten whole 50 Hz periods of 200 rows each.
    constexpr int n = 2000, periode = 200; // at 10 kHz
    const auto carre = [](int r) {
        // The square is 0 at the start and middle of each period, +1 in the first half and -1 in
        // the second.
        const int k = r % periode;
        return k == 0 || k == periode / 2 ? 0.0 : k < periode / 2 ? 1.0 : -1.0;
    };
    // asin of the sine gives a triangle of amplitude π/2, brought to ±1 by 2/π.
    const auto triangle = [](int r) { return 2 / pi * std::asin(std::sin(2 * pi * r / periode)); };
    const auto sinus = [](double a, int rang, double phase) {
        return [=](double t) { return a * std::sin(2 * pi * 50 * rang * t + phase); };
    };
    // Sum of a fundamental of amplitude 1 and phase 0 with a third harmonic of amplitude 0.5 and
    // phase 1 rad.
    const auto somme = [&](int r) { return sinus(1, 1, 0)(r * 1e-4) + sinus(0.5, 3, 1)(r * 1e-4); };
    const struct
    {
        std::function<double(int)> u;
        QString formule;
        std::function<double(double)> attendu;
    } cas[] = {
        {carre, QStringLiteral("h=HARM(u,1,1)"), sinus(4 / pi, 1, 0)},
        {triangle, QStringLiteral("h=HARM(u,1,1)"), sinus(8 / (pi * pi), 1, 0)},
        {somme, QStringLiteral("h=HARM(u,1,1)"), sinus(1, 1, 0)},
        {somme, QStringLiteral("h=HARM(u,3,3)"), sinus(0.5, 3, 1)},
        {somme, QStringLiteral("h=HARM(u,1,3)"), [&](double t) { return somme(int(std::lround(t * 1e4))); }},
    };
    for (const auto &c : cas) {
        // The document is built afresh for each case, t in seconds and u in volts.
        document(AcqClavier, {QStringLiteral("t:s"), QStringLiteral("u:V")}, n);
        for (int r = 0; r < n; ++r) {
            (*pages[pageCourante]->ValeurVar[0])[r] = r * 1e-4;
            (*pages[pageCourante]->ValeurVar[1])[r] = c.u(r);
        }
        compile({c.formule});
        const CodeGrandeur h = IndexNom(QStringLiteral("h"));
        ASSERT_NE(h, grandeurInconnue) << c.formule.toStdString();
        double ecart = 0;
        for (int r = 0; r < n; ++r)
            ecart = std::max(ecart, std::abs(valeur(h, r) - c.attendu(r * 1e-4)));
        EXPECT_LT(ecart, 1e-3) << c.formule.toStdString();
    }
    EXPECT_TRUE(dialogues->vus.empty());
}

} // namespace
