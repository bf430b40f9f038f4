#!/usr/bin/python3
"""The web page end to end in headless Chromium, driven with Selenium like a user.

Usage: web_e2e.py SITE_DIR RELCAM_BATCH ARTIFACTS_DIR

Serves the built page from a plain static server and checks: no console error while loading; the
first picture (rendered by the Workers, not the page's own thread; its GIF snapshot) equals relcam-batch's first picture for the same answers outside
the overlay lines; every case of the live view's behaviour table, played through the page's
controls, ends in its values, hints and frame (behaviour_table.py); a prepared view comes back
from its link, a wrong link is read as far as it goes, the view's keys act only on the picture
and a direction of 1e308 is held with a hint, the page opens offline after one visit, axe-core
finds nothing critical or serious in the page's states (classroom_checks.py); the slider changes the picture; a typed word changes it and a refused word
shows its hint; a drag in the picture turns the look; Compare shows two pictures; a PNG snapshot
downloads and decodes; a recording gives a film of the frames shown; the language switch changes the labels; a 4-picture sequence, shared among
the page's Workers, gives a film of 4 frames and a ZIP of relcam-batch's 4 pictures; refused
values show their hints. Exits 77 (skipped) when Chromium, its driver or Selenium is missing.
"""
import functools
import http.server
import io
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zipfile
from xml.etree import ElementTree

try:
    from PIL import Image
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service as ChromeService
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import Select, WebDriverWait

    import behaviour_table
    import classroom_checks
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

