// Spectra of a page's quantities and the quantities computed through them.
#include "document/calculs/fourierp.h"

#include "document/formules/analyseur.h"
#include "document/formules/evalue.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "numerics/entiers.h"
#include "numerics/exceptions.h"
#include "numerics/fft.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "numerics/nan.h"

namespace {

// The window of the spectra forced while a computation runs; the setting comes back after.
class FenetreImposee
{
public:
    explicit FenetreImposee(Tfenetre f) : ancienne_(Fourier().FenetreFFT)
    {
        Fourier().FenetreFFT = f;
    }
    ~FenetreImposee() { Fourier().FenetreFFT = ancienne_; }
    FenetreImposee(const FenetreImposee &) = delete;
    FenetreImposee &operator=(const FenetreImposee &) = delete;

private:
    Tfenetre ancienne_;
};

// The page's spectrum window widened to the whole page while a computation runs.
class PageEntiere
{
public:
    explicit PageEntiere(Tpage &p)
        : p_(p), debut_(p.debutFFT), fin_(p.finFFT), tout_(p.AllDataFFT), periode_(p.FFTunePeriode)
    {
        p.debutFFT = 0;
        p.finFFT = p.nmes() - 1;
        p.FFTunePeriode = false;
    }
    ~PageEntiere()
    {
        p_.debutFFT = debut_;
        p_.finFFT = fin_;
        p_.AllDataFFT = tout_;
        p_.FFTunePeriode = periode_;
    }
    PageEntiere(const PageEntiere &) = delete;
    PageEntiere &operator=(const PageEntiere &) = delete;

private:
    Tpage &p_;
    int debut_, fin_;
    bool tout_, periode_;
};

// The spectrum window is the whole page (or was never chosen).
bool FenetreEntiere(const Tpage &p)
{
    return p.finFFT < 0 || (p.debutFFT <= 0 && p.finFFT >= p.nmes() - 1);
}

// A Variable of the page with its value column.
bool AColonne(const Tpage &p, CodeGrandeur c)
{
    return EstUtilisateur(c) && grandeurs[c]->genreG == Variable && p.ValeurVar[c];
}

void Allonge(PVecteur &v, int n)
{
    if (v->size() < std::size_t(n))
        v->resize(n, 0.0);
}

// Spectrum of quantity c over rows debut..fin into its Fourier vectors; the page's
// AbscisseFourier is the work buffer of the transformed abscissas. Sets the page's NbreFFT,
// PeriodeFFT and the frequency axis.
void SpectrePage(Tpage &p, CodeGrandeur c, int debut, int fin, int mode, int nMax)
{
    p.NewFourierP(c);
    p.NbreFFT = 0;
    if (!AColonne(p, indexTri) || grandeurs[cFrequence] == nullptr)
        return;
    if (!p.AbscisseFourier)
        p.AbscisseFourier = std::make_shared<TVecteur>(std::size_t(p.NmesMax) + 1, 0.0);
    const Tspectre s = Fourier().CalculSpectre(
        debut, fin, nMax, *p.ValeurVar[indexTri], *p.ValeurVar[c],
        {*grandeurs[cFrequence]->valeur, *p.AbscisseFourier, *p.FenetreFourier[c],
         *p.FFTreel[c], *p.FFTimag[c], *p.FFTampl[c]},
        mode);
    p.NbreFFT = s.M;
    p.PeriodeFFT = s.T;
}

// The transfer function H at bin k, as a complex number: the frequency, the row index and
// the filter definitions declared before quantity `index` take their values at that bin.
Complexe Transfert(const Tpage &p, Pelement H, CodeGrandeur index, int k)
{
    Tgrandeur &f = *grandeurs[cFrequence];
    f.valCourante = (*f.valeur)[k];
    f.valCouranteIm = 0;
    grandeurs[cIndice]->valCourante = k;
    for (int d = 0; d < NbreDefinitionFiltre && indexDefinitionFiltre[d] < index; ++d) {
        const CodeGrandeur c = indexDefinitionFiltre[d];
        Tgrandeur &g = *grandeurs[c];
        const bool spectre = p.FFTreel[c] && p.FFTimag[c] && std::size_t(k) < p.FFTreel[c]->size();
        g.valCourante = spectre ? (*p.FFTreel[c])[k] : NaN;
        g.valCouranteIm = spectre ? (*p.FFTimag[c])[k] : NaN;
    }
    Complexe z;
    try {
        EvalueComplexe(H, z);
    } catch (const Exception &e) {
        MessageErreurCalcul = e.Message;
        z = {NaN, NaN};
    }
    return z;
}

// The bins above M/2 of a real signal's spectrum: the conjugates of the lower half.
void Miroir(TVecteur &re, TVecteur &im, int M)
{
    for (int k = M / 2 + 1; k < M; ++k) {
        re[k] = re[M - k];
        im[k] = -im[M - k];
    }
}

void Amplitudes(const TVecteur &re, const TVecteur &im, TVecteur &amp, int M)
{
    for (int k = 0; k <= M / 2; ++k)
        amp[k] = std::hypot(re[k], im[k]);
}

// The quantity's own spectrum vectors, long enough for M bins.
struct Spectre {
    TVecteur &re, &im, &amp;
};
Spectre SpectreDe(Tpage &p, CodeGrandeur index, int M)
{
    p.NewFourierP(index);
    Allonge(p.FFTreel[index], M);
    Allonge(p.FFTimag[index], M);
    Allonge(p.FFTampl[index], M / 2 + 1);
    return {*p.FFTreel[index], *p.FFTimag[index], *p.FFTampl[index]};
}

// Spectrum H·Y (or H alone without Y) over bins 0..M/2 with its mirror; a transfer function
// that is no number at f = 0 gives a zero mean.
void SpectreFiltre(Tpage &p, CodeGrandeur index, Pelement H, const TVecteur *Yre,
                   const TVecteur *Yim, const Spectre &s, int M)
{
    for (int k = 0; k <= M / 2; ++k) {
        const Complexe h = Transfert(p, H, index, k);
        if (k == 0 && (std::isnan(h.reel) || std::isnan(h.imag))) {
            s.re[0] = s.im[0] = 0;
            continue;
        }
        Complexe r = h;
        if (Yre != nullptr)
            MultiplieComplexe(h, Complexe{(*Yre)[k], (*Yim)[k]}, r);
        s.re[k] = r.reel;
        s.im[k] = r.imag;
    }
    Miroir(s.re, s.im, M);
    Amplitudes(s.re, s.im, s.amp, M);
}

void Inverse(Tpage &p, TVecteur &sortie, const Spectre &s, int M)
{
    Fourier().CalculFFTInverse(p.nmes(), M, 0, *p.ValeurVar[indexTri], sortie, s.re, p.PeriodeFFT,
                               s.im, 0);
}

void Vide(Tpage &p, TVecteur &sortie)
{
    std::fill(sortie.begin(), sortie.begin() + p.nmes(), NaN);
}

} // namespace

