#!/usr/bin/python3
"""Feeds relcam-batch a table of bad answers and checks what comes out.

For every case: no crash (a signal or a sanitizer report), no hang (a time limit), the exit
status the program documents (0, or 2 when the input ends in the middle of a dialogue), every
question that got a bad answer asked again, the hint a refused value needs, every file that was
written reported and readable by giflib, no picture without a scene in it where one should be
seen, and nothing left behind of a file that could not be written.

Usage: bad_input_sweep.py RELCAM_BATCH [--reduced] [--only SUBSTRING] [--verbose]
--reduced runs a smaller table (for the slow sanitizer build)."""

import argparse
import concurrent.futures
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from batch_io import SANITIZER_MARKS, decode_gif, remove_folder, run_batch  # noqa: E402

# The questions of the three kinds of run, in the order the fresh program asks them.
ACCELERATED = ["single", "accel", "colour", "large", "rel", "camera", "doppler",
               "x", "y", "z", "focal", "turn", "x2a", "count", "final"]
UNIFORM = ["single", "accel", "colour", "large", "rel", "camera", "doppler",
           "x", "y", "z", "focal", "turn", "x2", "dx", "y2", "dy", "vx", "vy", "vz"]
SINGLE = ["single", "colour", "large", "rel", "camera", "doppler",
          "x", "y", "z", "focal", "turn", "vx", "vy", "vz", "name"]

# How each question is recognised among the printed prompts (German).
PROMPTS = {
    "lang": "deutsch (1)", "single": "einzelnes Bild", "accel": "beschleunigt",
    "colour": "farbig", "large": "grosses Bild", "rel": "relativistisches Bild",
    "camera": "Kamera bewegt", "doppler": "Doppler", "x": "x-Koordinate",
    "y": "y-Koordinate", "z": "z-Koordinate", "focal": "Brennweite", "turn": "nachgef",
    "x2": "=x2", "dx": "=deltax", "y2": "=y2", "dy": "=deltay", "x2a": "= x2",
    "count": "Anzahl der Bilder", "final": "Endgeschwindigkeit", "vx": "x-Richtung",
    "vy": "y-Richtung", "vz": "z-Richtung", "name": "Bildname",
}

LONG_LINE = "7" * 5000 + "x" * 5000  # 10 000 characters
# Texts that are no number. (An empty line is no bad answer: it keeps the offered default.)
NOT_A_NUMBER = ["abc", "1,5e", "  ", "0x", "1e999", "-1e999", "1.8e308", LONG_LINE,
                "\x01\x02\x1b[2J\x7f", b"\xff\xfe\xc3(", "\t", "1.2.3", "--5", ".", "e5",
                "nan", "inf", "1e", "5 5"]
NOT_AN_INTEGER = NOT_A_NUMBER + ["1.5", "2147483648", "-2147483649", "99999999999999999999"]
# Answers that are none of J, N, Y, j, n, y as their last character.
NOT_A_LETTER = ["ja", "  ", LONG_LINE, "\x01\x02", b"\xe4\xff", "\x1b[0m", "?", "0", "ü",
                "Ja "]

DEFAULT_ARGS = ["--area", "400x300", "--max-pictures", "3"]
BATCH_ENDED = "input ended in the middle of a dialogue"

# Hints of the left status panel for refused values.
SPEED_LIMIT = "Ein relativistischer Körper muss langsamer als das Licht sein"
FINAL_SPEED_LIMIT = "Die Endgeschwindigkeit muss zwischen 0 und 1 liegen"
COUNT_HINT = "Eine beschleunigte Bewegung braucht mindestens 2 Bilder"
DISTANCE_HINT = "x2 muss sich von der x-Koordinate des Wortes unterscheiden"
TOO_SLOW_HINT = "Zu kleine Endgeschwindigkeit"
FOCAL_LENGTH_HINT = "Die Brennweite darf nicht 0 sein"
LARGE_AREA_HINT = "Die Zeichenfläche ist zu klein für ein großes Bild"
ENDLESS_HINT = "Die Folge endet nie"


