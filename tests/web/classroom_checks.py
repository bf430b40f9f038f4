"""The page as a class meets it: a prepared view handed out as a link and opened again (every
control, and a wrong link read as far as it goes with one note), the keys that keep to the
picture (a radio chosen by keyboard, R on a button, Left on the picture after typing a field),
a direction no number can hold, the page opened without the network after one visit, its
information in both languages included, and axe-core's audit of the page in its states. Each
check returns its failures, one line each."""
import functools
import http.server
import math
import os
import shutil
import subprocess
import threading

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from behaviour_table import fresh_page, retype, wait_for

STATE = "return window.relcam.state"
# What every control shows (a field's text, a switch's or radio's check) and the values the
# picture is made of (the words as the picture builds them, not as they were typed).
SHOWN = """
const state = window.relcam.state;
return Object.fromEntries(Object.entries(state.controls)
  .filter(([name, c]) => !('invalid' in c))
  .map(([name, c]) => [name, c.text ?? (c.checked === undefined ? null : c.checked)])
  .concat([['values', state.values]]));
"""
# A view far from the start values: every kind of control changed.
PREPARED_NUMBERS = [("speed", "0.93"), ("direction", "160"), ("vz", "0.1"), ("word-x", "3"),
                    ("word-y", "12.5"), ("word-z", "-1"), ("heading", "-30"), ("pitch", "7")]
PREPARED_SWITCHES = ["exact", "doppler", "compare", "turn"]


def settled(driver):
    """Waits until the address holds the view shown."""
    return wait_for(lambda: driver.execute_script(
        "return decodeURIComponent(location.hash.slice(1)) === window.relcam.model.link()"),
        "the view in the address")


def take(driver, name, text):
    field = driver.find_element(By.ID, name)
    retype(field, text)
    field.send_keys(Keys.ENTER)


def finite_state(driver):
    state = driver.execute_script(STATE)
    numbers = [c["number"] for c in state["controls"].values() if "number" in c]
    texts = [c.get("text", "") for c in state["controls"].values()] + [state["gamma"]]
    return all(math.isfinite(n) for n in numbers) and not any("NaN" in t for t in texts)


def link_round_trip(driver, url):
    failures = []
    fresh_page(driver, url)
    relativistic = driver.find_element(By.ID, "relativistic")
    if not relativistic.is_selected():
        relativistic.click()
    driver.find_element(By.ID, "words-move").click()
    for name, text in PREPARED_NUMBERS:
        take(driver, name, text)
    for name in PREPARED_SWITCHES:
        box = driver.find_element(By.ID, name)
        if not box.is_selected():
            box.click()
    retype(driver.find_element(By.ID, "first-word"), "Licht uhr")
    prepared = driver.execute_script(SHOWN)
    driver.find_element(By.ID, "link").click()
    link = wait_for(lambda: driver.execute_script("return window.relcam.copiedLink"),
                    "the copied link")
    if not link.startswith(url + "#v="):
        failures.append(f"the Link button copied {link}")
    settled(driver)
    driver.refresh()
    fresh = lambda: driver.execute_script("return document.body.dataset.ready === 'true'")
    wait_for(fresh, "the reloaded page")
    if driver.execute_script(SHOWN) != prepared:
        failures.append("a reload lost the view")
    # The link in a new visit: every control as it was prepared, and no note.
    driver.get("about:blank")
    driver.get(link)
    wait_for(fresh, "the linked page")
    opened = driver.execute_script(SHOWN)
    for name, value in prepared.items():
        if opened.get(name) != value:
            failures.append(f"link: {name} is {opened.get(name)!r}, prepared {value!r}")
    if driver.find_element(By.ID, "link-note").is_displayed():
        failures.append("a note for a good link")

    # A wrong link, of another version, pasted into the address of the open page: read as far
    # as it goes, the rest named in one note, never a NaN.
    driver.get(url + "#v=9&rel=1&speed=abc&dir=1e308&zzz=1&vz=0.2")
    note = wait_for(lambda: driver.find_element(By.ID, "link-note").text, "the link's note")
    for part in ("v=9", "speed=abc", "zzz=1"):
        if part not in note:
            failures.append(f"the note '{note}' does not name {part}")
    state = driver.execute_script(STATE)
    if abs(state["controls"]["vz"]["number"] - 0.2) > 1e-9:
        failures.append(f"the wrong link's good part vz=0.2 not taken: {state['controls']['vz']}")
    if not finite_state(driver):
        failures.append("a NaN from a wrong link")
    return failures