// --- the page's spectra

void Tpage::GenereSpectreFourierP(CodeGrandeur index)
{
    AffecteGrandeurTri();
    if (!AColonne(*this, index))
        return;
    NewFourierP(index);
    if (finFFT > Fnmes - 1) { // rows went: the interval is no longer the period it was
        finFFT = Fnmes - 1;
        FFTunePeriode = false;
    }
    if (debutFFT < 0 || finFFT - debutFFT <= 7) {
        debutFFT = 0;
        finFFT = Fnmes - 1;
        FFTunePeriode = false;
    }
    AllDataFFT = debutFFT == 0 && finFFT == Fnmes - 1;
    if (grandeurs[index]->fonct.genreC == g_definitionFiltre) {
        // Only the frequency axis, the one the filtered signals get (zero padding to M).
        const int n = Fnmes;
        NbreFFT = 0;
        if (n < 2 || !AColonne(*this, indexTri))
            return;
        const TVecteur &t = *ValeurVar[indexTri];
        NbreFFT = int(PuissanceDeDeuxSup(n));
        PeriodeFFT = (t[n - 1] - t[0]) / (n - 1) * NbreFFT;
        TVecteur &f = *grandeurs[cFrequence]->valeur;
        if (f.size() < std::size_t(NbreFFT / 2 + 1))
            f.resize(NbreFFT / 2 + 1, NaN);
        for (int k = 0; k <= NbreFFT / 2; ++k)
            f[k] = k / PeriodeFFT;
        return;
    }
    iRaie1[index] = 1;
    SpectrePage(*this, index, debutFFT, finFFT, FFTunePeriode ? 3 : 0, 0);
}

