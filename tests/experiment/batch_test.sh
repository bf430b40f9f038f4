#!/usr/bin/env bash
# Runs the real relcam-batch on scripted input. Usage: batch_test.sh BINARY CASE
# Each case works in a fresh temporary folder and fails with a message on the first mismatch.
set -euo pipefail
batch=$(realpath "$1")
case_name=$2
readme=$(realpath "$(dirname "$0")/../../README.md")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL ($case_name): $*" >&2; echo "--- output:" >&2; cat out.txt >&2 || true; exit 1; }
blank_lines() { for ((i = 0; i < $1; i++)); do echo; done; }
# Every file is a GIF that an independent reader accepts.
check_gifs() {
    local expected=$1 prefix=$2 first=$3
    local count
    count=$(ls ${prefix}*.gif 2>/dev/null | wc -l)
    [[ $count -eq $expected ]] || fail "expected $expected ${prefix} files, found $count"
    for ((n = first; n < first + expected; n++)); do
        local name
        name=$(printf '%s%04d.gif' "$prefix" "$n")
        [[ -f $name ]] || fail "missing $name"
        giftext "$name" >/dev/null 2>&1 || fail "giftext rejects $name"
        grep -q "^saved:    $name\$" out.txt || fail "$name not reported"
    done
}
run() {  # run ARGS... < input; keeps the exit status in $status
    set +e
    "$batch" "$@" >out.txt 2>err.txt
    status=$?
    set -e
}

case $case_name in
default_german_run)
    # The language, then an empty line per question: the fresh defaults make an accelerated
    # classical run with moving camera and small pictures, 10 of them.
    { echo 1; blank_lines 15; } >in.txt
    run --area 400x300 <in.txt
    [[ $status -eq 0 ]] || fail "exit status $status"
    check_gifs 10 WoKK 0
    grep -q 'answer: "-0.9"' out.txt || fail "final speed default not used"
    [[ $(grep -c '^question:' out.txt) -eq 16 ]] || fail "expected 16 questions"
    # The picture is 160 x 112.
    giftext WoKK0000.gif | grep -q 'Width = 160, Height = 112' || fail "picture size"
    ;;
uniform_sequence)
    { echo 1; echo; echo n; blank_lines 17; } >in.txt
    run --area 400x300 <in.txt
    [[ $status -eq 0 ]] || fail "exit status $status"
    check_gifs 36 WoKK 0
    grep -q '^run ended after 36 pictures$' out.txt || fail "run end not reported"
    ;;
second_run_continues)
    # A first run with the word at x = -60, a second one accepting every default.
    { echo 1; blank_lines 7; echo -60; blank_lines 7; blank_lines 15; } >in.txt
    run --area 400x300 <in.txt
    [[ $status -eq 0 ]] || fail "exit status $status"
    check_gifs 20 WoKK 0
    [[ $(grep -c 'x-Koordinate.*answer: "-60"' out.txt) -eq 2 ]] || fail "previous answer not offered"
    [[ $(grep -c '^run ended after 10 pictures$' out.txt) -eq 2 ]] || fail "two runs expected"
    ;;
refused_focal_length)
    # English; a focal length of 0 is refused with a hint and asked again.
    { echo 2; blank_lines 10; echo 0; echo 0.025; blank_lines 4; } >in.txt
    run --area 400x300 <in.txt
    [[ $status -eq 0 ]] || fail "exit status $status"
    grep -q '^hint:     " The focal length must not be 0 ! "$' out.txt || fail "no hint"
    [[ $(grep -c 'focal length): "  answer:' out.txt) -eq 2 ]] || fail "not asked twice"
    check_gifs 10 WoRK 0
    ;;
input_ends_in_dialogue)
    { echo 1; blank_lines 5; } >in.txt
    run --area 400x300 <in.txt
    [[ $status -ne 0 ]] || fail "exit status 0 for input ending in a dialogue"
    grep -q 'input ended in the middle of a dialogue' err.txt || fail "no message"
    ls *.gif >/dev/null 2>&1 && fail "pictures drawn"
    : >in.txt
    run <in.txt
    [[ $status -ne 0 ]] || fail "empty input: exit status 0"
    ;;
