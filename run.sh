#!/usr/bin/env bash
# Installs what is missing, builds the release tree and starts Mesuriel.
# Usage: ./run.sh [file]
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target mesuriel
exec build/release/src/programme/mesuriel "$@"