void Tpage::CalculFourierP(CodeGrandeur index, TcalculFFT calculFFT)
{
    if (!AColonne(*this, index))
        return;
    // A correlation is computed on twice the padded length, so that the circular
    // transform does not fold the end of the signal back onto its start.
    const bool correlation = calculFFT == TcalculFFT::c_correlation;
    const int nMax = correlation ? int(2 * PuissanceDeDeuxSup(Fnmes)) : 0;
    SpectrePage(*this, index, 0, Fnmes - 1, correlation ? 1 : 0, nMax);
}

void Tpage::RecalculFourierP()
{
    affecteConstParam();
    affecteVariableP(false);
    if (finFFT == -1)
        AffecteNbreFFT();
    TsetGrandeur recalculees;
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur &g = *grandeurs[i];
        const TgenreCalcul c = g.fonct.genreC;
        const bool fourier = g.genreG == Variable
                             && ((c >= g_filtrage && c <= g_correlation) || c == g_decalage);
        const bool calculee = c != g_experimentale && c != g_texte && c != g_forward;
        if (fourier || (calculee && (g.fonct.depend & recalculees).any())) {
            calcColonneP(i, false);
            recalculees.set(i);
        }
    }
    ModifiedP = false;
}

void RecalculFourier()
{
    PourChaquePage([](Tpage &p) { p.RecalculFourierP(); });
    if (Tpage *p = PageCourante())
        p->affecteVariableP(false);
}

// --- the five computations

void FiltreFourier(Tpage &p, CodeGrandeur index, TVecteur &sortie)
{
    const Pelement t = grandeurs[index]->fonct.calcul;
    const CodeGrandeur y = CodeDeGrandeur(t->varx);
    if (!AColonne(p, y) || t->OperandGlb == nullptr || p.nmes() < 2) {
        Vide(p, sortie);
        return;
    }
    {
        // The adjusted rectangle would move the bins the filter multiplies.
        FenetreImposee fenetre(Tfenetre::rectangulaire);
        PageEntiere entiere(p);
        p.GenereSpectreFourierP(y);
        const int M = p.NbreFFT;
        if (M < 2) {
            Vide(p, sortie);
            return;
        }
        const Spectre s = SpectreDe(p, index, M);
        SpectreFiltre(p, index, t->OperandGlb, p.FFTreel[y].get(), p.FFTimag[y].get(), s, M);
        Inverse(p, sortie, s, M);
    }
    if (!FenetreEntiere(p))
        p.GenereSpectreFourierP(y);
}

void DefinitionFiltre(Tpage &p, CodeGrandeur index, TVecteur &sortie)
{
    const Pelement t = grandeurs[index]->fonct.calcul;
    if (t->OperandGlb == nullptr || p.nmes() < 2) {
        Vide(p, sortie);
        return;
    }
    FenetreImposee fenetre(Tfenetre::rectangulaire);
    PageEntiere entiere(p);
    p.GenereSpectreFourierP(index);
    const int M = p.NbreFFT;
    if (M < 2) {
        Vide(p, sortie);
        return;
    }
    const Spectre s = SpectreDe(p, index, M);
    SpectreFiltre(p, index, t->OperandGlb, nullptr, nullptr, s, M);
    Inverse(p, sortie, s, M);
}

// The page is taken as a whole number of periods and transformed at its own count: its
// harmonics then fall on bins, each whole on its own. A transform padded to a power of two
// would spread each harmonic over the bins around it and put a bin between two harmonics.
void Harmoniques(Tpage &p, CodeGrandeur index, TVecteur &sortie)
{
    const Pelement t = grandeurs[index]->fonct.calcul;
    const CodeGrandeur y = CodeDeGrandeur(t->varx);
    const auto a = ArrondiEntier<int>(t->OperandGlb ? EvalueOuNaN(t->OperandGlb) : NaN);
    const auto b = ArrondiEntier<int>(t->OperandDebut ? EvalueOuNaN(t->OperandDebut) : NaN);
    AffecteGrandeurTri();
    const int N = p.nmes();
    if (!AColonne(p, y) || !AColonne(p, indexTri) || !a || !b || N < 2) {
        Vide(p, sortie);
        return;
    }
    const TVecteur &temps = *p.ValeurVar[indexTri];
    const double T = (temps[N - 1] - temps[0]) * N / (N - 1);
    const Spectre s = SpectreDe(p, index, N);
    Fourier().TransformeeLongueurQuelconque(p.ValeurVar[y]->data(), N, s.re.data(), s.im.data());
    Amplitudes(s.re, s.im, s.amp, N);
    const long long e = RaieFondamentale(N / 2 + 1, s.amp);
    p.iRaie1[index] = int(e);
    const long long moitie = N / 2;
    const long long bas = std::clamp(*a * e - e / 16, 0LL, moitie);
    const long long haut = std::clamp(e / 16 + *b * e, bas, moitie);
    for (long long k = 0; k <= moitie; ++k)
        if (k < bas || k > haut)
            s.re[k] = s.im[k] = 0;
    Miroir(s.re, s.im, N);
    Amplitudes(s.re, s.im, s.amp, N);
    Fourier().CalculFFTInverseLongueur(N, N, temps, sortie, s.re, s.im, T);
}