def dialogue(order, lang="1", **answers):
    """The input lines for a run: the language, then one line per question of order (an empty
    line keeps the default); an answer given as a list is several lines (for refused answers)."""
    lines = []
    for key in ["lang"] + order:
        value = lang if key == "lang" else answers.pop(key, "")
        lines.extend(value if isinstance(value, list) else [value])
    assert not answers, f"questions not in this run: {answers}"
    return lines


def accelerated(**answers):
    return dialogue(ACCELERATED, **answers)


def uniform(**answers):
    answers.setdefault("accel", "n")
    return dialogue(UNIFORM, **answers)


def single_large(**answers):
    answers.setdefault("single", "j")
    answers.setdefault("large", "j")
    answers.setdefault("name", "bild.gif")
    return dialogue(SINGLE, **answers)


def asked(result, key):
    prompt = PROMPTS[key]
    questions = result.questions()
    if prompt.startswith("="):
        return sum(1 for q in questions if q == prompt[1:])
    return sum(1 for q in questions if prompt in q)


class Case:
    def __init__(self, name, lines, args=None, status=0, pictures=None, look="scene",
                 expect=(), asked=None, prepare=None, reduced=True, known_fault=None,
                 check=None, tail=b"\n"):
        self.name = name
        self.lines = lines
        self.args = DEFAULT_ARGS if args is None else args
        self.status = status
        self.pictures = pictures  # number of pictures saved, or None for any number
        self.look = look  # "scene", "words" or "any": what every saved picture must show
        self.expect = expect  # texts that the output (stdout and stderr) must contain
        self.asked = asked or {}  # question key -> how often it is asked
        self.prepare = prepare
        self.reduced = reduced  # part of the reduced table
        self.known_fault = known_fault  # a fault already reported: noted, not failed
        self.check = check  # further check: function(result) -> list of problems
        self.tail = tail


def all_grey(result):
    """A grey-scale run: every pixel of every picture is grey."""
    for name in result.saved:
        picture, _ = decode_gif(os.path.join(result.folder, name))
        if picture and any(c[0] != c[1] or c[1] != c[2] for c in picture.colours()):
            return [f"{name} is not grey"]
    return []


def make_file(name, content=b"x"):
    def prepare(folder):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(content)
    return prepare


# ---------------------------------------------------------------------------------------------
# The table.

def garbage_cases():
    cases = []
    # Every number question refuses every kind of garbage and is asked again until it gets a
    # number. Each run leads to the pictures of a sound run.
    numbers = [
        ("x", accelerated, "-50"), ("y", accelerated, "0"), ("z", accelerated, "0"),
        ("focal", accelerated, "0,025"), ("x2a", accelerated, "300"),
        ("final", accelerated, "-0.9"), ("x2", uniform, "-30"), ("dx", uniform, "10"),
        ("y2", uniform, "0"), ("dy", uniform, "0"),
    ]
    for key, kind, good in numbers:
        cases.append(Case(f"garbage for {key}", kind(**{key: NOT_A_NUMBER + [good]}),
                          asked={key: len(NOT_A_NUMBER) + 1}, pictures=3,
                          reduced=key in ("x", "final", "dx")))
    for key in ("vx", "vy", "vz"):
        cases.append(Case(f"garbage for relativistic {key}",
                          uniform(rel="j", **{key: NOT_A_NUMBER + ["0.5" if key == "vx" else "0"]}),
                          asked={key: len(NOT_A_NUMBER) + 1}, pictures=3, reduced=key == "vy"))
    cases.append(Case("garbage for the language", ["3", "0", "-1"] + NOT_AN_INTEGER + accelerated(),
                      asked={"lang": len(NOT_AN_INTEGER) + 4}, pictures=3))
    cases.append(Case("garbage for the picture count", accelerated(count=NOT_AN_INTEGER + ["3"]),
                      asked={"count": len(NOT_AN_INTEGER) + 1}, pictures=3, reduced=False))
    # The three questions that insist on one of the six answer letters.
    for key in ("large", "rel", "camera"):
        cases.append(Case(f"other letters for {key}", accelerated(**{key: NOT_A_LETTER + ["n"]}),
                          asked={key: len(NOT_A_LETTER) + 1}, pictures=3, reduced=key == "rel"))
    # The others take any character, anything but a yes letter meaning no.
    cases.append(Case("other letters for the yes/no questions",
                      accelerated(single="ja", accel="  ", colour=b"\xff", doppler="\x01",
                                  turn=LONG_LINE)[:13] + ["-30", "10", "0", "0", "", "", ""],
                      asked={"accel": 1, "x2": 1, "vx": 1}, pictures=3, check=all_grey))
    cases.append(Case("yes in English in a German dialogue",
                      single_large(single="Y", colour="y", large="Y"), pictures=1,
                      expect=["saved:    bild.gif"]))
    return cases


