#!/usr/bin/env bash
# Frame figures of the live view in the real program under Xvfb, as the view counts them itself
# (RELCAM_LIVE_STATS): Up and Down typed alternately at 50, 150 and 500 changes a second, from the start values (the default run's first picture, at rest) and
# with relativistic words, Doppler and colour; then at full size (a picture of about 1790 x
# 1160 pixels, as many as 1920 x 1080) for every mode at 150 changes a second. Prints for each
# drive: the frame size, the changes a second the view saw, full frames a second, coarse frames,
# the mean and worst time from a change to a painted frame that shows it, the mean time a full
# frame took from its first row to its last (on every render thread), and relcam's processor time
# during the drive per full frame (all its threads: frames given up and coarse ones included). With a second build, every drive
# runs with both, one after the other, so that the figures share the machine's load.
# A measurement, not a test: nothing is asserted.
# The diagram drives run each small mode at 150 changes a second without and then with the
# spacetime diagram beside the picture, in the same view, and print the ratio of full frames.
# Usage: bench/live_view.sh BUILD_DIR [OTHER_BUILD_DIR|-] [SECONDS] [all|small|full|diagram|explain]
# Then the measured picture and a probed pixel beside the photograph (drives "explain").
# RELCAM_BENCH_FULL_MODES (a list of the modes below) narrows the full-size drives;
# RELCAM_BENCH_BIG_SCREEN (e.g. 2320x1290x24) sets the screen that they run on.
set -uo pipefail
builds=("$(realpath "$1")")
[[ -n "${2:-}" && "${2:-}" != - ]] && builds+=("$(realpath "$2")")
seconds=${3:-6}
drives=${4:-all}
for tool in Xvfb xdotool matchbox-window-manager; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done
artifacts=$(mktemp -d)
work_prefix=relcam-live-bench
failure_shot=live-bench-failure.png
source "$(dirname "$(realpath "$0")")/../tests/e2e/x_session.sh"
trap 'cleanup; rm -rf "$artifacts"' EXIT

# The small picture's drives on the screen of the end-to-end tests; full size on a screen where
# the maximised view holds a picture of about 1790 x 1160 (the large picture's shape, and as many
# pixels as 1920 x 1080): the controls take about 380 pixels beside it.
small_screen=1280x1024x24 big_screen=${RELCAM_BENCH_BIG_SCREEN:-2170x1195x24}
start_screen() {  # start_screen SIZE
    for pid in $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    rm -f "$work/display"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
    export DISPLAY=":$(head -1 "$work/display")"
    unset QT_QPA_PLATFORM
    matchbox-window-manager -use_titlebar no >"$work/wm.log" 2>&1 &
    wm_pid=$!
    sleep 0.5
}

# The start dialogue's answers (German, blank-separated), as in live_view_e2e.sh.
declare -A modes=(
    [rest]=-
    [words-doppler]='n n j n j n j -50 0 0 0.025 n 300 10 0 0 0.5 0 0'
    [camera-0.99]='n n j n j j n -50 0 0 0.025 n 300 10 0 0 -0.99 0 0'
    [classical-2c]='n n j n n j n -50 0 0 0.025 n 300 10 0 0 -2 0 0'
    [turned]='n n j n j j n -50 0 0 0.025 j 300 10 0 0 -0.9 0 0'
)

# Starts relcam (build $1) with the answers $2 and opens the live view; sets `view`.
open_view() {
    rm -f "$work/stats"
    (cd "$work" && RELCAM_LIVE_STATS="$work/stats" exec "$1/apps/relcam") >"$work/relcam.log" 2>&1 &
    app_pid=$!
    answer_german
    clear_information_page
    [[ "$2" != - ]] && run_with_answers "$2" 5
    focus "$main"
    xdotool key F5
    view=$(wait_window 10 '^relcam - Live-Ansicht$') || fail "F5 opened no live view"
    focus "$view"
    sleep 1.5
}

close_view() {
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=""
}

# Up and Down alternately at about $1 changes a second for about `seconds`; prints the drive's
# figures. One xdotool call sends the whole drive, pacing the keys itself (--delay between keys,
# whole milliseconds), so the driver takes almost nothing from the machine it measures; under load
# it may send them slower than asked. The rates are counted over the drive's wall time; the
# latencies are the view's.
# Processor time of relcam (all its threads) in clock ticks.
ticks() {
    awk '{ print $14 + $15 }' "/proc/$app_pid/stat"
}

