// The values window's grids: keyboard entry, uncertainties, display scaling, the editor,
// the copy of the table, row deletion, the parameters grid and printing.
#include "valeurs_fixture.h"

#include "document/modele/sauvegarde.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/saisienombre.h"
#include "platform/impression.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QPrinter>
#include <QToolTip>

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace {

class GrilleVariab : public FenetreValeurs
{
protected:
    TgrilleValeurs *grille() const { return f->GridVariab; }
    int lignesModele() const { return grille()->model()->rowCount(); }
};

// Every character the reader of the cell reads, and characters it never reads, each typed
// between two digits in the cell: a key outside the reader's set is refused and said; the text
// the editor then holds is stored as the reader reads it whole (in the unit its heading
// shows), or refused with a message that names it, the cell keeping its value.
void tapeChaqueTouche(TgrilleValeurs *grille, int c, TnombreFormat lecteur, const std::function<double &()> &cellule,
                      const std::function<int()> &puissance, const std::function<void()> &retrace,
                      TServiceDialogueScripte &dialogues)
{
    const QString jamais = QStringLiteral("x:°'\"@#%&_!?;ç€²<=");
    const QStringView permis = CaracteresSaisie(lecteur);
    for (const QChar t : permis.toString() + jamais) {
        if (!t.isPrint())
            continue;
        cellule() = NAN;
        retrace();
        grille->AnnuleEdition();
        const QModelIndex index = grille->model()->index(0, c - 1);
        grille->setCurrentIndex(index);
        grille->edit(index);
        QLineEdit *editeur = grille->Editeur();
        ASSERT_NE(editeur, nullptr);
        editeur->clear();
        QToolTip::hideText();
        for (const QChar c : {QChar(u'1'), t, QChar(u'2')}) { // as a keyboard sends it, whatever its letter
            QKeyEvent appui(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(editeur, &appui);
        }
        const QString texte = editeur->text();
        EXPECT_EQ(texte.contains(t), permis.contains(t)) << "format " << int(lecteur) << ", key " << QString(t).toStdString();
        if (!permis.contains(t)) {
            EXPECT_EQ(QToolTip::text(), constmes::erToucheRefusee.arg(t));
        }
        const std::size_t vus = dialogues.vus.size();
        const int p = puissance();
        QTest::keyClick(editeur, Qt::Key_Return);
        try {
            const double lu = LitSaisie(texte, lecteur);
            EXPECT_EQ(dialogues.vus.size(), vus) << texte.toStdString();
            EXPECT_DOUBLE_EQ(cellule(), p >= 0 ? lu * std::pow(10.0, p) : lu / std::pow(10.0, -p))
                << "format " << int(lecteur) << ": " << texte.toStdString();
        } catch (const EGetFloatError &e) {
            ASSERT_EQ(dialogues.vus.size(), vus + 1) << "format " << int(lecteur) << ": " << texte.toStdString();
            EXPECT_EQ(dialogues.vus.back().message, e.Message);
            EXPECT_TRUE(dialogues.vus.back().message.contains(QStringLiteral("« ") + texte + QStringLiteral(" »"))) << texte.toStdString();
            EXPECT_TRUE(std::isnan(cellule())) << texte.toStdString();
        }
    }
}


TEST_F(GrilleVariab, KeyboardEntryAddsARowOnlyFromTheLastTypedColumn)
{
    document(AcqClavier, {QStringLiteral("x:m"), QStringLiteral("y:s")});
    montre(f->VariabSheet);
    EXPECT_EQ(lignesModele(), 1); // under the two header rows, the blank entry row
    EXPECT_EQ(grille()->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"x\nm");
    EXPECT_EQ(grille()->model()->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), u"0");

    tape(grille(), 2, 2, QStringLiteral("2,5"));
    EXPECT_EQ(pages[1]->nmes(), 1);
    EXPECT_EQ(valeur(1, 0), 2.5);
    EXPECT_TRUE(ModifFichier);
    EXPECT_EQ(lignesModele(), 2);
    EXPECT_EQ(codes, std::vector<TtypeMaj>{TtypeMaj::LignesModifiees});
    ASSERT_TRUE(grille()->EnEdition()); // editing goes on in column 1 of the new blank row
    EXPECT_EQ(grille()->LigneCourante(), 3);
    EXPECT_EQ(grille()->ColonneCourante(), 1);

    // Further left: stored in the blank row, no row added; Enter goes to the next column.
    QTest::keyClicks(grille()->Editeur(), QStringLiteral("4"));
    QTest::keyClick(grille()->Editeur(), Qt::Key_Return);
    EXPECT_EQ(pages[1]->nmes(), 1);
    EXPECT_EQ(valeur(0, 1), 4);
    EXPECT_EQ(cellule(grille(), 3, 1), u"4,000"); // what was typed in the blank row shows
    EXPECT_EQ(lignesModele(), 2);
    EXPECT_FALSE(grille()->EnEdition());
    EXPECT_EQ(grille()->ColonneCourante(), 2);
    QTest::keyClicks(grille(), QStringLiteral("7"));
    QTest::keyClicks(grille()->Editeur(), QStringLiteral(",2"));
    EXPECT_EQ(grille()->Editeur()->text(), u"7,2");
    capture(fenetre.get(), QStringLiteral("valeurs_saisie"));
    grille()->AnnuleEdition();
    // Typing starts an edit; the last column completes the row.
    QTest::keyClicks(grille(), QStringLiteral("7"));
    ASSERT_TRUE(grille()->EnEdition());
    QTest::keyClick(grille()->Editeur(), Qt::Key_Return);
    EXPECT_EQ(pages[1]->nmes(), 2);
    EXPECT_EQ(valeur(1, 1), 7);

    grille()->AnnuleEdition();
    codes.clear();
    tape(grille(), 2, 1, QStringLiteral("3")); // a value of an existing row
    f->DeltaItem->trigger();                   // uncertainties shown: x's is column 2
    tape(grille(), 2, 2, QStringLiteral("0,1"));
    EXPECT_EQ((*pages[1]->IncertVar[0])[0], 0.1);
    EXPECT_EQ(codes, (std::vector<TtypeMaj>{TtypeMaj::ValeursRecalculees, TtypeMaj::ValeurEditee}));
    EXPECT_EQ(pages[1]->nmes(), 2); // no row from an uncertainty
}

TEST_F(GrilleVariab, AtTheLargestPageNoRowIsAdded)
{
    document(AcqClavier, {QStringLiteral("x")}, NmesMaxAbsolu);
    montre(f->VariabSheet);
    EXPECT_EQ(lignesModele(), NmesMaxAbsolu); // no blank row left
    tape(grille(), NmesMaxAbsolu + 1, 1, QStringLiteral("1"));
    EXPECT_EQ(pages[1]->nmes(), NmesMaxAbsolu);
    EXPECT_EQ(valeur(0, NmesMaxAbsolu - 1), 1);
    EXPECT_EQ(lignesModele(), NmesMaxAbsolu);
    EXPECT_EQ(codes, std::vector<TtypeMaj>{TtypeMaj::ValeursRecalculees});
}

// The row headers are the rows' numbers: an entry, and the refresh after it, tell no change of
// them, which would have the header look at each row of a long page at every entry.
TEST_F(GrilleVariab, AnEntryLeavesTheRowNumbersAlone)
{
    constexpr int n = 1000;
    document(AcqClavier, {QStringLiteral("x"), QStringLiteral("y")}, n);
    montre(f->VariabSheet);
    QSignalSpy entetes(grille()->model(), &QAbstractItemModel::headerDataChanged);
    tape(grille(), 2 + n / 2, 1, QStringLiteral("3"));
    EXPECT_EQ(valeur(0, n / 2), 3);
    tape(grille(), 2 + n, 1, QStringLiteral("4")); // the blank row, completed from the last column
    tape(grille(), 2 + n, 2, QStringLiteral("5"));
    ASSERT_EQ(pages[1]->nmes(), n + 1);
    EXPECT_EQ(grille()->model()->headerData(n, Qt::Vertical, Qt::DisplayRole).toString(), QString::number(n));
    EXPECT_EQ(grille()->verticalHeader()->count(), n + 2); // the new row and the blank one
    ASSERT_FALSE(entetes.isEmpty());                        // the column headers were told
    for (const QList<QVariant> &signal : entetes)
        EXPECT_EQ(signal.at(0).value<Qt::Orientation>(), Qt::Horizontal);
}

TEST_F(GrilleVariab, UncertaintyColumnsAreReadOnlyUnderAFormula)
{
    document(AcqClavier, {QStringLiteral("x:m"), QStringLiteral("y:s")}, 2);
    grandeurs[1]->IncertCalc.expression = QStringLiteral("0.1");
    f->DeltaItem->setChecked(true);
    montre(f->VariabSheet);
    ASSERT_EQ(grille()->model()->columnCount(), 4);
    EXPECT_EQ(cellule(grille(), 0, 2), u"u(x)");
    EXPECT_EQ(cellule(grille(), 0, 4), u"u(y)");
    EXPECT_EQ(cellule(grille(), 1, 4), u"s");
    const auto editable = [&](int c) {
        return bool(grille()->model()->flags(grille()->model()->index(0, c - 1)) & Qt::ItemIsEditable);
    };
    EXPECT_TRUE(editable(1));
    EXPECT_TRUE(editable(2));
    EXPECT_TRUE(editable(3));
    EXPECT_FALSE(editable(4)); // y's uncertainty comes from its formula
    EXPECT_EQ(f->DeltaItem->text(), u"Masquer les incertitudes");
    EXPECT_EQ(f->IncertVarBtn->toolTip(), u"Masquer les incertitudes");
    f->IncertVarBtnClick();
    EXPECT_EQ(grille()->model()->columnCount(), 2);
    EXPECT_EQ(f->DeltaItem->text(), u"Afficher les incertitudes");
}

// A computed quantity takes a prefix in the "Fixe" format, not in "Défaut"; a typed one
// never does.
TEST_F(GrilleVariab, DisplayScalingOfComputedQuantities)
{
    document(AcqClavier, {QStringLiteral("x:m")});
    remplit(0, {5, -12345});
    compile({QStringLiteral("y=x*1")});
    const CodeGrandeur x = 0, y = IndexNom(QStringLiteral("y"));
    ASSERT_EQ(y, 1);
    grandeurs[x]->FormatU = fFixed;
    grandeurs[y]->FormatU = fFixed;
    grandeurs[y]->PrecisionU = 3;
    montre(f->VariabSheet);
    EXPECT_EQ(cellule(grille(), 1, 2), u"km");
    EXPECT_EQ(cellule(grille(), 3, 2), u"-12,345");
    EXPECT_EQ(cellule(grille(), 2, 2), u"0,005");
    EXPECT_EQ(cellule(grille(), 1, 1), u"m");
    EXPECT_EQ(grandeurs[x]->PuissAff, 0);
    grandeurs[y]->FormatU = fDefaut;
    f->TraceGridVariab();
    EXPECT_EQ(cellule(grille(), 1, 2), u"m");
    EXPECT_EQ(grandeurs[y]->CoeffAff, 1.0);
}

// A computed unit that no prefix writes, as g.cm²/s² is 10⁻⁷ J: in the default format the
// heading takes the prefix that brings the values between 1 and 999, and no cell carries a
// second power of ten.
TEST_F(GrilleVariab, OneValueShowsOnePowerOfTen)
{
    const struct
    {
        QStringList variables;
        std::initializer_list<double> a, b;
        QString formule, unite, premiere;
    } cas[] = {
        {{"m:g", "v:cm/s"}, {100, 100, 2}, {34.29, 10, 1}, "Ec=0.5*m*v^2", "mJ", "5,879"},
        {{"m:g", "v:cm/s"}, {1000, 2000, 3000}, {100, 100, 100}, "p=m*v", "m.kg.s⁻¹", "1,000"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.formule.toStdString());
        document(AcqClavier, c.variables);
        remplit(0, c.a);
        remplit(1, c.b);
        compile({c.formule});
        montre(f->VariabSheet);
        EXPECT_EQ(cellule(grille(), 1, 3), c.unite);
        EXPECT_EQ(cellule(grille(), 2, 3), c.premiere);
        for (int r = 2; r < 5; ++r)
            EXPECT_FALSE(cellule(grille(), r, 3).contains(u"·10")) << cellule(grille(), r, 3).toStdString();
        f->Memo->clear();
    }
    // A derivative's unit, written m/s: its values with a prefix too (as the model's results
    // show its uncertainty beside parameters in mm/s), never 24,43·10⁻³ m/s.
    document(AcqClavier, {QStringLiteral("t:s"), QStringLiteral("x:m")});
    remplit(0, {0, 1, 2, 3});
    remplit(1, {0, 0.02443, 0.04886, 0.07329});
    compile({QStringLiteral("v=diff(x,t)")});
    Tgrandeur &v = *grandeurs[IndexNom(QStringLiteral("v"))];
    ASSERT_EQ(v.nomUnite(), u"m/s");
    ASSERT_TRUE(v.UniteImposee);
    EXPECT_EQ(v.formatNomEtUnite(0.02443, false), u"v=24,43 mm/s");
}

// Typed or read data in a unit written with a power of ten: a prefix where one exists, and
// no cell with a second power of ten (10⁻⁷ J for 1836 and 11890 is mJ, with 0,1836 and 1,189).
// What is typed in the column is read in the unit its heading shows; a typed text that is a
// prefix ("10^3 m" is km) changes no number.
TEST_F(GrilleVariab, TypedUnitsWithAPowerOfTenShowOnePowerOfTen)
{
    document(AcqClavier, {QStringLiteral("E:10^-7 J"), QStringLiteral("x:10^3 m")});
    remplit(0, {1836, 11890});
    remplit(1, {2.5, 12000});
    montre(f->VariabSheet);
    EXPECT_EQ(cellule(grille(), 1, 1), u"mJ");
    EXPECT_EQ(cellule(grille(), 2, 1), u"0,1836");
    EXPECT_EQ(cellule(grille(), 3, 1), u"1,189");
    EXPECT_EQ(cellule(grille(), 1, 2), u"km");
    EXPECT_EQ(cellule(grille(), 2, 2), u"2,500");
    EXPECT_EQ(cellule(grille(), 3, 2), u"1,200·10⁴"); // in km, as typed: the unit's own prefix
    capture(fenetre.get(), QStringLiteral("valeurs_puissance_dix"));
    tape(grille(), 2, 1, QStringLiteral("2"));          // 2 mJ
    EXPECT_EQ(valeur(0, 0), 20000);
    EXPECT_EQ(cellule(grille(), 2, 1), u"2,000");
    f->DeltaItem->trigger(); // E's uncertainty is column 2, read in mJ too
    tape(grille(), 2, 2, QStringLiteral("0,5"));
    EXPECT_EQ((*pages[1]->IncertVar[0])[0], 5000);
    tape(grille(), 2, 3, QStringLiteral("3"));
    EXPECT_EQ(valeur(1, 0), 3);
}

TEST_F(GrilleVariab, TheEditorTakesNumbersAndTheFormatReadsThem)
{
    document(AcqClavier, {QStringLiteral("x"), QStringLiteral("a:°")}, 2);
    grandeurs[1]->FormatU = fDegreMinute;
    remplit(0, {1, 2});
    montre(f->VariabSheet);
    QLineEdit *editeur = ouvre(grille(), 2, 1);
    ASSERT_NE(editeur, nullptr);
    editeur->clear();
    QTest::keyClicks(editeur, QStringLiteral("x"));
    EXPECT_EQ(editeur->text(), u"");
    EXPECT_EQ(QToolTip::text(), constmes::erToucheRefusee.arg(QChar(u'x'))); // refused aloud
    QTest::keyClicks(editeur, QStringLiteral("1,5e-3"));
    EXPECT_EQ(editeur->text(), u"1,5e-3");
    QTest::keyClick(editeur, Qt::Key_Return);
    EXPECT_EQ(valeur(0, 0), 1.5e-3);
    tape(grille(), 3, 1, QStringLiteral("2k"));
    EXPECT_EQ(valeur(0, 1), 2000);
    tape(grille(), 2, 2, QStringLiteral("12°30'"));
    EXPECT_EQ(valeur(1, 0), 12.5);

    // Typing on a cell replaces its text.
    grille()->AnnuleEdition();
    grille()->setCurrentIndex(grille()->model()->index(1, 0));
    QTest::keyClicks(grille(), QStringLiteral("5"));
    QTest::keyClick(grille()->Editeur(), Qt::Key_Return);
    EXPECT_EQ(valeur(0, 1), 5);
    tape(grille(), 3, 1, QStringLiteral("2k"));

    grille()->AnnuleEdition();
    codes.clear();
    tape(grille(), 2, 1, QStringLiteral("2**")); // does not read: refused, named
    QLineEdit *colle = ouvre(grille(), 3, 1);
    ASSERT_NE(colle, nullptr);
    colle->setText(QStringLiteral("12°30'")); // pasted in a column of plain numbers
    QTest::keyClick(colle, Qt::Key_Return);
    EXPECT_EQ(valeur(0, 0), 1.5e-3);
    EXPECT_EQ(valeur(0, 1), 2000);
    ASSERT_EQ(dialogues->vus.size(), 2u);
    EXPECT_EQ(dialogues->vus[0].genre, TServiceDialogueScripte::Erreur_);
    EXPECT_EQ(dialogues->vus[0].message,
              u"Saisie « 2** » refusée : Erreur (. La valeur précédente est gardée.");
    EXPECT_EQ(dialogues->vus[1].message, constmes::erSaisieRefusee.arg(QStringLiteral("12°30'"), constmes::erNombre));
    tape(grille(), 3, 1, cellule(grille(), 3, 1)); // the text shown, typed again
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(dialogues->vus.size(), 2u);
}

TEST_F(GrilleVariab, CopyOfTheTableLeavesTheBlankRowOut)
{
    document(AcqClavier, {QStringLiteral("x:m"), QStringLiteral("y:s")});
    remplit(0, {1.5, 2});
    remplit(1, {3, NAN});
    montre(f->VariabSheet);
    ASSERT_EQ(lignesModele(), 3);
    const QString attendu = QStringLiteral("x\ty\r\nm\ts\r\n1,500\t3,000\r\n2,000\t");
    EXPECT_EQ(f->TexteTableau(), attendu);
    f->CopierTableauItem->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), attendu);
    SeparateurDecimal = u'.';
    EXPECT_EQ(f->TexteTableau(), QStringLiteral("x\ty\r\nm\ts\r\n1.500\t3.000\r\n2.000\t"));
}