def limit_cases():
    c = []
    # Velocities at and beyond light speed: a relativistic body is asked again.
    for v in ("1", "-1", "1.5", "-7"):
        c.append(Case(f"relativistic camera vx = {v}", uniform(rel="j", vx=[v, "", "", "0.5"]),
                      expect=[SPEED_LIMIT], asked={"vx": 2, "vy": 2, "vz": 2}, pictures=3,
                      reduced=v == "1"))
    c.append(Case("relativistic words |v| = 1.13 from its parts",
                  single_large(rel="j", camera="n", vx=["0.8", "0.8", "", "0.5", "0"], vy=[]),
                  expect=[SPEED_LIMIT], asked={"vx": 2}, pictures=1))
    c.append(Case("relativistic words vz = -1", single_large(rel="j", camera="n", vz=["-1", "", "", "0"]),
                  expect=[SPEED_LIMIT], asked={"vx": 2, "vz": 2}, pictures=1, reduced=False))
    c.append(Case("relativistic words just below light speed",
                  single_large(rel="j", camera="n", vx="0.9999999999999"),
                  pictures=1, look="any", reduced=False))
    c.append(Case("relativistic camera just below light speed",
                  single_large(rel="j", vx="-0.9999999999999"), pictures=1, look="any",
                  reduced=False))
    # A classical run takes any speed: the camera faster than light shows a second image. A
    # camera that moves away from the words at light speed sees nothing of them (the light from
    # ahead of it never catches up), so that picture may be empty.
    for v in ("1", "-1", "2", "-2"):
        c.append(Case(f"classical camera vx = {v}", uniform(vx=v), pictures=3,
                      look="any" if v == "1" else "scene", reduced=v == "2"))
    for v in ("1", "2", "-3"):
        # Words faster than light towards the camera cannot be seen: any picture will do.
        c.append(Case(f"classical words vx = {v}", single_large(camera="n", vx=v), pictures=1,
                      look="any", reduced=False))
    # The final speed of an accelerated run must lie strictly between 0 and 1 in magnitude.
    for rel in ("n", "j"):
        for v in ("1", "-1", "0", "1.5"):
            c.append(Case(f"final speed {v} (relativistic {rel})",
                          accelerated(rel=rel, final=[v, "-0.9"]), expect=[FINAL_SPEED_LIMIT],
                          asked={"final": 2}, pictures=3, reduced=v == "1"))
    # A small final speed still accelerates (gamma - 1 must not cancel to 0, or the run would
    # never end and show NaN positions); one too small for any acceleration is asked again.
    c.append(Case("final speed 1e-9, moving words",
                  accelerated(camera="n", final="1e-9", count="3"), args=["--area", "400x300",
                  "--max-pictures", "5"], pictures=3, expect=["run ended after 3 pictures"]))
    c.append(Case("final speed 1e-300", accelerated(final=["1e-300", "-0.9"]),
                  asked={"final": 2}, pictures=3, expect=[TOO_SLOW_HINT]))
    # Picture counts.
    for n in ("0", "1", "-5"):
        c.append(Case(f"picture count {n}", accelerated(count=[n, "2"]), expect=[COUNT_HINT],
                      asked={"count": 2}, pictures=2, reduced=n == "-5"))
    c.append(Case("picture count 2147483647, bounded by --max-pictures",
                  accelerated(count="2147483647"), pictures=3,
                  expect=["stopped:  after 3 pictures"]))
    # X2 equal to WordX.
    c.append(Case("accelerated x2 = word x", accelerated(x="-50", x2a=["-50.0", "-5e1", "300"]),
                  expect=[DISTANCE_HINT], asked={"x2a": 3}, pictures=3))
    c.append(Case("uniform x2 = word x gives one picture", uniform(x2="-50"), pictures=1,
                  expect=["run ended after 1 picture"]))
    # A uniform run whose steps never reach x2 or y2 is refused: its four answers are asked
    # again (the x2 list holds the first round and the second x2).
    c.append(Case("uniform run that never ends is asked again",
                  uniform(x2=["", "0", "", "", ""], dx="10"), expect=[ENDLESS_HINT],
                  asked={"x2": 2, "dx": 2, "dy": 2}, pictures=3))
    c.append(Case("uniform run moving away from x2 and y2 is asked again",
                  uniform(x2=["", "-10", "", "5", ""], dx="10"), expect=[ENDLESS_HINT],
                  asked={"x2": 2, "dx": 2}, pictures=3, reduced=False))
    # Focal lengths and positions far off the usual values. A focal length of 0 (also one that
    # reads as 0) is asked again.
    c.append(Case("focal length 0", single_large(rel="j", focal=["0", "-0", "1e-400", "0,025"]),
                  expect=[FOCAL_LENGTH_HINT], asked={"focal": 4}, pictures=1))
    for f in ("-0,025", "1e-300", "1e300"):
        c.append(Case(f"focal length {f}", single_large(rel="j", focal=f), pictures=1,
                      look="any" if f == "1e300" else "scene", reduced=f == "-0,025"))
    c.append(Case("word at the camera", single_large(x="0", turn="j"), pictures=1, look="any",
                  reduced=False))
    c.append(Case("words very far away", accelerated(x="-1e12", x2a="1e12"), pictures=3,
                  look="any", reduced=False))
    c.append(Case("accelerated x2 whose distance to the word overflows",
                  accelerated(x="-1e308", x2a=["1e308", "300"]), expect=[DISTANCE_HINT],
                  asked={"x2a": 2}, pictures=3, look="any", reduced=False))
    c.append(Case("accelerated run to x2 = 1e200", accelerated(x2a="1e200"), pictures=3,
                  look="any", reduced=False))
    # With the words moving, the floor rests around the camera: a camera turned towards a word
    # far beyond 1e154 m (whose square overflows) must still show it, not a NaN picture.
    for y in ("1e200", "-1e300"):
        c.append(Case(f"camera turned to a word at y = {y}",
                      single_large(camera="n", y=y, turn="j"), pictures=1,
                      reduced=y == "1e200"))
    return c


