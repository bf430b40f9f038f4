#!/usr/bin/env bash
# Every build of the row kernel that this processor runs, side by side in one run, forced by
# RELCAM_ROW_KERNEL: the renderer's processor time per 1920 x 1080 frame on one thread in the
# full-size scenes (bench_experiment's FullHdFrame), and relcam-batch's default run (the README's
# example: ten pictures of an accelerated camera) on one thread, GIF files included. Rounds
# alternate the kernels; each figure is the least of the rounds (a shared machine's other work
# only ever adds time). Ratios are against the AVX2 kernel: the baseline (SSE2) kernel's and the
# SSE4.1 kernel's, which processors without AVX2 run.
# Usage: bench/row_kernels.sh RELEASE_BUILD [ROUNDS]
set -euo pipefail
build=$(realpath "${1:?usage: bench/row_kernels.sh RELEASE_BUILD [ROUNDS]}")
rounds=${2:-3}
cmake --build "$build" --target bench_experiment relcam-batch >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=offscreen

# The kernels this processor runs (a kernel it lacks gives way to a narrower one, which the
# benchmark's label names: not listed).
kernels=()
for kernel in baseline sse4 avx2 avx512; do
    ran=$(RELCAM_ROW_KERNEL=$kernel "$build/bench/bench_experiment" --benchmark_min_time=0 \
        --benchmark_filter='BM_FullHdFrame/scene:4/threads:1/' --benchmark_format=csv 2>/dev/null |
        grep '^"BM' | cut -d, -f8 | tr -d '"')
    [[ $ran == "$kernel" ]] && kernels+=("$kernel")
done

for _ in $(seq "$rounds"); do
    for kernel in "${kernels[@]}"; do
        RELCAM_ROW_KERNEL=$kernel "$build/bench/bench_experiment" \
            --benchmark_filter='BM_FullHdFrame/scene:[0-9]+/threads:1/' --benchmark_min_time=0.5 \
            --benchmark_format=csv 2>/dev/null | grep '^"BM' |
            awk -F, -v k="$kernel" '{split($1, p, "[:/]"); print k, "scene" p[3], $4}'
        { echo 1; printf '\n%.0s' $(seq 15); } >in.txt  # the language, then 15 defaults
        # Five runs at once: a run takes some tens of ms, the clock's step is 10 ms.
        RELCAM_ROW_KERNEL=$kernel /usr/bin/time -f '%U %S' -o t.txt bash -c \
            'for _ in 1 2 3 4 5; do "$0" --area 1280x700 --threads 1 <in.txt >/dev/null 2>&1; done' \
            "$build/apps/relcam-batch"
        awk -v k="$kernel" '{print k, "batch", ($1 + $2) * 1000 / 5}' t.txt
    done
done >times.txt

# The scenes' names as the benchmark's Scene numbers them.
name_of() {
    case $1 in
        scene4) echo "at rest" ;;
        scene1) echo "words 0.99 c, Doppler" ;;
        scene0) echo "camera 0.99 c" ;;
        scene3) echo "classical camera at 2 c" ;;
        scene6) echo "turned, words 0.8 c" ;;
        scene2) echo "camera 0.99 c, grey, Doppler" ;;
        batch) echo "relcam-batch default run" ;;
        *) echo "$1" ;;
    esac
}
printf 'processor ms per frame (batch: per run), least of %s rounds\n' "$rounds"
printf '%-26s' "scene"
for kernel in "${kernels[@]}"; do printf '%12s' "$kernel"; done
printf '%18s%14s\n' "baseline / avx2" "sse4 / avx2"
for what in scene4 scene1 scene0 scene3 scene6 scene2 batch; do
    printf '%-26s' "$(name_of "$what")"
    for kernel in "${kernels[@]}"; do
        awk -v k="$kernel" -v w="$what" '$1 == k && $2 == w && (!n++ || $3 < m) {m = $3}
            END {printf "%12.1f", m}' times.txt
    done
    awk -v w="$what" '$2 == w && (!(($1) in m) || $3 < m[$1]) {m[$1] = $3}
        END {if ("avx2" in m) printf "%17.2fx", m["baseline"] / m["avx2"]
             if ("avx2" in m && "sse4" in m) printf "%13.2fx", m["sse4"] / m["avx2"]}' times.txt
    printf '\n'
done
