// The control variable of a simulation and the document's angle unit, from the values
// window.
#include "valeurs_fixture.h"

#include "app/mesMain.h"
#include "numerics/constmes.h"
#include "numerics/fmath.h"

#include <QFocusEvent>
#include <QSpinBox>
#include <QToolButton>
#include <QToolTip>

#include <cmath>

namespace {

class Simulation : public FenetreValeurs
{
protected:
    void SetUp() override
    {
        FenetreValeurs::SetUp();
        f->Recalculer();
        montre(f->ExpSheet);
        codes.clear();
    }
    // The field is left for another control.
    static void quitte(QWidget *champ)
    {
        QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(champ, &sortie);
    }
    // The bound typed in its field, then Enter.
    static void borne(QLineEdit *champ, const QString &texte)
    {
        champ->clear();
        QTest::keyClicks(champ, texte);
        QTest::keyClick(champ, Qt::Key_Return);
    }
};

TEST_F(Simulation, TheBoundsStayInOrder)
{
    const struct
    {
        const char *mini, *maxi;
        bool miniTape;
        const char *miniApres, *maxiApres;
    } cas[] = {
        {"3", "1", true, "3", "6"},     {"0", "0", true, "0", "1"},     {"-1", "-2", true, "-1", "-0,5"},
        {"6", "4", false, "2", "4"},    {"0", "0", false, "-1", "0"},   {"-1", "-4", false, "-8", "-4"},
        {"0,5", "2", true, "0,5", "2"},
    };
    for (const auto &c : cas) {
        f->MiniXEdit->setText(QString::fromUtf8(c.mini));
        f->MaxiXedit->setText(QString::fromUtf8(c.maxi));
        QLineEdit *tape = c.miniTape ? f->MiniXEdit : f->MaxiXedit;
        borne(tape, QString::fromUtf8(c.miniTape ? c.mini : c.maxi));
        EXPECT_EQ(f->MiniXEdit->text(), QString::fromUtf8(c.miniApres)) << c.mini << ' ' << c.maxi;
        EXPECT_EQ(f->MaxiXedit->text(), QString::fromUtf8(c.maxiApres)) << c.mini << ' ' << c.maxi;
        EXPECT_LT(MinSimulation, MaxSimulation);
    }
    // The first abscissa value follows Mini at once.
    borne(f->MiniXEdit, QStringLiteral("0.25")); // "." typed as the decimal separator
    EXPECT_EQ(f->MiniXEdit->text(), u"0,25");
    EXPECT_EQ((*pages[1]->ValeurVar[0])[0], 0.25);
    borne(f->MiniXEdit, QStringLiteral("1x")); // a key no number holds, refused aloud
    EXPECT_EQ(f->MiniXEdit->text(), u"1");
    EXPECT_EQ(QToolTip::text(), constmes::erToucheRefusee.arg(QChar(u'x')));
    borne(f->MiniXEdit, QStringLiteral("pi/2*1a")); // every key the reader reads goes in
    EXPECT_EQ(f->MiniXEdit->text(), u"pi/2*1a");
    EXPECT_DOUBLE_EQ(MinSimulation, M_PI / 2 * 1e-18);
}

TEST_F(Simulation, AReadingErrorKeepsTheField)
{
    f->MiniXEdit->setText(QStringLiteral("2**"));
    EXPECT_FALSE(f->VerifMinMax(f->MiniXEdit));
    quitte(f->MiniXEdit); // refused, and said
    quitte(f->MaxiXedit); // while the focus goes back: no second refusal
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, constmes::erSaisieRefusee.arg(QStringLiteral("2**"), constmes::erParentheseOuvrante));
    QTest::keyClick(f->MiniXEdit, Qt::Key_Return); // Enter says it too
    ASSERT_EQ(dialogues->vus.size(), 2u);
    EXPECT_EQ(dialogues->vus[1].message, dialogues->vus[0].message);
    // The regeneration replaces it by the page's first abscissa value.
    f->RecalculSimulation();
    EXPECT_EQ(f->MiniXEdit->text(), u"0");
}

// The number of points, a spin box, refuses aloud a key it cannot read, as every spin box of
// the program does.
TEST_F(Simulation, ASpinBoxRefusesAloudTheKeysItCannotRead)
{
    for (const QChar touche : QStringLiteral("k,.x")) {
        QToolTip::hideText();
        QTest::keyClicks(f->NombreXSB, QString(touche));
        EXPECT_EQ(QToolTip::text(), constmes::erToucheRefusee.arg(touche));
        EXPECT_FALSE(f->NombreXSB->text().contains(touche));
    }
}

