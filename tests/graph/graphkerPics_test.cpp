// The peak list of a spectrum: capacity, thinning of close peaks, sorting and truncation.
#include "graph/graphkerPics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Reads only the first Nbre entries, because pics can hold more slots than there are peaks (256
// slots for 129 peaks below).
std::vector<double> Frequences(const TlistePic &l)
{
    std::vector<double> f;
    for (int i = 0; i < l.Nbre; ++i)
        f.push_back(l.pics[std::size_t(i)].valeurF);
    return f;
}

TEST(ListePic, CapacityGrowsBy128AndClearStartsAgain)
{
    TlistePic l;
    for (int i = 0; i < 128; ++i)
        l.Add(i, 1);
    EXPECT_EQ(l.NbreMax, 128);
    // The 129th peak overflows the first block of 128, so NbreMax and the size of pics both grow
    // by 128 to 256.
    l.Add(128, 1);
    EXPECT_EQ(l.NbreMax, 256);
    EXPECT_EQ(l.pics.size(), 256u);
    EXPECT_EQ(l.Nbre, 129);
    l.removeLast();
    EXPECT_EQ(l.Nbre, 128);
    // Clear releases the capacity as well as the count, so the next Add starts a fresh block of
    // 128; removeLast on an empty list leaves Nbre at 0.
    l.Clear();
    EXPECT_EQ(l.Nbre, 0);
    EXPECT_EQ(l.NbreMax, 0);
    l.removeLast();
    EXPECT_EQ(l.Nbre, 0);
    l.Add(5, 2);
    EXPECT_EQ(l.NbreMax, 128);
    EXPECT_EQ(l.pics[0].valeurF, 5);
    EXPECT_EQ(l.pics[0].valeurH, 2);
}

TEST(ListePic, ThinningKeepsTheStrongerOfPeaksCloserThanAFraction)
{
    struct Cas
    {
        std::vector<double> f, h, reste;
    };
    // fMax 640: peaks closer than 10 are too close.
    for (const Cas &c : {Cas{{100, 109}, {1, 2}, {109}}, Cas{{100, 109}, {2, 1}, {100}}, Cas{{100, 109}, {1, 1}, {100}},
                         Cas{{100, 110}, {1, 2}, {100, 110}}, Cas{{100, 105, 108}, {1, 3, 2}, {105}},
                         Cas{{50, 100, 105}, {1, 1, 2}, {50, 105}}, // the last compared with its predecessor only
                         Cas{{100}, {1}, {100}}, Cas{{}, {}, {}}}) {
        TlistePic l;
        for (std::size_t i = 0; i < c.f.size(); ++i)
            l.Add(c.f[i], c.h[i]);
        // With fMax 640 the threshold is 10: gaps of 9 merge and a gap of exactly 10 stays. Of two
        // close peaks the stronger survives, and the earlier one on a tie. In {100, 105, 108} the
        // peak at 105 outlives both neighbours.
        l.Nettoie(640);
        EXPECT_EQ(Frequences(l), c.reste);
        // Thinning lowers Nbre but leaves the capacity as it was.
        EXPECT_EQ(l.NbreMax, c.f.empty() ? 0 : 128);
    }
}

TEST(ListePic, SortingKeepsThe32StrongestInDecreasingAmplitude)
{
    TlistePic l;
    std::vector<double> h;
    for (int i = 0; i < 40; ++i) {
        // 17 and 40 share no factor, so i·17 mod 40 visits every residue once and the amplitudes
        // are distinct.
        const double a = (i * 17) % 40 + 0.5; // a permutation of 0.5 .. 39.5
        h.push_back(a);
        l.Add(i, a);
    }
    l.Tri();
    ASSERT_EQ(l.Nbre, 32);
    std::sort(h.begin(), h.end(), std::greater<>());
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(l.pics[std::size_t(i)].valeurH, h[std::size_t(i)]) << i;
        // 33 is the inverse of 17 mod 40 (17·33 = 561 = 14·40 + 1), so the frequency is recovered
        // from the amplitude, e.g. 39.5 → 39·33 mod 40 = 7.
        EXPECT_EQ(l.pics[std::size_t(i)].valeurF, double((int(h[std::size_t(i)] - 0.5) * 33) % 40)) << i;
    }
    TlistePic petit;
    petit.Add(1, 2);
    petit.Add(2, 5);
    petit.Add(3, 2);
    petit.Tri();
    // Amplitude 5 comes first, then the two peaks of amplitude 2 in the order they were added, so
    // the sort is stable.
    EXPECT_EQ(Frequences(petit), (std::vector<double>{2, 1, 3})); // equal amplitudes keep their order
}

} // namespace
