#pragma once
// The vector kernels (the slopes' sums, the Fourier butterflies, the formulas' loops over a
// block of rows) are compiled once for each
// family of processors: the plain x86-64 code, AVX2 and AVX-512. Each version computes the
// same bits: the project is built without fused multiply-adds (tests/sansFusion.sh checks
// it), which only the wider versions could use. The kernels take the version VersionNoyaux
// names, the widest this processor runs unless the environment says otherwise.

enum class Tversion { base, avx2, avx512 };

// True when this processor runs version v.
bool VersionExecutable(Tversion v);
// The widest version this processor runs, lowered to the one that MESURIEL_VERSIONS names
// ("base", "avx2"), so that the narrower ones can be measured on a processor that has the
// wider; read at start.
Tversion VersionProcesseur();
// The widest version that the value of MESURIEL_VERSIONS allows ("base", "avx2", "avx512"; none
// or empty allows every one). Any other value allows every one, and says on stderr that it was
// ignored: a mistyped name would otherwise measure the wide versions under a narrow name.
Tversion PlafondVersions(const char *valeur);
// "base", "avx2" or "avx512".
const char *NomVersion(Tversion v);

// The doubles a vector register of version v holds: what a kernel written with vectors of
// doubles takes as its width.
constexpr int DoublesParVecteur(Tversion v)
{
    return v == Tversion::avx512 ? 8 : v == Tversion::avx2 ? 4 : 2;
}

// L doubles side by side in one value, each computed as a double alone is.
template <int L>
struct TdoublesCote
{
    typedef double type __attribute__((vector_size(8 * L)));
};

// The version the kernels take: VersionProcesseur() at start. A comparison of the versions
// sets another that the processor runs.
extern Tversion VersionNoyaux;

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define MESURIEL_CIBLE_AVX2 __attribute__((target("avx2")))
#define MESURIEL_CIBLE_AVX512 __attribute__((target("avx512f")))
#define MESURIEL_TOUJOURS_EN_LIGNE __attribute__((always_inline)) inline
#define MESURIEL_LAMBDA_EN_LIGNE __attribute__((always_inline))
// retour nom params: the kernel nom##Corps<version> (MESURIEL_TOUJOURS_EN_LIGNE) compiled for
// each version, the one VersionNoyaux names called with args.
#define VERSIONS_NOYAU(retour, nom, params, args)                                                  \
    retour nom##Base params { return nom##Corps<Tversion::base> args; }                            \
    MESURIEL_CIBLE_AVX2 retour nom##Avx2 params { return nom##Corps<Tversion::avx2> args; }        \
    MESURIEL_CIBLE_AVX512 retour nom##Avx512 params { return nom##Corps<Tversion::avx512> args; }  \
    retour nom params                                                                              \
    {                                                                                              \
        switch (VersionNoyaux) {                                                                   \
        case Tversion::avx512: return nom##Avx512 args;                                            \
        case Tversion::avx2: return nom##Avx2 args;                                                \
        case Tversion::base: break;                                                                \
        }                                                                                          \
        return nom##Base args;                                                                     \
    }
#else
#define MESURIEL_TOUJOURS_EN_LIGNE inline
#define MESURIEL_LAMBDA_EN_LIGNE
#define VERSIONS_NOYAU(retour, nom, params, args)                                                  \
    retour nom params { return nom##Corps<Tversion::base> args; }
#endif
