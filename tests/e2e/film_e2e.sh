#!/usr/bin/env bash
# Drives the real relcam under Xvfb through a whole sequence and its film: German, the default
# run (10 small pictures), then the menu Grafik > "Sequenz als Film speichern...", the offered
# name accepted in the file dialog, and the film checked: its name, its 10 frames, each frame
# the numbered picture of the same number, the pictures unchanged.
#
# usage: film_e2e.sh <relcam executable> <artifact folder>
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb).
set -uo pipefail

relcam=$(realpath "$1")
artifacts=$2
mkdir -p "$artifacts"
artifacts=$(realpath "$artifacts")

if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed (apt-get install xvfb xdotool matchbox-window-manager imagemagick)"
    exit 77
fi
for tool in xdotool matchbox-window-manager import convert identify compare; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work_prefix=relcam-film-e2e
failure_shot=film-e2e-failure.png
source "$(dirname "$0")/x_session.sh"

start_x_server

step "relcam starts in an empty folder; German; the default run of 10 small pictures"
mkdir "$work/run"
cd "$work/run"
"$relcam" >"$work/relcam.log" 2>&1 &
app_pid=$!
answer_german
sleep 1
focus "$main"
xdotool key space
sleep 0.5
xdotool key ctrl+r
answers=0
while question=$(wait_window 3 '^(Eingabe|Input)$'); do
    focus "$question"
    xdotool key Return
    answers=$((answers + 1))
    (( answers < 60 )) || fail "the dialogue does not end"
    sleep 0.2
done
for _ in $(seq 600); do
    [[ -f WoKK0009.gif ]] && break
    sleep 0.1
done
[[ -f WoKK0009.gif ]] || fail "the run did not save its 10th picture"
sleep 1
[[ $(ls | wc -l) -eq 10 ]] || fail "expected the 10 pictures WoKK0000..0009, found: $(ls)"
md5sum WoKK*.gif >"$work/pictures.md5"
import -window root "$artifacts/film-e2e-run.png"

step "Grafik > Sequenz als Film speichern... offers WoKK0000-0009.gif"
focus "$main"
eval "$(xdotool getwindowgeometry --shell "$main")"
# The menu bar: "Aktion" first, then "Grafik"; the film command is the menu's last item.
xdotool mousemove $((X + 75)) $((Y + 10)) click 1
sleep 0.5
xdotool key Up Return
dialog=$(wait_window 10 '^(Save As|Speichern unter)') || fail "no file dialog"
sleep 0.5
focus "$dialog"
xdotool key Return
for _ in $(seq 100); do
    [[ -f WoKK0000-0009.gif ]] && break
    sleep 0.1
done
[[ -f WoKK0000-0009.gif ]] || fail "no film WoKK0000-0009.gif (files: $(ls))"
import -window root "$artifacts/film-e2e.png"

step "the film: 10 frames, each the picture of its number; the pictures unchanged"
frames=$(identify WoKK0000-0009.gif | wc -l)
(( frames == 10 )) || fail "identify lists $frames frames"
for n in 0 5 9; do
    convert "WoKK0000-0009.gif[$n]" "$work/frame.png"
    convert "WoKK000$n.gif" "$work/picture.png"
    differ=$(compare -metric AE "$work/frame.png" "$work/picture.png" null: 2>&1)
    [[ "$differ" == 0 ]] || fail "frame $n differs from WoKK000$n.gif in $differ pixels"
done
[[ "$(identify -format '%T ' WoKK0000-0009.gif)" == "10 10 10 10 10 10 10 10 10 20 " ]] ||
    fail "delays $(identify -format '%T ' WoKK0000-0009.gif)"
md5sum -c --quiet "$work/pictures.md5" || fail "the run's pictures changed"

step "Ctrl+C ends the program"
focus "$main"
end_with_ctrl_c
echo "PASS: screenshot in $artifacts/film-e2e.png"
