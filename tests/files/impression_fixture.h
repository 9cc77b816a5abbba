#pragma once
// What the print and PDF tests share: a started document with two quantities, the
// expressions memo, a private documents folder and preferences file, a scripted dialog
// service, and printers that record what they print (TimprimanteEnregistreuse).
#include "commun/imprimanteEnregistreuse.h"

#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "files/impressionDocument.h"
#include "files/memovaleurs.h"
#include "numerics/affichenombre.h"
#include "numerics/dialogueScripte.h"
#include "numerics/mesutil.h"
#include "numerics/qstringprint.h"
#include "platform/impression.h"
#include "platform/imprimantes.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

using namespace Qt::StringLiterals;

inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{';
    for (const QString &s : l)
        *os << '"' << s.toStdString() << "\" ";
    *os << '}';
}

class ImpressionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DebutDocument();
        SeparateurDecimal = u',';
        ASSERT_TRUE(dossier.isValid());
        RepDocuments = dossier.path() + u'/';
        NomFichierIni = dossier.filePath(u"mesurielM.ini"_s);
        NomFichierDonnees = dossier.filePath(u"essai.mw3"_s);
        ImprimanteOK = true;
        AjouteExperimentale(u"t"_s, Variable);
        AjouteExperimentale(u"x"_s, Variable);
        MajIndexGrandeurs();
        memo.lignes = {u"'chute libre"_s, u"v=diff(x,t)"_s};
    }
    void TearDown() override
    {
        FinImpression();
        garde.reset();
        FinDocument();
        ImprimanteOK = true;
    }

    // The platform's printers are those named; each printer made records in journal, and
    // the names asked for go to demandees.
    void Imprimantes(const QStringList &noms)
    {
        garde.reset();
        garde.emplace(TserviceImprimantes{[noms] { return noms; }, [this](const QString &nom) {
                                              demandees.append(nom);
                                              return std::unique_ptr<QPrinter>(
                                                  std::make_unique<TimprimanteEnregistreuse>(journal));
                                          }});
    }
    // A graph that prints a bitmap of the given size below bas (as the graph windows do:
    // a margin of 100 pixels, then the picture) and says so in appels.
    TimprimeGraphe Graphe(const QString &nom, QSize taille)
    {
        return [this, nom, taille](float &bas) {
            appels.append(nom);
            QPainter *p = CanevasImpression();
            ASSERT_NE(p, nullptr);
            QImage image(taille, QImage::Format_RGB32);
            image.fill(Qt::white);
            const QRectF cadre(0, bas + 100, taille.width(), taille.height());
            p->drawImage(cadre, image);
            bas = float(cadre.bottom());
        };
    }
    // Two pages holding fit results; the model text.
    void Modele()
    {
        TexteModele = {u"x(t)=a*t+b"_s};
        for (int i = 1; i <= 2; ++i) {
            ASSERT_TRUE(NouvellePage());
            pages[std::size_t(i)]->CommentaireP = u"essai %1"_s.arg(i);
            pages[std::size_t(i)]->TexteResultatModele = {u"a = %1 m/s"_s.arg(i), u"b = 0,5 m"_s};
        }
    }

    QTemporaryDir dossier;
    TServiceDialogueScripte dialogues;
    TmemoListe memo;
    TgardeMemoValeurs gardeMemo{&memo};
    TjournalImpression journal;
    QStringList demandees, appels;
    std::optional<TgardeServiceImprimantes> garde;
    TcontexteLatex contexte;
};

// Writes a picture for a look when MESURIEL_CAPTURES names a folder.
inline void Capture(const QImage &image, const QString &nom)
{
    if (const QByteArray dossier = qgetenv("MESURIEL_CAPTURES"); !dossier.isEmpty())
        image.save(QString::fromLocal8Bit(dossier) + u'/' + nom);
}
