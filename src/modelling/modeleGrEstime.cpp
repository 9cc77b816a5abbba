// The starting values of the predefined shapes, read from the data of the current page:
// straight lines through transformed data, level crossings, extrema and characteristic
// heights. A row whose transformed value is not a number (a ratio at x = 0, the logarithm of
// a value that is not positive) takes no part in a sum or a mean; a shape whose data leave
// too few rows, or whose steps would read outside the range, is refused (modeleOK false).
#include "modelling/modeleGr.h"

#include "document/formules/grandeurs.h"
#include "document/reglagesAjustement.h"
#include "numerics/fft.h"
#include "numerics/fmath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double degresParRadian = 57.29577951;

// Straight line v = ordonnee + pente·u through the rows where both are numbers; false with
// fewer than two such rows. A singular system raises the solver's error.
struct Tdroite
{
    double ordonnee = 0, pente = 0;
};

template <class U, class V>
bool Droite(int debut, int fin, U u, V v, Tdroite &d)
{
    int n = 0;
    double su = 0, sv = 0, suu = 0, suv = 0;
    for (int i = debut; i <= fin; ++i) {
        const double x = u(i), y = v(i);
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        ++n;
        su += x;
        sv += y;
        suu += x * x;
        suv += x * y;
    }
    if (n < 2)
        return false;
    matrice m{};
    m[1] = {0, double(n), su, sv};
    m[2] = {0, su, suu, suv};
    matriceLigne r{};
    ResoudSysteme(m, 2, r);
    d = {r[1], r[2]};
    return std::isfinite(d.ordonnee) && std::isfinite(d.pente);
}

double Frac(double x)
{
    return x - std::trunc(x);
}

