#!/usr/bin/env bash
# Builds the fuzz targets with clang in build/fuzz and runs each one for a fixed time with a
# fixed seed, as many at once as there are cores. Settings (environment):
#   MESURIEL_FUZZ_SECONDES  time of each target, 60 by default (15 in ./test.sh); longer by hand
#   MESURIEL_FUZZ_DELAI     seconds one input may take before it counts as a finding, 10
#   MESURIEL_FUZZ_CIBLES    the targets to run, all by default (e.g. "formule litwin")
# A finding is left in build/fuzz/trouvailles/<target>-crash-… (or timeout-…, leak-…): copy
# it into tests/fixtures/fuzz/<target>/, where the ordinary suite replays it, and fix it.
set -euo pipefail
cd "$(dirname "$0")/.."
racine=$PWD
secondes=${MESURIEL_FUZZ_SECONDES:-60}
delai=${MESURIEL_FUZZ_DELAI:-10}
cibles=${MESURIEL_FUZZ_CIBLES:-"litwin litxml litcsv littableur fusion ajoutewin litwav pressepapier reglages fichierini formule arduino oscillo video sauvegarde"}

# ccache takes the libraries' precompiled headers only with this sloppiness.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
# A few files at a time (unity build), as the test tree: the headers once per batch.
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMESURIEL_FUZZ=ON -DMESURIEL_TESTS=OFF \
      -DCMAKE_UNITY_BUILD=ON -DMESURIEL_WERROR=ON >/dev/null
cmake --build build/fuzz --target $(printf 'fuzz_%s ' $cibles)

# The seeds of a target: its corpus, its findings, and the files of tests/fixtures and of the
# examples it reads.
semences() {
  case $1 in
    litwin | ajoutewin) echo tests/fixtures/complet.mw3 share/mesuriel/Exemples/*.mw3 ;;
    reglages) echo tests/fixtures/complet.mw3 tests/fixtures/mxml/* fuzz/corpus/litwin/* fuzz/corpus/litxml/* ;;
    litxml) echo tests/fixtures/mxml/* ;;
    litcsv | fusion) echo tests/fixtures/csv/* ;;
    littableur | pressepapier) echo tests/fixtures/txt/* ;;
    litwav) echo share/mesuriel/Exemples/*.wav ;;
  esac
}

travail=build/fuzz/travail
trouvailles=build/fuzz/trouvailles
rm -rf "$travail" "$trouvailles"
mkdir -p "$trouvailles"
for c in $cibles; do
  mkdir -p "$travail/$c/corpus"
  for f in fuzz/corpus/$c/* tests/fixtures/fuzz/$c/* $(semences "$c"); do
    [ -f "$f" ] && cp "$f" "$travail/$c/corpus/"
  done
done

lance() {
  local c=$1
  (cd "$travail/$c" && ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen \
     "$racine/build/fuzz/fuzz/fuzz_$c" -seed=1 -max_total_time="$secondes" -timeout="$delai" \
     -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix="$racine/$trouvailles/$c-" corpus \
     >journal 2>&1) && echo "fuzz_$c : rien trouvé ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$travail/$c/journal" | grep -o '[0-9]*$') entrées)" \
    || { echo "fuzz_$c : TROUVAILLE, voir $travail/$c/journal"; tail -n 40 "$travail/$c/journal"; return 1; }
}
export -f lance
export racine travail trouvailles secondes delai
printf '%s\n' $cibles | xargs -P "$(nproc)" -I{} bash -c 'lance {}'
