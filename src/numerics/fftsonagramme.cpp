// Spectrogram of a sound, fundamental and first peak of an amplitude spectrum.
#include "numerics/entiers.h"
#include "numerics/fft.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int NbreColMax = 256;
constexpr int PointsColonne = 1024; // transform length of a column
constexpr int LignesSon = 512;      // rows 0..511 are kept

// Index of the largest amplitude within ±3 of centre; the centre wins ties with it, the
// lowest index among other equal values. Centres of 3 or less are returned as they are.
int PicLocal(const TVecteur &amp, int centre)
{
    if (centre <= 3)
        return centre;
    int meilleur = centre;
    for (int i = centre - 3; i <= centre + 3; ++i)
        if (i != centre && amp[i] > amp[meilleur])
            meilleur = i;
    return meilleur;
}

} // namespace

// The strongest line of the band n/64..n/4 is taken down to a sub-multiple (k/2, k/3, k/4)
// whenever the harmonics of that sub-multiple hold at least half of its amplitude.
int ChercheFondamental(int n, const TVecteur &amp)
{
    n = std::min(n, static_cast<int>(amp.size()));
    int k = 1;
    double maxi = 0;
    for (int i = n / 64; i <= n / 4 && i < n; ++i)
        if (amp[i] > maxi) {
            maxi = amp[i];
            k = i;
        }
    if (k > 1 && amp[k / 2] + amp[3 * k / 2] + amp[5 * k / 2] > maxi / 2)
        k = PicLocal(amp, k / 2);
    if (k > 2 && amp[k / 3] + amp[2 * k / 3] + amp[4 * k / 3] > maxi / 2)
        k = PicLocal(amp, k / 3);
    if (k > 3 && amp[k / 4] + amp[2 * k / 4] + amp[3 * k / 4] > maxi / 2)
        k = PicLocal(amp, k / 4);
    return k >= n / 4 ? 1 : k;
}

// The tallest line (the mean aside), taken down to a sub-multiple whose multiples hold at
// least half of its amplitude, as ChercheFondamental does; bins beyond the spectrum count as 0.
int RaieFondamentale(int n, const TVecteur &amp)
{
    n = std::min(n, static_cast<int>(amp.size()));
    int k = 1;
    double maxi = 0;
    for (int i = 1; i < n; ++i)
        if (amp[i] > maxi) {
            maxi = amp[i];
            k = i;
        }
    if (!(maxi > 0))
        return 1;
    auto a = [&](int i) { return i >= 0 && i < n ? amp[i] : 0.0; };
    auto pic = [&](int centre) {
        int meilleur = centre;
        for (int i = std::max(centre - 3, 1); i <= centre + 3 && i < n; ++i)
            if (a(i) > a(meilleur))
                meilleur = i;
        return meilleur;
    };
    if (k > 1 && a(k / 2) + a(3 * k / 2) + a(5 * k / 2) > maxi / 2)
        k = pic(k / 2);
    if (k > 2 && a(k / 3) + a(2 * k / 3) + a(4 * k / 3) > maxi / 2)
        k = pic(k / 3);
    if (k > 3 && a(k / 4) + a(2 * k / 4) + a(3 * k / 4) > maxi / 2)
        k = pic(k / 4);
    return k;
}

// From where the spectrum starts rising, the first line above half of the largest one is
// climbed, a single dip allowed, and the amplitude of the last maximum reached is returned.
double PremierPic(int n, const TVecteur &amp)
{
    n = std::min(n, static_cast<int>(amp.size()));
    if (n < 2)
        return n == 1 ? amp[0] : 0;
    int i = 0;
    while (i + 1 < n && !(amp[i + 1] > amp[i]))
        ++i;
    double maxi = amp[i];
    for (int j = i; j < n; ++j)
        maxi = std::max(maxi, amp[j]);
    const double seuil = maxi / 2;
    while (i < n / 3 && !(amp[i] > seuil))
        ++i;
    if (i >= n / 3)
        return amp[1];
    int sommet = i;
    for (int baisses = 0; baisses < 2 && i + 1 < n; ++i) {
        if (amp[i + 1] > amp[i]) {
            sommet = i + 1;
            baisses = 0;
        } else
            ++baisses;
    }
    return amp[sommet];
}

void Tfourier::CalculSonagramme(int n, const TVecteur &x, double fe)
{
    if (!Sonagramme)
        Sonagramme = std::make_unique<TmatriceSonagramme>();
    PrepareTablesFFT(PointsColonne);
    n = std::min(n, static_cast<int>(x.size()));
    const auto pas = ArrondiEntier<int32_t>(0.03 * fe);
    if (!(fe > 0) || !pas || *pas > INT32_MAX / 3) {
        NbreColSon = 0; // no rate, no column
        NbrePointsTables = 0;
        return;
    }
    PasSon = std::max(*pas, 32);
    const int L = 3 * PasSon;                   // segment length, centred on its hop
    const int s = L / PointsColonne + 1;        // decimation step
    const int Ld = L / s;                       // decimated samples of a full segment
    FreqSonMax = std::min(FreqSonMax, fe / (2 * s));
    NbreColSon = std::min(n / PasSon, NbreColMax);

    TVecteur w(Ld);
    for (int d = 0; d < Ld; ++d)
        w[d] = ValeurFenetre(Tfenetre::Hamming, d, Ld);

    TVecteur re(PointsColonne), im(PointsColonne);
    double maxi = 0;
    for (int c = 0; c < NbreColSon; ++c) {
        std::fill(re.begin(), re.end(), 0.0);
        std::fill(im.begin(), im.end(), 0.0);
        const int64_t debut = std::max<int64_t>(0, int64_t{c} * PasSon - (L - PasSon) / 2);
        for (int d = 0; d < Ld && debut + int64_t{d} * s < n; ++d)
            re[PermutationFFT[d]] = x[debut + int64_t{d} * s] * w[d];
        TransformeeFFT(PointsColonne, re, im, false);
        auto &colonne = (*Sonagramme)[c];
        for (int r = 0; r < LignesSon; ++r) {
            colonne[r] = static_cast<float>(std::sqrt(re[r] * re[r] + im[r] * im[r]));
            if (r > 0)
                maxi = std::max(maxi, static_cast<double>(colonne[r]));
        }
    }
    PasFreqSon = PasSon / (PointsColonne * 0.03 * s);
    if (maxi > 0) // a silent sound stays at zero
        for (int c = 0; c < NbreColSon; ++c)
            for (int r = 1; r < LignesSon; ++r)
                (*Sonagramme)[c][r] = static_cast<float>((*Sonagramme)[c][r] / maxi);
    NbrePointsTables = 0;
}
