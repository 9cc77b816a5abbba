#pragma once
// The values window inside the started main window, with the refresh recorded: every code
// sent to WMMesMaj is kept, then passed on to the main window.
#include "numerics/qstringprint.h"
#include "programme_fixture.h"

#include "app/valeurs.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/affichenombre.h"
#include "numerics/servicesPrincipal.h"

#include <QLineEdit>
#include <QTest>

#include <vector>

class FenetreValeurs : public FenetreDemarree
{
protected:
    void SetUp() override
    {
        FenetreDemarree::SetUp();
        SeparateurDecimal = u',';
        demarre();
        f = FValeurs;
        garde = std::make_unique<TgardeMajGenerale>([this](TtypeMaj code) {
            codes.push_back(code);
            fenetre->WMMesMaj(code);
        });
    }
    void TearDown() override
    {
        garde.reset();
        FenetreDemarree::TearDown();
    }

    // An empty document whose data come from `mode`, one page of n rows, the experimental
    // Variables named with their units ("x:m").
    void document(TmodeAcquisition mode, const QStringList &variables, int n = 0)
    {
        fenetre->FermeDocument();
        ModeAcquisition = mode;
        for (const QString &v : variables) {
            const QStringList nu = v.split(u':');
            const CodeGrandeur c = AjouteExperimentale(nu[0], Variable);
            if (nu.size() > 1)
                grandeurs[c]->setNomUnite(nu[1]);
        }
        AjoutePage();
        pages[pageCourante]->SetNmes(n);
        pages[pageCourante]->affecteVariableP(false);
        f->CompileExpressions();
        ModifFichier = false;
        LectureEnCours = false;
        codes.clear();
    }
    // Memo lines compiled into the document.
    void compile(const QStringList &lignes)
    {
        for (const QString &l : lignes)
            f->Memo->appendPlainText(l);
        f->CompileExpressions();
    }
    void montre(QWidget *feuillet)
    {
        fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
        f->Feuillets->setCurrentWidget(feuillet);
        f->FeuilletsChange();
    }
    static void remplit(CodeGrandeur code, std::initializer_list<double> valeurs)
    {
        Tpage &p = *pages[pageCourante];
        if (p.nmes() < int(valeurs.size()))
            p.SetNmes(int(valeurs.size()));
        int i = 0;
        for (double v : valeurs)
            (*p.ValeurVar[code])[i++] = v;
    }
    static double valeur(CodeGrandeur code, int ligne) { return (*pages[pageCourante]->ValeurVar[code])[ligne]; }

    // Typing into grid cell (r, c) of a grid through its editor, ended by the key given.
    static QLineEdit *ouvre(TgrilleValeurs *grille, int r, int c)
    {
        const QModelIndex cellule = grille->model()->index(r - 2, c - 1);
        grille->setCurrentIndex(cellule);
        grille->edit(cellule);
        return grille->Editeur();
    }
    static void tape(TgrilleValeurs *grille, int r, int c, const QString &texte, Qt::Key fin = Qt::Key_Return)
    {
        QLineEdit *editeur = ouvre(grille, r, c);
        ASSERT_NE(editeur, nullptr) << "no editor on cell " << r << ',' << c;
        editeur->selectAll();
        QTest::keyClicks(editeur, texte);
        QTest::keyClick(editeur, fin);
    }
    static QString cellule(const TgrilleValeurs *grille, int r, int c)
    {
        return static_cast<TmodeleGrille *>(grille->model())->Texte(c, r);
    }

    TFValeurs *f = nullptr;
    std::vector<TtypeMaj> codes;
    std::unique_ptr<TgardeMajGenerale> garde;
};
