# Sourced by the end-to-end scripts: a work folder, a virtual X server with a window manager, the
# processes ended and the folder removed on exit, and the helpers that wait for and focus windows.
# The sourcing script sets `artifacts` (an existing folder), `work_prefix` and `failure_shot` (the
# screenshot kept when a check fails) first; it may define `on_failure` to print more.

work=$(mktemp -d "/tmp/${work_prefix}-XXXXXX")
xvfb_pid="" wm_pid="" app_pid=""
cleanup() {
    for pid in $app_pid $wm_pid $xvfb_pid; do
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
            kill -9 "$pid" 2>/dev/null
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [[ -n "${DISPLAY:-}" ]] && import -window root "$artifacts/$failure_shot" 2>/dev/null
    [[ -f "$work/relcam.log" ]] && { echo "--- relcam output"; cat "$work/relcam.log"; }
    declare -F on_failure >/dev/null && on_failure
    exit 1
}
step() { echo "== $*"; }

# Waits up to $1 seconds for a visible window whose name matches $2; prints its id.
wait_window() {
    local limit=$1 pattern=$2 id
    for _ in $(seq $((limit * 10))); do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
focus() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; }

# Xvfb on a display it picks itself (so that tests may run side by side) and a window manager,
# without which Qt's maximised windows keep their first size.
start_x_server() {
    step "X server on a free display"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
    [[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -1 "$work/display")"
    unset QT_QPA_PLATFORM
    matchbox-window-manager -use_titlebar no >"$work/wm.log" 2>&1 &
    wm_pid=$!
    sleep 0.5
}

# Waits for relcam's language question and main window (its id in `main`) and answers German.
answer_german() {
    local question
    question=$(wait_window 30 '^(Eingabe|Input)$') || fail "no language question"
    main=$(wait_window 10 '^relcam') || fail "no main window"
    focus "$question"
    sleep 0.3
    xdotool type --delay 30 '1'
    xdotool key Return
}

# After the language: the information page cleared with a key, as a user starts.
clear_information_page() {
    sleep 1
    focus "$main"
    xdotool key space
    sleep 0.3
}

# A run of the start dialogue from the main window with the blank-separated answers $1, typed
# with $2 ms between keys; Escape ends it once its first picture is drawn.
run_with_answers() {
    local answer question
    focus "$main"
    xdotool key ctrl+r
    for answer in $1; do
        question=$(wait_window 5 '^(Eingabe|Input)$') || fail "the dialogue ended before '$answer'"
        focus "$question"
        xdotool key ctrl+a
        xdotool type --delay "$2" -- "$answer"
        xdotool key Return
        sleep 0.2
    done
    sleep 1
    focus "$main"
    xdotool key Escape
    sleep 0.5
}

# Ctrl+C in the focused window must end relcam (app_pid) within 10 s with status 0.
end_with_ctrl_c() {
    local status=0
    xdotool key ctrl+c
    for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app_pid" 2>/dev/null && fail "relcam still runs after Ctrl+C"
    wait "$app_pid" || status=$?
    app_pid=""
    (( status == 0 )) || fail "relcam ended with status $status"
}
