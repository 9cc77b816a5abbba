// Pasting with a clipboard that offers no format (nothing copied since the desktop started, or
// the program that copied has quit): each paste path of the windows' text fields leaves the text
// as it was; the text control of Qt crashed on such an offer.
#include "valeurs_fixture.h"

#include "app/mesMain.h"
#include "platform/memo.h"

#include <QClipboard>
#include <QMimeData>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

class CollerVide : public FenetreValeurs
{
protected:
    void SetUp() override
    {
        FenetreValeurs::SetUp();
        QApplication::setActiveWindow(fenetre.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        FenetreValeurs::TearDown();
    }
    // The field shown and given the focus: the pages and panels holding it brought forward.
    void focus(QWidget *champ)
    {
        for (QWidget *w = champ; w != fenetre.get(); w = w->parentWidget()) {
            if (auto *pile = qobject_cast<QStackedWidget *>(w->parentWidget())) {
                if (auto *onglets = qobject_cast<QTabWidget *>(pile->parentWidget()))
                    onglets->setCurrentWidget(w);
                else
                    pile->setCurrentWidget(w);
            }
            w->setVisible(true);
        }
        champ->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), champ);
    }
};

} // namespace

TEST_F(CollerVide, NoPastePathOfTheMemosReachesQt)
{
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->formats().isEmpty());
    const struct {
        const char *nom;
        QPlainTextEdit *memo;
        QAction *coller; // the window's own "Coller" item for this memo
    } cas[] = {
        {"expressions", f->Memo, f->CollerItem},
        {"expressions, main menu", f->Memo, fenetre->PasteItem},
        {"model", fenetre->MemoModele, fenetre->PasteItem},
        {"global model", fenetre->MemoModeleGlb, fenetre->PasteItem},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        focus(c.memo);
        c.memo->setPlainText(QStringLiteral("y=2*t"));
        EXPECT_EQ(c.coller->text(), u"Coller");
        c.coller->trigger();
        QTest::keyClick(c.memo, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(c.memo, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(c.memo->toPlainText(), u"y=2*t");
        capture(fenetre.get(), QStringLiteral("collerVide-") + c.memo->objectName());
    }
}

// Every multi-line field of the main window and the values window is one that guards its paste.
TEST_F(CollerVide, EveryMultiLineFieldIsAGuardedMemo)
{
    const auto memos = fenetre->findChildren<QPlainTextEdit *>();
    EXPECT_GE(memos.size(), 5);
    for (QPlainTextEdit *m : memos)
        EXPECT_NE(qobject_cast<TMemo *>(m), nullptr) << m->objectName().toStdString();
    for (QTextEdit *m : fenetre->findChildren<QTextEdit *>())
        EXPECT_NE(qobject_cast<TMemoRiche *>(m), nullptr) << m->objectName().toStdString();
}
