// The real message boxes, shown offscreen and answered from a timer.
#include "files/mesutilGui.h"
#include "numerics/dialogue.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Once the next message box is up, hands it to the action (which answers it).
void repondra(std::function<void(QMessageBox &)> action)
{
    // The timer polls every 5 ms because the box only appears inside the blocking call that
    // follows, whose event loop runs the timer. Once it finds the box, it stops and deletes
    // itself, so each later repondra starts a fresh one. action is captured by value because
    // repondra has returned long before it runs.
    auto *attente = new QTimer;
    QObject::connect(attente, &QTimer::timeout, [attente, action] {
        // The cast gives null while no modal box is up, or while the modal widget is no message
        // box, so the timer keeps waiting.
        if (auto *boite = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            attente->stop();
            attente->deleteLater();
            action(*boite);
        }
    });
    attente->start(5);
}

class DialoguesQt : public ::testing::Test
{
protected:
    void SetUp() override { InstalleDialoguesQt(); }
    void TearDown() override { InstalleServiceDialogue(nullptr); }
};

} // namespace

// A nonzero help context (7) adds Help to Yes and No, with the question icon and Yes as the
// default, and Yes makes OKMes true.
TEST_F(DialoguesQt, OKMesShowsYesNoHelpAndReturnsYes)
{
    QMessageBox::StandardButtons vus;
    QString texte;
    QMessageBox::Icon icone{};
    QAbstractButton *defaut = nullptr, *oui = nullptr;
    repondra([&](QMessageBox &b) {
        vus = b.standardButtons();
        texte = b.text();
        icone = b.icon();
        defaut = b.defaultButton();
        oui = b.button(QMessageBox::Yes);
        b.button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(OKMes(QStringLiteral("Supprimer la page ?"), 7));
    EXPECT_EQ(vus, QMessageBox::Yes | QMessageBox::No | QMessageBox::Help);
    EXPECT_EQ(texte, QStringLiteral("Supprimer la page ?"));
    EXPECT_EQ(icone, QMessageBox::Question);
    EXPECT_EQ(defaut, oui);
}

// A context of 0 shows no Help. Closing the box, clicking No (OKformat) or clicking Help all count
// as not Yes.
TEST_F(DialoguesQt, NoHelpWithoutContextAndClosingIsNotYes)
{
    QMessageBox::StandardButtons vus;
    repondra([&](QMessageBox &b) {
        vus = b.standardButtons();
        b.reject(); // closed without choosing
    });
    EXPECT_FALSE(OKMes(QStringLiteral("Continuer ?"), 0));
    EXPECT_EQ(vus, QMessageBox::Yes | QMessageBox::No);

    repondra([](QMessageBox &b) { b.button(QMessageBox::No)->click(); });
    EXPECT_FALSE(OKformat(QStringLiteral("Supprimer %d points ?"), {4}));

    repondra([](QMessageBox &b) { b.button(QMessageBox::Help)->click(); });
    EXPECT_FALSE(OKMes(QStringLiteral("Aide ?"), 3));
}

// The error box keeps Help for the negative context -2 and shows the critical icon.
// QuestionAnnuler gives Annuler when the box is closed and Non for the No button.
TEST_F(DialoguesQt, ErrorBoxAndThreeWayQuestion)
{
    QMessageBox::StandardButtons vus;
    QMessageBox::Icon icone{};
    repondra([&](QMessageBox &b) {
        vus = b.standardButtons();
        icone = b.icon();
        b.button(QMessageBox::Ok)->click();
    });
    AfficheErreur(QStringLiteral("Erreur résolution système linéaire"), -2);
    EXPECT_EQ(vus, QMessageBox::Ok | QMessageBox::Help);
    EXPECT_EQ(icone, QMessageBox::Critical);

    repondra([](QMessageBox &b) { b.reject(); });
    EXPECT_EQ(ServiceDialogue().QuestionAnnuler(QStringLiteral("Enregistrer ?")), TreponseDialogue::Annuler);
    repondra([](QMessageBox &b) { b.button(QMessageBox::No)->click(); });
    EXPECT_EQ(ServiceDialogue().QuestionAnnuler(QStringLiteral("Enregistrer ?")), TreponseDialogue::Non);
}
