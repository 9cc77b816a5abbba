// The quantity modification dialog: renaming through the memo, the model lines and the
// uncertainty formulas, the digits of each format, the uncertainty formula and the unit.
#include "grandeurs_fixture.h"

#include "app/modif.h"
#include "app/valeurs.h"
#include "numerics/constmes.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cmath>

namespace {

// x renamed xx, in an expression (RemplaceNom) and in a model line (RemplaceNomModele): whole
// names only, the unit after '_' left; the head of an expression's own definition stays, while
// a model line's head, the modelled quantity, follows with the primes of its derivatives.
TEST(RemplaceNom, OnlyWholeNamesOutsideTheHeadAndTheUnit)
{
    // Each case gives the line before, then the result of RemplaceNom and of RemplaceNomModele.
    // For example, "xmax=3*x1+max(x2)" is unchanged because x occurs only inside other names.
    // "'x=a*t" is unchanged by both, and the empty line stays empty.
    const struct
    {
        const char *avant, *expression, *modele;
    } cas[] = {
        {"v=diff(x,t)", "v=diff(xx,t)", "v=diff(xx,t)"},
        {"y=x^2", "y=xx^2", "y=xx^2"},
        {"z=diff(t,x)", "z=diff(t,xx)", "z=diff(t,xx)"},
        {"w=a^x", "w=a^xx", "w=a^xx"},
        {"u = x + 1", "u = xx + 1", "u = xx + 1"},
        {"p=x*x/(1-x)", "p=xx*xx/(1-xx)", "p=xx*xx/(1-xx)"},
        {"q=sqrt(x)_m", "q=sqrt(xx)_m", "q=sqrt(xx)_m"},
        {"xmax=3*x1+max(x2)", "xmax=3*x1+max(x2)", "xmax=3*x1+max(x2)"},
        {"x=2*t", "x=2*t", "xx=2*t"},
        {"  x = t", "  x = t", "  xx = t"},
        {"r=x'", "r=x'", "r=xx'"},
        {"y(x)=a*x+b", "y(xx)=a*xx+b", "y(xx)=a*xx+b"},
        {"x''=-k*x-f*v", "x''=-k*xx-f*v", "xx''=-k*xx-f*v"},
        {"x\"=-k*x", "x\"=-k*xx", "xx\"=-k*xx"},
        {"y:=x^2", "y:=xx^2", "y:=xx^2"},
        {"'x=a*t", "'x=a*t", "'x=a*t"},
        {"x", "xx", "xx"},
        {"", "", ""},
    };
    const QString x = QStringLiteral("x"), xx = QStringLiteral("xx");
    for (const auto &c : cas) {
        const QString avant = QString::fromUtf8(c.avant);
        // On failure the message shows the input line.
        EXPECT_EQ(RemplaceNom(avant, x, xx), QString::fromUtf8(c.expression)) << c.avant;
        EXPECT_EQ(RemplaceNomModele(avant, x, xx), QString::fromUtf8(c.modele)) << c.avant;
    }
    // A name that is also a unit symbol: the unit after '_' stays.
    EXPECT_EQ(RemplaceNom(QStringLiteral("v=x/s_m/s"), QStringLiteral("s"), QStringLiteral("s2")),
              u"v=x/s2_m/s");
}

class ModificationGrandeur : public DocumentGrandeurs
{
protected:
    // Two experimental quantities, t in s and x in m, two pages, and v derived as diff(x,t); the
    // uncertainty loops below visit every row of both pages.
    void SetUp() override
    {
        DocumentGrandeurs::SetUp();
        t = experimentale(QStringLiteral("t"), QStringLiteral("s"));
        x = experimentale(QStringLiteral("x"), QStringLiteral("m"));
        page({{0, 1, 2, 3}, {0, 2, 4, 6}});
        page({{0, 1}, {10, 20}});
        v = calculee(QStringLiteral("v"), QStringLiteral("diff(x,t)"));
    }
    // indexV chooses the quantity, and FormShow fills the dialog from it.
    void ouvre(CodeGrandeur code)
    {
        dlg.indexV = code;
        dlg.FormShow();
    }
    // The result is set to Rejected first, so an Accepted left by an earlier OK cannot count; the
    // return is true only when OKBtnClick accepts.
    bool valide()
    {
        dlg.setResult(QDialog::Rejected);
        dlg.OKBtnClick();
        return dlg.result() == QDialog::Accepted;
    }