// What "Copier tableau" writes, "Coller" reads back to the values shown: powers of ten,
// dates and times, durations, angles in degrees and minutes, hexadecimal words.
TEST_F(GrilleVariab, CopyOfTheTablePastesBackToTheValuesShown)
{
    const QString formatDate = FormatDateCourte;
    const auto remet = qScopeGuard([&formatDate] { FormatDateCourte = formatDate; });
    FormatDateCourte = QStringLiteral("dd/MM/yyyy");
    document(AcqClavier, {QStringLiteral("f:Hz"), QStringLiteral("jour"), QStringLiteral("moment"),
                          QStringLiteral("duree"), QStringLiteral("angle"), QStringLiteral("mot")});
    const std::vector<std::pair<TnombreFormat, std::vector<double>>> colonnes{
        {fDefaut, {100, 1000, 10000, 100000, 123456}},
        {fDate, {45323, 45324, 45325, 45326, 45327}},
        {fDateTime, {45323.5, 45324.25, 45325, 45326.75, 45327.125}},
        {fLongueDuree, {7384, 60, 90061, 0, 1}},
        {fDegreMinute, {12.5, -0.5, 90, 1.25, 0}},
        {fHexa, {31, 255, 4096, 0, 10}}};
    for (CodeGrandeur c = 0; c < CodeGrandeur(colonnes.size()); ++c) {
        grandeurs[c]->FormatU = colonnes[c].first;
        Tpage &p = *pages[pageCourante];
        p.SetNmes(5);
        for (int i = 0; i < 5; ++i)
            (*p.ValeurVar[c])[i] = colonnes[c].second[i];
    }
    montre(f->VariabSheet);
    ASSERT_EQ(cellule(grille(), 4, 1), u"1,000\u00B710\u2074"); // as shown
    f->CopierTableauItem->trigger();
    const QStringList lignes = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lignes.size(), 7);
    EXPECT_EQ(lignes[4], u"1,000E4\t03/02/2024\t03/02/2024 0:00:00\t90061\t90\t4096");

    ModifFichier = false;
    fenetre->FileNewClipItemClick();
    ASSERT_EQ(NbreVariab, int(colonnes.size()));
    EXPECT_TRUE(dialogues->vus.empty());
    const std::vector<std::vector<double>> attendu{{100, 1000, 10000, 100000, 123500},
                                                   colonnes[1].second, colonnes[2].second,
                                                   colonnes[3].second, colonnes[4].second,
                                                   colonnes[5].second};
    for (CodeGrandeur c = 0; c < CodeGrandeur(colonnes.size()); ++c) {
        SCOPED_TRACE(grandeurs[c]->nom.toStdString());
        std::vector<double> lu;
        for (int i = 0; i < pages[1]->nmes(); ++i)
            lu.push_back(valeur(c, i));
        EXPECT_THAT(lu, testing::Pointwise(testing::DoubleNear(1e-9), attendu[c]));
    }
    EXPECT_EQ(grandeurs[1]->FormatU, fDate);
    EXPECT_EQ(grandeurs[2]->FormatU, fDateTime);
    EXPECT_EQ(grandeurs[0]->nomUnite(), u"Hz");
}

