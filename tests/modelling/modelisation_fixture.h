#pragma once
// A document started as the program starts it, a fake graph host, a page filled from
// functions of the row, and the model text compiled and built as the modelling panel does.
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "document/reglagesAjustement.h"
#include "modelling/hoteModele.h"
#include "modelling/modeleNum.h"
#include "numerics/affichenombre.h"
#include "numerics/dialogueScripte.h"
#include "numerics/fmath.h"
#include "numerics/mesutil.h"
#include "numerics/qstringprint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The graph of the tests: it keeps what the engine sets and answers from its fields.
class THoteFictif final : public THoteModele
{
public:
    TetatsModele EtatModele() const override { return etat; }
    void SetEtatModele(TetatsModele e) override { etat = e; }
    void ModeleModifie() override { ++modifications; }
    TcoordonneeModele Coordonnee(int i) const override
    {
        return i >= 1 && i <= int(coordonnees.size()) ? coordonnees[i - 1] : TcoordonneeModele{};
    }
    void ImposeCoordonnees(const std::vector<TcoordonneeModele> &c) override { coordonnees = c; }
    CodeGrandeur AbscisseMonde() const override { return abscisse; }
    bool Extrapole() const override { return extrapole; }
    void PassageEnRadian(bool) override
    {
        ++demandesRadian;
        AngleEnDegre = false;
    }

    TetatsModele etat;
    int modifications = 0;
    std::vector<TcoordonneeModele> coordonnees;
    CodeGrandeur abscisse = grandeurInconnue;
    bool extrapole = false;
    int demandesRadian = 0;
};

class Modelisation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DebutDocument();
        SeparateurDecimal = u',';
        AngleEnDegre = false;
        ReglagesAjustement = {};
    }
    void TearDown() override
    {
        moteur.LibereDerivees();
        FinDocument();
        ReglagesAjustement = {};
        AngleEnDegre = false;
    }

    CodeGrandeur Variable(const QString &nom)
    {
        const CodeGrandeur c = AjouteExperimentale(nom, ::Variable);
        MajIndexGrandeurs();
        return c;
    }
    // A page of n rows; the quantities are filled by Colonne.
    Tpage &Page(int n)
    {
        AjoutePage();
        Tpage &p = *pages[pageCourante];
        p.SetNmes(n);
        return p;
    }
    template <class F>
    void Colonne(CodeGrandeur c, F f)
    {
        Tpage &p = *pages[pageCourante];
        for (int i = 0; i < p.nmes(); ++i)
            (*p.ValeurVar[c])[i] = f(i);
    }
    template <class F>
    void Incertitude(CodeGrandeur c, F f)
    {
        Tpage &p = *pages[pageCourante];
        for (int i = 0; i < p.nmes(); ++i)
            (*p.IncertVar[c])[i] = f(i);
    }
    // Compiles the text as the panel does (everything reset first); false on error.
    bool Compile(const QStringList &lignes)
    {
        NbreModele = NbreFonctionSuperposee = NbreParam = 0;
        hote.etat = {};
        pos = lon = 0;
        if (pageCourante >= 1)
            pages[pageCourante]->VerifIntervalles();
        return moteur.CompileModele(lignes, pos, lon);
    }
    // Compiles, builds, and gives the parameters their start values (by name).
    bool Prepare(const QStringList &lignes, std::initializer_list<std::pair<const char *, double>> depart)
    {
        if (!Compile(lignes))
            return false;
        moteur.ConstruitModele();
        for (auto [nom, valeur] : depart)
            Param(nom) = valeur;
        return true;
    }
    static int NumeroNom(const QString &nom)
    {
        for (int i = 1; i <= NbreParam; ++i)
            if (Parametres[i]->nom == nom)
                return i;
        ADD_FAILURE() << "no parameter " << nom.toStdString();
        return 0;
    }
    double &Param(const QString &nom) { return pages[pageCourante]->ValeurParam[NumeroNom(nom)]; }
    double Ecart(const QString &nom) { return pages[pageCourante]->EcartTypeParam[NumeroNom(nom)]; }
    Tpage &P() { return *pages[pageCourante]; }

    THoteFictif hote;
    TgardeHoteModele installe{&hote};
    TServiceDialogueScripte dialogues;
    TmodeleNum moteur;
    int pos = 0, lon = 0;
};
