#pragma once
// The document's life: what exists for the whole run, the reset to an empty document, the
// pages added, the velocity and acceleration of a position and the completion of a full
// compilation.
#include "document/genres.h"

#include <QString>

class Tgrandeur;

// Start of the run (after the unit tables exist): shared tree nodes, special and parameter
// quantities, models, the spare page, an empty document. Idempotent.
void DebutDocument();
// What DebutDocument creates before the document: shared tree nodes, special and parameter
// quantities, models.
void CreeElementsPermanents();
// End of the run: frees what DebutDocument created and the document.
void FinDocument();

void ResetDocument();
// A new current page, or the last one again when it holds no row; false at 32 pages.
bool AjoutePage();
// Always a new empty current page; false at 32 pages.
bool NouvellePage();

// The velocity (acceleration) of the position quantity named nom; 128 when none.
CodeGrandeur GrandeurVitesse(const QString &nom);
CodeGrandeur GrandeurAcceleration(const QString &nom);

// Keeps only the experimental and text quantities, in front; the others are remembered.
void SupprimeGrandeursCalculees();
// After every definition was compiled: angle unit, codes, units, kinds of equations,
// uncertainty formulas, dependencies, index lists, sort quantity; then every page.
void MajGrandeurs();
// The document's angle unit (AngleEnDegre). What was built in the other unit is built again
// at once, so that the next recomputation is right: the uncertainty trees and SOLVE's
// derivative (they convert angles as they are built), and the angle units the compiler
// found. Every switch of the unit goes through here: the values window, the preferences,
// a file read, MajGrandeurs.
void ChangeUniteAngle(bool degre);