// A page with a date column, a text column, the largest finite values and a column named E
// comes back from "Copier tableau" then "Coller" as it was: texts as texts (a text the CSV
// export would neutralise is neutralised alike), dates as dates, finite values finite.
TEST_F(GrilleVariab, CopyAndPasteOfTextsDatesAndLargestValues)
{
    const QString formatDate = FormatDateCourte;
    const auto remet = qScopeGuard([&formatDate] { FormatDateCourte = formatDate; });
    FormatDateCourte = QStringLiteral("dd/MM/yyyy");
    constexpr double maxi = std::numeric_limits<double>::max();
    document(AcqClavier, {QStringLiteral("jour"), QStringLiteral("note"), QStringLiteral("x"), QStringLiteral("E:J")});
    grandeurs[0]->FormatU = fDate;
    grandeurs[1]->fonct.genreC = g_texte;
    MajIndexGrandeurs();
    const QStringList textes{QStringLiteral("=SOMME(A1:A2)"), QStringLiteral("bonjour"), QStringLiteral("-3 essais"),
                             QStringLiteral("'=cité")};
    remplit(0, {45323, 45324, 45325, 45326});
    remplit(2, {maxi, -maxi, 1.5, 0});
    remplit(3, {1, 2, 3, 4});
    for (int i = 0; i < 4; ++i)
        pages[1]->setTexteVar(1, i, textes[i]);
    montre(f->VariabSheet);
    f->CopierTableauItem->trigger();
    const QStringList lignes = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lignes.size(), 12);
    EXPECT_EQ(lignes[2], u"01/02/2024\t'=SOMME(A1:A2)\t1,7976931348623157E308\t1,000");
    EXPECT_EQ(lignes[4], u"03/02/2024\t'-3 essais\t1,500\t3,000");
    EXPECT_EQ(lignes.mid(6), (QStringList{QStringLiteral("&5 VARIAB_TEXTE"), QStringLiteral("note"),
                                          QStringLiteral("'=SOMME(A1:A2)"), QStringLiteral("bonjour"),
                                          QStringLiteral("'-3 essais"), QStringLiteral("''=cité")}));

    fenetre->FileNewClipItemClick();
    ASSERT_EQ(NbreVariab, 4);
    EXPECT_TRUE(dialogues->vus.empty());
    EXPECT_EQ(grandeurs[0]->FormatU, fDate);
    EXPECT_EQ(grandeurs[1]->fonct.genreC, g_texte);
    EXPECT_EQ(grandeurs[3]->nom, u"E");
    EXPECT_EQ(grandeurs[3]->nomUnite(), u"J");
    ASSERT_EQ(pages[1]->nmes(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(valeur(0, i), 45323 + i);
        EXPECT_EQ(pages[1]->getTexteVar(1, i), textes[i]);
        EXPECT_EQ(valeur(3, i), i + 1);
    }
    EXPECT_EQ(valeur(2, 0), maxi);
    EXPECT_EQ(valeur(2, 1), -maxi);
    EXPECT_EQ(valeur(2, 2), 1.5);
}

