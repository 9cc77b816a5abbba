#pragma once
// Annotations, shapes and marked points a graph keeps over its curves. The annotation,
// cursor and equivalence code builds them out; the graph object only needs what its
// lifecycle, painting and zoom read.
#include "graphkerCalque.h"
#include "graphkerCurseur.h"
#include "graphkerDessin.h"
#include "graphkerEquivalence.h"
#include "graphkerShape.h"