def name_cases():
    c = []
    ok = lambda name: Case(f"picture name {name!r:.40}", single_large(name=name), pictures=1,
                           reduced=False)
    c.append(ok("Grüße ärger.gif"))
    c.append(ok("  "))
    c.append(ok("a\x01b.gif"))
    c.append(Case("picture name in invalid UTF-8 is read as Windows-1252",
                  single_large(name=b"\xe4rger\x80.gif"), pictures=1,
                  expect=["saved:    ärger€.gif"]))
    # Names that cannot be written: said so, nothing left behind, the program goes on, and the
    # exit status tells that a picture was lost. A name without a picture's extension gets
    # ".gif"; a name that is taken (a folder, a link to the full device) is replaced only after
    # "j".
    def make_folder(name):
        return lambda folder: os.mkdir(os.path.join(folder, name))

    def make_link(name, target):
        return lambda folder: os.symlink(target, os.path.join(folder, name))

    bad = [("in a folder that does not exist", "nofolder/bild.gif", None, []),
           ("under a regular file", "somefile/bild.gif", make_file("somefile"), []),
           ("that is a folder", "ordner.gif", make_folder("ordner.gif"), ["j"]),
           ("of 10 000 characters", LONG_LINE, None, []),
           ("on a full disk", "voll.gif", make_link("voll.gif", "/dev/full"), ["j"])]
    for what, name, prepare, replace in bad:
        written = name if name.lower().endswith((".gif", ".png", ".bmp")) else name + ".gif"
        shown = written if len(written) < 100 else written[:50]
        c.append(Case(f"picture name {what}",
                      single_large(name=[name] + replace) +
                      accelerated(single="n", accel="j", large="n")[1:], prepare=prepare,
                      status=3, pictures=3, expect=["could not write " + shown],
                      check=lambda r, written=written: [] if r.failed == [written] else
                      [f"expected one failure for the name, got {r.failed!r:.200}"],
                      reduced=what in ("under a regular file", "on a full disk")))
    return c


