#include "graphkerPics.h"

#include <cstddef>

void TlistePic::Add(double valF, double valH)
{
    if (Nbre >= NbreMax) {
        NbreMax = Nbre + 128;
        pics.resize(std::size_t(NbreMax));
    }
    pics[std::size_t(Nbre)] = {valF, valH};
    ++Nbre;
}

void TlistePic::removeLast()
{
    if (Nbre > 0)
        --Nbre;
}

void TlistePic::Clear()
{
    pics = {};
    Nbre = 0;
    NbreMax = 0;
}

void TlistePic::Nettoie(double fMax)
{
    const double d = fMax / 64;
    int i = 0;
    while (i + 1 < Nbre) {
        const auto a = std::size_t(i);
        if (pics[a + 1].valeurF - pics[a].valeurF < d) {
            // The weaker of the pair goes (the later one on a tie); i stays, so that a run
            // of close peaks comes down to its strongest.
            const std::size_t retire = pics[a + 1].valeurH <= pics[a].valeurH ? a + 1 : a;
            pics.erase(pics.begin() + std::ptrdiff_t(retire));
            pics.push_back({}); // the capacity stays
            --Nbre;
        } else {
            ++i;
        }
    }
}

void TlistePic::Tri()
{
    // Shell sort on the amplitude, largest first, with the gaps 1, 4, 13, 40...
    int h = 1;
    while (h < Nbre / 3)
        h = 3 * h + 1;
    for (; h >= 1; h /= 3) {
        for (int i = h; i < Nbre; ++i) {
            const Tpic v = pics[std::size_t(i)];
            int j = i;
            while (j >= h && pics[std::size_t(j - h)].valeurH < v.valeurH) {
                pics[std::size_t(j)] = pics[std::size_t(j - h)];
                j -= h;
            }
            pics[std::size_t(j)] = v;
        }
    }
    if (Nbre > 32)
        Nbre = 32;
}
