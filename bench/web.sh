#!/usr/bin/env bash
# The web page's targets, measured side by side in one run:
#  - one frame of the page's scenes on one thread, native (AVX2 kernel where the processor has
#    it) and WebAssembly under Node, alternating three times: the least of each run's median
#    processor time per frame (a shared machine's other work stretches wall times unevenly);
#  - the size of the .wasm;
#  - in headless Chromium: the time to the first picture, the full frames a second while the
#    speed slider moves 150 times a second at the picture's own size and at the largest picture
#    of a 1920 x 1080 window, each against its target (60 and 30), with the processor time a
#    frame, and the page's own cost while nothing changes (bench/web_browser.py).
# Lighthouse's audit is bench/web_lighthouse.py (it needs the npm registry once).
# Usage: bench/web.sh NATIVE_RELEASE_BUILD [SECONDS_PER_SCENE]
# (the native build needs the benchmarks: bench_web_frame; the page is built here in build/web.)
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:?usage: bench/web.sh NATIVE_RELEASE_BUILD [SECONDS]}
seconds=${2:-2}
export NODE_PATH=/usr/share/nodejs
cmake --build "$native" --target bench_web_frame >/dev/null
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web --target relcam_engine web_bench_frame >/dev/null

less() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
declare -A best_native best_wasm sum_native sum_wasm
for round in 1 2 3; do
    while read -r scene ms wall sum; do
        if [[ -z "${best_native[$scene]:-}" ]] || less "$ms" "${best_native[$scene]}"; then
            best_native[$scene]=$ms
        fi
        sum_native[$scene]=$sum
    done < <("$native/bench/bench_web_frame" "$seconds")
    while read -r scene ms wall sum; do
        if [[ -z "${best_wasm[$scene]:-}" ]] || less "$ms" "${best_wasm[$scene]}"; then
            best_wasm[$scene]=$ms
        fi
        sum_wasm[$scene]=$sum
    done < <(node --no-experimental-fetch build/web/web/web_bench_frame.js "$seconds")
done
echo "one frame of 544 x 352 (all around 704 x 352) on one thread, processor time (least of 3 alternating runs):"
for scene in "${!best_native[@]}"; do
    ratio=$(awk -v a="${best_wasm[$scene]}" -v b="${best_native[$scene]}" 'BEGIN { printf "%.2f", a / b }')
    same=$([[ "${sum_native[$scene]}" == "${sum_wasm[$scene]}" ]] && echo "same pixels" || echo "PIXELS DIFFER")
    printf '  %-20s native %7.2f ms  wasm %7.2f ms  ratio %s  (%s)\n' "$scene" \
        "${best_native[$scene]}" "${best_wasm[$scene]}" "$ratio" "$same"
done
printf 'relcam_engine.wasm: %d bytes\n' "$(stat -c %s build/web/site/relcam_engine.wasm)"
/usr/bin/python3 bench/web_browser.py build/web/site 10
