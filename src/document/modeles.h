#pragma once
// A model line: a compiled formula that also knows its ordinate and abscissa and keeps
// the results the fitting engine writes. Only the data the document stores are here.
#include "document/fonction.h"

#include <QString>

#include <cstdint>

class Tmodele : public Tfonction
{
public:
    Tmodele() = default;
    ~Tmodele() override;

    CodeGrandeur indexX = grandeurInconnue;  // abscissa
    CodeGrandeur indexY = grandeurInconnue;  // ordinate
    CodeGrandeur indexYp = grandeurInconnue; // y' when it exists
    bool Ajuste = false;
    bool Implicite = false;
    bool Lineaire = false;
    bool LineaireVar = false;
    QString enTete;
    std::uint32_t couleurM = 0; // drawing colour, 0xAARRGGBB
    int LigneMemo = 0;
    bool IsSinusoide = false;
    bool IsCosinus = false;
    bool VariableEgalAbscisse = false;
    CodeGrandeur Amplitude = grandeurInconnue;
    CodeGrandeur Phase = grandeurInconnue;
    CodeGrandeur PeriodeOuFrequence = grandeurInconnue;
    double SommeCarreY = 0;
    double sigmaY = 0;
    double chi2Relatif = 0;
    int NbreParamModele = 0;
    int NbrePointsModele = 0;
    Pelement fchi2 = nullptr; // owned
    bool ErreurModele = false;
    int PosErreurModele = 0;
};
