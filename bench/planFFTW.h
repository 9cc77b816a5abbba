// An FFTW r2c plan of n points and its buffers, made before timing, for the anchors of the
// spectrum benchmarks.
//
// FFTW_MEASURE times candidate plans while it plans: under a load that varies, each run picks
// another plan (four runs of the same program gave four plans of 65,536 points, whose flop
// counts differ by 17 %), and the anchor's time moved with it from run to run. A measured plan
// is therefore chosen once per machine: the fastest of several plannings, by the best time of
// repeated calls (which a load lengthens but never shortens), kept as FFTW's wisdom in
// fftw.wisdom beside the program, which later runs read. Delete that file to plan again.
#pragma once

#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

struct PlanFFTW
{
    double *in;
    fftw_complex *out;
    fftw_plan plan;
    PlanFFTW(int n, unsigned drapeaux)
        : in(fftw_alloc_real(n)), out(fftw_alloc_complex(n / 2 + 1)), plan(Planifie(n, drapeaux))
    {
    }
    ~PlanFFTW()
    {
        fftw_destroy_plan(plan);
        fftw_free(out);
        fftw_free(in);
    }
    PlanFFTW(const PlanFFTW &) = delete;
    PlanFFTW &operator=(const PlanFFTW &) = delete;

private:
    static constexpr int planifications = 5, appels = 30;

    static std::string FichierSagesse()
    {
        std::error_code e;
        const auto programme = std::filesystem::read_symlink("/proc/self/exe", e);
        return (e ? std::filesystem::path("fftw.wisdom") : programme.parent_path() / "fftw.wisdom").string();
    }

    fftw_plan Plan(int n, unsigned drapeaux) { return fftw_plan_dft_r2c_1d(n, in, out, drapeaux); }

    // The best time of `appels` calls of p.
    double MeilleurTemps(fftw_plan p, int n)
    {
        double meilleur = std::numeric_limits<double>::infinity();
        for (int i = 0; i < appels; ++i) {
            for (int k = 0; k < n; ++k)
                in[k] = k % 7;
            const auto debut = std::chrono::steady_clock::now();
            fftw_execute(p);
            const std::chrono::duration<double> t = std::chrono::steady_clock::now() - debut;
            meilleur = std::min(meilleur, t.count());
        }
        return meilleur;
    }

    fftw_plan Planifie(int n, unsigned drapeaux)
    {
        if (drapeaux == FFTW_ESTIMATE) // the same plan in every run
            return Plan(n, drapeaux);
        const std::string fichier = FichierSagesse();
        fftw_import_wisdom_from_filename(fichier.c_str());
        if (fftw_plan connu = Plan(n, drapeaux | FFTW_WISDOM_ONLY))
            return connu;
        std::string meilleure;
        double tMeilleur = std::numeric_limits<double>::infinity();
        for (int essai = 0; essai < planifications; ++essai) {
            fftw_forget_wisdom();
            const fftw_plan p = Plan(n, drapeaux);
            if (const double t = MeilleurTemps(p, n); t < tMeilleur) {
                tMeilleur = t;
                char *const sagesse = fftw_export_wisdom_to_string();
                meilleure = sagesse;
                std::free(sagesse);
            }
            fftw_destroy_plan(p);
        }
        fftw_forget_wisdom();
        fftw_import_wisdom_from_filename(fichier.c_str()); // the other lengths'
        fftw_import_wisdom_from_string(meilleure.c_str());
        fftw_export_wisdom_to_filename(fichier.c_str());
        return Plan(n, drapeaux | FFTW_WISDOM_ONLY);
    }
};