    CodeGrandeur t = 0, x = 0, v = 0;
    TModifDlg dlg;
};

TEST_F(ModificationGrandeur, ShowsTheQuantity)
{
    grandeurs[x]->fonct.expression = QStringLiteral("Abscisse");
    grandeurs[x]->FormatU = fFixed;
    ouvre(x);
    EXPECT_EQ(dlg.grandeurModif, grandeurs[x]);
    EXPECT_EQ(dlg.oldFormatU, fFixed); // the format it had when shown
    EXPECT_EQ(dlg.EditNom->text(), u"x");
    EXPECT_TRUE(dlg.EditNom->isEnabled());
    EXPECT_EQ(dlg.EditUnite->text(), u"m");
    EXPECT_EQ(dlg.EditComm->text(), u"Abscisse");
    EXPECT_EQ(dlg.GenreLabel->text(), u"Variable expérimentale");
    EXPECT_FALSE(dlg.EditIncertitude->isHidden());
    // The name field carries the property grec.
    EXPECT_TRUE(dlg.EditNom->property("grec").toBool());
    // For the derived v, the name, the unit and the uncertainty are not editable: the name and
    // unit fields are disabled, and the uncertainty field and its reset button are hidden.
    ouvre(v);
    EXPECT_EQ(dlg.oldFormatU, grandeurs[v]->FormatU);
    EXPECT_FALSE(dlg.EditNom->isEnabled());
    EXPECT_FALSE(dlg.EditUnite->isEnabled());
    EXPECT_TRUE(dlg.EditIncertitude->isHidden());
    EXPECT_TRUE(dlg.RazIncertitudeBtn->isHidden());
    EXPECT_EQ(dlg.GenreLabel->text(), u"Variable dérivée");
}

TEST_F(ModificationGrandeur, TheDigitsOfEachFormat)
{
    ouvre(x);
    // For each format index: the label of the digits field, or nullptr when the field and its
    // label are hidden, then the field's bounds; fFixed allows 0 to 12 decimals and fDateTime 1 to
    // 8 bits.
    const struct
    {
        int format;
        const char *label;
        int mini, maxi;
    } cas[] = {{fExponent, "Nombre de chiffres", 2, 12},  {fFixed, "Nombre de décimales", 0, 12},
               {fLongueDuree, "Nombre de chiffres", 2, 12}, {fDateTime, "Nombre de bits", 1, 8},
               {fDate, "Nombre de bits", 1, 8},           {fDefaut, nullptr, 0, 0},
               {fTime, nullptr, 0, 0},                    {fDegreMinute, nullptr, 0, 0}};
    for (const auto &c : cas) {
        // Choosing a format changes the label and the spin box's range at once, before OK.
        dlg.PrecisionCB->setCurrentIndex(c.format);
        EXPECT_EQ(dlg.PrecisionSE->isHidden(), c.label == nullptr) << c.format;
        EXPECT_EQ(dlg.LabelPrecision->isHidden(), c.label == nullptr) << c.format;
        if (c.label == nullptr)
            continue;
        EXPECT_EQ(dlg.LabelPrecision->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(dlg.PrecisionSE->minimum(), c.mini);
        EXPECT_EQ(dlg.PrecisionSE->maximum(), c.maxi);
    }
    // OK keeps the format, the digits, the comment and the label flag.
    dlg.PrecisionCB->setCurrentIndex(fFixed);
    // 11 lies inside fFixed's range of 0 to 12, so it is kept.
    dlg.PrecisionSE->setValue(11);
    dlg.EditComm->setText(QStringLiteral("Position"));
    dlg.AffSignifCB->setChecked(true);
    ASSERT_TRUE(valide());
    EXPECT_EQ(grandeurs[x]->FormatU, fFixed);
    EXPECT_EQ(grandeurs[x]->PrecisionU, 11);
    EXPECT_EQ(grandeurs[x]->fonct.expression, u"Position");
    EXPECT_TRUE(grandeurs[x]->AffSignif);
    ouvre(x);
    // Reopening shows the stored 11.
    EXPECT_EQ(dlg.PrecisionSE->value(), 11);
}

TEST_F(ModificationGrandeur, RenamingRewritesTheMemoAndTheUncertaintyFormulas)
{
    // "xmax=3" is another name and "x=" is the head of a definition, so both stay unchanged.
    const QStringList memo{QStringLiteral("v=diff(x,t)"), QStringLiteral("y=x^2"), QStringLiteral("z=diff(t,x)"),
                           QStringLiteral("w=a^x"),       QStringLiteral("u = x + 1"), QStringLiteral("xmax=3"),
                           QStringLiteral("x=")};
    FValeurs->Memo->setPlainText(memo.join(u'\n'));
    // t's uncertainty formula mentions x, so it is renamed too.
    grandeurs[t]->IncertCalc.expression = QStringLiteral("0.01*x+0.1");
    ouvre(x);
    dlg.EditNom->setText(QStringLiteral("xx"));
    ASSERT_TRUE(valide());
    EXPECT_EQ(grandeurs[x]->nom, u"xx");
    EXPECT_EQ(FValeurs->Memo->toPlainText().split(u'\n'),
              (QStringList{QStringLiteral("v=diff(xx,t)"), QStringLiteral("y=xx^2"), QStringLiteral("z=diff(t,xx)"),
                           QStringLiteral("w=a^xx"), QStringLiteral("u = xx + 1"), QStringLiteral("xmax=3"),
                           QStringLiteral("x=")}));
    EXPECT_EQ(grandeurs[t]->IncertCalc.expression, u"0.01*xx+0.1");
    // The NomGrandeur update is among those sent.
    EXPECT_NE(std::find(codes.begin(), codes.end(), TtypeMaj::NomGrandeur), codes.end());
    // The whole renaming is one step of the memo's undo.
    FValeurs->Memo->undo();
    EXPECT_EQ(FValeurs->Memo->toPlainText().split(u'\n'), memo);
}

TEST_F(ModificationGrandeur, AnEmptyOrUsedNameIsRefused)
{
    // An empty name, the names of t and v that are in use, a name starting with a digit, and a
    // function name are all refused.
    for (const char *nom : {"", "t", "v", "2x", "sin"}) {
        SCOPED_TRACE(nom);
        ouvre(x);
        dlg.EditNom->setText(QString::fromUtf8(nom));
        dlg.PrecisionCB->setCurrentIndex(fFixed);
        dlg.EditUnite->setText(QStringLiteral("cm"));
        // A refused name also blocks the other changes made in the dialog: the format and the unit
        // keep their values.
        EXPECT_FALSE(valide());
        EXPECT_EQ(dlg.focusWidget(), dlg.EditNom);
        EXPECT_EQ(grandeurs[x]->nom, u"x");
        EXPECT_EQ(grandeurs[x]->FormatU, fDefaut);
        EXPECT_EQ(grandeurs[x]->nomUnite(), u"m");
    }
    // The first message is for the empty name and the second for t already in use; no update is
    // sent.
    EXPECT_EQ(messages().at(0), constmes::erNomVide);
    EXPECT_EQ(messages().at(1), constmes::erNomExistant);
    EXPECT_TRUE(codes.empty());
}

// A text of two lines pasted into the comment or the unit is refused with its message, the
// field at fault keeping the focus: the native file keeps each on one line.
TEST_F(ModificationGrandeur, ALineBreakInTheCommentOrTheUnitIsRefused)
{
    for (QLineEdit *champ : {dlg.EditComm, dlg.EditUnite}) {
        ouvre(x);
        // The text is pasted from the clipboard; the assertion checks that the line break did get
        // into the field.
        QGuiApplication::clipboard()->setText(QStringLiteral("km\nh"));
        champ->selectAll();
        champ->paste();
        ASSERT_TRUE(champ->text().contains(u'\n'));
        ASSERT_FALSE(valide());
        EXPECT_EQ(dlg.focusWidget(), champ);
        EXPECT_EQ(messages().back(), u"Retour à la ligne interdit dans un nom, une unité ou une signification");
        // Neither the comment nor the unit is changed, and no update is sent.
        EXPECT_TRUE(grandeurs[x]->fonct.expression.isEmpty());
        EXPECT_EQ(grandeurs[x]->nomUnite(), u"m");
    }
    EXPECT_TRUE(codes.empty());
}

TEST_F(ModificationGrandeur, TheUncertaintyFormula)
{
    ouvre(x);
    // zz names no quantity, so OK refuses the formula with a message naming zz; the focus goes to
    // the uncertainty field and the format chosen is not applied either.
    dlg.EditIncertitude->setText(QStringLiteral("0.5 * zz"));
    dlg.PrecisionCB->setCurrentIndex(fFixed);
    EXPECT_FALSE(valide());
    EXPECT_EQ(dlg.focusWidget(), dlg.EditIncertitude);
    EXPECT_EQ(messages().back(), constmes::erVariableNonReconnue.arg(u"zz"));
    EXPECT_TRUE(grandeurs[x]->IncertCalc.expression.isEmpty());
    EXPECT_EQ(grandeurs[x]->FormatU, fDefaut);
    EXPECT_TRUE(codes.empty());

    // The formula is stored without its spaces and evaluated on each row of both pages, giving 0.5
    // everywhere. One ValeurEditee update is sent, and the format is now applied.
    dlg.EditIncertitude->setText(QStringLiteral("0.5 + 0*x"));
    ASSERT_TRUE(valide());
    EXPECT_EQ(grandeurs[x]->IncertCalc.expression, u"0.5+0*x");
    for (int p : {1, 2})
        for (int r = 0; r < pages[p]->nmes(); ++r)
            EXPECT_DOUBLE_EQ((*pages[p]->IncertVar[x])[r], 0.5) << p << ' ' << r;
    EXPECT_EQ(codes, (std::vector<TtypeMaj>{TtypeMaj::ValeurEditee}));
    EXPECT_EQ(grandeurs[x]->FormatU, fFixed);
}

// "0,2" typed as the grid takes it: the uncertainty 0.2, kept as a formula that compiles.
TEST_F(ModificationGrandeur, AnUncertaintyWithADecimalComma)
{
    ouvre(x);
    dlg.EditIncertitude->setText(QStringLiteral("0,2"));
    // The comma is stored as a point, so the formula compiles; each row holds exactly the double
    // 0.2.
    ASSERT_TRUE(valide());
    EXPECT_EQ(grandeurs[x]->IncertCalc.expression, u"0.2");
    for (int p : {1, 2})
        for (int r = 0; r < pages[p]->nmes(); ++r)
            EXPECT_EQ((*pages[p]->IncertVar[x])[r], 0.2) << p << ' ' << r;
    ouvre(x);
    EXPECT_EQ(dlg.EditIncertitude->text(), u"0.2");
}

TEST_F(ModificationGrandeur, AUnitChange)
{
    ouvre(x);
    dlg.EditUnite->setText(QStringLiteral("truc"));
    // An unknown unit asks for confirmation; No refuses OK, moves the focus to the unit field and
    // keeps m.
    dialogues->reponses = {TreponseDialogue::Non};
    EXPECT_FALSE(valide());
    EXPECT_EQ(dlg.focusWidget(), dlg.EditUnite);
    EXPECT_EQ(messages().back(), QStringLiteral("Unité non reconnue : « truc », vous confirmez ?"));
    EXPECT_EQ(grandeurs[x]->nomUnite(), u"m");

    dlg.EditUnite->setText(QStringLiteral("cm"));
    // cm is accepted and sends one UniteGrandeur update.
    ASSERT_TRUE(valide());
    EXPECT_EQ(grandeurs[x]->nomUnite(), u"cm");
    EXPECT_EQ(codes, (std::vector<TtypeMaj>{TtypeMaj::UniteGrandeur}));
    // A computed unit follows.
    Tunite cms;
    cms.setNomUnite(QStringLiteral("cm/s"));
    EXPECT_TRUE(UnitesIdentiques(*grandeurs[v], cms)) << grandeurs[v]->NomAff(0).toStdString();
}

TEST_F(ModificationGrandeur, ClearingTheUncertaintiesActsAtOnce)
{
    ouvre(x);
    dlg.EditIncertitude->setText(QStringLiteral("0.1"));
    ASSERT_TRUE(valide());
    ouvre(x);
    EXPECT_EQ(dlg.EditIncertitude->text(), u"0.1");
    // The reset acts on the click: Cancel afterwards does not undo it, so the formula is empty and
    // every row's uncertainty is NaN.
    dlg.RazIncertitudeBtn->click();
    dlg.CancelBtn->click();
    EXPECT_TRUE(grandeurs[x]->IncertCalc.expression.isEmpty());
    for (int p : {1, 2})
        for (int r = 0; r < pages[p]->nmes(); ++r)
            EXPECT_TRUE(std::isnan((*pages[p]->IncertVar[x])[r]));
}

TEST_F(ModificationGrandeur, AsAUserSeesIt)
{
    // Images of the dialog shown for x in fixed format and for the derived v.
    grandeurs[x]->FormatU = fFixed;
    ouvre(x);
    dlg.show();
    EXPECT_FALSE(capture(&dlg, QStringLiteral("modification_x")).isNull());
    ouvre(v);
    capture(&dlg, QStringLiteral("modification_v"));
}

} // namespace