max_pictures_and_failure)
    # A uniform sequence bounded to 3 pictures; the first name is taken by a folder.
    mkdir WoKK0000.gif
    { echo 1; echo; echo n; blank_lines 17; } >in.txt
    run --area 400x300 --max-pictures 3 <in.txt
    # A picture lost: its own exit status, and the other pictures still written.
    [[ $status -eq 3 ]] || fail "exit status $status, expected 3 for a picture not written"
    grep -q '^failed:   could not write WoKK0000.gif$' out.txt || fail "failure not reported"
    [[ -f WoKK0001.gif && -f WoKK0002.gif && ! -e WoKK0003.gif ]] || fail "bound not kept"
    grep -q '^stopped:  after 3 pictures' out.txt || fail "bound not reported"
    ;;
film)
    # Five pictures of a uniform sequence as a film, the third one blocked by a folder.
    mkdir WoKK0002.gif
    { echo 1; echo; echo n; blank_lines 17; } >in.txt
    run --area 400x300 --max-pictures 5 --film --film-delay 7 <in.txt
    [[ $status -eq 3 ]] || fail "exit status $status, expected 3 for a picture not written"
    grep -q '^left out: WoKK0002.gif' out.txt || fail "left-out picture not reported"
    grep -q '^film:     WoKK0000-0004.gif (4 pictures)$' out.txt || fail "film not reported"
    giftext WoKK0000-0004.gif >film.txt 2>&1 || fail "giftext rejects the film"
    [[ $(grep -c 'Image #' film.txt) -eq 4 ]] || fail "expected 4 frames"
    grep -q 'application block' film.txt || fail "no loop block"
    [[ $(grep -c 'DelayTime: 7$' film.txt) -eq 3 && $(grep -c 'DelayTime: 14$' film.txt) -eq 1 ]] ||
        fail "delays: three of 7, the last 14 expected"
    # A film that can't be written leaves no file, and the pictures stay.
    rm -rf WoKK*
    mkdir -p WoKK0000-0004.gif/sub
    run --area 400x300 --max-pictures 5 --film <in.txt
    [[ $status -eq 3 ]] || fail "exit status $status, expected 3 for a film not written"
    grep -q '^failed:   could not write the film WoKK0000-0004.gif$' out.txt || fail "no failure"
    grep -q 'could not write the film' err.txt || fail "no message on stderr"
    [[ -d WoKK0000-0004.gif/sub ]] || fail "the folder in the film's way was touched"
    for n in 0 1 2 3 4; do
        giftext "WoKK000$n.gif" >/dev/null 2>&1 || fail "picture $n spoiled"
    done
    run --film --film-delay 0 </dev/null
    [[ $status -eq 1 ]] || fail "--film-delay 0 accepted"
    run --film --film-delay 65536 </dev/null
    [[ $status -eq 1 ]] || fail "--film-delay 65536 accepted"
    # A delay without a film would do nothing: refused, in either order of the options.
    run --film-delay 7 </dev/null
    [[ $status -eq 1 ]] && grep -q -- 'give --film as well' err.txt || fail "--film-delay without --film"
    run --film-delay 7 --film </dev/null
    [[ $status -ne 1 ]] || fail "--film-delay before --film refused"
    ;;
interrupt)
    # SIGINT ends the run after the current row; the program then ends with the input.
    { echo 1; echo; echo n; echo; echo j; blank_lines 15; } >in.txt
    set +e
    "$batch" --area 800x600 <in.txt >out.txt 2>err.txt &
    pid=$!
    i=0
    while [[ ! -f WoKK0000.gif && $i -lt 600 ]]; do sleep 0.1; i=$((i + 1)); done
    kill -INT "$pid"
    wait "$pid"
    status=$?
    set -e
    [[ $status -eq 0 ]] || fail "exit status $status"
    grep -q '^stopped:  " Berechnung abgebrochen " (interrupted)$' out.txt || fail "stop not reported"
    [[ ! -f WoKK0035.gif ]] || fail "run was not stopped"
    ;;
