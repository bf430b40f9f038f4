#!/usr/bin/env bash
# The live view driven like a user under Xvfb: F5 opens it beside the main window, dragging the
# speed slider changes the picture (pixels counted in two screenshots), a word typed into the
# first word's field changes it and a refused one does not, dragging in the picture turns the
# look, Ctrl+S saves a snapshot that decodes (2:1 with the all-around switch on), Esc closes the
# view, F5 opens it again as it was, and the main window still runs a sequence afterwards.
# The view's own frame counter (RELCAM_LIVE_STATS) gives the frames per second of the drag.
#
# usage: live_view_e2e.sh <relcam executable> <artifact folder> [drag seconds] [answers]
#                         [moves a second]
#   answers: the start dialogue's answers, blank-separated, typed before F5 (a run whose first
#   picture the view then starts from; "-" for none). Exit 0 passed, 1 failed, 77 skipped.
set -uo pipefail

relcam=$(realpath "$1")
artifacts=$2
drag_seconds=${3:-3}
answers=${4:--}
drag_rate=${5:-60}
mkdir -p "$artifacts"
artifacts=$(realpath "$artifacts")

for tool in Xvfb xdotool matchbox-window-manager import convert compare identify; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work_prefix=relcam-live
failure_shot=live-e2e-failure.png
on_failure() { [[ -f "$work/stats" ]] && { echo "--- view figures"; cat "$work/stats"; }; }
source "$(dirname "$0")/x_session.sh"

# The live view's picture area of a screenshot, as its own file.
crop_view() {
    import -window root "$work/shot.png" 2>/dev/null
    convert "$work/shot.png" -crop "$view_geometry" +repage "$1"
}

start_x_server

step "relcam starts; German; the information page is cleared"
cd "$work"
RELCAM_LIVE_STATS="$work/stats" "$relcam" >"$work/relcam.log" 2>&1 &
app_pid=$!
answer_german
clear_information_page

if [[ "$answers" != "-" ]]; then
    step "a run with the answers: $answers"
    run_with_answers "$answers" 20
fi

step "F5 opens the live view"
focus "$main"
xdotool key F5
view=$(wait_window 10 '^relcam - Live-Ansicht$') || fail "F5 opened no live view"
focus "$view"
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$view")"
# The picture: the left part of the view, beside the controls.
view_geometry="$((WIDTH - 380))x$((HEIGHT - 20))+$((X + 10))+$((Y + 10))"
crop_view "$work/before.png"
cp "$work/before.png" "$artifacts/live-e2e-before.png"
convert "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$artifacts/live-e2e-view.png"
read -r _ sx sy sw sh _ hx hy < <(grep '^slider' "$work/stats" | tail -1)
[[ -n "${sh:-}" ]] || fail "the view did not tell where its slider is"

step "dragging the speed slider for $drag_seconds s, $drag_rate moves a second"
grep -q '^drag' "$work/stats" && fail "a drag was counted before any"
xdotool mousemove "$hx" "$hy"
sleep 0.2
# One xdotool call holds the whole drag, back and forth between a tenth and nine tenths of the
# slider (a sweep of 50 moves); its pauses leave room for the moves themselves, so that the
# drag lasts about as long as asked.
moves=$((drag_seconds * drag_rate))
pause=$(awk -v r="$drag_rate" 'BEGIN { printf "%.4f", 0.9 / r }')
chain=(mousedown 1)
for ((i = 1; i <= moves; i++)); do
    p=$((i % 100))
    ((p > 50)) && p=$((100 - p))
    chain+=(mousemove $((sx + sw / 10 + sw * 8 * p / 500)) $((sy + sh / 2)) sleep "$pause")
done
chain+=(mousemove $((sx + sw * 9 / 10)) $((sy + sh / 2)) sleep 0.1)
(sleep "$(awk -v s="$drag_seconds" 'BEGIN { print s * 0.6 }')" &&
    import -window root "$work/mid.png" 2>/dev/null) &
mid_shot=$!
xdotool "${chain[@]}"
xdotool mouseup 1
wait "$mid_shot" || true
sleep 1.5
crop_view "$work/after.png"
cp "$work/after.png" "$artifacts/live-e2e-after.png"
# The whole view half-way through the drag, with its read-outs (the README's picture of it).
if [[ -f $work/mid.png ]]; then
    convert "$work/mid.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage \
        "$artifacts/live-e2e-view-dragged.png"
fi
changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 | cut -d' ' -f1)
echo "   $changed pixels changed"
(( ${changed%.*} > 5000 )) || fail "the picture hardly changed ($changed pixels)"
grep '^drag' "$work/stats" | tail -1 | sed 's/^/   /'

# Pixels that differ between two crops of the picture.
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