SKIP = 77
WIDTH, HEIGHT = 544, 352
# The overlay lines ("x = ... m", "v = ...*c") stand in this corner of the picture: the live
# model's glyphs on the page, Qt's font in relcam-batch.
OVERLAY_RIGHT, OVERLAY_BOTTOM = 8 + 8 * 16, 3 * 15


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(site):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser(downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                     "--window-size=1280,1000", "--lang=de-DE"):
        options.add_argument(argument)
    options.add_experimental_option("prefs", {
        "download.default_directory": downloads,
        "download.prompt_for_download": False,
        "intl.accept_languages": "de-DE,de",
    })
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = ChromeService(executable_path=shutil.which("chromedriver") or
                                      "/usr/bin/chromedriver")
    driver = webdriver.Chrome(options=options, service=service)
    driver.execute_cdp_cmd("Page.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads})
    return driver


def wait_for(condition, what, timeout=60):
    end = time.time() + timeout
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


def downloaded(folder, name, timeout=30):
    path = os.path.join(folder, name)
    wait_for(lambda: os.path.exists(path) and not os.path.exists(path + ".crdownload")
             and os.path.getsize(path) > 0, f"the download {name}", timeout)
    time.sleep(0.2)
    return path


def take_download(folder, name):
    path = downloaded(folder, name)
    with open(path, "rb") as f:
        data = f.read()
    os.remove(path)
    return data


def indices(gif_bytes):
    image = Image.open(io.BytesIO(gif_bytes))
    assert image.mode == "P", image.mode
    return image.size, list(image.getdata()), image.getpalette()[:768]


def batch_first_picture(batch, folder):
    """The first picture of the default run with large pictures (the page's start values)."""
    # Language, then the 15 questions: single picture, accelerated, colour, large (j), and the
    # defaults for the rest.
    answers = "1\n" + "\n" * 3 + "j\n" + "\n" * 11
    subprocess.run([batch, "--max-pictures", "1"], input=answers.encode(), cwd=folder,
                   check=True, stdout=subprocess.DEVNULL,
                   env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    names = sorted(n for n in os.listdir(folder) if n.endswith(".gif"))
    assert names, "relcam-batch saved no picture"
    with open(os.path.join(folder, names[0]), "rb") as f:
        return f.read()


def batch_sequence(batch, folder):
    """The pictures of the e2e's sequence (English; accelerated, 4 pictures, the defaults
    otherwise), by name."""
    os.makedirs(folder)
    # Language, single (n), accelerated (y), colour, large, relativistic (y), camera, Doppler,
    # x, y, z, focal length 0.025, turned, x2, 4 pictures, final speed.
    answers = "2\nn\ny\n\n\ny\n\n\n\n\n\n0.025\n\n\n4\n\n"
    subprocess.run([batch], input=answers.encode(), cwd=folder, check=True,
                   stdout=subprocess.DEVNULL, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    pictures = {}
    for name in sorted(n for n in os.listdir(folder) if n.endswith(".gif")):
        with open(os.path.join(folder, name), "rb") as f:
            pictures[name] = f.read()
    return pictures


def differing_pixels(page_gif, batch_gif):
    """The pixels outside the overlay lines where the page's picture differs from relcam-batch's
    (palettes and sizes must agree)."""
    size, page_pixels, page_palette = indices(page_gif)
    batch_size, batch_pixels, batch_palette = indices(batch_gif)
    check(size == batch_size, f"sizes {size} {batch_size}")
    check(page_palette == batch_palette, "the palettes differ")
    width = size[0]
    return [(i % width, i // width) for i, (a, b) in
            enumerate(zip(page_pixels, batch_pixels)) if a != b and
            not (i % width < OVERLAY_RIGHT and i // width < OVERLAY_BOTTOM)]


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def console_errors(driver):
    return [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]


def frame_count(driver):
    return driver.execute_script("return window.relcam.frames")


def main():
    site, batch, artifacts = sys.argv[1:4]
    if not (shutil.which("chromium") and shutil.which("chromedriver")):
        print("skipped: chromium or chromedriver missing")
        return SKIP
    os.makedirs(artifacts, exist_ok=True)
    work = tempfile.mkdtemp(prefix="relcam-web-e2e-")
    downloads = os.path.join(work, "downloads")
    os.makedirs(downloads)
    server = serve(site)
    driver = browser(downloads)
    try:
        url = f"http://127.0.0.1:{server.server_address[1]}/"
        driver.get(url)
        wait_for(lambda: driver.execute_script("return document.body.dataset.ready === 'true'"),
                 "the first picture")
        # The browser asks for German first: the page starts in German.
        speed_label = driver.find_element(By.CSS_SELECTOR, "label[for=speed]")
        check(speed_label.text == "Geschwindigkeit |v| (c)", f"German label: {speed_label.text}")
        errors = console_errors(driver)
        check(not errors, f"console errors while loading: {errors}")
        # The first picture came from the Workers: the page's own thread rendered no rows (it
        # may hold the palettes, for the spectrum strip).
        check(driver.execute_script("return (window.relcam.rows?.rendered ?? 0) === 0"),
              "the page's own thread rendered the first picture")

        # The first picture as a GIF snapshot against relcam-batch's first picture.
        driver.find_element(By.ID, "snapshot-gif").click()
        snapshot = take_download(downloads, "relcam-snapshot.gif")
        check(indices(snapshot)[0] == (WIDTH, HEIGHT), f"snapshot size {indices(snapshot)[0]}")
        differing = differing_pixels(snapshot, batch_first_picture(batch, os.path.join(work)))
        check(not differing, f"{len(differing)} pixels differ from relcam-batch's, "
                             f"the first at {differing[:5]}")

        # The behaviour table, each case from a freshly loaded page; then a fresh page again.
        table = behaviour_table.load()
        if table is None:
            print(f"web e2e: no behaviour table at {behaviour_table.TABLE}")
        else:
            failures = behaviour_table.run(driver, url, table)
            check(not failures, "behaviour table:\n  " + "\n  ".join(failures))
            print(f"web e2e: {len(table)} cases of the behaviour table passed")
        # The view as a link, the keys that keep to the picture, a direction beyond any number,
        # offline after a first visit, and axe-core's audit (skipped without the registry).
        axe = classroom_checks.axe_source(os.path.join(artifacts, "axe"))
        if axe is None:
            print("web e2e: axe-core could not be installed from npm; its audit skipped")
        failures = classroom_checks.run(driver, url, site, axe)
        check(not failures, "links and keys:\n  " + "\n  ".join(failures))
        behaviour_table.fresh_page(driver, url)
        speed_label = driver.find_element(By.CSS_SELECTOR, "label[for=speed]")

        # A drag of the slider renders new pictures.
        before = driver.execute_script("return Array.from(window.relcam.shown.indices)")
        frames = frame_count(driver)
        slider = driver.find_element(By.ID, "speed-slider")
        ActionChains(driver).click_and_hold(slider).move_by_offset(40, 0) \
            .move_by_offset(40, 0).release().perform()
        wait_for(lambda: frame_count(driver) > frames + 1, "frames after the drag")
        time.sleep(0.3)
        speed = float(driver.find_element(By.ID, "speed").get_attribute("value"))
        check(speed > 0, f"the slider left the speed at {speed}")
        after = driver.execute_script("return Array.from(window.relcam.shown.indices)")
        check(before != after, "the picture did not change with the slider")

        # The exact picture: a switch of relativistic pictures only; with an oblique motion it
        # shows another picture than the runs' per-axis model.
        exact = driver.find_element(By.ID, "exact")
        relativistic = driver.find_element(By.ID, "relativistic")
        if not relativistic.is_selected():
            relativistic.click()
        speed_field = driver.find_element(By.ID, "speed")
        speed_field.clear()
        speed_field.send_keys("0.9\n")
        direction = driver.find_element(By.ID, "direction")
        direction.clear()
        direction.send_keys("135\n")
        time.sleep(0.5)
        check(exact.is_enabled(), "the exact switch is off for a relativistic picture")
        model = driver.execute_script("return Array.from(window.relcam.shown.indices)")
        frames = frame_count(driver)
        exact.click()
        wait_for(lambda: frame_count(driver) > frames, "the exact picture's frame")
        time.sleep(0.3)
        exact_picture = driver.execute_script("return Array.from(window.relcam.shown.indices)")
        speed = float(driver.find_element(By.ID, "speed").get_attribute("value"))
        check(speed == 0.9, f"a switch changed the speed to {speed}")
        check(model != exact_picture, "the exact switch left the oblique picture as it was")
        exact.click()
        relativistic.click()
        check(not exact.is_enabled(), "the exact switch is on for a classical picture")

        # A PNG snapshot downloads and decodes.
        driver.find_element(By.ID, "snapshot-png").click()
        png = Image.open(io.BytesIO(take_download(downloads, "relcam-snapshot.png")))
        png.load()
        check(png.size == (WIDTH, HEIGHT), f"PNG size {png.size}")

        # A recording: every frame shown from its start to its end, in one film, each frame as
        # long as it stood on screen (the first for a second before the speed changed).
        driver.find_element(By.ID, "record").click()
        time.sleep(1.0)
        for speed in ("0.3", "0.5"):
            frames = frame_count(driver)
            speed_field.clear()
            speed_field.send_keys(speed + "\n")
            wait_for(lambda: frame_count(driver) > frames, "a recorded frame")
        time.sleep(0.2)
        recorded = driver.execute_script("return window.relcam.recorder.frames")
        driver.find_element(By.ID, "record").click()
        film = Image.open(io.BytesIO(take_download(downloads, "relcam-record.gif")))
        check(film.n_frames == recorded + 1 and film.n_frames >= 3,
              f"the film has {film.n_frames} frames, {recorded} were recorded before the last")
        film.seek(0)
        first = film.info["duration"]
        film.seek(1)
        check(first >= 1000 and film.info["duration"] < first,
              f"the first frames stand {first} and {film.info['duration']} ms")

        # Compare: the classical and the relativistic picture side by side.
        frames = frame_count(driver)
        driver.find_element(By.ID, "compare").click()
        wait_for(lambda: frame_count(driver) > frames, "the comparison's frame")
        check(driver.find_element(By.ID, "picture1").is_displayed(), "no second picture")
        shown_width = driver.execute_script("return window.relcam.shown.width")
        check(shown_width == 2 * WIDTH + 8, f"comparison width {shown_width}")
        driver.execute_script("window.scrollTo(0, 0)")
        driver.save_screenshot(os.path.join(artifacts, "web-e2e.png"))
        driver.find_element(By.ID, "compare").click()

        # The spacetime diagram beside the picture, and its SVG file, in the page's language.
        driver.find_element(By.ID, "diagram").click()
        wait_for(lambda: driver.execute_script("return !!window.relcam.diagram.drawing"),
                 "the diagram")
        driver.find_element(By.ID, "diagram-svg").click()
        svg = ElementTree.fromstring(take_download(downloads, "relcam-diagram.svg"))
        texts = [t.text for t in svg.iter("{http://www.w3.org/2000/svg}text")]
        check("Raumzeit-Diagramm im Bezugssystem der Kamera" in texts,
              f"the diagram's SVG says {texts[:3]}")
        driver.find_element(By.ID, "diagram").click()

        # A typed word changes the picture; a refused one shows its hint and leaves the picture.
        def picture_after(action, what):
            frames = frame_count(driver)
            action()
            wait_for(lambda: frame_count(driver) > frames, what)
            time.sleep(0.3)
            return driver.execute_script("return Array.from(window.relcam.shown.indices)")
        before = driver.execute_script("return Array.from(window.relcam.shown.indices)")
        word = driver.find_element(By.ID, "first-word")
        word.clear()
        typed = picture_after(lambda: word.send_keys("Straße"), "the picture of a typed word")
        check(typed != before, "a typed word left the picture as it was")
        check(driver.find_element(By.ID, "first-word-hint").text == "",
              "a hint for a good word")
        word.send_keys("1")
        check(driver.find_element(By.ID, "first-word-hint").text != "",
              "no hint for a word with a digit")
        time.sleep(0.3)
        check(driver.execute_script("return Array.from(window.relcam.shown.indices)") == typed,
              "a refused word changed the picture")

        # Dragging the picture to the right turns the look to the left: the heading decreases.
        heading = float(driver.find_element(By.ID, "heading").get_attribute("value"))
        picture = driver.find_element(By.ID, "picture0")
        turned = picture_after(lambda: ActionChains(driver).click_and_hold(picture)
                               .move_by_offset(30, 0).move_by_offset(30, 0).release().perform(),
                               "the picture of a drag")
        dragged = float(driver.find_element(By.ID, "heading").get_attribute("value"))
        check(dragged < heading, f"a drag to the right turned the heading from {heading} to "
                                 f"{dragged}")
        check(turned != typed, "a drag left the picture as it was")

        # A refused value shows the dialogue's hint beside the field.
        focal = driver.find_element(By.ID, "focal-length")
        focal.clear()
        focal.send_keys("0\n")
        hint = driver.find_element(By.ID, "focal-length-hint").text
        check(hint != "", "no hint for a focal length of 0")
        focal.clear()
        focal.send_keys("abc\n")
        check(driver.find_element(By.ID, "focal-length-hint").text == "Das ist keine Zahl.",
              "no hint for a text that is no number")

        # The language switch changes the labels.
        Select(driver.find_element(By.ID, "language")).select_by_value("2")
        check(speed_label.text == "Speed |v| (c)", f"English label: {speed_label.text}")

        # The sequence form is made when it comes near the view; it refuses what the dialogue
        # refuses, with the dialogue's hint.
        driver.execute_script("document.getElementById('sequences').scrollIntoView()")
        wait_for(lambda: driver.find_elements(By.ID, "seq-RelativisticAnswer"), "the sequence form")
        Select(driver.find_element(By.ID, "seq-RelativisticAnswer")).select_by_value("y")
        field = driver.find_element(By.ID, "seq-FocalLengthText")
        field.clear()
        field.send_keys("0")
        sequence_hint = driver.find_element(By.ID, "seq-hint-FocalLengthText").text
        check(sequence_hint != "", "no hint for a focal length of 0 in the sequence form")
        check(not driver.find_element(By.ID, "sequence-start").is_enabled(),
              "a refused form can start a sequence")
        field.clear()
        field.send_keys("0.025")
        # A text that is no number says why; a uniform sequence that would never end is
        # refused with the dialogue's hint beside x2.
        field = driver.find_element(By.ID, "seq-WordXText")
        field.clear()
        field.send_keys("-30abc")
        sequence_hint = driver.find_element(By.ID, "seq-hint-WordXText").text
        check('"-30abc" is not a number (character 4' in sequence_hint,
              f"no reason for a text that is no number: {sequence_hint!r}")
        field.clear()
        field.send_keys("-50")
        Select(driver.find_element(By.ID, "seq-SingleAnswer")).select_by_value("n")
        Select(driver.find_element(By.ID, "seq-AcceleratedAnswer")).select_by_value("n")
        field = driver.find_element(By.ID, "seq-DeltaXText")
        field.clear()
        field.send_keys("0")
        sequence_hint = driver.find_element(By.ID, "seq-hint-X2Text").text
        check("would never end" in sequence_hint,
              f"no hint for a sequence that never ends: {sequence_hint!r}")
        check(not driver.find_element(By.ID, "sequence-start").is_enabled(),
              "an endless sequence can be started")
        field.clear()
        field.send_keys("10")
        # The form's own words: yes and no are chosen, not typed as letters; what x2 means
        # follows the kind of sequence.
        label = driver.find_element(By.CSS_SELECTOR, "label[for=seq-SingleAnswer]").text
        check("(y/n)" not in label, f"a choice still asks for letters: {label!r}")
        uniform = driver.find_element(By.ID, "seq-meaning-X2Text").text
        Select(driver.find_element(By.ID, "seq-AcceleratedAnswer")).select_by_value("y")
        accelerated = driver.find_element(By.ID, "seq-meaning-X2Text").text
        check(uniform and accelerated and uniform != accelerated,
              f"x2 is not explained for both kinds of sequence: {uniform!r}, {accelerated!r}")

        # A sequence of 4 pictures, shared among the page's Workers: its film, and its ZIP with
        # relcam-batch's pictures for the same answers.
        Select(driver.find_element(By.ID, "seq-SingleAnswer")).select_by_value("n")
        Select(driver.find_element(By.ID, "seq-AcceleratedAnswer")).select_by_value("y")
        count = driver.find_element(By.ID, "seq-PictureCountText")
        count.clear()
        count.send_keys("4")
        driver.find_element(By.ID, "sequence-start").click()
        film_button = wait_for(lambda: driver.find_elements(By.ID, "sequence-film"),
                               "the sequence's film", timeout=240)[0]
        film_name = film_button.text.split(": ")[-1]
        workers = driver.execute_script("return window.relcam.sequences.result.workers")
        cores = driver.execute_script("return navigator.hardwareConcurrency")
        check(workers == min(cores, 4), f"{workers} Workers rendered the pictures on {cores} cores")
        film_button.click()
        film = Image.open(io.BytesIO(take_download(downloads, film_name)))
        check(film.n_frames == 4, f"the film has {film.n_frames} frames")
        zip_button = driver.find_element(By.ID, "sequence-zip")
        zip_name = zip_button.text.split(": ")[-1]
        zip_button.click()
        batch_pictures = batch_sequence(batch, os.path.join(work, "sequence"))
        with zipfile.ZipFile(io.BytesIO(take_download(downloads, zip_name))) as archive:
            names = [n for n in archive.namelist() if n.endswith(".gif")]
            check(names == sorted(batch_pictures), f"the ZIP holds {names}, relcam-batch "
                                                   f"saved {sorted(batch_pictures)}")
            for name in names:
                differing = differing_pixels(archive.read(name), batch_pictures[name])
                check(not differing, f"{name}: {len(differing)} pixels differ from "
                                     f"relcam-batch's, the first at {differing[:5]}")
        driver.save_screenshot(os.path.join(artifacts, "web-e2e-sequence.png"))
        if axe:
            failures = classroom_checks.axe_violations(driver, axe, "sequence")
            check(not failures, "\n  ".join(failures))

        errors = console_errors(driver)
        check(not errors, f"console errors: {errors}")
        print("web e2e: all checks passed")
        return 0
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
