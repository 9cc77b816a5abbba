// The program's text fields with a clipboard that offers no format: every paste path leaves
// the text as it was (Qt's own text control read the first format of the offer and crashed),
// and a clipboard that offers text still pastes it.
#include "platform/memo.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Puts an offer on the clipboard for the time of a test, then empties it again.
class PressePapier
{
public:
    explicit PressePapier(QMimeData *offre) { QGuiApplication::clipboard()->setMimeData(offre); }
    ~PressePapier() { QGuiApplication::clipboard()->clear(); }
};

template <class Champ> QString texte(const Champ &champ)
{
    return champ.toPlainText();
}

// Each way a user pastes into a field that has the focus.
template <class Champ> void collePartout(Champ &champ)
{
    champ.paste();                                                // a "Coller" item
    QTest::keyClick(&champ, Qt::Key_V, Qt::ControlModifier);       // Ctrl+V
    QTest::keyClick(&champ, Qt::Key_Insert, Qt::ShiftModifier);   // Shift+Insert
}

template <class Champ> void verifie()
{
    Champ champ;
    champ.setPlainText(QStringLiteral("y=2*t"));
    champ.show();
    champ.activateWindow();
    champ.setFocus();
    {
        const PressePapier vide(new QMimeData);
        ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->formats().isEmpty());
        collePartout(champ);
        EXPECT_EQ(texte(champ), QStringLiteral("y=2*t"));
    }
    {
        auto *offre = new QMimeData;
        offre->setText(QStringLiteral("+1"));
        const PressePapier plein(offre);
        champ.moveCursor(QTextCursor::End);
        QTest::keyClick(&champ, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(texte(champ), QStringLiteral("y=2*t+1"));
    }
}

} // namespace

TEST(Memo, AnEmptyClipboardPastesNothingAndTextStillPastes)
{
    verifie<TMemo>();
    verifie<TMemoRiche>();
}

TEST(Memo, OnlyAnOfferWithAFormatIsPastable)
{
    EXPECT_FALSE(DonneesCollables(nullptr));
    QMimeData offre;
    EXPECT_FALSE(DonneesCollables(&offre));
    offre.setData(QStringLiteral("image/png"), QByteArray("x"));
    EXPECT_TRUE(DonneesCollables(&offre));
}

// A bare Qt text field made anywhere in the program (a form or the code) would bring the crash
// back in its window: every multi-line field is a TMemo or a TMemoRiche.
TEST(Memo, NoBareMultiLineFieldInTheProgram)
{
    const QRegularExpression nu(QStringLiteral(R"((class="Q(Plain)?TextEdit"|new Q(Plain)?TextEdit\b))"));
    int lus = 0;
    QDirIterator it(QStringLiteral(MESURIEL_FIXTURES "/../../src"), {QStringLiteral("*.ui"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ++lus;
        EXPECT_FALSE(nu.match(QString::fromUtf8(f.readAll())).hasMatch()) << f.fileName().toStdString();
    }
    EXPECT_GT(lus, 100);
}
