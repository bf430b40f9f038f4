#!/usr/bin/python3
"""Films of relcam-batch --film, read by independent readers: PIL and ImageMagick see every
picture of the run, in order, with the loop and the delays; the film of a long run needs no more
memory than that of a short one; a film that cannot be written is reported and leaves the
run's pictures as they were.

The run is long_run.py's relativistic uniform sequence of small pictures, bounded with
--max-pictures, written with --film --film-delay 7. The peak resident size (VmHWM) is read when
the run has ended and again when its film is written, for SHORT and for LONG pictures: what the
film adds to the peak may grow by --per-picture bytes (default 2048) per further picture, while
frames held in memory would add 17.5 kB each. (How the run itself stays flat is long_run.py's
business.)

Usage: film_check.py RELCAM_BATCH [--short N] [--long N]
Exit 0 passed, 1 failed, 77 skipped (PIL or ImageMagick is missing)."""

import argparse
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from batch_io import SANITIZER_MARKS, decode_gif, runtime_dir  # noqa: E402
from long_run import RUN, memory_of  # noqa: E402

try:
    from PIL import GifImagePlugin, Image
except ImportError:
    print("SKIP: PIL is not installed (apt-get install python3-pil)")
    sys.exit(77)

DELAY_CS = 7


def run_with_film(batch, pictures, folder, problems, expected_status=0):
    """One bounded run with --film; returns the peak resident size in kB at the run's end and after
    the film, and the output."""
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    env.setdefault("XDG_RUNTIME_DIR", runtime_dir())
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "quarantine_size_mb=0"]))
    start = time.monotonic()
    process = subprocess.Popen(
        [os.path.abspath(batch), "--area", "400x300", "--max-pictures", str(pictures), "--film",
         "--film-delay", str(DELAY_CS)],
        cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        env=env, text=True, bufsize=1)
    # The input stays open so that the program is still there to be measured after its film.
    process.stdin.write("\n".join(["1"] + RUN) + "\n")
    process.stdin.flush()
    output, run_peak, peak, film_seconds = [], None, None, 0.0
    for line in process.stdout:
        output.append(line)
        if line.startswith(("stopped:", "run ended")):
            # The film is written after this line; reading it takes no time against that.
            run_peak = memory_of(process.pid)[0]
            film_start = time.monotonic()
        if line.startswith(("film:", "failed:   could not write the film")):
            film_seconds = time.monotonic() - film_start
            peak = memory_of(process.pid)[0]
            break
    process.stdin.close()
    output.append(process.stdout.read())
    err = process.stderr.read()
    status = process.wait(timeout=60)
    if status != expected_status:
        problems.append(f"exit status {status} for {pictures} pictures, "
                        f"expected {expected_status}")
    problems.extend(f"sanitizer report: {m}" for m in SANITIZER_MARKS if m in err)
    if peak is None or run_peak is None:
        problems.append(f"no film reported for {pictures} pictures")
        return None, "".join(output), err
    print(f"{pictures} pictures and their film in {time.monotonic() - start:.1f} s "
          f"(the film {film_seconds:.2f} s); peak resident size {run_peak} kB after the run, "
          f"{peak} kB after the film")
    return peak - run_peak, "".join(output), err


def check_with_pil(folder, film, count, problems):
    # All frames use the global colour table: keep them as palette indices.
    GifImagePlugin.LOADING_STRATEGY = GifImagePlugin.LoadingStrategy.RGB_AFTER_DIFFERENT_PALETTE_ONLY
    with Image.open(os.path.join(folder, film)) as im:
        if im.n_frames != count:
            problems.append(f"PIL: {im.n_frames} frames, expected {count}")
        if im.info.get("loop") != 0:
            problems.append(f"PIL: loop {im.info.get('loop')}, expected 0 (forever)")
        for i in range(min(im.n_frames, count)):
            im.seek(i)
            delay = 10 * DELAY_CS * (2 if i == count - 1 else 1)
            if im.info.get("duration") != delay:
                problems.append(f"PIL: frame {i} lasts {im.info.get('duration')} ms, expected {delay}")
            with Image.open(os.path.join(folder, f"WoRK{i:04d}.gif")) as picture:
                if im.mode != "P" or im.tobytes() != picture.tobytes():
                    problems.append(f"PIL: frame {i} differs from WoRK{i:04d}.gif")
                if i == 0 and im.getpalette() != picture.getpalette():
                    problems.append("PIL: the film's colour table differs from the pictures'")


