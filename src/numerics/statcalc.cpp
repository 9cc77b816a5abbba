#include "numerics/statcalc.h"

#include "numerics/entiers.h"
#include "numerics/fmath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "numerics/nan.h"

namespace {

// Shell sort of v with its companion c: gaps 1, 4, 13, 40 … down to 1, each pass an
// insertion sort over elements h apart moving a value past strictly greater predecessors.
void triShell(TVecteur &v, TVecteur &c)
{
    const int n = static_cast<int>(v.size());
    int h = 1;
    while (h < n / 3.0)
        h = 3 * h + 1;
    for (; h >= 1; h /= 3)
        for (int i = h; i < n; ++i) {
            const double a = v[i], b = c[i];
            int j = i;
            for (; j >= h && v[j - h] > a; j -= h) {
                v[j] = v[j - h];
                c[j] = c[j - h];
            }
            v[j] = a;
            c[j] = b;
        }
}

// Width cut down to two significant digits; f is the scale used (10^(1 − floor(log10 w))).
double deuxChiffres(double largeur, double &f)
{
    const int e = VersEntier<int>(1 - std::floor(std::log10(largeur))).value_or(0);
    f = PuissanceDeDix(e);
    return std::floor(largeur * f) / f;
}

double moyenne(const TVecteur &v)
{
    double s = 0;
    for (double x : v)
        s += x;
    const double m = s / v.size();
    // One correction pass: the residual sum is small, so large offsets keep their digits.
    double r = 0;
    for (double x : v)
        r += x - m;
    return m + r / v.size();
}

} // namespace

TcalculStatistique::TcalculStatistique() : Cible(NaN), Zscore(NaN) {}

void TcalculStatistique::setNbre(int Anbre)
{
    if (ClasseStat == csEffectifDonne)
        Anbre = std::min(Anbre, NbreMaxEffectif);
    Anbre = std::clamp(Anbre, 0, NbreMaxValeurs);
    if (static_cast<std::size_t>(Anbre) > Donnees.size())
        Donnees.resize(Anbre, NaN);
    if (static_cast<std::size_t>(Anbre) > Effectif.size())
        Effectif.resize(Anbre, 0.0);
    FNbre = Anbre;
}

void TcalculStatistique::SetValeur(const TVecteur &Valeur, int Nmes, bool wTri)
{
    // More values than the vector holds would be read outside it: the count is cut down.
    FNbre = std::clamp(Nmes, 0, static_cast<int>(Valeur.size()));
    Donnees.assign(Valeur.begin(), Valeur.begin() + FNbre);
    Effectif.resize(FNbre, 0.0);
    avecTri = wTri;
    Calcul();
}

void TcalculStatistique::SetValeurEffectif(const TVecteur &Valeur, const TVecteur &valEff,
                                           int Nmes)
{
    setNbre(std::min({Nmes, static_cast<int>(Valeur.size()), static_cast<int>(valEff.size())}));
    std::copy(Valeur.begin(), Valeur.begin() + FNbre, Donnees.begin());
    std::copy(valEff.begin(), valEff.begin() + FNbre, Effectif.begin());
    avecTri = true;
    Calcul();
}

std::vector<int> TcalculStatistique::preparer()
{
    const int n = std::clamp(FNbre, 0, static_cast<int>(Donnees.size()));
    if (Effectif.size() < static_cast<std::size_t>(n))
        Effectif.resize(n, 0.0);
    const bool donne = ClasseStat == csEffectifDonne || ClasseStat == csFrequenceDonnee;
    // The numbers, without the missing values (a value, or in the given kinds its count).
    val_.clear();
    eff_.clear();
    std::vector<int> manquants;
    for (int i = 0; i < n; ++i) {
        if (std::isnan(Donnees[i]) || (donne && std::isnan(Effectif[i])))
            manquants.push_back(i);
        else {
            val_.push_back(Donnees[i]);
            eff_.push_back(Effectif[i]);
        }
    }
    triShell(val_, eff_);
    return manquants;
}

