#!/usr/bin/python3
"""The web page's figures in headless Chromium: the time from loading the page to its first
picture; the full frames a second while a script drags the speed slider 150 times a second (8
positions each, so that every move changes the picture: the page renders a frame only for a new
picture, and near 0.8 c some 7 positions of the rapidity slider share one speed) in the moving
scenes, at the picture's own size (544 x 352) and at the page's largest picture in a 1920 x 1080
window (full size), each against its target (60 and 30 frames a second); then the page's cost
while nothing changes (its main thread's task time per second of idling, as a share of one core,
against at most 1 %). Usage: web_browser.py SITE_DIR [SECONDS]"""
import functools
import http.server
import os
import shutil
import sys
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By


MOVES_PER_SECOND = 150
# Drags the speed slider for SECONDS at MOVES a second and counts the frames painted meanwhile:
# [frames a second, moves a second, painting ms, rows ms per frame, picture width, height].
DRIVE = """
const done = arguments[arguments.length - 1];
const page = window.relcam, slider = document.getElementById('speed-slider');
const centre = Number(slider.value), frames = page.frames, seconds = arguments[0];
let moves = 0, paint = 0, render = 0, last = page.frames;
const sample = setInterval(() => {
  if (page.frames !== last) { paint += page.paintMs; render += page.renderMs; }
  last = page.frames;
}, 5);
const started = performance.now();
// The moves are spread evenly in time, however late a timer fires: back and forth over 400
// positions in strides of 8, every move a new speed.
const drag = setInterval(() => {
  const due = Math.floor((performance.now() - started) * arguments[1] / 1000);
  while (moves < due) {
    const k = moves % 100;
    slider.value = String(centre + 8 * (k < 50 ? k - 25 : 75 - k));
    slider.dispatchEvent(new Event('input'));
    ++moves;
  }
}, 2);
setTimeout(() => {
  clearInterval(drag);
  clearInterval(sample);
  const elapsed = (performance.now() - started) / 1000;
  const count = page.frames - frames;
  const shown = page.shown;
  done([count / elapsed, moves / elapsed, paint / count, render / count, shown.frame.width,
        shown.frame.height]);
}, seconds * 1000);
"""


def processor_ticks(root):
    """Processor time (clock ticks) of the browser's processes under root, by thread: the page's
    own thread, its Workers, and everything else (compositing, the browser)."""
    children = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
            children.setdefault(parent, []).append(int(pid))
        except OSError:
            pass
    ticks = {"page": 0, "workers": 0, "other": 0}
    todo = list(children.get(root, []))
    while todo:
        pid = todo.pop()
        todo += children.get(pid, [])
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                renderer = b"--type=renderer" in f.read()
            for tid in os.listdir(f"/proc/{pid}/task"):
                with open(f"/proc/{pid}/task/{tid}/stat") as f:
                    stat = f.read()
                name = stat[stat.index("(") + 1:stat.rindex(")")]
                fields = stat.rsplit(")", 1)[1].split()
                kind = ("workers" if name.startswith("DedicatedWorker") else
                        "page" if renderer and tid == str(pid) else "other")
                ticks[kind] += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return ticks


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(directory, handler=QuietHandler):
    """A server of the directory on a free port of localhost, in a thread of its own."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(handler, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def chromium(*arguments):
    """Headless Chromium, with the arguments given beside the benchmarks' own."""
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage") + arguments:
        options.add_argument(argument)
    return webdriver.Chrome(options=options, service=ChromeService(
        executable_path=shutil.which("chromedriver") or "/usr/bin/chromedriver"))