bool Fini(std::initializer_list<double> valeurs)
{
    for (double v : valeurs)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Determinant of the 3×3 matrix of rows a, b, c.
double Det3(const std::array<double, 3> &a, const std::array<double, 3> &b, const std::array<double, 3> &c)
{
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// Modulus of the Fourier sum of y - L at frequency f over rows debut..fin (any sampling).
double ModuleFourier(const TVecteur &X, const TVecteur &Y, int debut, int fin, double L, double f)
{
    double re = 0, im = 0;
    for (int i = debut; i <= fin; ++i) {
        const double x = X[std::size_t(i)], y = Y[std::size_t(i)];
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        const double a = 2 * pi * f * x;
        re += (y - L) * std::cos(a);
        im += (y - L) * std::sin(a);
    }
    return std::hypot(re, im);
}

} // namespace

struct TmodeleGr::Tdonnees
{
    Tdonnees(int &d, int &f) : debut(d), fin(f) {}
    int &debut;
    int &fin;
    TVecteur X, Y;
    double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
    int iYmax = 0, N = 0, milieu = 0;
    bool changeDebut = false;
    CodeGrandeur codeX = grandeurInconnue;
    double x(int i) const { return X[std::size_t(i)]; }
    double y(int i) const { return Y[std::size_t(i)]; }
    // Crossing of level L at row k+1, read on the rows on both sides.
    bool croise(int k, double L) const { return (y(k) - L) * (y(k + 2) - L) <= 0; }
    bool monte(int k, double L) const { return (L - y(k)) * (L - y(k + 2)) < 0 && y(k + 2) - y(k) > 0; }
    bool extremum(int i) const { return (y(i) - y(i - 1)) * (y(i + 1) - y(i)) <= 0; }
    double moyenneY() const
    {
        double s = 0;
        int n = 0;
        for (int i = debut; i <= fin; ++i)
            if (std::isfinite(y(i))) {
                s += y(i);
                ++n;
            }
        return n > 0 ? s / n : std::nan("");
    }
};

void TmodeleGr::InitialiseParametre(int &debut, int &fin, bool changeDebutDemande)
{
    modeleOK = false;
    Tpage *page = PageCourante();
    const CodeGrandeur cx = IndexNom(nX), cy = IndexNom(nY);
    if (page == nullptr || !EstUtilisateur(cx) || !EstUtilisateur(cy) || !page->ValeurVar[cx] || !page->ValeurVar[cy])
        return;
    Tdonnees d(debut, fin);
    d.codeX = cx;
    d.X = *page->ValeurVar[cx];
    d.Y = *page->ValeurVar[cy];
    const int n = std::min({page->nmes(), int(d.X.size()), int(d.Y.size())});
    d.changeDebut = changeDebutDemande &&
                    (ModeleGraphique[1].Genre == mgEchelon1 || ModeleGraphique[1].Genre == mgRadio) && debut == 0 &&
                    fin + 1 == page->nmes() && cx == 0;
    debut = std::max(debut, 0);
    fin = std::min(fin, n - 1);
    while (debut <= fin && (std::isnan(d.x(debut)) || std::isnan(d.y(debut))))
        ++debut;
    while (fin >= debut && (std::isnan(d.x(fin)) || std::isnan(d.y(fin))))
        --fin;
    if (debut > fin) // no row holds both values
        return;
    d.Xmin = d.Xmax = d.x(debut);
    d.Ymin = d.Ymax = d.y(debut);
    d.iYmax = debut;
    for (int i = debut + 1; i <= fin; ++i) {
        if (d.y(i) > d.Ymax) {
            d.Ymax = d.y(i);
            d.iYmax = i;
        } else if (d.y(i) < d.Ymin)
            d.Ymin = d.y(i);
        if (d.x(i) > d.Xmax)
            d.Xmax = d.x(i);
        else if (d.x(i) < d.Xmin)
            d.Xmin = d.x(i);
    }
    d.N = fin - debut + 1;
    d.milieu = debut + d.N / 2;
    modeleOK = true;
    modeleOK = estime(d);
}

bool TmodeleGr::estime(Tdonnees &d)
{
    const int debut = d.debut, fin = d.fin;
    auto &p = parametreGr;
    auto X = [&d](int i) { return d.x(i); };
    auto Y = [&d](int i) { return d.y(i); };
    Tdroite droite;
    switch (Genre) {
    case mgAffine:
        if (!Droite(debut, fin, X, Y, droite))
            return false;
        p[1] = droite.pente;
        p[2] = droite.ordonnee;
        return true;
    case mgParabolique: {
        std::array<double, 5> S{};
        std::array<double, 3> SY{};
        int n = 0;
        for (int i = debut; i <= fin; ++i) {
            if (!Fini({d.x(i), d.y(i)}))
                continue;
            ++n;
            double puissance = 1;
            for (int k = 0; k <= 4; ++k) {
                S[std::size_t(k)] += puissance;
                if (k <= 2)
                    SY[std::size_t(k)] += d.y(i) * puissance;
                puissance *= d.x(i);
            }
        }
        if (n < 3)
            return false;
        matrice m{};
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j)
                m[i][j] = S[std::size_t(i + j - 2)];
            m[i][4] = SY[std::size_t(i - 1)];
        }
        matriceLigne r{};
        ResoudSysteme(m, 3, r);
        p[1] = r[1];
        p[2] = r[2];
        p[3] = r[3];
        return Fini({r[1], r[2], r[3]});
    }
    case mgLineaire: {
        double s = 0;
        int n = 0;
        for (int i = debut; i <= fin; ++i)
            if (const double q = d.y(i) / d.x(i); std::isfinite(q)) {
                s += q;
                ++n;
            }
        if (n == 0)
            return false;
        p[1] = s / n;
        return true;
    }
    case mgPuissance:
        if (!Droite(debut, fin, [&](int i) { return std::log(d.x(i)); }, [&](int i) { return std::log(d.y(i)); },
                    droite))
            return false;
        p[1] = std::exp(droite.ordonnee);
        p[2] = droite.pente;
        return true;
    case mgHyperbolique:
        if (!Droite(debut, fin, [&](int i) { return 1 / d.x(i); }, [&](int i) { return 1 / d.y(i); }, droite))
            return false;
        p[1] = 1 / droite.ordonnee;
        p[2] = droite.pente / droite.ordonnee;
        return Fini({p[1], p[2]});
    case mgSinus:
        return estimeSinus(d, false);
    case mgSinusAmorti:
    case mgQualite:
        return estimeAmorti(d);
    case mgSinusDiverge:
        return estimeDiverge(d);
    case mgEchelon1:
        return estimeEchelon(d);
    case mgRadio:
        return estimeRadio(d);
    case mgPasseBas1:
    case mgPasseHaut1:
    case mgPasseBas2:
    case mgPasseHaut2:
        return estimeFiltre(d);
    case mgPasseBande:
        return estimePasseBande(d);
    case mgSigmoide:
        return estimeSigmoide(d);
    case mgGauss:
    case mgLorentz: {
        const bool gauss = Genre == mgGauss;
        const double seuil = gauss ? d.Ymax * std::exp(-0.5) : d.Ymax / 2;
        int i = d.iYmax;
        while (i < fin && !(d.y(i) < seuil))
            ++i;
        p[2] = d.x(d.iYmax);
        if (gauss) {
            p[1] = d.Ymax;
            p[3] = d.x(i) - p[2];
        } else {
            p[3] = 2 * (d.x(i) - p[2]);
            p[1] = p[3] * p[3] * d.Ymax / 4;
        }
        return true;
    }
    case mgManuel:
    case mgAffineDouble:
        return true;
    }
    return true;
}