void TcalculStatistique::Calcul()
{
    const std::vector<int> manquants = preparer();
    StatOK = val_.size() > 2;
    if (!StatOK)
        return;
    if (avecTri) {
        // Sorted numbers first, the missing values after them in their order.
        TVecteur d = val_, e = eff_;
        for (int i : manquants) {
            d.push_back(Donnees[i]);
            e.push_back(Effectif[i]);
        }
        std::copy(d.begin(), d.end(), Donnees.begin());
        std::copy(e.begin(), e.end(), Effectif.begin());
    }
    Min = val_.front();
    Max = val_.back();
    switch (ClasseStat) {
    case csEffectifDonne:
        StatOK = effectifsEntiers() && statistiquesPonderees();
        if (StatOK)
            classesDonnees(true);
        break;
    case csFrequenceDonnee:
        StatOK = frequencesCompletes();
        if (StatOK) {
            statistiquesFrequences();
            classesDonnees(false);
        }
        break;
    default:
        donneesEntieres();
        statistiquesSimples();
        histogramme();
    }
}

bool TcalculStatistique::TestDataEntier()
{
    preparer();
    return donneesEntieres();
}

bool TcalculStatistique::TestEffectif()
{
    preparer();
    return effectifsEntiers();
}

bool TcalculStatistique::TestFrequence()
{
    preparer();
    return frequencesCompletes();
}

bool TcalculStatistique::donneesEntieres()
{
    int k;
    DataInteger = std::all_of(val_.begin(), val_.end(), [&](double x) { return isEntier(x, k); });
    return DataInteger;
}

bool TcalculStatistique::effectifsEntiers() const
{
    int k;
    for (std::size_t i = 0; i < val_.size(); ++i) {
        if (!isEntier(eff_[i], k) || k < 0)
            return false;
        if (i > 0 && val_[i] == val_[i - 1])
            return false;
    }
    return true;
}

bool TcalculStatistique::frequencesCompletes()
{
    double somme = 0;
    for (double f : eff_)
        somme += f;
    if (std::abs(somme - 1) < 0.01)
        FpourCent = false;
    else if (std::abs(somme - 100) < 1)
        FpourCent = true;
    else
        return false;
    return true;
}

void TcalculStatistique::calculeZscore()
{
    Zscore = std::isnan(Cible) ? NaN
                               : std::abs(Cible - Moyenne)
                                     / std::sqrt(sigmaMoyenne * sigmaMoyenne
                                                 + ecartTypeCible * ecartTypeCible);
}

void TcalculStatistique::statistiquesSimples()
{
    const std::size_t n = val_.size();
    Mediane = n % 2 == 1 ? val_[n / 2] : (val_[n / 2 - 1] + val_[n / 2]) / 2;
    Moyenne = moyenne(val_);
    double s2 = 0, s1 = 0;
    for (double x : val_) {
        s1 += x - Moyenne;
        s2 += (x - Moyenne) * (x - Moyenne);
    }
    Sigma = std::sqrt((s2 - s1 * s1 / n) / (n - 1));
    sigmaMoyenne = Sigma / std::sqrt(double(n));
    Fntotal = static_cast<int>(n);
    calculeZscore();
}

