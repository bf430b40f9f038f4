#!/usr/bin/python3
"""The web page's figures in headless Chromium: the time from loading the page to its first
picture, and the full frames a second while a script drags the speed slider (60 moves a second,
8 positions each, so that every move changes the picture: the page renders a frame only for a new
picture, and near 0.8 c some 7 positions of the rapidity slider share one speed) in the moving
scenes; then the page's cost while nothing changes (its main thread's task time per second of
idling, as a share of one core). Usage: web_browser.py SITE_DIR [SECONDS]"""
import functools
import http.server
import shutil
import sys
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


# Drags the speed slider for `seconds`: [full frames a second, moves a second, painting ms a
# frame, rows ms a frame in all Workers together].
DRAG = """
    const done = arguments[arguments.length - 1];
    const page = window.relcam, slider = document.getElementById('speed-slider');
    const centre = Number(slider.value), frames = page.frames, seconds = arguments[0];
    let moves = 0, paint = 0, render = 0, last = page.frames;
    const sample = setInterval(() => {
      if (page.frames !== last) { paint += page.paintMs; render += page.renderMs; }
      last = page.frames;
    }, 5);
    const drag = setInterval(() => {
      // Back and forth over 400 positions in strides of 8: every move a new speed.
      const k = moves % 100;
      slider.value = String(centre + 8 * (k < 50 ? k - 25 : 75 - k));
      slider.dispatchEvent(new Event('input'));
      ++moves;
    }, 1000 / 60);
    const started = performance.now();
    setTimeout(() => {
      clearInterval(drag);
      clearInterval(sample);
      const elapsed = (performance.now() - started) / 1000;
      const count = page.frames - frames;
      done([count / elapsed, moves / elapsed, paint / count, render / count]);
    }, seconds * 1000);
"""


def main():
    site = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                     "--window-size=1280,1000", "--lang=en-US"):
        options.add_argument(argument)
    driver = webdriver.Chrome(options=options, service=ChromeService(
        executable_path=shutil.which("chromedriver") or "/usr/bin/chromedriver"))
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

        scenes = [
            ("words at 0.8 c, Doppler", "words-move", True, "0.8", "0"),
            ("camera at 0.99 c", "camera-moves", False, "0.99", "180"),
        ]
        for name, mover, doppler, speed, direction in scenes:
            driver.find_element(By.ID, mover).click()
            set_box("relativistic", True)
            set_box("colour", True)
            set_box("doppler", doppler)
            set_text("speed", speed)
            set_text("direction", direction)
            time.sleep(0.5)
            figures = driver.execute_async_script(DRAG, seconds)
            print(f"{name}: {figures[0]:.1f} full frames a second while the slider moves "
                  f"{figures[1]:.0f} times a second (a frame: rows {figures[3]:.1f} ms in all "
                  f"Workers together, painting about {figures[2]:.1f} ms)")
            if mover != "words-move":
                continue
            # The measured picture and the probe beside the photograph in the same scene, one
            # after the other in three rounds (a shared machine's load comes and goes): the best
            # full frames a second of each, and their ratio to the photograph's.
            picture = driver.find_element(By.ID, "picture0")
            best = {"photograph": figures[0], "measured": 0, "probe": 0}
            for _ in range(3):
                for variant in ("photograph", "measured", "probe"):
                    set_box("measured", variant == "measured")
                    if variant == "probe":
                        driver.execute_script("arguments[0].focus()", picture)
                        ActionChains(driver).send_keys("p").perform()
                    time.sleep(0.5)
                    best[variant] = max(best[variant],
                                        driver.execute_async_script(DRAG, seconds)[0])
                    if variant == "probe":
                        ActionChains(driver).send_keys("p").perform()
            photograph = best["photograph"]
            print(f"{name}, best of rounds: photograph {photograph:.1f}, measured picture "
                  f"{best['measured']:.1f} ({best['measured'] / photograph:.2f} of the "
                  f"photograph's), with a probed pixel {best['probe']:.1f} "
                  f"({best['probe'] / photograph:.2f}) full frames a second")

        # Idle: nothing changes for a while, then the page's own task time is read over SECONDS.
        driver.execute_cdp_cmd("Performance.enable", {})
        time.sleep(2)

        def task_seconds():
            metrics = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
            return next(m["value"] for m in metrics if m["name"] == "TaskDuration")
        before, started = task_seconds(), time.time()
        time.sleep(seconds)
        idle = (task_seconds() - before) / (time.time() - started)
        print(f"idle: the page's main thread busy {100 * idle:.2f} % of a core while nothing "
              f"changes")
    finally:
        driver.quit()
        server.shutdown()


if __name__ == "__main__":
    main()