// a, b, T, φ of a sinusoid around level L (the mean of Y when moyenne, else the middle of
// its range), from two crossings of L and the first rising one.
bool TmodeleGr::estimeSinus(Tdonnees &d, bool moyenne)
{
    const int debut = d.debut, fin = d.fin;
    if (d.N < 5) // the crossing test reads two rows past the one it names
        return false;
    const double L = moyenne ? d.moyenneY() : (d.Ymax + d.Ymin) / 2;
    const double A = (d.Ymax - d.Ymin) / 2;
    int k = debut;
    while (k + 2 <= fin && !d.croise(k, L))
        ++k;
    const int i1 = k + 1;
    if (k + 2 > fin || i1 > d.milieu)
        return false;
    int i = i1;
    while (i < fin && std::abs(d.y(i) - L) < A / 3)
        ++i;
    if (!(i < fin - 4))
        return false;
    k = i;
    while (k + 2 <= fin && !d.croise(k, L))
        ++k;
    const int i2 = k + 1;
    if (k + 2 > fin || !(i2 < fin - 1))
        return false;
    double T = 2 * (d.x(i2) - d.x(i1));
    k = debut;
    while (k + 2 <= fin && !d.monte(k, L))
        ++k;
    i = k + 1;
    if (k + 2 > fin || !(i < fin - 2) || T == 0)
        return false;
    double f = Frac(d.x(i) / T);
    if (ReglagesAjustement.ModeleCosinus)
        f += 0.25;
    double phi = f >= 0.5 ? 2 * pi * (1 - f) : -2 * pi * f;
    // Harmonics cross the level between the fundamental's crossings: where the record holds
    // enough of it, the period and phase are those of its fundamental (around the mean,
    // which leaves no constant to leak into its line).
    if (double Tf = 0, phif = 0; fondamental(d, d.moyenneY(), Tf, phif)) {
        T = Tf;
        phi = phif;
    }
    if (AngleEnDegre)
        phi *= degresParRadian;
    parametreGr[1] = L;
    parametreGr[2] = A;
    parametreGr[3] = T;
    parametreGr[4] = phi;
    return Fini({L, A, T, phi});
}