threads_same_files)
    # A bounded uniform run of large pictures and the default accelerated run of small ones
    # (the camera moving in both): the same files on one thread and on several.
    { echo 1; echo; echo n; echo; echo j; blank_lines 15; } >large.txt
    { echo 1; blank_lines 15; } >small.txt
    for n in 1 2 5; do
        mkdir -p "t$n/large" "t$n/small"
        (cd "t$n/large" && "$batch" --area 800x600 --max-pictures 3 --threads "$n" <../../large.txt \
            >out.txt) || fail "exit status with --threads $n"
        (cd "t$n/small" && "$batch" --threads "$n" <../../small.txt >out.txt) ||
            fail "exit status with --threads $n"
    done
    [[ $(ls t1/*/*.gif | wc -l) -eq 13 ]] || fail "expected 13 pictures, found $(ls t1/*/*.gif | wc -l)"
    for n in 2 5; do
        diff -r t1 "t$n" >/dev/null || fail "--threads $n gives other files than --threads 1"
    done
    run --threads 0 </dev/null
    [[ $status -eq 1 ]] || fail "--threads 0 accepted"
    ;;
large_picture_area_too_small)
    # A single large picture in a drawing area below its header lines is refused with a hint
    # in either language; the small picture asked for instead is drawn and nothing is written.
    { echo 1; echo j; echo; echo j; echo n; blank_lines 11; } >in.txt
    run --area 400x100 <in.txt
    [[ $status -eq 0 ]] || fail "exit status $status"
    grep -q '^hint:     " Die Zeichenfläche ist zu klein für ein großes Bild' out.txt || fail "no German hint"
    grep -q 'failed' out.txt && fail "a file was tried"
    [[ $(ls | grep -cv -e '^in.txt$' -e '^out.txt$' -e '^err.txt$') -eq 0 ]] || fail "files written: $(ls)"
    { echo 2; echo y; echo; echo y; echo n; blank_lines 11; } >in.txt
    run --area 400x100 <in.txt
    [[ $status -eq 0 ]] || fail "exit status $status"
    grep -q '^hint:     " The drawing area is too small for a large picture' out.txt || fail "no English hint"
    ;;
wide_single_picture)
    # A single large picture wider than 1280 pixels is saved whole: 1920 - 2 * 50 + 1 columns.
    { echo 1; echo j; echo; echo j; blank_lines 11; echo wide.gif; } >in.txt
    run --area 1920x1080 <in.txt
    [[ $status -eq 0 ]] || fail "exit status $status"
    grep -q '^saved:    wide.gif$' out.txt || fail "wide.gif not saved"
    giftext wide.gif | grep -q 'Width = 1821,' || fail "not saved whole: $(giftext wide.gif | head -3)"
    ;;
readme_example)
    # The README's example line, run as written, with its program path leading to this build.
    example=$(grep -E '^    \(echo .*\| build/release/apps/relcam-batch ' "$readme") || fail "no example in README"
    [[ $(wc -l <<<"$example") -eq 1 ]] || fail "more than one example line"
    mkdir -p build/release/apps
    ln -s "$batch" build/release/apps/relcam-batch
    set +e
    bash -c "$example" >out.txt 2>err.txt
    status=$?
    set -e
    [[ $status -eq 0 ]] || { cat err.txt >&2; fail "the README example ends with status $status"; }
    check_gifs 10 WoKK 0
    ;;
