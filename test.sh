#!/usr/bin/env bash
# Installs what is missing, builds the test tree with AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs every test with ctest, then the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMESURIEL_SANITIZE=ON >/dev/null
cmake --build build/test
ctest --test-dir build/test -j "$(nproc)" --output-on-failure
# Then every reader and the formula compiler under libFuzzer (clang), each target for
# MESURIEL_FUZZ_SECONDES seconds (60 by default), as many at once as there are cores.
fuzz/lance.sh