def check_with_imagemagick(folder, film, count, problems):
    listed = subprocess.run(["identify", film], cwd=folder, capture_output=True, text=True)
    frames = len(listed.stdout.splitlines())
    if listed.returncode != 0 or frames != count:
        problems.append(f"identify: {frames} frames (status {listed.returncode}), expected {count}")
    subprocess.run(["convert", f"{film}[5]", "frame5.png"], cwd=folder, check=True)
    subprocess.run(["convert", "WoRK0005.gif", "picture5.png"], cwd=folder, check=True)
    compared = subprocess.run(["compare", "-metric", "AE", "frame5.png", "picture5.png", "null:"],
                              cwd=folder, capture_output=True, text=True)
    if compared.returncode != 0 or compared.stderr.strip() != "0":
        problems.append(f"convert {film}[5] is not the sixth picture ({compared.stderr.strip()} "
                        "pixels differ)")
    for name in ("frame5.png", "picture5.png"):
        os.remove(os.path.join(folder, name))


def check_unwritable_film(batch, reference_folder, problems):
    """The film's name leads to /dev/full: reported, the device stays, the pictures stay."""
    if not os.path.exists("/dev/full"):
        print("no /dev/full: the write failure is not checked")
        return
    folder = tempfile.mkdtemp(prefix="relcam-film-full-")
    os.symlink("/dev/full", os.path.join(folder, "WoRK0000-0004.gif"))
    # A film that could not be written gives the exit status of a lost file, 3.
    _, output, err = run_with_film(batch, 5, folder, problems, expected_status=3)
    if "failed:   could not write the film WoRK0000-0004.gif" not in output or \
            "could not write the film" not in err:
        problems.append("/dev/full: the failed film is not reported")
    if not stat.S_ISCHR(os.stat("/dev/full").st_mode):
        problems.append("/dev/full is no longer a device")
    for n in range(5):
        name = f"WoRK{n:04d}.gif"
        with open(os.path.join(folder, name), "rb") as a, \
                open(os.path.join(reference_folder, name), "rb") as b:
            if a.read() != b.read():
                problems.append(f"/dev/full: {name} differs from the same picture of another run")
    if sorted(os.listdir(folder)) != ["WoRK0000-0004.gif"] + [f"WoRK{n:04d}.gif" for n in range(5)]:
        problems.append(f"/dev/full: unexpected files {sorted(os.listdir(folder))}")
    shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("batch")
    parser.add_argument("--short", type=int, default=50)
    parser.add_argument("--long", type=int, default=500)
    parser.add_argument("--per-picture", type=int, default=2048)
    options = parser.parse_args()
    assert 5 < options.short < options.long
    for tool in ("identify", "convert", "compare"):
        if shutil.which(tool) is None:
            print(f"SKIP: ImageMagick's {tool} is not installed")
            return 77

    problems = []
    short_folder = tempfile.mkdtemp(prefix="relcam-film-short-")
    long_folder = tempfile.mkdtemp(prefix="relcam-film-long-")
    short_film, _, _ = run_with_film(options.batch, options.short, short_folder, problems)
    long_film, output, _ = run_with_film(options.batch, options.long, long_folder, problems)
    film = f"WoRK0000-{options.long - 1:04d}.gif"
    if f"film:     {film} ({options.long} pictures)" not in output:
        problems.append(f"the film {film} of {options.long} pictures is not reported")
    else:
        size = os.path.getsize(os.path.join(long_folder, film))
        pictures = sum(os.path.getsize(os.path.join(long_folder, f"WoRK{n:04d}.gif"))
                       for n in range(options.long))
        print(f"film {size} bytes, the {options.long} pictures {pictures} bytes")
        picture, why = decode_gif(os.path.join(long_folder, film))
        if picture is None:
            problems.append(f"giflib: {why}")
        check_with_pil(long_folder, film, options.long, problems)
        check_with_imagemagick(long_folder, film, options.long, problems)
    if short_film is not None and long_film is not None:
        per_picture = 1024 * (long_film - short_film) / (options.long - options.short)
        print(f"the film adds {short_film} kB to the peak for {options.short} pictures, "
              f"{long_film} kB for {options.long}: {per_picture:.0f} bytes per picture "
              f"(a frame is {160 * 112} bytes)")
        if per_picture > options.per_picture:
            problems.append(f"{per_picture:.0f} bytes more peak memory per picture "
                            f"(allowed {options.per_picture})")
    check_unwritable_film(options.batch, short_folder, problems)

    shutil.rmtree(short_folder, ignore_errors=True)
    shutil.rmtree(long_folder, ignore_errors=True)
    for p in problems:
        print("FAIL  " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