exact)
    # --exact changes the relativistic picture of an oblique motion and leaves a classical one
    # alone. Answers: one large picture of each, words moving at (0.6, 0.5, 0) c.
    mode() { printf '1\nn\nn\nj\nj\n%s\nn\nn\n-50\n0\n0\n0.025\nn\n-50\n10\n0\n0\n0.6\n0.5\n0\n' "$1"; }
    for relativistic in j n; do
        for flag in "" --exact; do
            mkdir -p "$relativistic$flag"
            (cd "$relativistic$flag" && mode "$relativistic" | "$batch" --area 800x600 \
                --max-pictures 1 $flag >out.txt) || fail "exit status ($relativistic $flag)"
        done
    done
    [[ $(ls j/*.gif n/*.gif j--exact/*.gif n--exact/*.gif | wc -l) -eq 4 ]] || fail "expected 4 pictures"
    cmp -s j/WoRW0000.gif j--exact/WoRW0000.gif && fail "--exact left the oblique picture as it was"
    cmp -s n/WoKW0000.gif n--exact/WoKW0000.gif || fail "--exact changed a classical picture"
    ;;
measured_probe)
    # --measured draws another picture of moving words; --probe prints one line of JSON per
    # picture with exactly the story's keys, its light travelling at c in the camera's frame.
    # Answers: the first large picture of a uniform relativistic sequence, words moving at (0.6, 0.5, 0) c.
    printf '1\nn\nn\nj\nj\nj\nn\nn\n-50\n0\n0\n0.025\nn\n-40\n10\n0\n0\n0.6\n0.5\n0\n' >in.txt
    for flag in photo measured; do
        mkdir -p "$flag"
        (cd "$flag" && "$batch" --area 800x600 --max-pictures 1 --probe 300,230 \
            $([[ $flag == photo ]] || echo "--$flag") <../in.txt >out.txt) || fail "exit status ($flag)"
    done
    cmp -s photo/WoRW0000.gif measured/WoRW0000.gif && fail "--measured left the picture as it was"
    for flag in photo measured; do
        grep '^{' "$flag/out.txt" >"$flag.json"
        [[ $(wc -l <"$flag.json") -eq 1 ]] || fail "expected one story ($flag)"
        /usr/bin/python3 - "$flag.json" "$flag" <<'PY' || fail "the story ($flag)"
import json, math, sys
story = json.loads(open(sys.argv[1]).read())
keys = ["column", "row", "object", "word", "letter", "emitted_at_s", "emitted_from_m",
        "now_at_m", "seen_direction", "aberration_deg", "doppler", "emitted_nm", "received_nm",
        "visible", "brightness"]
assert list(story) == keys, list(story)
assert (story["column"], story["row"]) == (300, 230)
assert story["object"] in ("word", "floor"), story
assert story["object"] == "floor" or (story["word"] in (1, 2) and story["letter"] >= 0), story
travelled = math.dist(story["emitted_from_m"], (0, 0, 0))
if sys.argv[2] == "photo":
    assert story["emitted_at_s"] < 0
    assert abs(-story["emitted_at_s"] * 3e8 - travelled) < 1e-6 * travelled, story
else:
    assert story["emitted_at_s"] == 0 and story["doppler"] == 1, story
    assert story["emitted_from_m"] == story["now_at_m"], story
PY
    done
    run --probe 12 <in.txt
    [[ $status -eq 1 ]] && grep -q -- '--probe needs a pixel' err.txt || fail "a bad --probe accepted"
    run --area 800x600 --max-pictures 1 --probe 5000,10 <in.txt
    [[ $status -eq 0 ]] && grep -q 'lies outside the picture' err.txt || fail "--probe outside"
    ! grep -q '^{' out.txt || fail "a story of a pixel outside the picture"
    ;;
diagram)
    # --diagram writes the spacetime diagram of a single picture as SVG that an XML parser
    # reads, its texts in the run's language, with the probed pixel's light; a run of more
    # pictures and a file that cannot be written are refused with status 3 and no file.
    # Answers: one large relativistic picture, the camera moving at the default -0.99 c.
    for language in 1 2; do
        mkdir -p "d$language"
        yes=$([[ $language == 1 ]] && echo j || echo y)
        { echo $language; echo $yes; echo; echo $yes; echo $yes; blank_lines 10; echo one.gif; } \
            >"d$language/in.txt"
        (cd "d$language" && "$batch" --area 800x600 --diagram d.svg --probe 350,400 <in.txt \
            >out.txt) || fail "exit status (language $language)"
        grep -q '^diagram:  d.svg$' "d$language/out.txt" || fail "the diagram not reported"
        /usr/bin/python3 - "d$language/d.svg" "$language" <<'PY' || fail "the SVG (language $language)"
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == "{http://www.w3.org/2000/svg}svg", root.tag
texts = " | ".join(t.text or "" for t in root.iter("{http://www.w3.org/2000/svg}text"))
german = sys.argv[2] == "1"
own = ["Raumzeit-Diagramm", "Kamera bewegt: v = 0.990 c", "Licht verlässt Wort 1",
       "Pixel (350, 400)", "Lichtkegel des Bildes", "gleichzeitig für die Wörter"] if german else \
      ["Spacetime diagram", "camera moving: v = 0.990 c", "light leaves word 1",
       "pixel (350, 400)", "light cone of the picture", "simultaneous for the words"]
other = ["Spacetime diagram", "light leaves"] if german else ["Raumzeit-Diagramm", "Licht verlässt"]
for label in own:
    assert label in texts, (label, texts)
for label in other:
    assert label not in texts, (label, texts)
assert len(list(root.iter("{http://www.w3.org/2000/svg}polyline"))) > 5
PY
    done
    { echo 1; blank_lines 15; } >in.txt
    run --area 400x300 --diagram many.svg <in.txt
    [[ $status -eq 3 ]] && grep -q 'mehr als ein Bild' err.txt || fail "a run of many pictures: $status"
    [[ ! -e many.svg ]] || fail "a diagram of many pictures written"
    { echo 2; echo y; echo; echo y; blank_lines 11; echo one.gif; } >in.txt
    run --area 800x600 --diagram nofolder/d.svg <in.txt
    [[ $status -eq 3 ]] && grep -q 'could not write the diagram nofolder/d.svg' err.txt ||
        fail "an unwritable diagram: $status"
    ;;
words)
    # --words draws other words and keeps the dialogue as it is; a refused word ends the program
    # before any question, with the hint. Answers: the first picture of the default run.
    { echo 1; blank_lines 15; } >in.txt
    for flag in own words; do
        mkdir -p "$flag"
        if [[ $flag == own ]]; then
            (cd "$flag" && "$batch" --area 400x300 --max-pictures 1 <../in.txt >out.txt) ||
                fail "exit status ($flag)"
        else
            (cd "$flag" && "$batch" --area 400x300 --max-pictures 1 --words "Äpfel" "zug-uhr" \
                <../in.txt >out.txt) || fail "exit status ($flag)"
        fi
    done
    cmp -s own/WoKK0000.gif words/WoKK0000.gif && fail "--words left the picture as it was"
    grep -E '^(question|answer)' own/out.txt >own.txt
    grep -E '^(question|answer)' words/out.txt >words.txt
    [[ -s own.txt ]] && cmp -s own.txt words.txt || fail "--words changed the dialogue"
    run --words "A" "ZUG" <in.txt
    [[ $status -eq 1 ]] && grep -q -- 'A word has 2 to 11 letters' err.txt || fail "a short word accepted"
    [[ ! -s out.txt ]] || fail "a refused word still asked questions"
    run --words "ZUG" "A7" <in.txt
    [[ $status -eq 1 ]] && grep -q 'A7' err.txt || fail "a word with a digit accepted"
    run --words "ZUG" </dev/null
    [[ $status -eq 1 ]] || fail "--words with one word accepted"
    ;;
options)
    run --help </dev/null
    [[ $status -eq 0 ]] && grep -q -- '--max-pictures' out.txt || fail "--help"
    grep -q -- '--film-delay CS' out.txt || fail "--help does not explain --film-delay"
    grep -q -- 'at most what a screen holds: 7680x4320' out.txt || fail "--help names no largest area"
    grep -q -- '--exact' out.txt || fail "--help does not explain --exact"
    grep -q -- '--words FIRST SECOND' out.txt || fail "--help does not explain --words"
    grep -q -- '--measured' out.txt || fail "--help does not explain --measured"
    grep -q -- '--probe X,Y' out.txt || fail "--help does not explain --probe"
    grep -q -- '--diagram FILE.svg' out.txt || fail "--help does not explain --diagram"
    run --area 12 </dev/null
    [[ $status -eq 1 ]] || fail "bad --area accepted"
    # The drawing area is bounded by an 8K screen, and --help says so.
    for area in 7681x4320 7680x4321 100000x100000; do
        run --area "$area" </dev/null
        [[ $status -eq 1 ]] && grep -q 'larger than a screen holds' err.txt || fail "--area $area accepted"
    done
    run --area 7680x4320 </dev/null
    [[ $status -ne 1 ]] || fail "--area 7680x4320 refused"
    run --bogus </dev/null
    [[ $status -eq 1 ]] || fail "unknown option accepted"
    ;;
picture_names)
    # A sequence, then single large pictures: Enter after the sequence offers a free name (the
    # sequence's last picture stays); the names' kinds decide the files' kinds; a taken name is
    # replaced only after "j"; a picture that could not be written gives exit status 3.
    single() { echo j; echo; echo j; blank_lines 11; printf '%s\n' "$@"; }
    { echo 1; blank_lines 15; single ""; single x.png; single x.bmp; single x; single x.gif n "";
      single x.gif j; single nofolder/y.gif; } >in.txt
    cp /dev/null err.txt
    set +e
    env -u XDG_RUNTIME_DIR "$batch" --area 300x240 <in.txt >out.txt 2>err.txt
    status=$?
    set -e
    [[ $status -eq 3 ]] || fail "exit status $status, expected 3 for a picture not written"
    grep -q '^failed:   could not write nofolder/y.gif$' out.txt || fail "failure not reported"
    grep -q 'XDG_RUNTIME_DIR' err.txt && fail "Qt's session warning printed: $(cat err.txt)"
    grep -q "^saved:    WoKK0009.gif$" out.txt || fail "the sequence not saved"
    grep -q 'Bildname"  answer: "WoKK0009-2.gif"$' out.txt || fail "no free name offered"
    grep -q '^saved:    WoKK0009-2.gif$' out.txt || fail "the free name not saved"
    [[ $(giftext WoKK0009.gif | grep -c 'Width = 160') -ge 1 ]] || fail "the sequence's picture replaced"
    grep -q '^saved:    x.gif$' out.txt || fail "a name without a kind did not get .gif"
    [[ $(grep -c 'gibt es schon. Ersetzen (j/n)? "  answer: "[nj]"$' out.txt) -eq 2 ]] ||
        fail "the replace question not asked twice"
    grep -q '^saved:    x-2.gif$' out.txt || fail "after n the offered free name not saved"
    cmp -s x.gif x-2.gif || fail "the same picture under two names differs"
    giftext x.gif >/dev/null 2>&1 || fail "giftext rejects x.gif"
    # PNG and BMP read back by another decoder: the GIF's indices and colours, kind by content.
    /usr/bin/python3 - <<'PY' || fail "PNG or BMP differ from the GIF"
from PIL import Image
gif = Image.open("x.gif")
for name, kind in (("x.png", "PNG"), ("x.bmp", "BMP")):
    other = Image.open(name)
    assert other.format == kind and other.mode == "P", (name, other.format, other.mode)
    assert other.size == gif.size, (name, other.size, gif.size)
    assert list(other.getdata()) == list(gif.getdata()), name
    used = set(gif.getdata())
    g, o = gif.getpalette(), other.getpalette()
    assert all(g[3 * i:3 * i + 3] == o[3 * i:3 * i + 3] for i in used), name
PY
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "ok ($case_name)"