bool TcalculStatistique::statistiquesPonderees()
{
    // Counts are whole numbers (TestEffectif); their total must hold in 32 bits and leave
    // at least one degree of freedom.
    int64_t total = 0;
    std::vector<int> c(val_.size());
    for (std::size_t i = 0; i < val_.size(); ++i) {
        isEntier(eff_[i], c[i]);
        total += c[i];
    }
    if (total < 2 || total > std::numeric_limits<int>::max())
        return false;
    Fntotal = static_cast<int>(total);
    const double N = double(total);
    double s = 0;
    for (std::size_t i = 0; i < val_.size(); ++i)
        s += c[i] * val_[i];
    double m = s / N, r = 0, s2 = 0;
    for (std::size_t i = 0; i < val_.size(); ++i)
        r += c[i] * (val_[i] - m);
    m += r / N;
    r = 0;
    for (std::size_t i = 0; i < val_.size(); ++i) {
        r += c[i] * (val_[i] - m);
        s2 += c[i] * (val_[i] - m) * (val_[i] - m);
    }
    Moyenne = m;
    Sigma = std::sqrt((s2 - r * r / N) / (N - 1));
    sigmaMoyenne = Sigma / std::sqrt(N);
    // Median of the expanded list: the middle value, or the mean of the two middle ones.
    auto valeurAuRang = [&](int64_t rang) { // rang 1-based
        int64_t cumul = 0;
        for (std::size_t i = 0; i < val_.size(); ++i) {
            cumul += c[i];
            if (cumul >= rang)
                return val_[i];
        }
        return val_.back();
    };
    Mediane = total % 2 == 1 ? valeurAuRang(total / 2 + 1)
                             : (valeurAuRang(total / 2) + valeurAuRang(total / 2 + 1)) / 2;
    calculeZscore();
    return true;
}

void TcalculStatistique::statistiquesFrequences()
{
    const double total = FpourCent ? 100 : 1;
    Fntotal = FpourCent ? 100 : 1;
    double s = 0;
    for (std::size_t i = 0; i < val_.size(); ++i)
        s += eff_[i] * val_[i];
    Moyenne = s / total;
    // Second moment about the mean rather than Σf·x² − mean²: no cancellation.
    double s2 = 0;
    for (std::size_t i = 0; i < val_.size(); ++i)
        s2 += eff_[i] * (val_[i] - Moyenne) * (val_[i] - Moyenne);
    Sigma = std::sqrt(s2 / total);
    sigmaMoyenne = Sigma / std::sqrt(double(val_.size()));
    Mediane = Moyenne;
    calculeZscore();
}