drive() {
    local rate=$1 before start end ticks_before ticks_after
    focus "$view"
    sleep 0.3
    before=$(grep -c '^burst' "$work/stats")
    local delay=$((1000 / rate))
    ticks_before=$(ticks)
    start=${EPOCHREALTIME/./}
    xdotool key --delay "$delay" --repeat $((rate * seconds / 2)) --repeat-delay 0 Up Down
    end=${EPOCHREALTIME/./}
    sleep 0.2  # the last change's frame
    ticks_after=$(ticks)
    local wall cpu_ms
    wall=$(awk -v us=$((end - start)) 'BEGIN { printf "%.2f", us / 1e6 }')
    cpu_ms=$(( (ticks_after - ticks_before) * 1000 / $(getconf CLK_TCK) ))
    sleep 0.8
    # A stall longer than the view's gap between bursts splits the drive into several bursts:
    # their figures are added up (the mean latency weighted by changes).
    grep '^burst' "$work/stats" | tail -n +$((before + 1)) | awk -v wall="$wall" -v cpu="$cpu_ms" '{
        for (i = 2; i < NF; i += 2) v[$i] = $(i + 1)
        full += v["full_frames"]; coarse += v["coarse_frames"]; pass += v["pass_mean_ms"] * v["full_frames"]
        changes += v["changes"]; latency += v["latency_mean_ms"] * v["changes"]
        if (v["latency_max_ms"] > worst) worst = v["latency_max_ms"]
        size = v["size"]
    } END {
        if (changes > 0)
            printf "burst seconds %.2f size %s full_frames %d fps %.1f coarse_frames %d changes %d changes_per_s %.1f latency_mean_ms %.1f latency_max_ms %.1f pass_mean_ms %.1f cpu_ms_per_frame %.1f\n",
                wall, size, full, full / wall, coarse, changes, changes / wall, latency / changes, worst,
                (full > 0 ? pass / full : 0), (full > 0 ? cpu / full : 0)
    }'
}

# "burst seconds S size WxH full_frames F fps X coarse_frames C changes N changes_per_s R
# latency_mean_ms M latency_max_ms W pass_mean_ms P cpu_ms_per_frame C" as a table row.
row() {  # row LABEL BUILD LINE
    awk -v label="$1" -v build="$2" '{
        for (i = 2; i < NF; i += 2) v[$i] = $(i + 1)
        printf "%-24s %-7s %-10s %9s %8s %7s %8s %9s %8s %8s\n", label, build, v["size"],
               v["changes_per_s"], v["fps"], v["coarse_frames"], v["latency_mean_ms"],
               v["latency_max_ms"], v["pass_mean_ms"], v["cpu_ms_per_frame"]
    }' <<<"$3"
}

printf "%-24s %-7s %-10s %9s %8s %7s %8s %9s %8s %8s\n" drive build size changes/s "full fps" \
    coarse "mean ms" "worst ms" "pass ms" "cpu ms"
[[ $drives != full && $drives != explain ]] && start_screen "$small_screen"
[[ $drives == all || $drives == small ]] && for mode in rest words-doppler; do
    for rate in 50 150 500; do
        for b in "${!builds[@]}"; do
            open_view "${builds[$b]}" "${modes[$mode]}"
            row "$mode $rate/s" "build$((b + 1))" "$(drive "$rate")"
            close_view
        done
    done
done
[[ $drives == all || $drives == diagram ]] && for mode in rest words-doppler camera-0.99; do
    for b in "${!builds[@]}"; do
        open_view "${builds[$b]}" "${modes[$mode]}"
        without=$(drive 150)
        row "$mode 150/s" "build$((b + 1))" "$without"
        read -r _ dx dy < <(grep '^diagram' "$work/stats" | tail -1)
        xdotool mousemove "$dx" "$dy" click 1
        sleep 2
        with=$(drive 150)
        row "$mode 150/s diagram" "build$((b + 1))" "$with"
        awk -v a="$with" -v b="$without" 'BEGIN {
            split(a, x, " "); split(b, y, " ")
            for (i = 2; i < length(x); i += 2) { p[x[i]] = x[i + 1]; q[y[i]] = y[i + 1] }
            if (q["fps"] > 0) printf "  with the diagram: %.2f of the full frames a second\n", p["fps"] / q["fps"]
        }'
        close_view
    done
done
# The measured picture and a probed pixel beside the photograph, in the same scene and rate,
# one after the other in each round: their full frames a second relative to the photograph's.
[[ $drives == explain ]] && start_screen "$small_screen"
[[ $drives == all || $drives == explain ]] && for round in 1 2; do
    for variant in photograph measured probe; do
        open_view "${builds[0]}" "${modes[words-doppler]}"
        if [[ $variant == measured ]]; then
            read -r _ mx my < <(grep '^measured' "$work/stats" | tail -1)
            xdotool mousemove "$mx" "$my" click 1
            sleep 1
        elif [[ $variant == probe ]]; then
            xdotool key p
            sleep 1
        fi
        row "$variant 150/s" "round$round" "$(drive 150)"
        close_view
    done
done
[[ $drives == all || $drives == full ]] && start_screen "$big_screen"
[[ $drives == all || $drives == full ]] && for mode in ${RELCAM_BENCH_FULL_MODES:-rest words-doppler camera-0.99 classical-2c turned}; do
    for b in "${!builds[@]}"; do
        open_view "${builds[$b]}" "${modes[$mode]}"
        read -r _ fx fy < <(grep '^fullsize' "$work/stats" | tail -1)
        xdotool mousemove "$fx" "$fy" click 1
        sleep 2
        row "full $mode 150/s" "build$((b + 1))" "$(drive 150)"
        close_view
    done
done
