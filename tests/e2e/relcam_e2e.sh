#!/usr/bin/env bash
# Drives the real relcam under Xvfb the way a student would: answers the language question,
# reads the information page, clears it with a key, presses ESC while nothing runs, starts a
# run with Ctrl+R, accepts every default with Enter and waits until all its pictures are saved
# (the idle ESC must not stop it); starts a second run in which a number is refused (the bell
# must draw nothing), checks the caption at its first saved GIF, opens a menu and closes it with
# Escape, stops the run with the next ESC and ends the program with Ctrl+C. Keeps a screenshot
# of the running picture.
#
# usage: relcam_e2e.sh <relcam executable> <artifact folder> [copy of the screenshot]
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb).
set -uo pipefail

relcam=$(realpath "$1")
artifacts=$2
screenshot_copy=${3:-}
mkdir -p "$artifacts"
artifacts=$(realpath "$artifacts")

if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed (apt-get install xvfb xdotool matchbox-window-manager imagemagick)"
    exit 77
fi
for tool in xdotool xwininfo matchbox-window-manager import convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work_prefix=relcam-e2e
failure_shot=relcam-e2e-failure.png
source "$(dirname "$0")/x_session.sh"

# Mean brightness (0..1) of a rectangle of the screen.
brightness() {
    import -window root "$work/probe.png" 2>/dev/null
    convert "$work/probe.png" -crop "$1" -colorspace Gray -format '%[fx:mean]' info:
}

start_x_server

step "relcam starts in an empty folder ($work) and asks for the language"
cd "$work"
"$relcam" >"$work/relcam.log" 2>&1 &
app_pid=$!
answer_german
[[ "$(xdotool getwindowname "$main")" == "relcam" ]] || fail "caption is not the program name"

step "the German information page is shown and a key clears it"
text_area="700x300+10+30"
for _ in $(seq 50); do
    page=$(brightness "$text_area")
    awk "BEGIN { exit !($page < 0.97) }" && break
    sleep 0.1
done
awk "BEGIN { exit !($page < 0.97) }" || fail "no information page (brightness $page)"
import -window root "$artifacts/relcam-e2e-info.png"
focus "$main"
xdotool key space
for _ in $(seq 30); do
    cleared=$(brightness "$text_area")
    awk "BEGIN { exit !($cleared > 0.999) }" && break
    sleep 0.1
done
awk "BEGIN { exit !($cleared > 0.999) }" || fail "the page was not cleared (brightness $cleared)"

gif_count() { find . -maxdepth 1 -name 'Wo*.gif' | wc -l; }
# The drawing area is white but for the open dialog $1: the bell of a refused answer draws
# nothing (a font would show it as a box).
expect_blank_drawing() {
    local x y w h darkest
    # xwininfo gives the dialog's absolute place (xdotool's is off under a reparenting window
    # manager); the margin covers the frame the window manager draws around it.
    read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $NF } /Height:/ { h = $NF }
        END { print x, y, w, h }')
    import -window root "$work/bell.png" 2>/dev/null
    darkest=$(convert "$work/bell.png" -fill white \
        -draw "rectangle $((x - 30)),$((y - 30)) $((x + w + 30)),$((y + h + 30))" \
        -crop 1280x940+0+25 -colorspace Gray -format '%[fx:minima]' info:)
    awk "BEGIN { exit !($darkest == 1) }" || {
        cp "$work/bell.png" "$artifacts/relcam-e2e-bell.png"
        fail "something was drawn for the bell (darkest pixel $darkest)"
    }
}

# The next question of the dialogue; fails when the dialogue has ended (the caption no longer
# names the input) or no question comes within 10 s.
next_question() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name '^(Eingabe|Input)$' 2>/dev/null | head -1)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        [[ "$(xdotool getwindowname "$main")" == *" Eingabe der Parameter "* ]] || return 1
        sleep 0.1
    done
    return 1
}

# Ctrl+R, then Enter to every question until the dialogue ends. An argument N:TEXT types TEXT
# over the default of the N-th question; N:refuse types an "x" after the default of the N-th
# question (a number), which is refused and asked again, and then takes the "x" back.
start_run_with_defaults() {
    local question arg typed
    xdotool key ctrl+r
    question=$(wait_window 10 '^(Eingabe|Input)$') || fail "Ctrl+R asks no question"
    answers=0
    while true; do
        focus "$question"
        answers=$((answers + 1))
        (( answers < 60 )) || fail "the dialogue does not end"
        for arg in "$@"; do
            [[ "${arg%%:*}" == "$answers" ]] || continue
            typed=${arg#*:}
            if [[ "$typed" == refuse ]]; then
                xdotool key End
                xdotool type 'x'
                xdotool key Return
                sleep 0.5
                question=$(wait_window 3 '^(Eingabe|Input)$') ||
                    fail "a refused number was not asked again"
                expect_blank_drawing "$question"
                focus "$question"
                xdotool key End BackSpace
            else
                xdotool key ctrl+a
                xdotool type --delay 30 "$typed"
            fi
        done
        xdotool key Return
        sleep 0.2
        question=$(next_question) || break
    done
    (( answers >= 10 )) || fail "only $answers questions were asked"
    echo "   $answers questions answered"
}

step "ESC pressed while nothing runs; Ctrl+R starts the dialogue; Enter accepts every default"
focus "$main"
xdotool key Escape
start_run_with_defaults

step "the idle ESC does not count: the default run saves all its 10 pictures"
for _ in $(seq 600); do
    (( $(gif_count) >= 10 )) && break
    sleep 0.1
done
sleep 1
(( $(gif_count) == 10 )) || fail "$(gif_count) pictures saved by the default run instead of 10"

step "a second run of 100 pictures with a refused number (the bell draws nothing)"
start_run_with_defaults 8:refuse 14:100
for _ in $(seq 600); do
    (( $(gif_count) > 10 )) && break
    sleep 0.05
done
(( $(gif_count) > 10 )) || fail "no GIF file of the second run after 30 s"
caption=$(xdotool getwindowname "$main")
[[ "$caption" == *" Berechnung des Bildes "* ]] || fail "caption is '$caption'"
echo "   caption: '$caption'"

step "a menu opened and closed with Escape during the run; the next ESC stops the run"
focus "$main"
# Waits up to 3 s until relcam shows $1 windows (an open menu is one of them).
expect_windows() {
    for _ in $(seq 30); do
        (( $(xdotool search --onlyvisible --pid "$app_pid" | wc -l) == $1 )) && return 0
        sleep 0.1
    done
    return 1
}
windows=$(xdotool search --onlyvisible --pid "$app_pid" | wc -l)
xdotool mousemove 30 10 click 1  # the menu Aktion
expect_windows $((windows + 1)) || fail "the menu did not open"
xdotool key Escape
expect_windows "$windows" || fail "Escape left the menu open"
sleep 0.3
xdotool key Escape
sleep 1
before=$(gif_count)
sleep 1.5
after=$(gif_count)
(( before == after )) || fail "pictures are still being saved after ESC ($before, then $after)"
(( after < 110 )) || fail "the second run was not stopped: all its pictures are there"
echo "   $after picture(s) saved"
import -window root "$artifacts/relcam-e2e.png"
[[ -n "$screenshot_copy" ]] && cp "$artifacts/relcam-e2e.png" "$screenshot_copy"
if command -v giftext >/dev/null; then
    for gif in Wo*.gif; do giftext "$gif" >/dev/null || fail "$gif is not a readable GIF"; done
fi

step "Ctrl+C ends the program"
focus "$main"
end_with_ctrl_c
echo "PASS: screenshot in $artifacts/relcam-e2e.png"
