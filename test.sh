#!/usr/bin/env bash
# Installs what is missing, builds the test tree with AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs every test with ctest, then the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
# Each library and test program is compiled a few files at a time (unity build): the headers
# of Qt and GoogleTest, and their inline code under the sanitizers, once per batch. A warning
# fails the build; the benchmark programs are built too, not run.
# No precompiled headers here (MESURIEL_PCH stays off): with the sanitizers and -g1, g++'s are
# about 200 MB each, and loading one costs a batch more than parsing the headers again.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMESURIEL_SANITIZE=ON \
      -DCMAKE_UNITY_BUILD=ON -DMESURIEL_WERROR=ON -DMESURIEL_BENCH=ON >/dev/null
cmake --build build/test
ctest --test-dir build/test -j "$(nproc)" --output-on-failure
# ctest counts programs (one process each): say how many tests they ran.
scripts/compteTests.sh build/test
# Then every reader and the formula compiler under libFuzzer (clang), each target for
# MESURIEL_FUZZ_SECONDES seconds (15 here; fuzz/lance.sh alone runs 60, longer by hand),
# as many at once as there are cores. Their findings and seeds were replayed above.
MESURIEL_FUZZ_SECONDES=${MESURIEL_FUZZ_SECONDES:-15} fuzz/lance.sh
