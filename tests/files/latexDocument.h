#pragma once
// What the LaTeX tests share: a started document in a French setting, quantities made by
// name (experimental, or computed from a formula compiled as the values window does),
// trees built node by node, a private documents folder and the memo of the values window.
#include "document/formules/compile.h"
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "files/memovaleurs.h"
#include "numerics/affichenombre.h"
#include "numerics/dialogueScripte.h"
#include "numerics/listeLatex.h"
#include "numerics/mesutil.h"
#include "numerics/qstringprint.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

class LatexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DebutDocument();
        SeparateurDecimal = u',';
        FormatDateCourte = u"dd/MM/yyyy"_s;
        ASSERT_TRUE(dossier.isValid());
        RepDocuments = dossier.path() + u'/';
        ModeLatex = false;
        ListeLatex.clear();
    }

    void TearDown() override
    {
        FinDocument();
        ListeLatex.clear();
        ModeLatex = false;
    }

    QString chemin(const QString &nom) const { return dossier.filePath(nom); }

    static CodeGrandeur Exp(const QString &nom, TgenreGrandeur genre = Variable, const QString &signification = {})
    {
        const CodeGrandeur code = AjouteExperimentale(nom, genre);
        grandeurs[code]->fonct.expression = signification;
        MajIndexGrandeurs();
        return code;
    }
    // A computed quantity: nom defined by formule (ordre 1 or 2: y' or y'' = formule).
    static CodeGrandeur Calculee(const QString &nom, const QString &formule, int ordre = 0)
    {
        auto *g = new Tgrandeur;
        g->init(nom, QString(), formule, Variable);
        const CodeGrandeur code = AjouteGrandeur(g);
        int pos = 0, lon = 0;
        EXPECT_TRUE(g->CompileG(pos, lon, ordre)) << formule.toStdString() << ": "
                                                  << MessageErreurCompile.toStdString();
        MajIndexGrandeurs();
        return code;
    }
    static Pelement G(CodeGrandeur c) { return CreeGrandeur(grandeurs[c]); }
    static Pelement N(double x) { return CreeNombre(x); }
    static Pelement Op(char16_t op, Pelement g, Pelement d) { return CreeOperateur(QChar(op), g, d); }
    static Pelement F(CodeFonction f, Pelement a) { return CreeFonction(f, a); }
    static Pelement Glb(CodeFonctionGlb code, Pelement operande, Pelement debut, Pelement fin, CodeGrandeur x,
                        CodeGrandeur y)
    {
        auto q = [](CodeGrandeur c) { return c == grandeurInconnue ? nullptr : grandeurs[c]; };
        return CreeFonctionGlb(code, operande, debut, fin, q(x), q(y));
    }

    static QByteArray Octets(const QString &fichier)
    {
        QFile f(fichier);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dossier;
    TServiceDialogueScripte dialogues;
    TmemoListe memo;
    TgardeMemoValeurs gardeMemo{&memo};
};