void Correlation(Tpage &p, CodeGrandeur index, TVecteur &sortie)
{
    const Pelement t = grandeurs[index]->fonct.calcul;
    const CodeGrandeur y1 = CodeDeGrandeur(t->vary != nullptr ? t->vary : t->varx);
    const CodeGrandeur y2 = CodeDeGrandeur(t->varx);
    const int n = p.nmes();
    if (!AColonne(p, y1) || !AColonne(p, y2) || n < 2) {
        Vide(p, sortie);
        return;
    }
    {
        FenetreImposee fenetre(Tfenetre::rectangulaire);
        PageEntiere entiere(p);
        p.CalculFourierP(y1, TcalculFFT::c_correlation);
        const TVecteur Y1re = *p.FFTreel[y1];
        const TVecteur Y1im = *p.FFTimag[y1];
        p.CalculFourierP(y2, TcalculFFT::c_correlation);
        const int M = p.NbreFFT;
        if (M < 2) {
            Vide(p, sortie);
            return;
        }
        const TVecteur &Y2re = *p.FFTreel[y2];
        const TVecteur &Y2im = *p.FFTimag[y2];
        const Spectre s = SpectreDe(p, index, M);
        s.re[0] = 2 * Y1re[0] * Y2re[0];
        s.im[0] = 0;
        for (int k = 1; k < M; ++k) {
            s.re[k] = Y1re[k] * Y2re[k] + Y1im[k] * Y2im[k];
            s.im[k] = Y1re[k] * Y2im[k] - Y1im[k] * Y2re[k];
        }
        Amplitudes(s.re, s.im, s.amp, M);
        TVecteur retard(n);
        for (int r = 0; r < n; ++r)
            retard[r] = r * p.PeriodeFFT / M;
        Fourier().CalculFFTInverse(n, M, 0, retard, sortie, s.re, p.PeriodeFFT, s.im, 1);
        if (y1 == y2) {
            const double origine = sortie[0];
            for (int r = 0; r < n; ++r)
                sortie[r] /= origine;
        } else {
            // The transform leaves 2/n times the sum of products: back to the correlation
            // coefficient, 1 for two equal columns as for a column with itself.
            double s1 = 0, s2 = 0;
            for (int r = 0; r < n; ++r) {
                s1 += (*p.ValeurVar[y1])[r] * (*p.ValeurVar[y1])[r];
                s2 += (*p.ValeurVar[y2])[r] * (*p.ValeurVar[y2])[r];
            }
            const double facteur = n / (2 * std::sqrt(s1 * s2));
            for (int r = 0; r < n; ++r)
                sortie[r] *= facteur;
        }
    }
    // The sources' spectra are those of the page's spectrum window again.
    p.GenereSpectreFourierP(y1);
    if (y2 != y1)
        p.GenereSpectreFourierP(y2);
}

void EnveloppeAnalytique(Tpage &p, CodeGrandeur index, TVecteur &sortie)
{
    const CodeGrandeur y = CodeDeGrandeur(grandeurs[index]->fonct.calcul->varx);
    if (!AColonne(p, y) || p.nmes() < 2) {
        Vide(p, sortie);
        return;
    }
    {
        FenetreImposee fenetre(Tfenetre::rectangulaire);
        p.CalculFourierP(y, TcalculFFT::c_enveloppe);
        const int M = p.NbreFFT;
        if (M < 2) {
            Vide(p, sortie);
            return;
        }
        Fourier().CalculEnveloppe(p.nmes(), M, *p.ValeurVar[indexTri], sortie, *p.FFTreel[y],
                                  *p.FFTimag[y], p.PeriodeFFT);
    }
    if (!FenetreEntiere(p))
        p.GenereSpectreFourierP(y);
}
