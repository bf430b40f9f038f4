#!/usr/bin/python3
"""A long sequence of small pictures through relcam-batch: the memory stays flat and every file
decodes.

One relativistic uniform run with Doppler colours and small steps (701 pictures from x = -50 to
300) is bounded with --max-pictures. The peak resident size (VmHWM) and the resident size
(VmRSS) of the running program are read after the SHORT-th and after the LONG-th picture; the
later peak may exceed the earlier one by at most --tolerance (default 15 %). Afterwards every
picture is decoded with giflib and the names must run without a gap.

Usage: long_run.py RELCAM_BATCH [--short N] [--long N] [--full]
--full is the complete check (50 and 2000 pictures, from repeated runs in one process)."""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from batch_io import SANITIZER_MARKS, decode_gif, runtime_dir  # noqa: E402

# Language, then: a sequence, uniform, colour, small, relativistic, moving camera, Doppler,
# the word at (-50, 0, 0), focal length, no turning, x2 = 300 in steps of 0.5, y fixed,
# camera velocity (-0.99, 0, 0).
RUN = ["n", "n", "j", "n", "j", "j", "j", "-50", "0", "0", "0.025", "n",
       "300", "0.5", "0", "0", "-0.99", "0", "0"]
PICTURES_PER_RUN = 701


def memory_of(pid):
    """VmHWM and VmRSS of a running process, in kB."""
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmHWM", "VmRSS"):
                values[key] = int(rest.split()[0])
    return values["VmHWM"], values["VmRSS"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("batch")
    parser.add_argument("--short", type=int, default=50)
    parser.add_argument("--long", type=int, default=500)
    parser.add_argument("--full", action="store_true")
    parser.add_argument("--tolerance", type=float, default=0.15)
    parser.add_argument("--keep", help="keep the pictures in this folder")
    options = parser.parse_args()
    if options.full:
        options.short, options.long = 50, 2000
    assert 0 < options.short < options.long

    folder = options.keep or tempfile.mkdtemp(prefix="relcam-long-")
    os.makedirs(folder, exist_ok=True)
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    env.setdefault("XDG_RUNTIME_DIR", runtime_dir())
    # AddressSanitizer holds freed memory back in a quarantine, which looks like growth here;
    # its leak check at the end still runs.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "quarantine_size_mb=0"]))

    # Runs follow each other in one process (each further run continues the numbering) until
    # the long count is reached; the bound ends the last one.
    runs = -(-options.long // PICTURES_PER_RUN)
    lines = ["1"] + RUN * runs
    start = time.monotonic()
    process = subprocess.Popen(
        [os.path.abspath(options.batch), "--area", "400x300", "--max-pictures",
         str(min(options.long, PICTURES_PER_RUN))],
        cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        env=env, text=True, bufsize=1)
    # The answers go in at once; the input stays open so that the program is still there to be
    # measured after its last picture.
    answers = lines[: 1 + len(RUN) * runs]
    process.stdin.write("\n".join(answers) + "\n")
    process.stdin.flush()

    saved, problems, samples = [], [], {}
    last_run_lines = 0
    for line in process.stdout:
        if line.startswith("saved:    "):
            saved.append(line[10:].rstrip("\n"))
            if len(saved) in (options.short, options.long):
                samples[len(saved)] = memory_of(process.pid)
        elif line.startswith("failed:"):
            problems.append(line.strip())
        if line.startswith(("run ended", "stopped:")):
            last_run_lines += 1
            if len(saved) >= options.long or last_run_lines == runs:
                break
    process.stdin.close()
    # Whatever the program still prints goes on to be read until it ends.
    rest_out = process.stdout.read()
    err = process.stderr.read()
    status = process.wait(timeout=60)
    seconds = time.monotonic() - start

    if status != 0:
        problems.append(f"exit status {status}")
    for mark in SANITIZER_MARKS:
        if mark in err:
            problems.append(f"sanitizer report: {mark}")
    if "failed:" in rest_out:
        problems.append("a picture could not be written")
    if len(saved) < options.long:
        problems.append(f"only {len(saved)} pictures saved, expected {options.long}")
    expected = [f"WoRK{n:04d}.gif" for n in range(len(saved))]
    if saved != expected:
        problems.append("the picture names do not run WoRK0000, WoRK0001, ... without a gap")

    def check(name):
        picture, why = decode_gif(os.path.join(folder, name))
        if picture is None:
            return f"{name}: {why}"
        if (picture.width, picture.height) != (160, 112):
            return f"{name}: {picture.width} x {picture.height}, expected 160 x 112"
        return None

    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        problems.extend(p for p in pool.map(check, saved) if p)
    leftovers = set(os.listdir(folder)) - set(saved)
    if leftovers:
        problems.append(f"unreported files: {sorted(leftovers)[:5]}")

    if options.short in samples and options.long in samples:
        (hwm_short, rss_short), (hwm_long, rss_long) = samples[options.short], samples[options.long]
        print(f"peak resident size after {options.short} pictures: {hwm_short} kB "
              f"(resident {rss_short} kB)")
        print(f"peak resident size after {options.long} pictures: {hwm_long} kB "
              f"(resident {rss_long} kB)")
        growth = (hwm_long - hwm_short) / hwm_short
        print(f"growth {100 * growth:.1f} %, {1024 * (hwm_long - hwm_short) / (options.long - options.short):.0f} "
              f"bytes per picture; {len(saved)} pictures in {seconds:.1f} s")
        if growth > options.tolerance:
            problems.append(f"the peak resident size grew by {100 * growth:.1f} % "
                            f"(allowed {100 * options.tolerance:.0f} %)")
    else:
        problems.append("the program was not measured at both counts")

    if not options.keep:
        shutil.rmtree(folder, ignore_errors=True)
    for p in problems:
        print("FAIL  " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