TEST_F(GrilleVariab, DeletingRowsAsksFirstAndCanBeUndone)
{
    document(AcqClavier, {QStringLiteral("x")});
    remplit(0, {1, 2, 3, 4});
    montre(f->VariabSheet);
    grille()->selectionModel()->select(QItemSelection(grille()->model()->index(1, 0), grille()->model()->index(2, 0)),
                                       QItemSelectionModel::ClearAndSelect);
    dialogues->reponses = {TreponseDialogue::Non, TreponseDialogue::Oui};
    f->DelSelectItem->trigger();
    EXPECT_EQ(pages[1]->nmes(), 4);
    EXPECT_TRUE(codes.empty());
    const size_t annulations = PileSauvegarde.size();
    f->DelSelectItem->trigger();
    ASSERT_EQ(dialogues->vus.size(), 2u);
    EXPECT_EQ(dialogues->vus[1].message, u"Suppression des données sélectionnées");
    EXPECT_EQ(pages[1]->nmes(), 2);
    EXPECT_EQ(valeur(0, 1), 4);
    EXPECT_EQ(PileSauvegarde.size(), annulations + 1);
    EXPECT_EQ(codes, std::vector<TtypeMaj>{TtypeMaj::LignesModifiees});
    EXPECT_TRUE(ModifFichier);
    EXPECT_EQ(lignesModele(), 3);
}

