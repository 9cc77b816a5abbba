#pragma once
// What the tests of the native file share: a started document in a French setting, a
// scripted dialog service, a private folder (with the recovery copy), documents built
// quantity by quantity, and files written or read line by line.
#include "commun/finDocument.h"
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "document/reglagesAjustement.h"
#include "files/memovaleurs.h"
#include "files/mesfile.h"
#include "numerics/affichenombre.h"
#include "numerics/dialogueScripte.h"
#include "numerics/fmath.h"
#include "numerics/mesutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The document as a user sees it, taken to compare before and after a read that must
// change nothing: quantities with their formats and ways of computation, pages with their
// comments and values (NaN equal to NaN), the memo.
struct EtatDocument
{
    QStringList grandeurs_;
    QStringList pages_;
    QStringList memo_;

    static QString texte(double v) { return std::isnan(v) ? QStringLiteral("NaN") : QString::number(v, 'g', 17); }

    EtatDocument()
    {
        for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
            grandeurs_.append(QStringLiteral("%1 format %2 calcul %3")
                                  .arg(grandeurs[c]->nom)
                                  .arg(int(grandeurs[c]->FormatU))
                                  .arg(int(grandeurs[c]->fonct.genreC)));
        for (int p = 1; p <= NbrePages; ++p) {
            const Tpage &page = *pages[p];
            QString l = page.CommentaireP + QStringLiteral(" |");
            for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
                if (grandeurs[c]->genreG == Constante)
                    l += u' ' + texte(page.ValeurConst[c]);
                if (grandeurs[c]->genreG != Variable || !page.ValeurVar[c])
                    continue;
                l += QStringLiteral(" %1:").arg(grandeurs[c]->nom);
                for (int i = 0; i < page.nmes(); ++i)
                    l += u' ' + texte((*page.ValeurVar[c])[i]);
            }
            pages_.append(l);
        }
        memo_ = MemoValeurs().Lignes();
    }
    bool operator==(const EtatDocument &) const = default;
};

inline void PrintTo(const EtatDocument &e, std::ostream *os)
{
    *os << (e.grandeurs_.join(u'/') + u'\n' + e.pages_.join(u'\n') + QStringLiteral("\nmemo: ") + e.memo_.join(u'/'))
               .toStdString();
}

// A value that is NaN (the readers' tests of several files share it).
MATCHER(EstNaN, "") { return std::isnan(arg); }

class FichierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DebutDocument();
        // Where a new document's data come from: a reader test before may have left another mode
        // (a simulation's rows are read as its range).
        ModeAcquisition = AcqClavier;
        SeparateurDecimal = u',';
        ASSERT_TRUE(dossier.isValid());
        NomFichierTravail = dossier.filePath(QStringLiteral("mesWinMac.mw3"));
    }

    QString chemin(const QString &nom) const { return dossier.filePath(nom); }

    // A new experimental quantity.
    static CodeGrandeur Exp(const QString &nom, TgenreGrandeur genre = Variable, const QString &unite = {})
    {
        const CodeGrandeur code = AjouteExperimentale(nom, genre);
        if (!unite.isEmpty())
            grandeurs[code]->setNomUnite(unite);
        return code;
    }
    // A new page holding the rows given for the Variables given.
    static Tpage &Page(std::initializer_list<CodeGrandeur> codes,
                       std::initializer_list<std::initializer_list<double>> lignes)
    {
        EXPECT_TRUE(NouvellePage());
        Tpage &p = *pages[pageCourante];
        p.SetNmes(int(lignes.size()));
        int i = 0;
        for (const auto &ligne : lignes) {
            auto v = ligne.begin();
            for (CodeGrandeur c : codes)
                (*p.ValeurVar[c])[i] = *v++;
            ++i;
        }
        return p;
    }

    // The rows of a Variable on a page (incert: its uncertainties).
    static std::vector<double> Colonne(int page, CodeGrandeur code, bool incert = false)
    {
        const Tpage &p = *pages[page];
        const TVecteur &v = incert ? *p.IncertVar[code] : *p.ValeurVar[code];
        return {v.begin(), v.begin() + p.nmes()};
    }

    static QByteArray Octets(const QString &fichier)
    {
        QFile f(fichier);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file's lines decoded as Windows-1252 would show them (the tests compare
    // ASCII lines and tag lines).
    static QStringList Lignes(const QString &fichier)
    {
        QStringList l;
        for (const QByteArray &b : Octets(fichier).split('\n'))
            l.append(QString::fromLatin1(b));
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
    bool Lit(const QString &fichier)
    {
        NomFichierDonnees = fichier;
        return FichierMesuriel.LitWin();
    }
    static void Ecrit(const QString &fichier, const QByteArray &octets)
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    // A file of Windows-1252 lines: "£" in the text becomes the tag byte.
    void EcritLignes(const QString &fichier, const QStringList &lignes)
    {
        QByteArray b;
        for (const QString &l : lignes)
            b += l.toLatin1() + '\n';
        Ecrit(fichier, b);
    }

    QTemporaryDir dossier;
    TServiceDialogueScripte dialogues;
    TmemoListe memo;
    TgardeMemoValeurs gardeMemo{&memo};
};