def main():
    site = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    server = serve(site)
    driver = chromium("--window-size=1280,1000", "--lang=en-US")
    driver.set_script_timeout(seconds + 30)
    try:
        url = f"http://127.0.0.1:{server.server_address[1]}/"
        firsts = []
        for _ in range(3):  # the first load fills the browser's cache as a second visit would not
            driver.get(url + f"?{time.time()}")
            end = time.time() + 30
            while time.time() < end and not driver.execute_script(
                    "return document.body.dataset.ready === 'true'"):
                time.sleep(0.02)
            firsts.append(driver.execute_script("return window.relcam.firstPicture"))
        print(f"first picture after loading: {firsts[0]:.0f} ms (reloads: "
              f"{', '.join(f'{t:.0f}' for t in firsts[1:])} ms); "
              f"workers: {driver.execute_script('return window.relcam.renderer.expected')}")

        def set_text(element_id, value):
            field = driver.find_element(By.ID, element_id)
            field.clear()
            field.send_keys(value + "\n")

        def set_box(element_id, on):
            box = driver.find_element(By.ID, element_id)
            if box.is_selected() != on:
                box.click()

        def show_scene(mover, doppler, speed, direction):
            driver.find_element(By.ID, mover).click()
            set_box("relativistic", True)
            set_box("colour", True)
            set_box("doppler", doppler)
            set_text("speed", speed)
            set_text("direction", direction)

        scenes = [
            ("words at 0.8 c, Doppler", "words-move", True, "0.8", "0"),
            ("camera at 0.99 c", "camera-moves", False, "0.99", "180"),
        ]
        # The picture's own size in a laptop's window, and the largest picture the page shows
        # in a 1920 x 1080 window: full size, as large as the window leaves room for.
        sizes = [("own size", (1280, 1000), False, 60), ("largest", (1920, 1080), True, 30)]
        shortfalls = []
        for size_name, window, full, target in sizes:
            driver.set_window_size(*window)
            set_box("full-size", full)
            for name, mover, doppler, speed, direction in scenes:
                show_scene(mover, doppler, speed, direction)
                time.sleep(0.5)
                before = processor_ticks(driver.service.process.pid)
                figures = driver.execute_async_script(DRIVE, seconds, MOVES_PER_SECOND)
                after = processor_ticks(driver.service.process.pid)
                fps, moves, paint, render, width, height = figures
                # Processor time a frame, which the machine's other work hardly changes: the
                # frame rate 2 cores of the browser's own would give, about.
                tick_ms = 1000 / os.sysconf("SC_CLK_TCK")
                per_frame = {k: (after[k] - before[k]) * tick_ms / (fps * seconds) for k in after}
                met = "met" if fps >= target else "NOT met"
                if fps < target:
                    shortfalls.append(f"{size_name}, {name}")
                print(f"{name}, {width} x {height}: {fps:.1f} full frames a second while the "
                      f"slider moves {moves:.0f} times a second (target {target}: {met}; a "
                      f"frame: rows {render:.1f} ms in all Workers together, painting about "
                      f"{paint:.1f} ms)")
                total = sum(per_frame.values())
                print(f"    processor time a frame {total:.1f} ms: the page's thread "
                      f"{per_frame['page']:.1f}, Workers {per_frame['workers']:.1f}, compositing "
                      f"and the browser {per_frame['other']:.1f} (2 cores of its own: about "
                      f"{2000 / total:.0f} frames a second)")
        set_box("full-size", False)
        driver.set_window_size(1280, 1000)
        print(f"frame targets on {driver.execute_script('return navigator.hardwareConcurrency')} "
              f"cores: {'met' if not shortfalls else 'NOT met: ' + '; '.join(shortfalls)}")
        # Without and with the spacetime diagram beside the picture, one after the other, at
        # the picture's own size.
        for name, mover, doppler, speed, direction in scenes:
            show_scene(mover, doppler, speed, direction)
            rates = []
            for diagram in (False, True):
                set_box("diagram", diagram)
                time.sleep(0.5)
                figures = driver.execute_async_script(DRIVE, seconds, MOVES_PER_SECOND)
                rates.append(figures[0])
                print(f"{name}{' + diagram' if diagram else ''}: {figures[0]:.1f} full frames a "
                      f"second while the slider moves {figures[1]:.0f} times a second")
            print(f"{name}: with the diagram {rates[1] / rates[0]:.2f} of the frames a second")
            # What the diagram takes of the page's own thread: made, laid out and drawn once.
            draw_ms = driver.execute_script("""
                const d = window.relcam.diagram, started = performance.now();
                for (let i = 0; i < 50; ++i) d.draw();
                return (performance.now() - started) / 50;""")
            print(f"{name}: the diagram made and drawn in {draw_ms:.2f} ms on the page's thread")
            set_box("diagram", False)
            if mover != "words-move":
                continue
            # The measured picture and the probe beside the photograph in the same scene, one
            # after the other in three rounds (a shared machine's load comes and goes): the best
            # full frames a second of each, and their ratio to the photograph's.
            picture = driver.find_element(By.ID, "picture0")
            best = {"photograph": rates[0], "measured": 0, "probe": 0}
            for _ in range(3):
                for variant in ("photograph", "measured", "probe"):
                    set_box("measured", variant == "measured")
                    if variant == "probe":
                        driver.execute_script("arguments[0].focus()", picture)
                        ActionChains(driver).send_keys("p").perform()
                    time.sleep(0.5)
                    rate = driver.execute_async_script(DRIVE, seconds, MOVES_PER_SECOND)[0]
                    best[variant] = max(best[variant], rate)
                    if variant == "probe":
                        ActionChains(driver).send_keys("p").perform()
            photograph = best["photograph"]
            print(f"{name}, best of rounds: photograph {photograph:.1f}, measured picture "
                  f"{best['measured']:.1f} ({best['measured'] / photograph:.2f} of the "
                  f"photograph's), with a probed pixel {best['probe']:.1f} "
                  f"({best['probe'] / photograph:.2f}) full frames a second")

        # Idle: nothing changes for a while, then the page's own task time is read over SECONDS:
        # with the picture focused (as after a drag or a key), and with a text field focused,
        # where the browser's blinking caret is drawn twice a second. The while lets the last
        # change settle: its frame, the address written and the read-outs announced after it,
        # and the script engine's collection of the drags' garbage (it waits some 8 seconds
        # after the last busy moment).
        driver.execute_cdp_cmd("Performance.enable", {})

        def task_seconds():
            metrics = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
            return next(m["value"] for m in metrics if m["name"] == "TaskDuration")
        for focus, where in (("picture0", "the picture"), ("direction", "a text field")):
            driver.execute_script("document.getElementById(arguments[0]).focus()", focus)
            time.sleep(10)
            before, started = task_seconds(), time.time()
            time.sleep(seconds)
            idle = (task_seconds() - before) / (time.time() - started)
            print(f"idle, {where} focused: the page's main thread busy {100 * idle:.2f} % of a "
                  f"core while nothing changes (target at most 1 %: "
                  f"{'met' if idle <= 0.01 else 'NOT met'})")
    finally:
        driver.quit()
        server.shutdown()


if __name__ == "__main__":
    main()
