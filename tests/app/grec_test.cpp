// Greek letters typed with Alt+letter in the widgets that ask for them.
#include "programme_fixture.h"

#include "app/grec.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct CasGrec
{
    Qt::Key touche;
    Qt::KeyboardModifiers modificateurs;
    QString attendu; // the text typed into an empty edit; empty: no Greek letter
};

TEST(LettresGrecques, AltWithALetterTypesItsGreekLetterAtTheCaret)
{
    InstalleFiltreGrec();
    const CasGrec cas[] = {
        {Qt::Key_W, Qt::AltModifier, QStringLiteral("ω")},
        {Qt::Key_W, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("Ω")},
        {Qt::Key_Q, Qt::AltModifier, QStringLiteral("θ")},
        {Qt::Key_B, Qt::AltModifier, QStringLiteral("β")},
        {Qt::Key_Z, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("Ζ")},
        {Qt::Key_P, Qt::AltModifier, QStringLiteral("π")},
        {Qt::Key_C, Qt::AltModifier, QStringLiteral("χ")},
        {Qt::Key_V, Qt::AltModifier, QStringLiteral("v")},
        {Qt::Key_Y, Qt::AltModifier, QStringLiteral("y")},
        {Qt::Key_V, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("V")},
    };
    for (const CasGrec &c : cas) {
        QLineEdit edit;
        edit.setProperty("grec", true);
        edit.setText(QStringLiteral("ab"));
        edit.setCursorPosition(1);
        QTest::keyClick(&edit, c.touche, c.modificateurs);
        EXPECT_EQ(edit.text(), u'a' + c.attendu + u'b') << c.attendu.toStdString();
        EXPECT_EQ(edit.cursorPosition(), 2);
        edit.undo(); // the widget's own editing: undo takes the letter back
        EXPECT_EQ(edit.text(), u"ab");
    }
}

TEST(LettresGrecques, OnlyAltAndALetterFromBToZ)
{
    InstalleFiltreGrec();
    QLineEdit edit;
    edit.setProperty("grec", true);
    const QString grecques = QString::fromUtf16(GrecMinuscule) + QString::fromUtf16(GrecMajuscule);
    const struct
    {
        Qt::Key touche;
        Qt::KeyboardModifiers modificateurs;
    } cas[] = {{Qt::Key_A, Qt::AltModifier},
               {Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier},
               {Qt::Key_W, Qt::NoModifier},
               {Qt::Key_W, Qt::ControlModifier},
               {Qt::Key_W, Qt::AltModifier | Qt::ControlModifier},
               {Qt::Key_5, Qt::AltModifier}};
    for (const auto &c : cas) {
        edit.clear();
        QTest::keyClick(&edit, c.touche, c.modificateurs);
        for (QChar car : edit.text())
            EXPECT_FALSE(grecques.contains(car) && !QStringLiteral("vVyY").contains(car)) << edit.text().toStdString();
    }
    EXPECT_TRUE(LettreGrecque(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier)).isNull());
    EXPECT_EQ(LettreGrecque(QKeyEvent(QEvent::KeyPress, Qt::Key_D, Qt::AltModifier)), u'δ');
}

// A memo takes the letter mid-line at the caret; a widget inside one that asks (a grid's
// editor) gets the letters too, unless it says otherwise; a widget that does not ask, or a
// read-only one, gets none.
TEST(LettresGrecques, MemosAndWidgetsInsideOneThatAsks)
{
    InstalleFiltreGrec();
    QPlainTextEdit memo;
    memo.setProperty("grec", true);
    memo.setPlainText(QStringLiteral("x=1\ny=sin(t)"));
    QTextCursor curseur = memo.textCursor();
    curseur.setPosition(9); // "y=sin" | "(t)"
    memo.setTextCursor(curseur);
    QTest::keyClick(&memo, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(memo.toPlainText(), u"x=1\ny=sinω(t)");
    EXPECT_EQ(memo.textCursor().position(), 10);
    EXPECT_EQ(memo.textCursor().blockNumber(), 1);

    QWidget grille;
    grille.setProperty("grec", true);
    auto *editeur = new QLineEdit(new QWidget(&grille));
    QTest::keyClick(editeur, Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(editeur->text(), u"λ");
    editeur->setProperty("grec", false);
    editeur->clear();
    QTest::keyClick(editeur, Qt::Key_L, Qt::AltModifier);
    EXPECT_NE(editeur->text(), u"λ");

    QLineEdit sans, lecture;
    lecture.setProperty("grec", true);
    lecture.setReadOnly(true);
    for (QLineEdit *e : {&sans, &lecture}) {
        QTest::keyClick(e, Qt::Key_L, Qt::AltModifier);
        EXPECT_FALSE(e->text().contains(u'λ'));
    }
}

// In the main window's page comment, Ctrl+S still saves and types nothing; Alt+W types ω.
TEST_F(FenetreDemarree, CtrlLetterStillReachesTheMenusFromAGreekEdit)
{
    demarre();
    QApplication::setActiveWindow(fenetre.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    QLineEdit *edit = fenetre->CommentaireEdit;
    fenetre->PanelPage->show();
    edit->setFocus();
    edit->clear();
    QSignalSpy enregistre(fenetre->FileSaveItem, &QAction::triggered);
    QTimer::singleShot(0, [] { // a document without a name: Save asks for one, cancelled
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(enregistre.count(), 1);
    EXPECT_TRUE(edit->text().isEmpty());
    QTest::keyClick(edit, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(edit->text(), u"ω");
}

} // namespace
