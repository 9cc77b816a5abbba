// An FFTW r2c plan of n points and its buffers, made before timing, for the anchors of the
// spectrum benchmarks.
#pragma once

#include <fftw3.h>

struct PlanFFTW
{
    double *in;
    fftw_complex *out;
    fftw_plan plan;
    PlanFFTW(int n, unsigned drapeaux)
        : in(fftw_alloc_real(n)), out(fftw_alloc_complex(n / 2 + 1)), plan(fftw_plan_dft_r2c_1d(n, in, out, drapeaux))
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
};
