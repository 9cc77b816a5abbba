#!/usr/bin/env bash
# Adds up the GoogleTest tests that the last ctest run of a tree ran, passed and skipped
# (each ctest entry is a program, or a test kept apart, run in one process; its output ends
# with gtest's summary).
# Usage: scripts/compteTests.sh <build tree>
set -euo pipefail
journal=$1/Testing/Temporary/LastTest.log
[ -f "$journal" ] || { echo "pas de journal de ctest dans $1" >&2; exit 1; }
awk '
  /^[0-9]+\/[0-9]+ Testing: / { mutant = ($3 ~ /^mutantsAssembleur\// && $3 != "mutantsAssembleur/seul") }
  mutant { next }
  /^\[==========\] [0-9]+ tests? from [0-9]+ test suites? ran/ { lances += $2 }
  /^\[  PASSED  \] [0-9]+ tests?/ { reussis += $4 }
  /^\[  SKIPPED \] [0-9]+ tests?/ { sautes += $4 }
  END { printf "Tests GoogleTest : %d lancés, %d réussis, %d sautés\n", lances, reussis, sautes }
' "$journal"
