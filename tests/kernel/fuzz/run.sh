#!/usr/bin/env bash
# Builds the number-parser fuzz target with clang's libFuzzer and runs it.
# Usage: tests/kernel/fuzz/run.sh [seconds]   (default 180)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
out="$root/build/kernel-fuzz"
mkdir -p "$out/corpus"
cxx="$(command -v clang++ || command -v clang++-14)"
"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" "$here/parse_fuzz.cpp" "$root/kernel/console.cpp" "$root/kernel/palette.cpp" \
    "$root/kernel/platform.cpp" -o "$out/parse_fuzz"
for seed in "0.5" " 2.5e3" "-.5e-1" "1e999" "\$1F" "0x7fffffff" "-2147483648" "12a" "5." "1,5"; do
    printf '%s' "$seed" > "$out/corpus/$(printf '%s' "$seed" | md5sum | cut -c1-12)"
done
"$out/parse_fuzz" -max_total_time="${1:-180}" -max_len=64 -print_final_stats=1 "$out/corpus"
