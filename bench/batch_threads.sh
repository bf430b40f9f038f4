#!/usr/bin/env bash
# relcam-batch on one thread and on two: the wall time per large picture of each, as the margin of
# a sequence of 36 pictures (544 x 352 on an 800 x 600 area) over a run of one picture, and the
# ratio of the two. Builds and thread counts alternate; each figure is the least of ROUNDS runs,
# each run started once the machine is idle (the two cores are shared).
# Usage: bench/batch_threads.sh BUILD [OTHER_BUILD] [ROUNDS] [relcam-batch options...]
# e.g. bench/batch_threads.sh build/release build/main 5 --film
set -euo pipefail
builds=("$(realpath "$1")")
shift
if [[ $# -gt 0 && -d $1 ]]; then
    builds+=("$(realpath "$1")")
    shift
fi
rounds=5
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
    rounds=$1
    shift
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=offscreen

# The language, a uniform sequence of large colour pictures, every other answer its default: the
# classical camera flies through the words at -0.99 c, 36 pictures.
{ echo 1; echo; echo n; echo; echo j; for _ in $(seq 15); do echo; done; } >in.txt

idle_percent() {  # of both cores over half a second
    local a b total=0 i
    read -ra a </proc/stat
    sleep 0.5
    read -ra b </proc/stat
    for i in 1 2 3 4 5 6 7 8; do total=$((total + b[i] - a[i])); done
    echo $((100 * (b[4] - a[4]) / (total > 0 ? total : 1)))
}
wait_idle() {  # at most two minutes
    local tries=0
    while [[ $(idle_percent) -lt 90 && $tries -lt 240 ]]; do tries=$((tries + 1)); done
}
run() {  # run BUILD THREADS PICTURES OPTIONS...: microseconds and the pictures saved
    local build=$1 threads=$2 pictures=$3 start end
    shift 3
    rm -f ./*.gif
    start=$(date +%s%N)
    "$build/apps/relcam-batch" --area 800x600 --threads "$threads" --max-pictures "$pictures" "$@" \
        <in.txt >out.txt 2>/dev/null
    end=$(date +%s%N)
    echo "$(((end - start) / 1000)) $(grep -c '^saved:' out.txt)"
}

for ((round = 0; round < rounds; ++round)); do
    for build in "${builds[@]}"; do
        for threads in 1 2; do
            wait_idle
            echo "$build $threads $(run "$build" "$threads" 1000 "$@") $(run "$build" "$threads" 1 "$@")"
        done
    done
done | awk '{
        key = $1 " " $2
        if (!(key in long) || $3 < long[key]) long[key] = $3
        if (!(key in short) || $5 < short[key]) short[key] = $5
        many[key] = $4; few[key] = $6
    }
    END {
        for (key in long) print key, (long[key] - short[key]) / (many[key] - few[key]) / 1000, many[key]
    }' | sort | awk '
    $2 == 1 { one = $3; printf "%s: %d pictures, ms per picture: 1 thread %.2f", $1, $4, $3 }
    $2 == 2 { printf ", 2 threads %.2f, ratio %.3f\n", $3, $3 / one }'
