#pragma once
// Codes and kinds shared by the whole document: quantity codes, page and parameter
// numbers, the kinds of quantities and of computations. Kept apart so that the
// expression trees and the pages can name them without pulling in each other.
#include <bitset>
#include <cstdint>

// Quantity code: 0..99 user quantities, 101..110 model parameters, 112..121 parameters
// of the models on parameters, 122..127 special quantities, 128 none.
using CodeGrandeur = int;
using CodePage = int;  // 0..32, 0 is the spare page
using CodeParam = int; // 1..10

inline constexpr CodeGrandeur grandeurInconnue = 128;
inline constexpr int MaxGrandeurs = 100;  // user quantities 0..99
inline constexpr int MaxPages = 32;
inline constexpr int MaxParametres = 10;
inline constexpr int NmesMaxAbsolu = 131072; // rows of a page at most

// Special quantities, alive for the whole run.
inline constexpr CodeGrandeur cFrequence = 122;
inline constexpr CodeGrandeur cMuette = 123;
inline constexpr CodeGrandeur cIndice = 124;
inline constexpr CodeGrandeur cProvisoire = 125;
inline constexpr CodeGrandeur cDeltaT = 126;
inline constexpr CodeGrandeur cNpoints = 127;

// A set of quantity codes (0..128).
using TsetGrandeur = std::bitset<129>;

enum TgenreGrandeur : std::uint8_t {
    Variable,
    Constante,
    ConstanteGlb,
    ParamNormal,
    ParamDiff1,
    ParamDiff2,
    ParamGlb
};

enum TgenreCalcul : std::uint8_t {
    g_experimentale,
    g_fonction,
    g_derivee,
    g_deriveeSeconde,
    g_lissage,
    g_FreqInst,
    g_phaseContinue,
    g_equation,
    g_diff1,
    g_diff2,
    g_filtrage,
    g_definitionFiltre,
    g_retardCorr,
    g_enveloppe,
    g_harmonique,
    g_correlation,
    g_integrale,
    g_a_affecter,
    g_forward,
    g_texte,
    g_euler,
    g_decalage
};

enum TgenreMecanique : std::uint8_t { gm_position, gm_vitesse, gm_acceleration, gm_initial };