void TcalculStatistique::histogramme()
{
    constexpr int dernier = NbreClassesMax - 1;
    // A width that cannot be used (a constant column, Max = Min) falls back to one unit for
    // whole numbers and zero, else to a hundredth of the value's size.
    auto utilisable = [&](double largeur) {
        if (largeur > 0 && std::isfinite(largeur))
            return largeur;
        return DataInteger || Moyenne == 0 ? 1.0 : std::abs(Moyenne) / 100;
    };
    // NbreClasse classes from Min to Max: the first opens at Min or just below it, on the
    // width's last digit, and the width is rounded up, so that the last closes at Max or just
    // above it and no value is left over for one class more. Whole numbers: a whole width and
    // bounds on half-integers.
    const auto nombreImpose = [&] {
        const int n = NbreClasse;
        if (DataInteger) {
            DebutDist = std::nearbyint(Min) - 0.5;
            EcartDist = std::max(1.0, std::ceil((Max - DebutDist) / n - 1e-9));
            return;
        }
        double f = 1;
        deuxChiffres(utilisable((Max - Min) / n), f);
        DebutDist = std::floor(f * Min) / f;
        if (DebutDist > Min)
            DebutDist -= 1 / f;
        double largeur = std::max(std::ceil(f * (Max - DebutDist) / n * (1 - 1e-12)), 1.0) / f;
        while (DebutDist + n * largeur < Max)
            largeur += 1 / f;
        EcartDist = largeur;
    };
    // Width first (cut down to two significant digits, scale f), then the start.
    double f = 1;
    if (ClasseStat == csNombreImpose) {
        NbreClasse = std::clamp(NbreClasse, 1, dernier);
        nombreImpose();
    } else if (ClasseStat == csSigma) {
        EcartDist = utilisable(Sigma);
    } else if (ClasseStat != csEcartImpose) { // csAuto
        double largeur = utilisable(Sigma / 2);
        if (largeur > 2)
            largeur = std::trunc(largeur);
        EcartDist = deuxChiffres(largeur, f);
    }
    // Whole numbers never sit on a bound: a computed width is whole too, and the bounds
    // fall on half-integers.
    if (DataInteger && ClasseStat != csEcartImpose && ClasseStat != csNombreImpose)
        EcartDist = std::max(1.0, std::nearbyint(EcartDist));
    if (ClasseStat == csSigma)
        DebutDist = Moyenne - 128 * EcartDist;
    else if (ClasseStat != csEcartImpose && ClasseStat != csNombreImpose) {
        DebutDist = std::nearbyint(f * Moyenne) / f - 128 * EcartDist;
        if (EcartDist >= 2)
            DebutDist = std::nearbyint(DebutDist);
    }
    if (DataInteger && ClasseStat != csNombreImpose)
        DebutDist = std::ceil(DebutDist) - 0.5;
    BornesDist.assign(NbreClassesMax, 0.0);
    NbreDist.assign(NbreClassesMax, 0.0);
    MoyDist.assign(NbreClassesMax, 0.0);
    DistPourCent.assign(NbreClassesMax, 0.0);
    for (int k = 0; k <= dernier; ++k)
        BornesDist[k] = DebutDist + k * EcartDist;
    int k = 0;
    for (double x : val_) {
        while (k <= dernier && !(BornesDist[k] >= x))
            ++k;
        if (k == 0 && ClasseStat == csNombreImpose)
            k = 1; // Min on the first bound opens the first class
        if (k > dernier)
            break; // this value and the larger ones lie above the last bound
        NbreDist[k] += 1;
        MoyDist[k] += x;
    }
    if (ClasseStat != csNombreImpose) {
        int premier = -1, der = -1;
        for (int i = 0; i <= dernier; ++i)
            if (NbreDist[i] > 0) {
                if (premier < 0)
                    premier = i;
                der = i;
            }
        NbreClasse = premier < 0 ? 3 : std::max(3, der - premier + 1);
    }
    maxDist = 0;
    for (int i = 0; i <= dernier; ++i) {
        MoyDist[i] = NbreDist[i] > 0 ? MoyDist[i] / NbreDist[i] : BornesDist[i] - EcartDist / 2;
        if (i > 0)
            maxDist = std::max(maxDist, NbreDist[i]);
        DistPourCent[i] = NbreDist[i] * 100 / Fntotal;
    }
    if (ClasseStat != csEcartImpose)
        maxDist = std::max(maxDist, std::ceil(val_.size() * 0.2));
}

void TcalculStatistique::classesDonnees(bool effectifs)
{
    const int n = static_cast<int>(val_.size());
    const std::size_t taille = std::max<std::size_t>(NbreClassesMax, n);
    BornesDist.assign(taille, 0.0);
    NbreDist.assign(taille, 0.0);
    MoyDist.assign(taille, 0.0);
    DistPourCent.assign(taille, 0.0);
    NbreClasse = n;
    EcartDist = (Max - Min) / (n - 1);
    DebutDist = val_.front();
    maxDist = 0;
    for (int i = 0; i < n; ++i) {
        NbreDist[i] = eff_[i];
        BornesDist[i] = MoyDist[i] = val_[i];
        DistPourCent[i] = eff_[i] * 100 / Fntotal;
        maxDist = std::max(maxDist, eff_[i]);
    }
    if (effectifs)
        maxDist = std::ceil(maxDist);
}

