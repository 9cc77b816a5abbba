#pragma once
// Annotations, shapes and marked points a graph keeps over its curves. The annotation,
// cursor and equivalence code builds them out; the graph object only needs what its
// lifecycle, painting and zoom read.
#include "graphkerCalque.h"
#include "graphkerCurseur.h"
#include "graphkerEquivalence.h"
#include "graphkerShape.h"

class TdessinText : public TobjetCalque
{
public:
    bool dataFile = false; // loaded from a document file: survives the next Reset once
};

class TdessinLine : public TobjetCalque
{
};