def ending_cases(full_runs):
    """Input that ends at every point of a dialogue; full_runs maps a name to complete input."""
    c = []
    for kind, lines in full_runs.items():
        step = 1
        for k in range(0, len(lines), step):
            # After the language line the input ends between runs, which is no error.
            c.append(Case(f"input ends after {k} lines of the {kind} dialogue", lines[:k],
                          status=0 if k == 1 else 2, pictures=0,
                          expect=[] if k == 1 else [BATCH_ENDED],
                          check=lambda r, k=k: [] if len(r.questions()) == k else
                          [f"{len(r.questions())} questions answered, expected {k}"],
                          reduced=(k % 4 == 1)))
    c.append(Case("input ends while a refused number is asked again",
                  accelerated()[:8] + ["abc"], status=2, pictures=0,
                  expect=[BATCH_ENDED + ', at the question " x-Koordinate']))
    c.append(Case("last line without a newline", accelerated(final="-0.9"), tail=b"", pictures=3))
    c.append(Case("lines ending in CR LF", [l + "\r" for l in accelerated(x="-60")], pictures=3,
                  expect=['answer: "-60"']))
    c.append(Case("input ends in the second run's dialogue",
                  accelerated(count="2") + ["", "", ""], status=2, pictures=2,
                  expect=[BATCH_ENDED, "run ended after 2 pictures"]))
    c.append(Case("a second run continues the numbering with the previous answers",
                  accelerated(count="2", final=["nan", "-0.5"]) + accelerated(count="2")[1:],
                  pictures=4, expect=["saved:    WoKK0003.gif"], asked={"final": 3}))
    return c


def option_cases():
    c = []
    for args in (["--area", "0x0"], ["--area", "400x"], ["--area", "-400x300"],
                 ["--max-pictures", "0"], ["--max-pictures", "-5"], ["--max-pictures", "abc"],
                 ["--max-pictures"], ["--area", "99999999x300"]):
        c.append(Case(f"option {' '.join(args)}", accelerated(), args=args, status=1,
                      pictures=0, expect=["relcam-batch: "], reduced=False))
    # A large picture that does not fit is refused; the small one asked for instead is not saved.
    c.append(Case("drawing area too small for a large picture",
                  single_large(large=["j", "n"], name=[]), args=["--area", "60x40"], pictures=0,
                  expect=[LARGE_AREA_HINT], asked={"large": 2}, reduced=False))
    return c


# ---------------------------------------------------------------------------------------------
# Running and judging one case.

