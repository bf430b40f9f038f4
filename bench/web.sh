#!/usr/bin/env bash
# The web page's targets, measured side by side in one run:
#  - one frame of the page's scenes on one thread, native (the widest kernel the processor has,
#    and the baseline kernel) and WebAssembly under Node and in headless Chromium, alternating
#    three times: the least of each run's median time per frame (processor time where the
#    platform tells it: a shared machine's other work stretches wall times unevenly);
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
# Each run's lines ("scene ms wall checksum") into best[run/scene] (the least ms of the rounds)
# and sums[run/scene].
declare -A best sums
take() {
    local run=$1 scene ms wall sum
    while read -r scene ms wall sum; do
        if [[ -z "${best[$run/$scene]:-}" ]] || less "$ms" "${best[$run/$scene]}"; then
            best[$run/$scene]=$ms
        fi
        sums[$run/$scene]=$sum
    done
}
scenes=()
for round in 1 2 3; do
    take native < <("$native/bench/bench_web_frame" "$seconds")
    take baseline < <(RELCAM_ROW_KERNEL=baseline "$native/bench/bench_web_frame" "$seconds")
    take node < <(node --no-experimental-fetch build/web/web/web_bench_frame.js "$seconds")
    take chromium < <(/usr/bin/python3 bench/web_frame_browser.py build/web/web "$seconds")
done
echo "one frame of 544 x 352 (all around 704 x 352) on one thread (least of 3 alternating runs):"
echo "native processor ms with the processor's widest kernel and with the baseline one; wasm under"
echo "Node 20 (processor ms) and in headless Chromium, the page's engine (ms on the page's clock)"
printf '  %-20s %8s %9s %8s %9s %15s %13s\n' scene native baseline node chromium \
    "chromium/base" "node/base"
for key in "${!best[@]}"; do
    [[ $key == native/* ]] || continue
    scene=${key#native/}
    pixels="same pixels"
    for run in baseline node chromium; do
        [[ "${sums[$run/$scene]:-}" == "${sums[native/$scene]}" ]] || pixels="PIXELS DIFFER ($run)"
    done
    base=${best[baseline/$scene]}
    printf '  %-20s %8.2f %9.2f %8.2f %9.2f %15s %13s  %s\n' "$scene" "${best[native/$scene]}" \
        "$base" "${best[node/$scene]}" "${best[chromium/$scene]}" \
        "$(awk -v a="${best[chromium/$scene]}" -v b="$base" 'BEGIN { printf "%.2f", a / b }')" \
        "$(awk -v a="${best[node/$scene]}" -v b="$base" 'BEGIN { printf "%.2f", a / b }')" "$pixels"
done
printf 'relcam_engine.wasm: %d bytes\n' "$(stat -c %s build/web/site/relcam_engine.wasm)"
/usr/bin/python3 bench/web_browser.py build/web/site 10
