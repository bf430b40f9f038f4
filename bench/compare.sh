#!/usr/bin/env bash
# Side-by-side figures of the renderer in one run: relcam-batch and the picture benchmarks of a
# reference build (BASE, e.g. the commit before the renderer was made fast, built Release from
# the same tree) and of this build (NEW), and the at-rest peers when they are installed.
# Usage: bench/compare.sh BASE_BUILD_DIR NEW_BUILD_DIR [PEER_DIR]
# PEER_DIR holds at_rest.pov and embree_peer.cpp (see its README). CPU times are user + system
# seconds of whole processes; a picture's share is (time of 41 pictures - time of 1) / 40.
set -euo pipefail
base=$(realpath "$1")
new=$(realpath "$2")
peers=${3:+$(realpath "$3")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=offscreen


# Every mode as a uniform run that never moves: colour, relativistic, camera moving, Doppler,
# camera turned, and the velocity (the other answers as at rest).
mode_input() {  # mode_input COLOUR REL CAMERA DOPPLER TURN VX VY
    printf '1\nn\nn\n%s\nj\n%s\n%s\n%s\n-50\n0\n0\n0.025\n%s\n-50\n0\n0\n0\n%s\n%s\n0\n' "$@"
}
rest_mode='j n n n n 0 0'

cpu_of() {  # cpu_of PROGRAM PICTURES MODE [ARGS...]: CPU seconds of a run
    local program=$1 pictures=$2 mode=$3; shift 3
    # shellcheck disable=SC2086
    mode_input $mode >in.txt
    /usr/bin/time -f '%U %S' -o t.txt "$program" --area 1000x700 --max-pictures "$pictures" "$@" \
        <in.txt >/dev/null 2>&1
    awk '{print $1 + $2}' t.txt
}
per_picture() {  # per_picture PROGRAM MODE [ARGS...]: ms of CPU per picture
    local many one
    many=$(cpu_of "$1" 41 "$2" "${@:3}")
    one=$(cpu_of "$1" 1 "$2" "${@:3}")
    awk -v a="$many" -v b="$one" 'BEGIN {printf "%.2f", (a - b) * 1000 / 40}'
}

echo "== relcam-batch, large picture at rest, CPU ms per picture (GIF files included)"
base_rest=$(per_picture "$base/apps/relcam-batch" "$rest_mode")
new_rest=$(per_picture "$new/apps/relcam-batch" "$rest_mode" --threads 1)
echo "base:              $base_rest"
echo "new, --threads 1:  $new_rest"

if [[ -n $peers && -f $peers/embree_peer.cpp ]] &&
    g++ -std=c++17 -O3 -march=native -ffp-contract=off "$peers/embree_peer.cpp" -o embree_peer \
        -lembree3 -lpthread 2>/dev/null; then
    embree=$(./embree_peer --pov "$peers/at_rest.pov" --size 544x352 --threads 1 --packets 16 \
        --frames 50 | sed -n 's/.*cpu_ms_per_frame=\([0-9.]*\).*/\1/p')
    echo "Embree, 16-ray packets, 1 thread: $embree"
    awk -v n="$new_rest" -v e="$embree" 'BEGIN {printf "new / Embree: %.2f\n", n / e}'
fi
if [[ -n $peers && -f $peers/at_rest.pov ]] && command -v povray >/dev/null; then
    povray +I"$peers/at_rest.pov" +Oout.png +W544 +H352 -A +Q0 +WT1 -D +FN File_Gamma=1.0 \
        +KFI1 +KFF20 >pov.txt 2>&1 || true
    pov=$(sed -n 's/.*Trace Time:.*(\([0-9.]*\) seconds).*/\1/p' pov.txt |
        awk '{s += $1; n++} END {if (n) printf "%.2f", s * 1000 / n}')
    echo "POV-Ray 3.7, 1 thread (trace ms per frame): ${pov:-?}"
    [[ -n $pov ]] && awk -v n="$new_rest" -v p="$pov" 'BEGIN {printf "new / POV-Ray: %.3f\n", n / p}'
fi

echo
echo "== relcam-batch per mode, large pictures, CPU ms per picture (GIF files included)"
echo "mode: base new(--threads 1) ratio"
while read -r name mode; do
    b=$(per_picture "$base/apps/relcam-batch" "$mode")
    n=$(per_picture "$new/apps/relcam-batch" "$mode" --threads 1)
    awk -v m="$name" -v b="$b" -v n="$n" 'BEGIN {printf "%-28s %7.2f %6.2f %5.1fx\n", m, b, n, b / n}'
done <<'MODES'
at_rest                      j n n n n 0 0
relativistic_camera          j j j n n -0.99 0
relativistic_words_doppler   j j n j n -0.99 0
grey_camera_doppler          n j j j n -0.99 0
classical_camera_2c          j n j n n -2 0
classical_words_doppler      j n n j n 0.9 0
relativistic_words_turned    j j n n j 0.8 0.2
MODES

echo
echo "== whole large pictures as the window's steps draw them (GIF included), CPU ms"
filter='BM_WholePicture/scene:[0-3]$'
"$base/bench/bench_experiment" --benchmark_filter="$filter" --benchmark_min_time=1 \
    --benchmark_format=csv 2>/dev/null | grep '^"BM' | cut -d, -f1,4 >base.csv
"$new/bench/bench_experiment" --benchmark_filter="$filter" --benchmark_min_time=1 \
    --benchmark_format=csv 2>/dev/null | grep '^"BM' | cut -d, -f1,4 >new.csv
echo "scene (0 rel. camera, 1 rel. words Doppler, 2 grey Doppler, 3 classical camera 2c): base new ratio"
join -t, base.csv new.csv | awk -F, '{printf "%s %.2f %.2f %.1fx\n", $1, $2, $3, $2 / $3}'

echo
echo "== a rendered large picture from its rows to the saved GIF file on the Qt surface, CPU ms"
echo "(scene 0 at rest, 1 camera at -0.99 c with Doppler colours, 2 without; a build without it shows none)"
for build in base new; do
    program=${!build}/bench/bench_window
    [[ -x $program ]] || continue
    "$program" --benchmark_filter='BM_RowsToGifFile' --benchmark_min_time=1 --benchmark_format=csv \
        2>/dev/null | grep '^"BM' | cut -d, -f1,4 | awk -F, -v b="$build" '{printf "%s %s %.2f\n", b, $1, $2}'
done

echo
echo "== picture rows into memory, 1 thread and every core (wall ms, the least of 3 alternating runs)"
echo "scene: 1 thread, every core, ratio"
cores=$(nproc)
for _ in 1 2 3; do
    for scene in 0 1 2 3 4 5 6; do
        for threads in 1 "$cores"; do
            "$new/bench/bench_experiment" --benchmark_min_time=0.5 --benchmark_format=csv \
                --benchmark_filter="BM_PictureRows/scene:$scene/threads:$threads/" 2>/dev/null |
                grep '^"BM' | cut -d, -f3 | sed "s/^/$scene $threads /"
        done
    done
done | awk '{k = $1 " " $2; if (!(k in least) || $3 < least[k]) least[k] = $3}
    END {for (k in least) print k, least[k]}' | sort -n -k1,1 -k2,2 | paste -d' ' - - |
    awk '{printf "%s %.3f %.3f %.3f\n", $1, $3, $6, $6 / $3}'

echo
echo "== relcam-batch wall ms per large picture, --threads 1 and 2 (files written beside the"
echo "   rendering in the new build), the least of 3 alternating runs: base new, 2 / 1 threads"
wall_of() {  # wall_of PROGRAM PICTURES THREADS: wall seconds of a run at rest
    # shellcheck disable=SC2086
    mode_input $rest_mode >in.txt
    /usr/bin/time -f '%e' -o t.txt "$1" --area 1000x700 --max-pictures "$2" --threads "$3" \
        <in.txt >/dev/null 2>&1
    cat t.txt
}
for _ in 1 2 3; do
    for build in base new; do
        for threads in 1 2; do
            program=${!build}/apps/relcam-batch
            many=$(wall_of "$program" 41 "$threads")
            one=$(wall_of "$program" 1 "$threads")
            echo "$build $threads $(awk -v a="$many" -v b="$one" 'BEGIN {print (a - b) * 1000 / 40}')"
        done
    done
done | awk '{k = $1 " " $2; if (!(k in least) || $3 < least[k]) least[k] = $3}
    END {for (k in least) print k, least[k]}' | sort | paste -d' ' - - |
    awk '{printf "%s 1 thread %.2f, 2 threads %.2f, ratio %.3f\n", $1, $3, $6, $6 / $3}'

echo
echo "== peak memory (kB) of relcam-batch runs of 50 and 500 pictures"
for n in 50 500; do
    # shellcheck disable=SC2086
    mode_input $rest_mode >in.txt
    /usr/bin/time -f '%M' -o m.txt "$new/apps/relcam-batch" --area 1000x700 --max-pictures "$n" \
        <in.txt >/dev/null 2>&1
    echo "$n pictures: $(cat m.txt)"
done