TEST_F(Simulation, TheNumberOfPointsRegeneratesEveryPage)
{
    ::NouvellePage();
    pageCourante = 1;
    codes.clear();
    f->NombreXSB->setValue(200);
    EXPECT_EQ(pages[1]->nmes(), 200); // the current page at once
    quitte(f->NombreXSB);
    EXPECT_EQ(pages[1]->nmes(), 200);
    EXPECT_EQ(pages[2]->nmes(), 200);
    EXPECT_EQ(codes, std::vector<TtypeMaj>{TtypeMaj::ValeursRecalculees});
    EXPECT_FALSE(f->MajSimulation);
    EXPECT_DOUBLE_EQ((*pages[2]->ValeurVar[0])[100], 0.5);
}

TEST_F(Simulation, TheNameOfTheControlVariable)
{
    f->nomXedit->setText(QStringLiteral("x"));
    quitte(f->nomXedit);
    EXPECT_EQ(grandeurs[0]->nom, u"x");
    EXPECT_EQ(grandeurs[cDeltaT]->nom, u"Δx");
    EXPECT_TRUE(CompileAfaire);
    f->nomXedit->setText(QStringLiteral("2x"));
    quitte(f->nomXedit);
    EXPECT_EQ(grandeurs[0]->nom, u"x");
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, u"Un nom doit commencer par une lettre");
}

TEST_F(Simulation, TheUnitOfTheControlVariable)
{
    f->ChangeAngle(false);
    f->Memo->setPlainText(QStringLiteral("a=atan(2)"));
    f->CompileExpressions();
    const CodeGrandeur a = IndexNom(QStringLiteral("a"));
    ASSERT_LT(a, MaxGrandeurs);
    EXPECT_EQ(grandeurs[a]->nomUnite(), u"rad");
    f->UniteXedit->setText(QStringLiteral("°"));
    quitte(f->UniteXedit);
    EXPECT_TRUE(AngleEnDegre);
    EXPECT_EQ(grandeurs[0]->nomUnite(), u"°");
    EXPECT_EQ(grandeurs[a]->nomUnite(), u"°");
    EXPECT_EQ(fenetre->TrigoBtn->text(), u"Degré");
    EXPECT_TRUE(dialogues->vus.empty());
    f->UniteXedit->setText(QStringLiteral("°C")); // a temperature: the angles stay
    quitte(f->UniteXedit);
    EXPECT_TRUE(AngleEnDegre);
    f->UniteXedit->setText(QStringLiteral("zorg"));
    quitte(f->UniteXedit);
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, u"Unité non reconnue : « zorg », vous confirmez ?");
    EXPECT_EQ(dialogues->vus[0].aide, 67);
}

TEST_F(Simulation, SwitchingToRadians)
{
    f->ChangeAngle(false);
    codes.clear();
    f->ChangeAngle(true);
    f->ChangeAngle(true); // already so: nothing
    ASSERT_TRUE(AngleEnDegre);
    EXPECT_EQ(codes, std::vector<TtypeMaj>{TtypeMaj::ValeursRecalculees});
    dialogues->reponses = {TreponseDialogue::Non};
    f->PassageEnRadian(false);
    f->PassageEnRadian(false); // asked once in the run
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, u"Actuellement en degré. Passage en radian ?");
    EXPECT_TRUE(AngleEnDegre);
    f->PassageEnRadian(true);
    EXPECT_FALSE(AngleEnDegre);
    EXPECT_EQ(dialogues->vus.size(), 1u); // no longer told
    f->prevenirPi = true;
    f->ChangeAngle(true);
    f->PassageEnRadian(true);
    ASSERT_EQ(dialogues->vus.size(), 2u);
    EXPECT_EQ(dialogues->vus[1].genre, TServiceDialogueScripte::Information_);
    EXPECT_EQ(dialogues->vus[1].message, u"Passage en radian");
    EXPECT_FALSE(AngleEnDegre);
    // The sheets' Angle button asks for the other unit.
    dialogues->reponses = {TreponseDialogue::Oui};
    f->RadDegTabBtn->click();
    EXPECT_EQ(dialogues->vus.back().message, u"Passage en Degré");
    EXPECT_TRUE(AngleEnDegre);
}

} // namespace