TEST_F(GrilleVariab, ClearingThePage)
{
    document(AcqClavier, {QStringLiteral("x")});
    remplit(0, {1, 2});
    montre(f->VariabSheet);
    dialogues->reponses = {TreponseDialogue::Oui};
    f->RazGridItem->trigger();
    EXPECT_EQ(dialogues->vus.at(0).message, u"Effacement de la page courante");
    EXPECT_EQ(pages[1]->nmes(), 0);
    EXPECT_EQ(codes, std::vector<TtypeMaj>{TtypeMaj::LignesModifiees});
    EXPECT_EQ(lignesModele(), 1);
}

// Leaving the sheet while a cell is being edited cancels the entry.
TEST_F(GrilleVariab, LeavingTheSheetCancelsTheEntry)
{
    document(AcqClavier, {QStringLiteral("x")}, 1);
    remplit(0, {1});
    montre(f->VariabSheet);
    QLineEdit *editeur = ouvre(grille(), 2, 1);
    ASSERT_NE(editeur, nullptr);
    editeur->setText(QStringLiteral("9"));
    montre(f->ExpSheet);
    EXPECT_EQ(valeur(0, 0), 1);
    EXPECT_FALSE(grille()->EnEdition());
}

// The program closed during an entry: the grids outlive the values window's models, and
// the entry is dropped before these go (the editor's focus leaving then reaches nothing freed).
TEST_F(GrilleVariab, ClosingTheProgramDuringAnEntryDropsIt)
{
    document(AcqClavier, {QStringLiteral("x")}, 1);
    remplit(0, {1});
    montre(f->VariabSheet);
    QApplication::setActiveWindow(fenetre.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    QLineEdit *editeur = ouvre(grille(), 2, 1);
    ASSERT_NE(editeur, nullptr);
    editeur->setFocus();
    editeur->setText(QStringLiteral("9"));
    garde.reset(); // its refresh goes to the main window
    fenetre.reset();
    EXPECT_EQ(valeur(0, 0), 1);
}

// A value typed in Tableau and not yet entered when the window is closed (Alt+F4): it is
// entered first, then the save question is asked. Cancel keeps the window with the value
// on its page; Yes writes it into the file, which gives it back.
TEST_F(GrilleVariab, ClosingTheWindowDuringAnEntryEntersItThenAsks)
{
    document(AcqClavier, {QStringLiteral("x")}, 2);
    remplit(0, {1, 2});
    const QString nom = home.path() + QStringLiteral("/saisie.mw3");
    NomFichierDonnees = nom;
    montre(f->VariabSheet);
    const auto tapeSansEntree = [this](int r, const QString &texte) {
        QLineEdit *editeur = ouvre(grille(), r, 1);
        ASSERT_NE(editeur, nullptr);
        editeur->selectAll();
        QTest::keyClicks(editeur, texte);
        ASSERT_TRUE(grille()->EnEdition());
    };
    const QString question = constmes::SauvegardeDes + constmes::ModificationsDe + QStringLiteral("saisie.mw3");

    tapeSansEntree(2, QStringLiteral("9"));
    ASSERT_FALSE(ModifFichier);
    dialogues->reponses = {TreponseDialogue::Annuler};
    EXPECT_FALSE(fenetre->close());
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, question);
    EXPECT_EQ(valeur(0, 0), 9);
    EXPECT_FALSE(grille()->EnEdition());
    EXPECT_EQ(cellule(grille(), 2, 1), u"9,000");

    tapeSansEntree(3, QStringLiteral("7,5"));
    dialogues->vus.clear();
    dialogues->reponses = {TreponseDialogue::Oui};
    EXPECT_TRUE(fenetre->close());
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, question);
    ResetDocument();
    NomFichierDonnees = nom;
    ASSERT_TRUE(FichierMesuriel.LitWin());
    ASSERT_EQ(pages[1]->nmes(), 2);
    EXPECT_EQ((*pages[1]->ValeurVar[0])[0], 9);
    EXPECT_EQ((*pages[1]->ValeurVar[0])[1], 7.5);
}

