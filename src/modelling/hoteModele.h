#pragma once
// What the fit engine needs of the graph it serves: the graph's model state, its change
// marks, its coordinates and abscissa, its model options, and the switch of the document
// to radians. The variables graph installs its own host; tests install fakes. With none
// installed, a default host keeps the state to itself, has no coordinates and changes
// nothing in the document.
#include "document/genres.h"
#include "numerics/garde.h"

#include <QString>

#include <cstdint>
#include <vector>

// How far the modelling went (a set of these values).
enum class TetatModeleHote : std::uint8_t {
    ModeleConstruit, ModeleLineaire, ModeleDefini, SimulationDefinie, UniteParamDefinie, PasDeModele
};

class TetatsModele
{
public:
    TetatsModele() = default;
    TetatsModele(std::initializer_list<TetatModeleHote> l)
    {
        for (TetatModeleHote e : l)
            inclut(e);
    }
    bool contient(TetatModeleHote e) const { return bits & bit(e); }
    void inclut(TetatModeleHote e) { bits |= bit(e); }
    void exclut(TetatModeleHote e) { bits &= std::uint8_t(~bit(e)); }
    bool operator==(const TetatsModele &) const = default;

private:
    static std::uint8_t bit(TetatModeleHote e) { return std::uint8_t(1u << unsigned(e)); }
    std::uint8_t bits = 0;
};

// One coordinate of the graph: ordinate plotted against abscissa, by quantity name (empty
// for none).
struct TcoordonneeModele
{
    QString nomX;
    QString nomY;
    bool operator==(const TcoordonneeModele &) const = default;
};

class THoteModele
{
public:
    virtual ~THoteModele() = default;
    virtual TetatsModele EtatModele() const = 0;
    virtual void SetEtatModele(TetatsModele etat) = 0;
    // The models changed: the graph marks them to be drawn again.
    virtual void ModeleModifie() = 0;
    // Coordinate i (1..6).
    virtual TcoordonneeModele Coordonnee(int i) const = 0;
    // Coordinates 1.. take these pairs, in order, the others lose their quantities; every
    // ordinate goes to the first Y world; the graph is marked and repainted.
    virtual void ImposeCoordonnees(const std::vector<TcoordonneeModele> &coordonnees) = 0;
    // The quantity of the abscissa world; 128 when none.
    virtual CodeGrandeur AbscisseMonde() const = 0;
    // The option "Inter/Extrapolation des modèles".
    virtual bool Extrapole() const = 0;
    // The document is to compute in radians (asking first unless force).
    virtual void PassageEnRadian(bool force) = 0;
};

// The host in use (never null).
THoteModele &HoteModele();
// Installs a host (nullptr: the default one) and returns the one it replaces.
THoteModele *InstalleHoteModele(THoteModele *hote);

using TgardeHoteModele = Tgarde<InstalleHoteModele>;
