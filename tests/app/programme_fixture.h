#pragma once
// The program started as main() starts it (Demarrage), in a private HOME: the documents
// folder, the preferences file and the recovery copy are built inside it.
//
// FenetreDemarree goes on as the program does: the main window on that start-up, under a
// scripted dialog service (answers and file names queued, messages recorded). Tests press
// keys and click with QTest, call the timer slots directly, run dialog logic without
// exec() (a real modal is answered by QTimer::singleShot(0, ...) on
// QApplication::activeModalWidget()), and write images with capture() for a look.
#include "app/demarrage.h"
#include "app/mesMain.h"
#include "app/reglagesProgramme.h"
#include "app/servicesVues.h"
#include "document/modele/cycledoc.h"
#include "document/reglagesAjustement.h"
#include "files/mesLatex.h"
#include "files/mesfile.h"
#include "graph/graphkerDefs.h"
#include "numerics/affichenombre.h"
#include "numerics/dialogueScripte.h"
#include "numerics/mesutil.h"
#include "numerics/reglagesCalcul.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Records the refresh codes as the views see them.
class CodesVus : public TserviceVues
{
public:
    std::vector<TtypeMaj> codes;
    void MajFourier(TtypeMaj code) override { codes.push_back(code); }
};

class ProgrammeDemarre : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME"); // the documents folder is then HOME/Documents
        Demarrage();
    }
    void TearDown() override
    {
        FinDocument();
        ChoixLatexRetenus = {}; // the LaTeX export's ticks last for the run
        // The options the preferences file gave this start, back to what they were.
        ReglagesProgramme = reglagesAvant;
        ReglagesGraphe = grapheAvant;
        ReglagesCalcul = calculAvant;
        ReglagesAjustement = ajustementAvant;
        ReglagesFichiers = fichiersAvant;
        QLocale::setDefault(localeAvant); // the start-up makes the interface French
        FormatDateCourte = formatDateAvant;
        qputenv("HOME", homeAvant);
        if (configAvant.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configAvant);
        ConstruitChemins();
    }

    QLocale localeAvant;
    TreglagesProgramme reglagesAvant = ReglagesProgramme;
    TreglagesGraphe grapheAvant = ReglagesGraphe;
    TreglagesCalcul calculAvant = ReglagesCalcul;
    TreglagesAjustement ajustementAvant = ReglagesAjustement;
    TreglagesFichiers fichiersAvant = ReglagesFichiers;
    QString formatDateAvant = FormatDateCourte;
    QByteArray homeAvant = qgetenv("HOME");
    QByteArray configAvant = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir home;
};

class FenetreDemarree : public ProgrammeDemarre
{
protected:
    void SetUp() override
    {
        ProgrammeDemarre::SetUp();
        // The preferences a test writes before the window reads them.
        if (!iniAvant.isEmpty())
            ecritIni(iniAvant);
        dialogues = std::make_unique<TServiceDialogueScripte>();
        fenetre = std::make_unique<TFMesurielMain>();
    }
    void TearDown() override
    {
        // What the test left queued (a call waiting for a dialog that never opened) runs now,
        // under this test, not in the middle of the next one.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        fenetre.reset();
        dialogues.reset();
        ProgrammeDemarre::TearDown();
    }

    // The first activation and the start-up tick, as 300 ms after the window shows.
    void demarre()
    {
        fenetre->show();
        fenetre->TimerDemarrageTimer();
    }
    static void ecritIni(const QByteArray &texte)
    {
        QFile f(NomFichierIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte);
    }
    static QByteArray contenu(const QString &chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray litIni() { return contenu(NomFichierIni); }
    // The widget drawn into captures/<nom>.png of the build tree; the image is returned.
    static QImage capture(QWidget *w, const QString &nom)
    {
        const QImage image = w->grab().toImage();
        QDir().mkpath(QStringLiteral(MESURIEL_CAPTURES));
        image.save(QStringLiteral(MESURIEL_CAPTURES "/") + nom + QStringLiteral(".png"));
        return image;
    }

    QByteArray iniAvant; // set in the test's constructor to start with a preferences file
    std::unique_ptr<TServiceDialogueScripte> dialogues;
    std::unique_ptr<TFMesurielMain> fenetre;
};