// The model keeps only its sizes: a page changed behind another tab shows empty cells
// until the grid shows again and takes its new size.
TEST_F(GrilleVariab, TheGridAsksTheDocumentAndKeepsNothing)
{
    document(AcqFichier, {QStringLiteral("x")});
    remplit(0, {1, 2, 3});
    montre(f->VariabSheet);
    ASSERT_EQ(lignesModele(), 3);
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    pages[1]->SetNmes(1);
    EXPECT_EQ(grille()->model()->index(2, 0).data().toString(), u"");
    EXPECT_EQ(grille()->model()->index(0, 0).data().toString(), u"1,000");
    fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
    EXPECT_EQ(lignesModele(), 1);
    ResetDocument(); // no page, no quantity
    EXPECT_EQ(grille()->model()->index(0, 0).data().toString(), u"");
    EXPECT_EQ(grille()->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"\n");
}

class GrilleParam : public FenetreValeurs
{
protected:
    TgrilleValeurs *grille() const { return f->GridParam; }
    // Two pages with the typed constants k and m and the equation constant r.
    void documentConstantes()
    {
        document(AcqClavier, {QStringLiteral("x")}, 2);
        k = AjouteExperimentale(QStringLiteral("k"), Constante);
        m = AjouteExperimentale(QStringLiteral("m"), Constante);
        ::NouvellePage();
        pages[2]->SetNmes(2);
        pageCourante = 1;
        for (int p = 1; p <= 2; ++p) {
            pages[p]->ValeurConst[k] = 4;
            pages[p]->ValeurConst[m] = 1;
        }
        compile({QStringLiteral("r=solve(r*r=k,0,10)")});
        r = IndexNom(QStringLiteral("r"));
        codes.clear();
    }
    CodeGrandeur k = 0, m = 0, r = 0;
};

