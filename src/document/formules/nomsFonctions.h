#pragma once
// Keywords of the formula language: the one-argument functions (indexed by CodeFonction)
// and the column-wide functions (indexed by CodeFonctionGlb), French and English. The
// parser matches them without regard to case; the name check refuses the French ones.
#include "document/formules/compile.h"

#include <QStringView>

#include <array>

inline constexpr int NbreFonctionsGlb = static_cast<int>(CodeFonctionGlb::Maximum) + 1;

// Empty where a slot has no keyword (built by rewriting and differentiation only).
extern const std::array<QStringView, NbreFonctions> nomFonction;
extern const std::array<QStringView, NbreFonctionsGlb> nomFonctionGlb;
extern const std::array<QStringView, NbreFonctionsGlb> nomFonctionGlbAnglais;

// The one-argument function whose keyword is nom (any case); false when none.
bool ChercheFonction(QStringView nom, CodeFonction &code);