// The period T and phase φ (radians, of the sine or cosine form chosen) of the fundamental
// of Y around level L: the strongest line of the amplitude spectrum, taken down to a
// sub-multiple whose line is strong as well, its frequency refined between the lines around
// it, then the phase by least squares at that frequency. False when the record holds less
// than a period and a half of it, or its spectrum cannot be formed.
bool TmodeleGr::fondamental(Tdonnees &d, double L, double &T, double &phi)
{
    const int debut = d.debut, fin = d.fin;
    const double duree = d.x(fin) - d.x(debut);
    if (!(duree > 0) || d.N < 8)
        return false;
    TVecteur freq, tOut, yOut, re, im, amp;
    const Tspectre s = Fourier().CalculSpectre(debut, fin, int(PuissanceDeDeuxSup(fin)), d.X, d.Y,
                                               {freq, tOut, yOut, re, im, amp}, 1);
    const int n = std::min({s.M / 2 + 1, int(freq.size()), int(amp.size())});
    if (s.M <= 0 || n < 4)
        return false;
    // Below a period and a half in the record, a line is no sinusoid's.
    const double fMin = 1.5 / duree;
    int k = -1;
    for (int i = 1; i < n; ++i)
        if (freq[std::size_t(i)] >= fMin && (k < 0 || amp[std::size_t(i)] > amp[std::size_t(k)]))
            k = i;
    if (k < 0 || !(amp[std::size_t(k)] > 0))
        return false;
    const double maxi = amp[std::size_t(k)];
    double f = freq[std::size_t(k)];
    const double pas = freq[1] - freq[0];
    // The strongest line may be a harmonic: a line at f/m (m = 4, 3, 2) of at least a
    // quarter of it is the fundamental.
    for (int m = 4; m >= 2; --m) {
        const double cible = f / m;
        if (cible < fMin)
            continue;
        int meilleur = -1;
        for (int i = 1; i < n; ++i)
            if (std::abs(freq[std::size_t(i)] - cible) <= std::max(pas, 0.5 / duree) &&
                (meilleur < 0 || amp[std::size_t(i)] > amp[std::size_t(meilleur)]))
                meilleur = i;
        if (meilleur >= 0 && amp[std::size_t(meilleur)] > maxi / 4) {
            f = freq[std::size_t(meilleur)];
            break;
        }
    }
    // The true line lies within half a line spacing of the one found (the spacing is at
    // most 1/duree): the modulus is single-peaked over ±0.6/duree around it.
    double a = f - 0.6 / duree, b = f + 0.6 / duree;
    const double r = (std::sqrt(5.0) - 1) / 2;
    double c = b - r * (b - a), e = a + r * (b - a);
    double mc = ModuleFourier(d.X, d.Y, debut, fin, L, c), me = ModuleFourier(d.X, d.Y, debut, fin, L, e);
    for (int it = 0; it < 60 && b - a > 1e-10 * f; ++it) {
        if (mc > me) {
            b = e;
            e = c;
            me = mc;
            c = b - r * (b - a);
            mc = ModuleFourier(d.X, d.Y, debut, fin, L, c);
        } else {
            a = c;
            c = e;
            mc = me;
            e = a + r * (b - a);
            me = ModuleFourier(d.X, d.Y, debut, fin, L, e);
        }
    }
    f = (a + b) / 2;
    if (!(f > 0) || !std::isfinite(f))
        return false;
    // y ≈ a0 + bs·sin ωx + bc·cos ωx by least squares.
    const double w = 2 * pi * f;
    std::array<std::array<double, 3>, 3> M{};
    std::array<double, 3> V{};
    for (int i = debut; i <= fin; ++i) {
        if (!Fini({d.x(i), d.y(i)}))
            continue;
        const std::array<double, 3> u{1, std::sin(w * d.x(i)), std::cos(w * d.x(i))};
        for (int l = 0; l < 3; ++l) {
            V[std::size_t(l)] += u[std::size_t(l)] * d.y(i);
            for (int m = 0; m < 3; ++m)
                M[std::size_t(l)][std::size_t(m)] += u[std::size_t(l)] * u[std::size_t(m)];
        }
    }
    const double det = Det3(M[0], M[1], M[2]);
    if (!(std::abs(det) > 0))
        return false;
    auto colonne = [&](int j) {
        auto N = M;
        for (int l = 0; l < 3; ++l)
            N[std::size_t(l)][std::size_t(j)] = V[std::size_t(l)];
        return Det3(N[0], N[1], N[2]) / det;
    };
    const double bs = colonne(1), bc = colonne(2);
    // sin form: A·sin(ωx + φ) = A·cos φ·sin ωx + A·sin φ·cos ωx;
    // cos form: A·cos(ωx + φ) = A·cos φ·cos ωx - A·sin φ·sin ωx.
    phi = ReglagesAjustement.ModeleCosinus ? std::atan2(-bs, bc) : std::atan2(bc, bs);
    T = 1 / f;
    return Fini({T, phi});
}