void TStatistiqueDeuxVar::Init(const TVecteur &ax, const TVecteur &ay, int debut, int fin)
{
    X = ax;
    Y = ay;
    debut = std::max(debut, 0);
    fin = std::min(fin, static_cast<int>(std::min(ax.size(), ay.size())) - 1);
    auto paire = [&](int i) { return !std::isnan(ax[i]) && !std::isnan(ay[i]); };
    Sx = Sy = Sx2 = Sy2 = 0;
    Nbre = 0;
    for (int i = debut; i <= fin; ++i)
        if (paire(i)) {
            ++Nbre;
            Sx += ax[i];
            Sy += ay[i];
            Sx2 += ax[i] * ax[i];
            Sy2 += ay[i] * ay[i];
        }
    const double N = Nbre;
    xmoyen = Sx / N;
    ymoyen = Sy / N;
    // Centred sums (second pass), so dates and large offsets keep their digits.
    double sxy = 0, rx = 0, ry = 0;
    Sxx = Syy = 0;
    for (int i = debut; i <= fin; ++i)
        if (paire(i)) {
            const double dx = ax[i] - xmoyen, dy = ay[i] - ymoyen;
            rx += dx;
            ry += dy;
            Sxx += dx * dx;
            Syy += dy * dy;
            sxy += dx * dy;
        }
    Sxx -= rx * rx / N;
    Syy -= ry * ry / N;
    sxy -= rx * ry / N;
    covariance = sxy / (N - 1);
    const double sX = std::sqrt(Sxx / (N - 1)), sY = std::sqrt(Syy / (N - 1));
    Fcorrelation = covariance / sX / sY;
    penteY = sxy / Sxx;
    Y0 = ymoyen - penteY * xmoyen;
    SSR = penteY * penteY * Sxx;
    // Residual sum taken from the residuals themselves: never negative, 0 on a line.
    SSE = 0;
    for (int i = debut; i <= fin; ++i)
        if (paire(i)) {
            const double r = (ay[i] - ymoyen) - penteY * (ax[i] - xmoyen);
            SSE += r * r;
        }
    sigma = std::sqrt(SSE / (N - 2));
    FFisher = (N - 2) * SSR / SSE;
}

void TStatistiqueDeuxVar::yConfidence(double x, double y, double &maxM, double &minM,
                                      double &maxI, double &minI) const
{
    const double t = CoeffStudent95(Nbre - 2);
    const double h = 1.0 / Nbre + (x - xmoyen) * (x - xmoyen) / Sxx;
    const double moyen = t * sigma * std::sqrt(h), individuel = t * sigma * std::sqrt(1 + h);
    maxM = y + moyen;
    minM = y - moyen;
    maxI = y + individuel;
    minI = y - individuel;
}

void TcalculStatistiqueResidu::SetValeur(int ANbre, int NParam)
{
    FNbre = std::max(ANbre, 0);
    FNbreParam = NParam;
    StatOK = ANbre < NbreMaxResidus;
    Residus.resize(FNbre, NaN);
    Incertitudes.resize(FNbre, NaN);
    ResidusNormalises.resize(FNbre, NaN);
}

void TcalculStatistiqueResidu::Calcul()
{
    const int n = std::clamp(FNbre, 0, static_cast<int>(Residus.size()));
    TVecteur r;
    for (int i = 0; i < n; ++i)
        if (!std::isnan(Residus[i]))
            r.push_back(Residus[i]);
    StatOK = r.size() > 2;
    if (!StatOK)
        return;
    const double m = moyenne(r);
    double s1 = 0, s2 = 0;
    for (double v : r) {
        s1 += v - m;
        s2 += (v - m) * (v - m);
    }
    const double s = std::sqrt((s2 - s1 * s1 / r.size()) / (r.size() - 1));
    if (avecIncert) {
        ResidusNormalises.resize(std::max<std::size_t>(ResidusNormalises.size(), n), NaN);
        for (int i = 0; i < n && i < static_cast<int>(Incertitudes.size()); ++i)
            ResidusNormalises[i] = Residus[i] / Incertitudes[i];
    }
    t95 = s * CoeffStudent95(static_cast<int>(r.size()) - FNbreParam - 1);
}
