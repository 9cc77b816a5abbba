/*
 * Checks that the dialogue functions go through whichever dialogue service is installed. A
 * TServiceDialogueScripte installs itself while it lives and puts the previous service back when
 * it is destroyed. It answers questions from its queued reponses, then from defaut, and records
 * each message in vus and each file request in demandes. With no scripted service, questions
 * answer No or Cancel and file choices come back empty.
 */
#include "numerics/dialogue.h"
#include "numerics/dialogueScripte.h"
#include "numerics/constmes.h"
#include "numerics/protege.h"

#include <QObject>
#include <QString>
#include <gtest/gtest.h>

TEST(Dialogue, OKMesAnswersFromTheScript)
{
    TServiceDialogueScripte dialogues;
    dialogues.reponses = {TreponseDialogue::Oui, TreponseDialogue::Non, TreponseDialogue::Annuler};
    // The three queued answers are used in order: Oui gives true, while Non and Annuler both give
    // false.
    EXPECT_TRUE(OKMes(QStringLiteral("Supprimer ?"), 12));
    EXPECT_FALSE(OKMes(QStringLiteral("Encore ?")));
    EXPECT_FALSE(OKMes(QStringLiteral("Fermé sans choisir"), -3)); // closed: not a Yes
    // With the queue used up and no defaut set, the answer is not a Yes, but the question is still
    // recorded, so vus holds four entries.
    EXPECT_FALSE(OKMes(QStringLiteral("Script épuisé")));
    ASSERT_EQ(dialogues.vus.size(), 4u);
    EXPECT_EQ(dialogues.vus[0].genre, TServiceDialogueScripte::Question_);
    EXPECT_EQ(dialogues.vus[0].message, QStringLiteral("Supprimer ?"));
    EXPECT_EQ(dialogues.vus[0].aide, 12);
    EXPECT_EQ(dialogues.vus[1].aide, 0);
    EXPECT_EQ(dialogues.vus[2].aide, 0); // a negative help context shows no Help button
}

TEST(Dialogue, AfficheErreurAndOKformat)
{
    TServiceDialogueScripte dialogues;
    dialogues.defaut = TreponseDialogue::Oui;
    AfficheErreur(QStringLiteral("Erreur résolution système linéaire"), -1);
    // OKformat fills in the %d before asking, so the recorded message is the formatted text and
    // the help context defaults to 0.
    EXPECT_TRUE(OKformat(QStringLiteral("Supprimer les %d pages ?"), {3}));
    ASSERT_EQ(dialogues.vus.size(), 2u);
    EXPECT_EQ(dialogues.vus[0].genre, TServiceDialogueScripte::Erreur_);
    EXPECT_EQ(dialogues.vus[0].aide, -1);
    EXPECT_EQ(dialogues.vus[1].message, QStringLiteral("Supprimer les 3 pages ?"));
    EXPECT_EQ(dialogues.vus[1].aide, 0);
}

TEST(Dialogue, WithoutAServiceQuestionsAreAnsweredNo)
{
    {
        TServiceDialogueScripte dialogues;
        dialogues.defaut = TreponseDialogue::Oui;
        EXPECT_TRUE(OKMes(QStringLiteral("?")));
    } // uninstalled here
    // Once the scripted service is gone, the same call falls back to the window-less default and
    // answers No.
    EXPECT_FALSE(OKMes(QStringLiteral("Personne pour répondre")));
    EXPECT_EQ(ServiceDialogue().QuestionAnnuler(QStringLiteral("?")), TreponseDialogue::Annuler);
    // With no service, an error message must still return without raising.
    AfficheErreur(QStringLiteral("vers la sortie d'erreur"));
}

TEST(Dialogue, FileChoicesTakeTheQueuedNamesThenCancel)
{
    const TdemandeFichier ouvrir{QStringLiteral("Ouvrir"), QStringLiteral("/donnees"), {},
                               {QStringLiteral("Mesuriel (*.mw3)")}};
    {
        TServiceDialogueScripte dialogues;
        dialogues.noms = {QStringLiteral("/donnees/a.mw3"), QStringLiteral("/export/b.csv")};
        EXPECT_EQ(NomFichierOuvrir(ouvrir), QStringLiteral("/donnees/a.mw3"));
        EXPECT_EQ(NomFichierOuvrir(ouvrir), QStringLiteral("/export/b.csv"));
        EXPECT_TRUE(NomFichierOuvrir(ouvrir).isEmpty()); // the queue is empty: Cancel
        // The cancelled third request is recorded too, so every call counts.
        ASSERT_EQ(dialogues.demandes.size(), 3u);
        EXPECT_EQ(dialogues.demandes[0].fichier.dossier, QStringLiteral("/donnees"));
        EXPECT_EQ(dialogues.demandes[0].fichier.filtres, ouvrir.filtres);
        // File requests go only to demandes and never add to vus.
        EXPECT_TRUE(dialogues.vus.empty());
    }
    EXPECT_TRUE(NomFichierOuvrir(ouvrir).isEmpty()); // no service: Cancel
}