// The sinusoid, then the decay time from two extrema half a period apart, the amplitude
// carried back to the origin.
bool TmodeleGr::estimeAmorti(Tdonnees &d)
{
    if (!estimeSinus(d, true))
        return false;
    const int debut = d.debut, fin = d.fin;
    auto &p = parametreGr;
    const double a = p[1], T = p[3], phi = p[4];
    int i = debut;
    do
        ++i;
    while (i < fin - 3 && !d.extremum(i));
    const int i1 = i;
    int j = i1;
    while (j < fin - 2 && !(d.x(j) > d.x(i1) + T / 2))
        ++j;
    while (j < fin - 1 && !d.extremum(j))
        ++j;
    const double rapport = std::log(std::abs((d.y(i1) - a) / (d.y(j) - a)));
    if (!std::isfinite(rapport) || rapport == 0)
        return false;
    const double tau = (d.x(j) - d.x(i1)) / rapport;
    const double c = AngleEnDegre ? 180 : pi;
    const double t0 = T * (0.25 - phi / (2 * c));
    const double b = p[2] * std::exp(t0 / tau);
    if (!Fini({tau, b}))
        return false;
    p[2] = b;
    p[5] = tau;
    if (Genre == mgQualite) {
        double omega0 = 2 * pi / T;
        if (AngleEnDegre)
            omega0 *= degresParRadian;
        p = {0, a, b, omega0, 1 / (omega0 * tau), phi};
    }
    return true;
}

// Read from the end of the record, where the oscillation is largest.
bool TmodeleGr::estimeDiverge(Tdonnees &d)
{
    const int debut = d.debut, fin = d.fin;
    if (d.N < 5)
        return false;
    const double L = d.moyenneY();
    const double A = (d.Ymax - d.Ymin) / 2;
    // crossing at row k-1, read on rows k and k-2
    auto croise = [&](int k) { return (d.y(k) - L) * (d.y(k - 2) - L) <= 0; };
    int k = fin;
    while (k - 2 >= debut && !croise(k))
        --k;
    const int i1 = k - 1;
    if (k - 2 < debut || !(i1 > d.milieu))
        return false;
    int i = i1;
    while (i > debut && std::abs(d.y(i) - L) < A / 2)
        --i;
    if (!(i > debut + 3))
        return false;
    k = i;
    while (k - 2 >= debut && !croise(k))
        --k;
    const int i2 = k - 1;
    if (k - 2 < debut || !(i2 > debut))
        return false;
    double T = 2 * std::abs(d.x(i2) - d.x(i1));
    k = fin;
    while (k - 2 >= debut && !((L - d.y(k)) * (L - d.y(k - 2)) < 0 && d.y(k) - d.y(k - 2) > 0))
        --k;
    i = k - 1;
    if (k - 2 < debut || !(i > debut + 2) || T == 0)
        return false;
    double f = Frac(d.x(i) / T);
    if (ReglagesAjustement.ModeleCosinus)
        f += 0.25;
    double phi = -2 * pi * f;
    if (AngleEnDegre)
        phi *= degresParRadian;
    // Periods in the record: nearer to none than to one leaves no points per period.
    const double periodes = std::nearbyint((d.x(fin) - d.x(debut)) / T);
    if (!std::isfinite(periodes) || periodes < 1 || periodes > d.N)
        return false;
    const int P = int(periodes);
    const int n = d.N / P;
    if (n <= 15) {
        TVecteur freq, tOut, yOut, re, im, amp, phase;
        const Tspectre s = Fourier().CalculSpectre(debut, fin, int(PuissanceDeDeuxSup(fin)), d.X, d.Y,
                                                   {freq, tOut, yOut, re, im, amp}, 1);
        if (s.M > 0) {
            CalculPhase(phase, re, im, s.M / 2 + 1);
            const int kf = ChercheFondamental(s.M / 2 + 1, amp);
            if (kf >= 1 && freq[std::size_t(kf)] > 0) {
                T = 1 / freq[std::size_t(kf)];
                phi = phase[std::size_t(kf)];
            }
        }
    }
    // The largest distance to L in an early and in a late window of rows.
    auto pic = [&](int de, int a, double &x, double &y) {
        y = -1;
        for (int r = std::max(de, debut); r <= std::min(a, fin); ++r)
            if (std::abs(d.y(r) - L) > y) {
                y = std::abs(d.y(r) - L);
                x = d.x(r);
            }
    };
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (P >= 13) {
        const int m6 = d.N / 6;
        pic(debut + m6, debut + 2 * m6, x2, y2);
        pic(debut + 4 * m6, debut + 5 * m6, x1, y1);
    } else {
        const int h = n / 2;
        pic(debut + h, d.milieu - h, x2, y2);
        pic(d.milieu + h, fin - h, x1, y1);
    }
    const double tau = (x2 - x1) / std::log(y2 / y1);
    const double b = y1 * std::exp(-x1 / tau);
    if (!Fini({L, T, phi, tau, b}) || y1 <= 0 || y2 <= 0)
        return false;
    parametreGr = {0, L, b, T, phi, tau};
    return true;
}

