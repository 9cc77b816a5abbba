#pragma once
// Degenerate and extreme ranges a graph must still draw: constants, narrow ranges far from
// zero, values near the largest double; as data or as a user range.
#include "numerics/maths.h"

struct Extreme
{
    const char *nom;
    TVecteur v;
    bool plage; // a user range v[0]..v[1] rather than data
};

inline const Extreme extremes[] = {
    {"petite constante negative", {-0.005, -0.005}, false},
    {"plage -0.001..5", {-0.001, 5}, true},
    {"constante 1e17", {1e17, 1e17}, false},
    {"Avogadro seul", {6.02214076e23}, false},
    {"plage 1e300..1e300", {1e300, 1e300}, true},
    {"1e18 et 1e18 + 1024", {1e18, 1e18 + 1024}, false},
    {"45000 et 45000 + 5e-9", {45000, 45000 + 5e-9}, false},
    {"-1e308 et 1e308", {-1e308, 1e308}, false},
    {"pres du plus grand double", {-1.3978525972144052e308, 3.9859703296489092e307}, false},
};
