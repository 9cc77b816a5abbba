#pragma once
// The peaks of a spectrum: collected in increasing frequency, thinned so that no two lie
// closer than a fraction of the frequency range, then sorted by amplitude, strongest first.
#include <vector>

struct Tpic
{
    double valeurF = 0; // frequency
    double valeurH = 0; // amplitude
};

class TlistePic
{
public:
    void Add(double valF, double valH);
    void removeLast();
    void Clear();
    // Of two neighbours closer than fMax/64, the weaker goes, until none are that close.
    void Nettoie(double fMax);
    // Decreasing amplitude; at most the 32 strongest are kept.
    void Tri();

    std::vector<Tpic> pics; // its length is the capacity
    int Nbre = 0;           // peaks in use, the first Nbre entries
    int NbreMax = 0;        // capacity
    int index = 0;          // for the owner's use
};
