#!/usr/bin/env bash
# Installs what is missing, builds the test tree with AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs every test with ctest.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMESURIEL_SANITIZE=ON >/dev/null
cmake --build build/test
ctest --test-dir build/test -j "$(nproc)" --output-on-failure
