#!/usr/bin/env bash
# The window program under stress, driven like a user under Xvfb with xdotool:
#  1. a run with large pictures; 300 keys typed at once during it (the key buffer keeps 255 of
#     them), then ESC still stops the run: no further picture appears;
#  2. "Grafik laden" (Alt+S) of a bitmap that is garbage and of one that is cut short: a message
#     box each time, and nothing drawn;
#  3. "Grafik speichern" (Ctrl+S) into a folder that cannot exist (its parent is a regular file,
#     which fails for root too): a message box, no file, the offered name unchanged;
#  4. Ctrl+C ends the program with status 0.
# Usage: stress.sh RELCAM [ARTIFACT_FOLDER]. Exit status 77 (skipped) without Xvfb or xdotool.
# RELCAM_STRESS_STRICT=1 also fails on the faults already reported (marked KNOWN below).
set -uo pipefail

relcam=$(realpath "$1")
artifacts=${2:-}
strict=${RELCAM_STRESS_STRICT:-0}

for tool in Xvfb xdotool matchbox-window-manager import convert compare xclip giftext; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
pids=()
relcam_pid=""
failures=0
known=0

cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null
    done
    if [[ -n $artifacts ]]; then
        mkdir -p "$artifacts"
        cp "$work"/*.png "$work"/relcam.log "$artifacts"/ 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

log() { echo "[$(date +%T)] $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# A fault already reported: noted, and a failure only in strict mode.
known_fault() {
    echo "KNOWN FAULT: $*"
    known=$((known + 1))
    [[ $strict == 1 ]] && failures=$((failures + 1))
}
abort() {
    fail "$*"
    exit 1
}
alive() { kill -0 "$relcam_pid" 2>/dev/null; }
gif_count() { find "$work/run" -maxdepth 1 -name '*.gif' | wc -l; }

# A display of our own: Xvfb picks a free number and writes it to the given descriptor.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
display=""
for _ in $(seq 100); do
    display=$(head -n 1 "$work/display")
    [[ -n $display ]] && break
    sleep 0.1
done
[[ -n $display ]] || abort "Xvfb did not start"
export DISPLAY=":$display"
unset QT_QPA_PLATFORM  # the real X11 platform, whatever the caller's environment says
log "Xvfb on $DISPLAY"
matchbox-window-manager -use_titlebar no >"$work/wm.log" 2>&1 &
pids+=($!)

mkdir -p "$work/run"
cd "$work/run" || exit 1
"$relcam" >"$work/relcam.log" 2>&1 &
relcam_pid=$!
pids+=("$relcam_pid")

wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^relcam' | head -1)
[[ -n $wid ]] || abort "the main window did not appear"

# Answers the open input dialog; an empty answer accepts the offered default.
answer() {
    local dialog
    dialog=$(timeout 15 xdotool search --sync --onlyvisible --name '^(Eingabe|Input)$' | head -1)
    [[ -n $dialog ]] || abort "no input dialog for the answer '$1'"
    timeout 10 xdotool windowfocus --sync "$dialog"
    sleep 0.1
    [[ -n $1 ]] && xdotool type --delay 20 "$1"
    xdotool key Return
    sleep 0.3
}
# Every wait on the X server is bounded: a sanitizer build on a busy machine may be slow, but a
# window that never takes the focus must end in a failure, not in a hang.
focus_main() {
    timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null
    sleep 0.2
}
# The id of a visible message box (captioned with the program's name, unlike the main window).
message_box() {
    local w
    for w in $(xdotool search --onlyvisible --name '^relcam$' 2>/dev/null); do
        [[ $w != "$wid" ]] && echo "$w" && return 0
    done
    return 1
}
wait_message_box() {
    local i box
    for i in $(seq 150); do
        box=$(message_box) && echo "$box" && return 0
        sleep 0.1
    done
    return 1
}
# The file dialog's name field: select it, and type a path or copy its text.
file_dialog_open() {
    local i active
    for i in $(seq 50); do
        active=$(xdotool getactivewindow 2>/dev/null)
        if [[ -n $active && $active != "$wid" ]]; then
            sleep 0.3
            return 0
        fi
        sleep 0.1
    done
    return 1
}
offered_name() {
    printf '' | xclip -selection clipboard
    xdotool key ctrl+a ctrl+c
    sleep 0.2
    timeout 5 xclip -o -selection clipboard 2>/dev/null
}
shot() { import -window "$wid" "$work/$1.png"; }
# Pixels that differ between two screenshots of the drawing area (menu and status bar left out).
drawing_changes() {
    convert "$work/$1.png" -crop 1280x900+0+30 +repage "$work/crop1.png"
    convert "$work/$2.png" -crop 1280x900+0+30 +repage "$work/crop2.png"
    compare -metric AE "$work/crop1.png" "$work/crop2.png" null: 2>&1 | cut -d' ' -f1
    rm -f "$work/crop1.png" "$work/crop2.png"
}

# The language, then the information page is cleared with a key.
answer 1
sleep 0.5
focus_main
xdotool key space
sleep 0.3

# 1. A uniform run of 36 large pictures (the defaults with "n" to the accelerated motion and
#    "j" to the large pictures).
log "start a run"
xdotool key ctrl+r
for a in "" n "" j "" "" "" "" "" "" "" "" "" "" "" "" "" "" ""; do
    answer "$a"
done
for _ in $(seq 900); do
    [[ $(gif_count) -ge 2 ]] && break
    sleep 0.1
done
[[ $(gif_count) -ge 2 ]] || abort "no pictures are being saved"
focus_main
names=({a..z} {0..9})
keys=()
for _ in $(seq 300); do
    keys+=("${names[RANDOM % ${#names[@]}]}")
done
xdotool key --delay 0 "${keys[@]}"
log "300 keys typed; $(gif_count) pictures so far"
alive || abort "relcam died while keys were typed"
sleep 1
xdotool key Escape
sleep 1
stopped_at=$(gif_count)
sleep 3
after=$(gif_count)
log "after ESC: $stopped_at pictures, 3 s later $after"
[[ $after -eq $stopped_at ]] || fail "pictures still appear after ESC ($stopped_at, then $after)"
[[ $after -lt 36 ]] || fail "the run was not stopped: all 36 pictures are there"
for f in "$work"/run/*.gif; do
    giftext "$f" >/dev/null 2>&1 || fail "$(basename "$f") does not decode"
done
alive || abort "relcam ended after ESC"
shot stopped

# 2. Loading bitmaps that cannot be read.
printf 'BM\x36\x00\x00\x00garbage, no bitmap at all' >"$work/garbage.bmp"
convert -size 400x300 xc:blue "BMP3:$work/whole.bmp"
head -c 20000 "$work/whole.bmp" >"$work/cut.bmp"
load_bad_bitmap() {  # load_bad_bitmap FILE KNOWN_FAULT_TEXT
    local file=$1 known_text=${2:-} box changes
    focus_main
    shot before-load
    xdotool key alt+s
    file_dialog_open || abort "the open dialog did not appear"
    xdotool key ctrl+a
    xdotool type --delay 10 "$file"
    xdotool key Return
    if box=$(wait_message_box); then
        log "message box for $(basename "$file")"
        timeout 10 xdotool windowfocus --sync "$box" 2>/dev/null
        xdotool key Return
        sleep 0.5
        message_box >/dev/null && fail "the message box did not close"
    else
        if [[ -n $known_text ]]; then
            known_fault "$known_text"
        else
            fail "no message for the unreadable bitmap $(basename "$file")"
        fi
    fi
    alive || abort "relcam died loading $(basename "$file")"
    sleep 0.3
    shot "after-load-$(basename "$file" .bmp)"
    changes=$(drawing_changes before-load "after-load-$(basename "$file" .bmp)")
    if [[ $changes != 0 ]]; then
        if [[ -n $known_text ]]; then
            known_fault "$changes pixels drawn from $(basename "$file")"
        else
            fail "$changes pixels of the drawing changed by loading $(basename "$file")"
        fi
    fi
}
log "load a garbage bitmap"
load_bad_bitmap "$work/garbage.bmp"
log "load a bitmap cut short"
load_bad_bitmap "$work/cut.bmp"

# 3. Saving where no file can be written: the parent of the name is a regular file.
log "save into a folder that cannot exist"
echo "a regular file" >"$work/plain"
focus_main
xdotool key ctrl+s
file_dialog_open || abort "the save dialog did not appear"
offered=$(offered_name)
log "offered name: '$offered'"
xdotool key ctrl+a
xdotool type --delay 10 "$work/plain/bild.bmp"
xdotool key Return
if box=$(wait_message_box); then
    timeout 10 xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key Return
    sleep 0.5
else
    fail "no message for a picture that could not be saved"
    xdotool key Escape
fi
[[ $(cat "$work/plain") == "a regular file" ]] || fail "the regular file was changed"
alive || abort "relcam died saving"
focus_main
xdotool key ctrl+s
file_dialog_open || abort "the save dialog did not appear again"
again=$(offered_name)
xdotool key Escape
sleep 0.3
[[ $again == "$offered" ]] || fail "the offered name changed after the failed save: '$offered' -> '$again'"
[[ -z $(find "$work/run" -name '*.bmp' -o -name '*.BMP') ]] || fail "a bitmap file was written"

# 4. Ctrl+C ends the program.
log "Ctrl+C"
focus_main
xdotool key ctrl+c
for _ in $(seq 100); do
    alive || break
    sleep 0.1
done
if alive; then
    fail "Ctrl+C did not end relcam"
else
    wait "$relcam_pid"
    status=$?
    [[ $status -eq 0 ]] || fail "relcam ended with status $status"
fi
if grep -qE 'AddressSanitizer|runtime error:|LeakSanitizer' "$work/relcam.log"; then
    fail "sanitizer report in relcam's output"
    cat "$work/relcam.log"
fi

echo "$failures failures, $known known faults"
[[ $failures -eq 0 ]]
