#!/usr/bin/env bash
# Frame figures of the live view in the real program under Xvfb: the end-to-end script drags the
# speed slider for SECONDS (default 10) at MOVES a second (default 60) while the view counts its
# own frames, once from the start values (the default run's first picture, at rest) and once
# with relativistic words, Doppler and colour. Prints the view's figures of each drag: full and
# coarse frames, full frames a second, slider changes a second, and the mean and worst time
# from a change to its first frame painted. A measurement, not a test: nothing is asserted.
# Usage: bench/live_view.sh BUILD_DIR [SECONDS] [MOVES]
set -euo pipefail
build=$(realpath "$1")
seconds=${2:-10}
moves=${3:-60}
here=$(dirname "$(realpath "$0")")
script=$here/../tests/e2e/live_view_e2e.sh
artifacts=$(mktemp -d)
trap 'rm -rf "$artifacts"' EXIT

# A uniform sequence in colour, small, relativistic, the words moving at 0.5 c along x, Doppler,
# the default place, focal length and steps, camera not turned (German answers); the view
# starts from its first picture.
expensive='n n j n j n j -50 0 0 0.025 n 300 10 0 0 0.5 0 0'

measure() {  # measure NAME ANSWERS
    local out
    echo "== $1 (load average before: $(cut -d' ' -f1-3 /proc/loadavg))"
    out=$("$script" "$build/apps/relcam" "$artifacts" "$seconds" "$2" "$moves" 2>&1) || {
        echo "$out"
        return 1
    }
    grep -E '^   (drag|closed)' <<<"$out"
}
measure "start values, at rest" -
measure "relativistic words, Doppler, colour" "$expensive"
