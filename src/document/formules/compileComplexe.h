#pragma once
// Complex numbers written with j in a formula whose result is real: after parsing, the
// tree is rewritten once into a real tree, every ABS, RE, IM and ARG of a complex
// argument becoming a real expression of the argument's parts. The rewriting builds new
// nodes only; the source tree stays with the caller. Failures raise ECompile.
#include "document/formules/compile.h"

// The real tree of t: parts without j are copied, ABS/RE/IM/ARG of a complex argument
// rewritten, and j anywhere else refused.
Pelement EnReel(Pelement t);
// New trees for Re z, Im z, |z| and arg z (arg in the document's angle unit).
Pelement PartieReelleArbre(Pelement z);
Pelement PartieImaginaireArbre(Pelement z);
Pelement ModuleArbre(Pelement z);
Pelement ArgumentArbre(Pelement z);