step "a word typed into the first field changes the picture; a refused one does not"
read -r _ wx wy < <(grep '^firstword' "$work/stats" | tail -1)
[[ -n "${wy:-}" ]] || fail "the view did not tell where its word field is"
xdotool mousemove "$wx" "$wy" click 1
sleep 0.2
xdotool key ctrl+a
xdotool type --delay 40 'Einstein'
sleep 1.5
crop_view "$work/word.png"
cp "$work/word.png" "$artifacts/live-e2e-word.png"
changed=$(differing "$work/after.png" "$work/word.png")
echo "   $changed pixels changed"
(( ${changed%.*} > 2000 )) || fail "the typed word hardly changed the picture ($changed pixels)"
xdotool key ctrl+a
xdotool type --delay 40 'E=mc2'
sleep 1
crop_view "$work/refused.png"
changed=$(differing "$work/word.png" "$work/refused.png")
echo "   $changed pixels changed by a refused word"
(( ${changed%.*} < 50 )) || fail "a refused word changed the picture ($changed pixels)"
# Esc shows the picture's word again and gives the keys back to the view.
xdotool key Escape
sleep 0.3

step "dragging in the picture turns the look"
read -r _ px py < <(grep '^picture' "$work/stats" | tail -1)
[[ -n "${py:-}" ]] || fail "the view did not tell where its picture is"
chain=(mousemove "$px" "$py" mousedown 1)
for ((i = 1; i <= 60; i++)); do
    chain+=(mousemove $((px + 3 * i)) $((py + i)) sleep 0.015)
done
xdotool "${chain[@]}" mouseup 1
sleep 1.5
crop_view "$work/look.png"
cp "$work/look.png" "$artifacts/live-e2e-look.png"
changed=$(differing "$work/refused.png" "$work/look.png")
echo "   $changed pixels changed"
(( ${changed%.*} > 5000 )) || fail "the drag hardly changed the picture ($changed pixels)"
grep '^look_drag' "$work/stats" | tail -1 | sed 's/^/   /'
grep -q '^look_drag' "$work/stats" || fail "the drag in the picture was not counted"
cp "$work/look.png" "$work/after.png"  # the view as it is closed below

step "Ctrl+S saves a snapshot that decodes"
focus "$view"
xdotool key ctrl+s
dialog=$(wait_window 10 '^Schnappschuss') || fail "no snapshot dialogue"
focus "$dialog"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "$work/snapshot.png"
xdotool key Return
for _ in $(seq 50); do [[ -s "$work/snapshot.png" ]] && break; sleep 0.1; done
[[ -s "$work/snapshot.png" ]] || fail "no snapshot file"
size=$(identify -format '%wx%h' "$work/snapshot.png") || fail "the snapshot does not decode"
[[ "$size" == "544x352" ]] || fail "the snapshot is $size"

step "all around: the picture and its snapshot are 2:1"
read -r _ ax ay < <(grep '^allaround' "$work/stats" | tail -1)
[[ -n "${ay:-}" ]] || fail "the view did not tell where its all-around switch is"
xdotool mousemove "$ax" "$ay" click 1
sleep 1.5
crop_view "$work/around.png"
cp "$work/around.png" "$artifacts/live-e2e-around.png"
focus "$view"
xdotool key ctrl+s
dialog=$(wait_window 10 '^Schnappschuss') || fail "no snapshot dialogue"
focus "$dialog"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "$work/around.gif"
xdotool key Return
for _ in $(seq 50); do [[ -s "$work/around.gif" ]] && break; sleep 0.1; done
size=$(identify -format '%wx%h' "$work/around.gif") || fail "the all-around snapshot does not decode"
[[ "$size" == "544x272" ]] || fail "the all-around snapshot is $size"
xdotool mousemove "$ax" "$ay" click 1
sleep 1

step "Esc closes the view"
focus "$view"
xdotool key Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^relcam - Live' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^relcam - Live' >/dev/null 2>&1 && fail "the view is still open"
grep '^closed' "$work/stats" | sed 's/^/   /'

step "F5 opens the view again as it was closed"
focus "$main"
xdotool key F5
view=$(wait_window 10 '^relcam - Live-Ansicht$') || fail "F5 did not open the view again"
focus "$view"
sleep 1.5
crop_view "$work/again.png"
again=$(compare -metric AE "$work/after.png" "$work/again.png" null: 2>&1 | cut -d' ' -f1)
echo "   $again pixels differ from the view as it was closed"
(( ${again%.*} < 500 )) || fail "the view opened again at other values ($again pixels differ)"
xdotool key Escape
sleep 0.5

step "the main window still runs a sequence"
focus "$main"
xdotool key ctrl+r
count=0
while question=$(wait_window 3 '^(Eingabe|Input)$'); do
    focus "$question"
    xdotool key Return
    count=$((count + 1))
    (( count < 60 )) || fail "the dialogue does not end"
    sleep 0.2
    compgen -G 'Wo*.gif' >/dev/null && break
done
for _ in $(seq 600); do compgen -G 'Wo*.gif' >/dev/null && break; sleep 0.05; done
compgen -G 'Wo*.gif' >/dev/null || fail "no picture of the sequence after 30 s"
focus "$main"
xdotool key Escape
sleep 0.3

step "Ctrl+C ends the program"
end_with_ctrl_c
cp "$work/stats" "$artifacts/live-e2e-figures.txt"
echo "PASS"
