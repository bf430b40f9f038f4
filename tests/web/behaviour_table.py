"""The live view's behaviour table (tests/live/behaviour.json) played through the web page's own
controls: keys on the picture, text typed into a field and taken with Enter, clicks on switches,
the slider set, a drag with the pointer, words typed, a click on a picture that probes its pixel
({"probe": [panel, x, y]}, x and y fractions of the picture as shown). Each case starts from a freshly loaded page
(the start values of the default answers, in German, 544 x 352) and must end in the expected
values (to the decimals the field shows, or the case's tolerance), with the expected hints
shown, and in the expected frame: FNV-1a 64 of the frame's indices side by side with their
overlay, as a GIF snapshot would save them."""
import json
import os
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "live", "behaviour.json")
KEYS = {"ArrowLeft": Keys.ARROW_LEFT, "ArrowRight": Keys.ARROW_RIGHT, "ArrowUp": Keys.ARROW_UP,
        "ArrowDown": Keys.ARROW_DOWN}
RADIOS = ("camera-moves", "words-move")

# The frame shown once it is the frame the model asks for and nothing else is being rendered:
# its checksum (FNV-1a 64 of its indices side by side), or null while it is not.
SETTLED_CHECKSUM = """
const page = window.relcam, r = page.renderer;
if (!page.shown || page.shown.text !== page.wanted || r.job || r.pending) return null;
let hash = 0xcbf29ce484222325n;
const prime = 0x100000001b3n, mask = (1n << 64n) - 1n;
for (const byte of page.shown.indices) hash = ((hash ^ BigInt(byte)) * prime) & mask;
return hash.toString(16).padStart(16, '0');
"""


def load(path=TABLE):
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def wait_for(condition, what, timeout=60):
    end = time.time() + timeout
    while time.time() < end:
        value = condition()
        if value is not None and value is not False:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


def fresh_page(driver, url):
    driver.execute_script("try { localStorage.clear(); } catch (e) {}")
    driver.get(url)
    wait_for(lambda: driver.execute_script("return document.body.dataset.ready === 'true'"),
             "the first picture")
    wait_for(lambda: driver.execute_script(
        "return window.relcam.renderer.threads === window.relcam.renderer.expected"),
        "the page's Workers")


def retype(field, text):
    """Replaces a field's text as a user would: select all, delete, type."""
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys(Keys.DELETE)
    if text:
        field.send_keys(text)


def play(driver, step):
    picture = driver.find_element(By.ID, "picture0")
    if "key" in step:
        key = KEYS.get(step["key"], step["key"])
        actions = ActionChains(driver)
        driver.execute_script("arguments[0].focus()", picture)
        if step.get("shift"):
            actions.key_down(Keys.SHIFT).send_keys(key).key_up(Keys.SHIFT)
        else:
            actions.send_keys(key)
        actions.perform()
    elif "type" in step:
        name, text = step["type"]
        field = driver.find_element(By.ID, name)
        retype(field, text)
        field.send_keys(Keys.ENTER)
    elif "switch" in step:
        name, on = step["switch"]
        box = driver.find_element(By.ID, name)
        if name in RADIOS or box.is_selected() != on:
            box.click()
    elif "word" in step:
        name, text = step["word"]
        retype(driver.find_element(By.ID, name), text)
    elif "slider" in step:
        driver.execute_script(
            "const s = document.getElementById('speed-slider'); s.value = String(arguments[0]);"
            "s.dispatchEvent(new Event('input', { bubbles: true }));", step["slider"])
    elif "drag" in step:
        dx, dy = step["drag"]
        width = driver.execute_script("return arguments[0].getBoundingClientRect().width",
                                      picture)
        ActionChains(driver).click_and_hold(picture) \
            .move_by_offset(round(dx * width), round(dy * width)).release().perform()
    elif "probe" in step:
        panel, x, y = step["probe"]
        canvas = driver.find_element(By.ID, f"picture{panel}")
        box = driver.execute_script(
            "const r = arguments[0].getBoundingClientRect(); return [r.width, r.height]", canvas)
        # Selenium's offsets count from the element's middle.
        ActionChains(driver).move_to_element_with_offset(
            canvas, int(x * box[0] - box[0] / 2), int(y * box[1] - box[1] / 2)).click().perform()
    elif step.get("reset"):
        driver.execute_script("arguments[0].focus()", picture)
        ActionChains(driver).send_keys("r").perform()
    else:
        raise AssertionError(f"unknown step {step}")


def shown_value(control):
    """The number a control's state stands for: a field's value, the slider's position, 1 or 0
    for a switch."""
    if "number" in control:
        return control["number"]
    if "position" in control:
        return control["position"]
    return 1 if control.get("checked") else 0


def run_case(driver, url, case):
    fresh_page(driver, url)
    for step in case["steps"]:
        play(driver, step)
    checksum = wait_for(lambda: driver.execute_script(SETTLED_CHECKSUM),
                        f"{case['name']}: the last frame")
    state = driver.execute_script("return window.relcam.state")
    decimals = driver.execute_script(
        "return Object.fromEntries(window.relcam.description.controls"
        ".map((c) => [c.name, c.decimals ?? 0]))")
    failures = []
    for name, expected in case.get("expect", {}).items():
        got = shown_value(state["controls"][name])
        # To the decimals the field shows, or the case's own tolerance.
        tolerance = max(0.5 * 10 ** -decimals[name], case.get("tolerance", 1e-9))
        if abs(got - expected) > tolerance:
            failures.append(f"{name} = {got}, expected {expected}")
    if "probe" in case:
        place = driver.execute_script("return window.relcam.model.probe().place") or []
        wanted = case["probe"]
        tolerance = case.get("probeTolerance", 0)
        if len(place) != len(wanted) or (place and (
                place[0] != wanted[0] or abs(place[1] - wanted[1]) > tolerance
                or abs(place[2] - wanted[2]) > tolerance)):
            failures.append(f"probed pixel {place}, expected {wanted}")
    story = driver.find_element(By.ID, "probe-story").text
    if case.get("story", "") not in story:
        failures.append(f"the probe's story {story!r} lacks {case['story']!r}")
    for name in case.get("hints", []):
        shown = driver.find_element(By.ID, f"{name}-hint").text
        if not shown:
            failures.append(f"no hint beside {name}")
    # The spacetime diagram beside the picture: shown or not, its title and first note drawn.
    if "diagram" in case:
        expected = case["diagram"]
        drawn = driver.execute_script(
            "const d = window.relcam.diagram, c = document.getElementById('diagram-view');"
            "return { shown: !c.hidden && c.getBoundingClientRect().width > 0,"
            "         texts: d.drawing ? d.drawing.texts.map((t) => t.text) : [] };")
        if drawn["shown"] != expected["shown"]:
            failures.append(f"diagram shown: {drawn['shown']}, expected {expected['shown']}")
        elif expected["shown"] and drawn["texts"][:2] != [expected["title"], expected["note"]]:
            failures.append(f"diagram texts {drawn['texts'][:2]}")
    # A case without a checksum is not checked there (a drag's pixels vary with the page's size).
    if case.get("checksum") and checksum != case["checksum"].lower():
        failures.append(f"frame checksum {checksum}, expected {case['checksum']}")
    return failures


def run(driver, url, table):
    """Plays every case; returns the failures, one line each."""
    failures = []
    for case in table:
        failures += [f"{case['name']}: {f}" for f in run_case(driver, url, case)]
    return failures