TEST_F(GrilleParam, RowsArePagesAndEntriesAreRead)
{
    documentConstantes();
    montre(f->ParamSheet);
    ASSERT_EQ(grille()->model()->rowCount(), 2);
    ASSERT_EQ(grille()->model()->columnCount(), 3);
    EXPECT_EQ(cellule(grille(), 0, 0), u"Page");
    EXPECT_EQ(cellule(grille(), 3, 0), u"2");
    EXPECT_EQ(cellule(grille(), 0, 3), u"r");
    tape(grille(), 3, 1, QStringLiteral("9")); // page 2
    EXPECT_EQ(pages[2]->ValeurConst[k], 9);
    EXPECT_NEAR(pages[2]->ValeurConst[r], 3, 1e-9); // the page was computed again
    EXPECT_EQ(codes, std::vector<TtypeMaj>{TtypeMaj::ParametresEdites});
    // A model parameter shows its fitted value and takes no entry.
    NbreParam = 1;
    Parametres[1]->init(QStringLiteral("A"), QString(), QString(), ParamNormal);
    pages[2]->ValeurParam[1] = 0.5;
    f->TraceGridParam();
    ASSERT_EQ(grille()->model()->columnCount(), 4);
    EXPECT_EQ(cellule(grille(), 0, 4), u"A");
    EXPECT_EQ(cellule(grille(), 3, 4), u"0,5000");
    EXPECT_FALSE(grille()->model()->flags(grille()->model()->index(1, 3)) & Qt::ItemIsEditable);
    codes.clear();
    QLineEdit *colle = ouvre(grille(), 2, 1);
    ASSERT_NE(colle, nullptr);
    colle->setText(QStringLiteral("abc")); // pasted: an experimental constant keeps its value, and says so
    QTest::keyClick(colle, Qt::Key_Return);
    EXPECT_EQ(pages[1]->ValeurConst[k], 4);
    EXPECT_TRUE(codes.empty());
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, constmes::erSaisieRefusee.arg(QStringLiteral("abc"), constmes::erParentheseOuvrante));
}

TEST_F(GrilleParam, BlanksMakeAnEquationConstantMissingAndOtherErrorsAreShown)
{
    documentConstantes();
    pages[1]->ValeurConst[m] = NAN; // the page is not computed again
    montre(f->ParamSheet);
    QLineEdit *colle = ouvre(grille(), 2, 3);
    ASSERT_NE(colle, nullptr);
    colle->setText(QStringLiteral("abc")); // pasted: the keys would not type it
    QTest::keyClick(colle, Qt::Key_Return);
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].genre, TServiceDialogueScripte::Erreur_);
    EXPECT_EQ(dialogues->vus[0].message, constmes::erSaisieRefusee.arg(QStringLiteral("abc"), u"Erreur ("));
    EXPECT_NEAR(pages[1]->ValeurConst[r], 2, 1e-9);
    QLineEdit *editeur = ouvre(grille(), 2, 3);
    ASSERT_NE(editeur, nullptr);
    editeur->setText(QStringLiteral("   "));
    QTest::keyClick(editeur, Qt::Key_Return);
    EXPECT_TRUE(std::isnan(pages[1]->ValeurConst[r]));
}

TEST_F(GrilleParam, TheLastMissingValueCompilesAgain)
{
    documentConstantes();
    pages[1]->ValeurConst[k] = NAN;
    f->Memo->clear();
    compile({QStringLiteral("z=k*x")});
    EXPECT_TRUE(ErreurExpressions);
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, u"Donnez une valeur aux paramètres");
    EXPECT_EQ(f->Feuillets->currentWidget(), f->ParamSheet);
    tape(grille(), 2, 1, QStringLiteral("2"));
    QCoreApplication::processEvents(); // the compilation follows the entry
    EXPECT_FALSE(ErreurExpressions);
    EXPECT_EQ(dialogues->vus.size(), 1u);
    EXPECT_NE(std::find(codes.begin(), codes.end(), TtypeMaj::ListeGrandeurs), codes.end());
}

TEST_F(GrilleParam, EveryKeyOfEveryFormatIsReadWholeOrRefusedAloud)
{
    documentConstantes();
    montre(f->ParamSheet);
    for (const TnombreFormat format : {fDefaut, fExponent, fFixed, fDegreMinute, fBinary, fHexa}) {
        grandeurs[k]->FormatU = format;
        tapeChaqueTouche(
            grille(), 1, format, [this]() -> double & { return pages[1]->ValeurConst[k]; },
            [this] { return grandeurs[k]->PuissAff; }, [this] { f->TraceGridParam(); }, *dialogues);
    }
}

TEST_F(GrilleParam, PrintingALargeTableIsRefusedAfterTheExpressions)
{
    QTemporaryDir dossier;
    documentConstantes();
    const auto imprime = [&](const QString &nom) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dossier.filePath(nom));
        f->Imprime(printer);
        return QFileInfo(dossier.filePath(nom)).size();
    };
    const qint64 petit = imprime(QStringLiteral("petit.pdf"));
    EXPECT_TRUE(dialogues->vus.empty());
    pages[1]->SetNmes(60);
    const qint64 grand = imprime(QStringLiteral("grand.pdf"));
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, u"Impression de grand tableau interdite");
    EXPECT_GT(grand, 0);
    EXPECT_LT(grand, petit); // the expressions only
    EXPECT_TRUE(ImprimanteOK);
}

