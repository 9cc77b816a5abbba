#!/bin/sh
# Fails when the code of the objects or libraries named finds a fused multiply-add: one rounding
# where the plain code has two, so that a processor with FMA would compute other bits than one
# without. The versions of a kernel compiled for wider vector extensions are where the compiler
# would put them; at least one AVX-512 version must be seen, or the check saw nothing.
set -eu
desassemble=$(mktemp)
trap 'rm -f "$desassemble"' EXIT
objdump -d -C --no-show-raw-insn "$@" >"$desassemble"
awk '
/^[0-9a-f]+ <.*>:$/ { fonction = substr($0, index($0, "<") + 1); sub(/>:$/, "", fonction)
                      if (fonction ~ /[Aa]vx512/) avx512++ }
$2 ~ /^vfn?m(add|sub)/ { fusions[fonction]++; total++ }
END {
    for (f in fusions) printf "%d fused multiply-adds in %s\n", fusions[f], f
    if (total > 0) { printf "%d fused multiply-adds in all\n", total; exit 1 }
    if (avx512 == 0) { print "no AVX-512 version disassembled"; exit 1 }
    printf "no fused multiply-add in %d AVX-512 versions nor elsewhere\n", avx512
}' "$desassemble"