TEST(Dialogue, GuardPutsThePreviousServiceBack)
{
    TServiceDialogueScripte exterieur;
    {
        TServiceDialogueScripte interieur;
        EXPECT_EQ(&ServiceDialogue(), &interieur);
        {
            // A guard given nullptr installs the window-less default and remembers the service it
            // replaced.
            TgardeServiceDialogue aucun(nullptr);
            EXPECT_EQ(aucun.precedent(), &interieur);
            EXPECT_NE(&ServiceDialogue(), &interieur); // the window-less default
            EXPECT_FALSE(OKMes(QStringLiteral("?")));
        }
        EXPECT_EQ(&ServiceDialogue(), &interieur);
    }
    // Nested services are restored in reverse order, and the inner questions never reached the
    // outer service.
    EXPECT_EQ(&ServiceDialogue(), &exterieur);
    EXPECT_TRUE(exterieur.vus.empty());
}

TEST(FormatMes, Directives)
{
    struct Cas { QString format; std::initializer_list<TargFormat> args; QString attendu; };
    // Cases cover width, left alignment and precision on integers, upper-case hex and "%%". A
    // directive left without an argument stays as written, a double given to %d is printed as a
    // number, and a lone trailing % is kept.
    const Cas cas[] = {
        {QStringLiteral("%d points"), {42}, QStringLiteral("42 points")},
        {QStringLiteral("%s = %s"), {"x", QStringLiteral("é")}, QStringLiteral("x = é")},
        {QStringLiteral("%.3f|%f"), {3.14159, 2.0}, QStringLiteral("3.142|2.00")},
        {QStringLiteral("%g"), {0.1}, QStringLiteral("0.1")},
        {QStringLiteral("%5d|%-4d|%.3d"), {7, 8, -5}, QStringLiteral("    7|8   |-005")},
        {QStringLiteral("100 %% %x"), {255}, QStringLiteral("100 % FF")},
        {QStringLiteral("%d %d"), {1}, QStringLiteral("1 %d")},
        {QStringLiteral("%d"), {2.5}, QStringLiteral("2.5")},
        {QStringLiteral("%d"), {1e300}, QStringLiteral("1e+300")},
        {QStringLiteral("fin %"), {}, QStringLiteral("fin %")},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(FormatMes(c.format, c.args), c.attendu) << c.format.toStdString();
}

// A signal connected through Commande: the handler gets the first arguments it takes, as a slot
// would, and an error it raises is shown, not let out through Qt's signal code.
TEST(Dialogue, CommandeGivesTheArgumentsTakenAndShowsTheError)
{
    struct Tfenetre
    {
        QString vu;
        void objet(QObject *o) { vu = o->objectName(); }
        void leve() { throw EsystemeLineaireError(constmes::erSystemeLineaire); }
    } fenetre;
    TServiceDialogueScripte dialogues;
    QObject emetteur;
    emetteur.setObjectName(QStringLiteral("source"));
    QString nom;
    QObject::connect(&emetteur, &QObject::objectNameChanged, &emetteur, Commande([&](const QString &n) { nom = n; }));
    // leve takes no arguments, so it is called with none; its exception is shown as one Erreur_
    // dialog.
    QObject::connect(&emetteur, &QObject::objectNameChanged, Commande(&fenetre, &Tfenetre::leve));
    emetteur.setObjectName(QStringLiteral("autre"));
    EXPECT_EQ(nom, QStringLiteral("autre"));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].genre, TServiceDialogueScripte::Erreur_);
    EXPECT_EQ(dialogues.vus[0].message, QStringLiteral("Erreur résolution système linéaire"));
    QObject *autre = new QObject;
    autre->setObjectName(QStringLiteral("détruit"));
    // objet takes the QObject* that destroyed carries, and the object's name can still be read
    // when the signal fires.
    QObject::connect(autre, &QObject::destroyed, Commande(&fenetre, &Tfenetre::objet));
    delete autre;
    EXPECT_EQ(fenetre.vu, QStringLiteral("détruit"));
}