// The document's print and LaTeX export write the parameters grid as the sheet shows it.
TEST_F(GrilleParam, TheDocumentsPrintWritesTheParametersGrid)
{
    documentConstantes();
    const TgrilleLatex &grille = f->GrilleParamTexte();
    ASSERT_EQ(grille.Lignes(), 4);
    ASSERT_EQ(grille.Colonnes(), 4);
    EXPECT_EQ(grille.Cellule(0, 0), u"Page");
    EXPECT_EQ(grille.Cellule(0, 3), u"r");
    EXPECT_EQ(grille.Cellule(3, 0), u"2");
    EXPECT_EQ(grille.Cellule(3, 1), u"4,000");
    f->DeltaItem->setChecked(true);
    EXPECT_EQ(grille.Colonnes(), 7);
    EXPECT_EQ(grille.Cellule(0, 2), u"u(k)");
}

// The entries that the cells once cut short, typed key by key: x in m, an angle in degrees
// and minutes. Each is stored as the reader reads the whole text.
TEST_F(GrilleVariab, EntriesAreReadWhole)
{
    document(AcqFichier, {QStringLiteral("x:m"), QStringLiteral("a:°")}, 1);
    grandeurs[1]->FormatU = fDegreMinute;
    montre(f->VariabSheet);
    const struct
    {
        int c;
        const char16_t *texte;
        double attendu;
    } cas[] = {
        {1, u"10^-3", 1e-3}, {1, u"1,5*10^-3", 1.5e-3}, {1, u"2^10", 1024}, {1, u"(1+2)^2", 9},
        {1, u"4,7µ", 4.7e-6}, {1, u"3µ", 3e-6},          {1, u"2T", 2e12},  {1, u"1P", 1e15},
        {1, u"5f", 5e-15},   {1, u"3a", 3e-18},          {1, u"2^-1", 0.5}, {1, u"3*pi/2", 3 * M_PI / 2},
        {2, u"12:30", 12.5}, {2, u"-12:30", -12.5},      {2, u"12°30'", 12.5},
    };
    for (const auto &c : cas) {
        (*pages[1]->ValeurVar[c.c - 1])[0] = NAN;
        f->TraceGridVariab(); // no scale left from the value before
        grille()->AnnuleEdition();
        tape(grille(), 2, c.c, QString::fromUtf16(c.texte));
        EXPECT_DOUBLE_EQ(valeur(c.c - 1, 0), c.attendu) << QString::fromUtf16(c.texte).toStdString();
    }
    // A key that no number holds is refused where it is typed, and said.
    grille()->AnnuleEdition();
    QLineEdit *editeur = ouvre(grille(), 2, 1);
    ASSERT_NE(editeur, nullptr);
    editeur->clear();
    QTest::keyClicks(editeur, QStringLiteral("2:"));
    EXPECT_EQ(editeur->text(), u"2");
    EXPECT_EQ(QToolTip::text(), u"Le caractère « : » ne peut pas entrer dans ce nombre");
    capture(fenetre.get(), QStringLiteral("valeurs_touche_refusee"));
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            capture(w, QStringLiteral("valeurs_touche_refusee_bulle"));
    grille()->AnnuleEdition();
    EXPECT_TRUE(dialogues->vus.empty());
}

TEST_F(GrilleVariab, EveryKeyOfEveryFormatIsReadWholeOrRefusedAloud)
{
    document(AcqFichier, {QStringLiteral("x:m")}, 1);
    montre(f->VariabSheet);
    for (const bool incertitude : {false, true}) {
        if (incertitude)
            f->DeltaItem->trigger(); // uncertainties shown: x's is column 2
        for (const TnombreFormat format : {fDefaut, fExponent, fFixed, fDegreMinute, fBinary, fHexa}) {
            grandeurs[0]->FormatU = format;
            tapeChaqueTouche(
                grille(), incertitude ? 2 : 1, incertitude ? fDefaut : format,
                [incertitude]() -> double & {
                    return incertitude ? (*pages[1]->IncertVar[0])[0] : (*pages[1]->ValeurVar[0])[0];
                },
                [] { return grandeurs[0]->PuissAff; }, [this] { f->TraceGridVariab(); }, *dialogues);
        }
    }
}

TEST_F(FenetreValeurs, ImagesOfTheSheets)
{
    document(AcqClavier, {QStringLiteral("t:s"), QStringLiteral("x:m")});
    remplit(0, {0, 0.5, 1, 1.5});
    remplit(1, {0.012, 0.5, 1.2, 12.345});
    AjouteExperimentale(QStringLiteral("k"), Constante);
    compile({QStringLiteral("v=x/t"), QStringLiteral("y=1000*x")});
    pages[1]->ValeurConst[IndexNom(QStringLiteral("k"))] = 2.5;
    ::NouvellePage();
    pages[2]->SetNmes(3);
    pages[2]->ValeurConst[IndexNom(QStringLiteral("k"))] = 3.75;
    pageCourante = 1;
    RecalculToutesPages();
    fenetre->resize(962, 574);
    f->DeltaItem->setChecked(true);
    montre(f->VariabSheet);
    capture(fenetre.get(), QStringLiteral("valeurs_tableau"));
    montre(f->ParamSheet);
    capture(fenetre.get(), QStringLiteral("valeurs_parametres"));
    montre(f->ExpSheet);
    f->AidesToolBox->setCurrentWidget(f->Expander3);
    f->TreeView1->expandAll();
    capture(fenetre.get(), QStringLiteral("valeurs_fonctions"));
    f->AidesToolBox->setCurrentWidget(f->GrecExpander);
    capture(fenetre.get(), QStringLiteral("valeurs_grec"));
    f->PopupMenuGrid->popup({0, 0});
    capture(f->PopupMenuGrid, QStringLiteral("valeurs_menu"));
    f->PopupMenuGrid->hide();
}

} // namespace
