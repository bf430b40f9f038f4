"""Shared helpers of the reliability checks: running relcam-batch on scripted input in a fresh
folder, and reading its GIF files back with giflib's own decoder (gif2rgb)."""

import os
import re
import shutil
import signal
import subprocess
import tempfile

# Messages of the sanitizers; any of them in the error output is a failure of its own.
SANITIZER_MARKS = ("AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer")

SAVED_RE = re.compile(r"^saved:    (.*)$", re.M)
FAILED_RE = re.compile(r"^failed:   could not write (.*)$", re.M)


_runtime_dir = None


def runtime_dir():
    """A private runtime folder for Qt, outside the folders whose files are checked."""
    global _runtime_dir
    if _runtime_dir is None:
        _runtime_dir = tempfile.mkdtemp(prefix="relcam-xdg-")
        os.chmod(_runtime_dir, 0o700)
    return _runtime_dir


class Result:
    def __init__(self, folder, status, stdout, stderr, timed_out, seconds):
        self.folder = folder
        self.status = status
        self.stdout = stdout
        self.stderr = stderr
        self.timed_out = timed_out
        self.seconds = seconds

    @property
    def saved(self):
        return SAVED_RE.findall(self.stdout)

    @property
    def failed(self):
        return FAILED_RE.findall(self.stdout)

    def questions(self, prompt_part=None):
        """The prompts asked, in order (optionally only those containing prompt_part)."""
        asked = re.findall(r'^question: "(.*?)"  answer: ', self.stdout, re.M)
        if prompt_part is None:
            return asked
        return [q for q in asked if prompt_part in q]


def to_bytes(line):
    return line if isinstance(line, bytes) else line.encode("utf-8")


def run_batch(batch, lines, args=(), timeout=60, folder=None, tail=b"\n", prepare=None):
    """Runs relcam-batch with the given input lines in a fresh folder (or the one given).

    tail is written after the last line (b"" for input that ends without a newline). prepare, if
    given, is called with the folder before the program starts. Returns a Result."""
    import time

    folder = folder or tempfile.mkdtemp(prefix="relcam-rel-")
    if prepare:
        prepare(folder)
    data = b"\n".join(to_bytes(line) for line in lines)
    if lines:
        data += tail
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    env.setdefault("XDG_RUNTIME_DIR", runtime_dir())
    start = time.monotonic()
    process = subprocess.Popen(
        [batch, *args],
        cwd=folder,
        stdin=subprocess.PIPE,
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        env=env,
        start_new_session=True,
    )
    timed_out = False
    try:
        out, err = process.communicate(data, timeout=timeout)
    except subprocess.TimeoutExpired:
        timed_out = True
        os.killpg(process.pid, signal.SIGKILL)
        out, err = process.communicate()
    seconds = time.monotonic() - start
    return Result(
        folder,
        process.returncode,
        out.decode("utf-8", "replace"),
        err.decode("utf-8", "replace"),
        timed_out,
        seconds,
    )


def remove_folder(folder):
    shutil.rmtree(folder, ignore_errors=True)


class Picture:
    """A GIF file as giflib decodes it."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def colours(self, top=0, bottom=None):
        """The distinct colours of the rows top .. bottom-1."""
        bottom = self.height if bottom is None else bottom
        row = self.width * 3
        data = self.rgb[top * row : bottom * row]
        return {data[i : i + 3] for i in range(0, len(data), 3)}


def decode_gif(path):
    """Decodes a GIF with giflib's gif2rgb; returns (Picture, None) or (None, why)."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 13 or data[:6] not in (b"GIF87a", b"GIF89a"):
        return None, "no GIF signature"
    if data[-1:] != b";":
        return None, "no GIF trailer (file cut short?)"
    width = data[6] | data[7] << 8
    height = data[8] | data[9] << 8
    with tempfile.TemporaryDirectory() as scratch:
        rgb_path = os.path.join(scratch, "out.rgb")
        done = subprocess.run(
            ["gif2rgb", "-1", "-o", rgb_path, path], capture_output=True, timeout=60
        )
        if done.returncode != 0 or not os.path.exists(rgb_path):
            return None, "gif2rgb: " + done.stderr.decode("utf-8", "replace").strip()
        with open(rgb_path, "rb") as f:
            rgb = f.read()
    if len(rgb) != width * height * 3:
        return None, f"gif2rgb gave {len(rgb)} bytes for {width} x {height}"
    return Picture(width, height, rgb), None