def keyboard_walk(driver, url):
    failures = []
    fresh_page(driver, url)
    state = lambda: driver.execute_script(STATE)["controls"]
    # "Words move" chosen with the arrow key on the radio group; the direction stays.
    direction = state()["direction"]["text"]
    camera = driver.find_element(By.ID, "camera-moves")
    driver.execute_script("arguments[0].focus()", camera)
    ActionChains(driver).send_keys(Keys.ARROW_RIGHT).perform()
    if not wait_for(lambda: state()["words-move"]["checked"] or None, "words move", 5):
        failures.append("the arrow key did not choose Words move")
    if state()["direction"]["text"] != direction:
        failures.append("an arrow key on the radios turned the direction")
    # R on a focused button resets nothing.
    take(driver, "speed", "0.4")
    reset = driver.find_element(By.ID, "reset")
    driver.execute_script("arguments[0].focus()", reset)
    ActionChains(driver).send_keys("r").send_keys(Keys.ARROW_LEFT).perform()
    if state()["speed"]["text"] != "0.4" or state()["direction"]["text"] != direction:
        failures.append("R or Left on a button changed the view")
    # A direction typed, then a click on the picture: Left turns it as the desktop does
    # (5 degrees toward the camera's left, the direction grows).
    take(driver, "direction", "20")
    picture = driver.find_element(By.ID, "picture0")
    ActionChains(driver).click(picture).send_keys(Keys.ARROW_LEFT).perform()
    if driver.execute_script("return document.activeElement.id") != "picture0":
        failures.append("a click did not give the picture the focus")
    turned = state()["direction"]["number"]
    if abs(turned - 25) > 1e-9:
        failures.append(f"Left on the picture turned 20 to {turned}")
    return failures


def bad_direction(driver, url):
    failures = []
    fresh_page(driver, url)
    relativistic = driver.find_element(By.ID, "relativistic")
    if not relativistic.is_selected():
        relativistic.click()
    take(driver, "speed", "0.5")
    take(driver, "direction", "1e308")
    if not finite_state(driver):
        failures.append(f"a NaN from direction 1e308: {driver.execute_script(STATE)}")
    if not driver.find_element(By.ID, "direction-hint").text:
        failures.append("no hint beside a direction of 1e308")
    driver.find_element(By.ID, "reset").click()
    hints = [e.text for e in driver.find_elements(By.CSS_SELECTOR, "#controls .hint") if e.text]
    if hints:
        failures.append(f"start values left the hints {hints}")
    return failures


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def offline_after_first_visit(driver, site):
    """One visit from a server of its own (an origin the browser has not seen), the server
    stopped, the page reloaded."""
    failures = []
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    ready = lambda: driver.execute_script("return document.body.dataset.ready === 'true'")
    try:
        driver.get(f"http://127.0.0.1:{server.server_address[1]}/")
        wait_for(ready, "the first visit's picture")
        wait_for(lambda: driver.execute_script(
            "return navigator.serviceWorker.controller !== null"), "the page's files kept")
    finally:
        server.shutdown()
        server.server_close()
    driver.refresh()
    wait_for(ready, "the picture without the network")
    for language in ("1", "2"):
        driver.execute_script(
            "const s = document.getElementById('language'); s.value = arguments[0];"
            "s.dispatchEvent(new Event('change'));", language)
        driver.find_element(By.ID, "show-info").click()
        text = wait_for(lambda: len(driver.find_element(By.ID, "info-text").text) > 200 or None,
                        "the information text", 10)
        if not text:
            failures.append(f"no information text offline in language {language}")
        driver.execute_script("document.getElementById('info').close()")
    return failures


AXE_VERSION = "4.14.1"
# axe's violations that keep someone from the page (critical or serious), one line each.
AXE_RUN = """
const done = arguments[arguments.length - 1];
axe.run(document, { resultTypes: ['violations'] }).then((result) => done(result.violations
  .filter((v) => v.impact === 'critical' || v.impact === 'serious')
  .map((v) => `${v.id}: ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`)));
"""


def axe_source(folder):
    """axe-core at its pinned version from the npm registry, kept in folder; None when npm or
    the registry cannot be reached."""
    path = os.path.join(folder, "node_modules", "axe-core", "axe.min.js")
    if not os.path.exists(path) and shutil.which("npm"):
        try:
            subprocess.run(["npm", "install", "--no-save", "--no-audit", "--no-fund", "--prefix",
                            folder, f"axe-core@{AXE_VERSION}"], check=True, timeout=180,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except (subprocess.SubprocessError, OSError):
            return None
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        return f.read()


def axe_violations(driver, axe, state):
    if not driver.execute_script("return typeof axe === 'object'"):
        driver.execute_script(axe)
    driver.set_script_timeout(120)
    return [f"axe, {state}: {v}" for v in driver.execute_async_script(AXE_RUN)]


def axe_audit(driver, url, axe):
    """The normal page, Information open, Compare, and a phone's width."""
    fresh_page(driver, url)
    failures = axe_violations(driver, axe, "normal")
    driver.find_element(By.ID, "show-info").click()
    wait_for(lambda: driver.find_element(By.ID, "info-text").text or None, "the information")
    failures += axe_violations(driver, axe, "information")
    driver.execute_script("document.getElementById('info').close()")
    driver.find_element(By.ID, "compare").click()
    failures += axe_violations(driver, axe, "compare")
    size = driver.get_window_size()
    driver.set_window_size(390, 844)
    try:
        failures += axe_violations(driver, axe, "phone")
    finally:
        driver.set_window_size(size["width"], size["height"])
    return failures


def run(driver, url, site, axe=None):
    failures = []
    for check in (link_round_trip, keyboard_walk, bad_direction):
        failures += [f"{check.__name__}: {f}" for f in check(driver, url)]
    failures += [f"offline: {f}" for f in offline_after_first_visit(driver, site)]
    if axe:
        failures += axe_audit(driver, url, axe)
    return failures