// y = a·(1 − e^(−x/τ)); with changeDebut the start moves past the rows still at rest.
bool TmodeleGr::estimeEchelon(Tdonnees &d)
{
    int &debut = d.debut;
    const int fin = d.fin;
    if (d.changeDebut && fin > debut) {
        const double s = std::abs(d.y(fin) - d.y(debut)) / (fin - debut);
        while (debut < fin - 2 && std::abs(d.y(debut + 1)) < s)
            ++debut;
    }
    if (std::abs(d.y(debut)) > std::abs(d.y(fin)))
        return false;
    const double a = std::abs(d.Ymin) > std::abs(d.Ymax) ? d.Ymin : d.Ymax;
    const double seuil = std::abs(a * (1 - std::exp(-1.0)));
    int i = debut;
    while (i < fin && !(std::abs(d.y(i)) > seuil))
        ++i;
    parametreGr[1] = a;
    parametreGr[2] = d.x(i) - d.x(debut);
    return true;
}

// y = a·e^(−x/τ); with changeDebut, a decay that starts late moves the start and the time
// origin of the page when the shifted decay fits the data within 5 %.
bool TmodeleGr::estimeRadio(Tdonnees &d)
{
    int &debut = d.debut;
    const int fin = d.fin;
    const double a = std::abs(d.Ymin) > std::abs(d.Ymax) ? d.Ymin : d.Ymax;
    const double s = std::abs(a / std::numbers::e);
    auto tau = [&] {
        int i = debut;
        while (i < fin && !(std::abs(d.y(i)) < s))
            ++i;
        return d.x(i) - d.x(debut);
    };
    if (d.changeDebut) {
        const int debutSauve = debut;
        while (debut < fin && std::abs(d.y(debut)) < s)
            ++debut;
        const double t = tau();
        double S1 = 0, S2 = 0;
        for (int k = debut; k <= fin; ++k) {
            S1 += d.y(k) * d.y(k);
            const double e = a * std::exp(d.x(debut) / t) * std::exp(-d.x(k) / t) - d.y(k);
            S2 += e * e;
        }
        const double r = std::sqrt(S2 / S1);
        Tpage *page = PageCourante();
        if (debut > 0 && r < 0.05 && page != nullptr) {
            page->Debut[std::size_t(numeroModele)] = debut;
            const double origine = d.x(debut);
            for (double &x : *page->ValeurVar[d.codeX])
                x -= origine;
            for (double &x : d.X)
                x -= origine;
        } else
            debut = debutSauve;
    }
    parametreGr[1] = a;
    parametreGr[2] = tau();
    return !(std::abs(d.y(fin)) > std::abs(d.y(debut)));
}

