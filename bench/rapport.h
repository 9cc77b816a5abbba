// The closing summary of a benchmark program: one line per figure, in one form that a script
// can collect from all of them:
//     ratio <work>: <value> (goal <= <g>)
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

// "/n", the argument part of a benchmark's name. Appended to a string that holds the slash:
// g++ 12 warns falsely (-Wrestrict) on a literal added to a temporary string.
inline std::string Argument(long long n)
{
    std::string s = "/";
    s += std::to_string(n);
    return s;
}

// One line of the closing summary; a figure that could not be measured prints as nan.
inline void LigneRatio(const std::string &travail, double valeur, double but)
{
    std::printf("ratio %s: %.2f (goal <= %g)\n", travail.c_str(), valeur, but);
}
// The same for a figure measured without a goal.
inline void LigneRatio(const std::string &travail, double valeur)
{
    std::printf("ratio %s: %.2f\n", travail.c_str(), valeur);
}
