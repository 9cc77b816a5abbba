/*
 * Chooses which compiled version of the vector kernels runs. The processor's features are probed
 * only under GCC on x86-64; elsewhere only base counts. The choice is capped by MESURIEL_VERSIONS,
 * computed once, and stored in VersionNoyaux at start-up.
 */
#include "numerics/versions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

bool VersionExecutable(Tversion v)
{
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
    switch (v) {
    case Tversion::avx512: return __builtin_cpu_supports("avx512f");
    case Tversion::avx2: return __builtin_cpu_supports("avx2");
    case Tversion::base: return true;
    }
    return false;
#else
    return v == Tversion::base;
#endif
}

const char *NomVersion(Tversion v)
{
    switch (v) {
    case Tversion::avx512: return "avx512";
    case Tversion::avx2: return "avx2";
    case Tversion::base: break;
    }
    return "base";
}

Tversion PlafondVersions(const char *valeur)
{
    if (valeur == nullptr || *valeur == '\0')
        return Tversion::avx512;
    // The comparison is exact and case-sensitive: "avx2" caps at avx2, while "AVX2" matches
    // nothing and falls to the warning below.
    for (Tversion v : {Tversion::base, Tversion::avx2, Tversion::avx512})
        if (std::strcmp(valeur, NomVersion(v)) == 0)
            return v;
    // For whoever measures, not a message of the program's windows: written as it stands.
    std::fprintf(stderr, "MESURIEL_VERSIONS : valeur inconnue « %s », ignorée\n", valeur);
    return Tversion::avx512;
}

Tversion VersionProcesseur()
{
    static const Tversion version = [] {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
        __builtin_cpu_init(); // may run before the library's own start-up
#endif
        const Tversion plafond = PlafondVersions(std::getenv("MESURIEL_VERSIONS"));
        // The cap relies on the enum order base < avx2 < avx512. With the cap at avx2 on an
        // AVX-512 processor, avx512 is skipped and avx2 is taken if it runs.
        for (Tversion v : {Tversion::avx512, Tversion::avx2})
            if (v <= plafond && VersionExecutable(v))
                return v;
        return Tversion::base;
    }();
    return version;
}

Tversion VersionNoyaux = VersionProcesseur();