def judge(case, result, before):
    problems = []
    if result.timed_out:
        return [f"no answer within the time limit (hang?) after {result.seconds:.0f} s"]
    if result.status < 0:
        problems.append(f"killed by signal {-result.status}")
    for mark in SANITIZER_MARKS:
        if mark in result.stderr:
            problems.append(f"sanitizer report: {mark}")
            break
    if result.status != case.status:
        problems.append(f"exit status {result.status}, expected {case.status}")
    if result.status == 2 and BATCH_ENDED not in result.stderr:
        problems.append("input ended without the message saying so")
    output = result.stdout + result.stderr
    for text in case.expect:
        if text not in output:
            problems.append(f"output lacks {text!r:.120}")
    for key, count in case.asked.items():
        got = asked(result, key)
        if got != count:
            problems.append(f"question {key} asked {got} times, expected {count}")
    if case.pictures is not None and len(result.saved) != case.pictures:
        problems.append(f"{len(result.saved)} pictures saved, expected {case.pictures}")
    for name in result.failed:
        if name not in result.stderr:
            problems.append(f"failure to write {name!r:.60} not on the error output")
        path = os.path.join(result.folder, name)
        try:
            if os.path.isfile(path) and os.path.realpath(path) not in before:
                problems.append(f"a file {name!r:.60} was left behind after a failed write")
        except OSError:
            pass
    # Every file in the folder is one that the program reported, and giflib reads it.
    reported = {os.path.realpath(os.path.join(result.folder, n)) for n in result.saved}
    for root, _dirs, files in os.walk(result.folder):
        for f in files:
            path = os.path.realpath(os.path.join(root, f))
            if path in before:
                continue
            if path not in reported:
                problems.append(f"file {f!r:.60} written without being reported")
    for name in result.saved:
        path = os.path.join(result.folder, name)
        if not os.path.isfile(path):
            problems.append(f"reported {name!r:.60} is not there")
            continue
        picture, why = decode_gif(path)
        if picture is None:
            problems.append(f"{name!r:.60} does not decode: {why}")
            continue
        # Below the overlay lines a picture shows the floor and the sky at least; a picture of
        # NaNs is a single colour there.
        below = len(picture.colours(top=min(50, picture.height - 1)))
        if case.look == "scene" and below < 3:
            problems.append(f"{name!r:.60} shows {below} colours below its overlay lines")
    try:
        result.stdout.encode("utf-8")
    except UnicodeEncodeError:
        problems.append("output is not valid UTF-8")
    if "\ufffd" in result.stdout:
        problems.append("output is not valid UTF-8")
    if case.check:
        problems.extend(case.check(result))
    return problems


def run_case(case, batch, timeout):
    import tempfile
    folder = tempfile.mkdtemp(prefix="relcam-sweep-")
    if case.prepare:
        case.prepare(folder)
    before = set()
    for root, _dirs, files in os.walk(folder):
        before.update(os.path.realpath(os.path.join(root, f)) for f in files)
    result = run_batch(batch, case.lines, case.args, timeout=timeout, folder=folder,
                       tail=case.tail)
    problems = judge(case, result, before)
    remove_folder(folder)
    return result, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("batch")
    parser.add_argument("--reduced", action="store_true")
    parser.add_argument("--only", default="")
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--jobs", type=int, default=2)
    options = parser.parse_args()
    batch = os.path.abspath(options.batch)

    full_runs = {"accelerated": accelerated(), "uniform": uniform(), "single": single_large()}
    cases = (garbage_cases() + limit_cases() + name_cases() + ending_cases(full_runs) +
             option_cases())
    cases = [c for c in cases if options.only in c.name and (c.reduced or not options.reduced)]

    failures, known, fixed = 0, 0, 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        futures = [pool.submit(run_case, c, batch, options.timeout) for c in cases]
        for case, future in zip(cases, futures):
            result, problems = future.result()
            if case.known_fault:
                if problems:
                    known += 1
                    print(f"KNOWN  {case.name}: {case.known_fault} ({'; '.join(problems)})")
                else:
                    fixed += 1
                    print(f"FIXED  {case.name}: the known fault is gone; drop its mark")
                continue
            if problems:
                failures += 1
                print(f"FAIL   {case.name} ({result.seconds:.1f} s)")
                for p in problems:
                    print(f"         {p}")
                if options.verbose:
                    print("         --- stdout (end):\n" + result.stdout[-1500:])
                    print("         --- stderr (end):\n" + result.stderr[-1500:])
            elif options.verbose:
                print(f"ok     {case.name} ({result.seconds:.1f} s, {len(result.saved)} pictures)")
    print(f"{len(cases)} cases: {len(cases) - failures - known - fixed} passed, "
          f"{failures} failed, {known} known faults, {fixed} known faults fixed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