// First order: the gain of the plateau and the row where it has fallen to its cut-off
// level. Second order: the plateau is the mean of the first (last, for a high-pass) rows,
// and a maximum beyond them is a resonance, whose height gives the quality factor.
bool TmodeleGr::estimeFiltre(Tdonnees &d)
{
    const int debut = d.debut, fin = d.fin;
    const bool dB = ReglagesAjustement.GainDecibel;
    const bool passeBas = Genre == mgPasseBas1 || Genre == mgPasseBas2;
    auto coupure = [&](double G0) {
        const double niveau = dB ? G0 - 3 : G0 / std::numbers::sqrt2;
        int i = passeBas ? debut : fin;
        if (passeBas)
            while (i < fin && !(d.y(i) < niveau))
                ++i;
        else
            while (i > debut && !(d.y(i) < niveau))
                --i;
        return i;
    };
    auto &p = parametreGr;
    if (Genre == mgPasseBas1 || Genre == mgPasseHaut1) {
        p[1] = d.Ymax;
        p[2] = d.x(coupure(p[1]));
        return true;
    }
    const int n = (fin - debut) / 20;
    const int de = passeBas ? debut : fin - n;
    double G0 = 0;
    for (int i = de; i <= de + n; ++i)
        G0 += d.y(i);
    G0 /= n + 1;
    const bool resonance = passeBas ? d.iYmax > debut + n : d.iYmax < fin - n;
    const int i = resonance ? d.iYmax : coupure(G0);
    const double Q = dB ? std::pow(10.0, (d.Ymax - G0) / 20) : d.Ymax / G0;
    p[1] = G0;
    p[2] = d.x(i);
    p[3] = ReglagesAjustement.FacteurQualite ? Q : 0.5 / Q;
    return Fini({G0, p[2], p[3]});
}

// The peak gives G0 and X0; the asymptotes, straight lines of ln Y on ln X at both ends,
// meet at G0/Q. Gains in decibels are turned into ratios for the logarithms.
bool TmodeleGr::estimePasseBande(Tdonnees &d)
{
    const int debut = d.debut, fin = d.fin;
    const bool dB = ReglagesAjustement.GainDecibel;
    auto &p = parametreGr;
    p[1] = d.Ymax;
    p[2] = d.x(d.iYmax);
    const int n = std::max((fin - debut) / 10, 3);
    auto lnX = [&](int i) { return std::log(d.x(i)); };
    auto lnY = [&](int i) { return dB ? d.y(i) / 20 * std::numbers::ln10 : std::log(d.y(i)); };
    Tdroite bas, haut;
    if (!Droite(debut, std::min(debut + n, fin), lnX, lnY, bas) || !Droite(std::max(fin - n, debut), fin, lnX, lnY, haut))
        return false;
    const double L = (haut.pente * bas.ordonnee - bas.pente * haut.ordonnee) / (haut.pente - bas.pente);
    const double G0 = dB ? std::pow(10.0, d.Ymax / 20) : d.Ymax;
    const double Q = G0 / std::exp(L);
    p[3] = ReglagesAjustement.FacteurQualite ? Q : 0.5 / Q;
    return Fini({p[1], p[2], p[3]});
}

bool TmodeleGr::estimeSigmoide(Tdonnees &d)
{
    const int debut = d.debut, fin = d.fin;
    const double dY = d.y(fin) - d.y(debut);
    const double milieu = d.y(debut) + dY / 2;
    int i = debut;
    while (i < fin && (d.y(i) - milieu) * dY < 0)
        ++i;
    auto &p = parametreGr;
    p[1] = d.y(debut);
    p[2] = d.y(fin);
    p[3] = d.x(i);
    Tdroite droite;
    if (!Droite(debut + d.N / 3, fin - d.N / 3, [&](int r) { return d.x(r); }, [&](int r) { return d.y(r); }, droite))
        return false;
    p[4] = 4 * droite.pente * p[3] / (p[1] - p[2]);
    return Fini({p[3], p[4]});
}
