// The page: the live view (its controls built from the engine's description, its pictures, keys
// and drags), snapshots and recordings, the sequences, the language and the information text.
// The engine's model holds the values and every rule; the Workers render the pictures; this file
// only hands the user's actions to the model and shows what it answers.
import { compileEngine, instantiateEngine, startWorker, Engine, LiveModel, RowRenderer }
  from './engine_client.js';
import { DiagramPanel, downloadDiagram } from './diagram.js';
import { download, Recorder, snapshotGif, snapshotPng } from './files.js';
import { LiveControls, liveText } from './live_controls.js';
import { LiveRenderer } from './live_renderer.js';
import { ProbeView } from './probe.js';
import { tr } from './page_texts.js';
import { SequencePanel } from './sequence_panel.js';

const $ = (id) => document.getElementById(id);
const page = {
  language: 1,
  engine: null,       // Engine over the page's instance (the sequence panel's dialogue too)
  module: null,       // the compiled module, for the Workers
  model: null,        // LiveModel: the live view's values and rules
  description: null,  // the controls, texts, keys and sizes (DescribeControls)
  controls: null,
  state: null,        // the model's state shown last
  rows: null,         // RowRenderer of the page's own instance: the palettes of a PNG snapshot
  renderer: null,
  recorder: null,
  wanted: '',         // the text of the frame asked for last
  room: null,         // [width, height] the page has for the pictures
  shown: null,        // the frame painted last (ShownFrame)
  frameTimes: [],
  frames: 0,          // frames painted since the page was loaded
  lastFrameMs: 0,
  firstPicture: null, // ms from loading the page to its first picture
  timeline: {},       // ms from loading the page: module compiled, Workers ready
  sequences: null,
  diagram: null,      // DiagramPanel: the spacetime diagram beside the picture
  probe: null,        // ProbeView: the probed pixel's story and marker
};
window.relcam = page;  // for the tests and the benchmark

// The frame painted: its pictures' indices as the Workers rendered them, overlay included; side
// by side (the engine's ComposePictures) when a snapshot or the recording asks for them.
class ShownFrame {
  constructor(frame) {
    this.frame = frame;
    this.text = frame.text;
    this.grey = frame.grey;
    this.cache = null;
  }
  // now: the time it came on screen, when the recording takes it.
  composed(now) {
    if (!this.cache || now !== undefined) {
      const f = this.frame;
      this.cache = page.model.showFrame(f.indices, f.width, f.height, f.grey,
                                        now ?? performance.now());
    }
    return this.cache;
  }
  get width() { return this.composed().width; }
  get height() { return this.frame.height; }
  get indices() { return this.composed().indices; }
}

function text(name, argument) {
  return liveText(page.description, name, page.language, argument);
}

function applyTexts() {
  document.documentElement.lang = page.language === 1 ? 'de' : 'en';
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = tr(element.dataset.text, page.language);
  }
  document.title = tr('title', page.language);
  $('language').value = String(page.language);
  if (page.description) {
    page.controls.setLanguage(page.language);
    labelPictures();
    showRecording();
  }
}

// What the pictures show, for screen readers: the words, the speed, the direction and the mode,
// each picture of a comparison named by its label (the classical one is left).
function pictureDescription() {
  const c = page.state?.controls;
  if (!c) return text('picture');
  const words = [c['first-word'].text, c['second-word'].text].filter((w) => w).join(' ');
  // In a comparison each picture's label says which physics it shows.
  const physics = c.compare.checked ? []
    : [c.relativistic.checked ? text('relativisticPicture') : text('classical')];
  const mode = [...physics, text(c['words-move'].checked ? 'wordsMove' : 'cameraMoves')].join(', ');
  return tr('pictureShows', page.language, words || tr('runWords', page.language),
            c.speed.text, c.direction.text, mode);
}

function labelPictures(labels = page.shown?.frame.labels ?? ['']) {
  const shows = pictureDescription();
  // A comparison names its pictures above them too.
  const named = $('picture-labels');
  show(named, labels.length >= 2);
  labels.forEach((label, i) => {
    if (named.children[i] && named.children[i].textContent !== label) {
      named.children[i].textContent = label;
    }
  });
  labels.forEach((label, i) => $(`picture${i}`).setAttribute(
    'aria-label', label ? `${label}: ${shows}` : `${text('picture')}: ${shows}`));
}

// The read-outs are said once a change has settled, not at every frame of a drag.
let announceTimer = 0;
function announceSettled() {
  clearTimeout(announceTimer);
  announceTimer = setTimeout(() => {
    const said = `${pictureDescription()}. ${page.state.gamma}`;
    if ($('announce').textContent !== said) $('announce').textContent = said;
  }, 1000);
}

// --- The model ------------------------------------------------------------------------------

// Shows or hides an element, or writes its text. Only a change is written: even the same value
// written again makes the browser work out the page's styles and layout anew (the layout asks
// whether a second picture shows), and a drag writes at every move.
function show(element, shown) {
  if (element.hidden === shown) element.hidden = !shown;
}
function write(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

// An action on the model; its answer is shown, and the picture follows.
// address: false leaves the address as it is (the start without a link in it).
function act(call, address = true) {
  page.state = call();
  page.controls.show(page.state);
  if (address) settleAddress();
  announceSettled();
  write($('gamma'), page.state.gamma);
  show($('picture1'), page.state.controls.compare.checked);
  const full = page.state.controls['full-size'].checked;
  if ($('pictures').classList.contains('full-size') !== full) {
    $('pictures').classList.toggle('full-size', full);
  }
  requestFrame();
  page.diagram.show(page.state);
  page.probe.show();
}

// The view's keys act on the picture that has the focus; everywhere else the page's radios,
// sliders, buttons and fields keep their own keys (arrows choose a radio or scroll the page, R on
// a button is no reset).
function wireKeys() {
  for (const canvas of [$('picture0'), $('picture1')]) {
    canvas.addEventListener('keydown', (event) => {
      if (event.ctrlKey || event.altKey || event.metaKey ||
          !page.description.keys.includes(event.key)) {
        return;
      }
      event.preventDefault();
      act(() => page.model.pressKey(event.key, event.shiftKey));
    });
  }
}

// --- The view as a link -----------------------------------------------------------------------

// The address carries the view once it has settled (not at every step of a drag), so that a
// reload or a bookmark keeps it; replaceState adds no history entry per change.
let addressTimer = 0;
function settleAddress() {
  clearTimeout(addressTimer);
  addressTimer = setTimeout(writeAddress, 300);
}

function writeAddress() {
  clearTimeout(addressTimer);
  const hash = '#' + page.model.link();
  if (decodedHash() !== hash.slice(1)) history.replaceState(history.state, '', hash);
  return `${location.origin}${location.pathname}${hash}`;
}

function decodedHash() {
  const hash = location.hash.slice(1);
  try { return decodeURIComponent(hash); } catch (error) { return hash; }
}

// What a link left out stays until the next link; "copied" goes after a few seconds.
let noteTimer = 0;
function showLinkNote(note, seconds = 0) {
  clearTimeout(noteTimer);
  $('link-note').textContent = note;
  $('link-note').hidden = note === '';
  if (seconds) noteTimer = setTimeout(() => showLinkNote(''), seconds * 1000);
}

// The view in the address (on load, on reload, or a link pasted into the address bar of the
// open page), read as far as it goes; what was ignored is named once.
function openAddress() {
  // The model reads the address as it stands, percent-encoded letters included.
  const hash = location.hash.slice(1);
  if (hash === '') return;
  showLinkNote(page.model.openLink(hash));
}

// The Link button: the full address of the view as it is now, on the clipboard (the address
// bar holds it too where the clipboard is not open to the page).
async function copyLink() {
  const link = writeAddress();
  page.copiedLink = link;
  let copied = false;
  try {
    await navigator.clipboard.writeText(link);
    copied = true;
  } catch (error) {
    const field = document.createElement('textarea');
    field.value = link;
    field.setAttribute('readonly', '');
    field.style.position = 'fixed';
    field.style.opacity = '0';
    document.body.append(field);
    field.select();
    try { copied = document.execCommand('copy'); } catch (e) { copied = false; }
    field.remove();
    $('link').focus();
  }
  showLinkNote(tr(copied ? 'linkCopied' : 'linkInAddress', page.language), 5);
}

// Dragging the picture (mouse, pen or finger) turns the look as if the scene were held; the
// model turns it by the picture's angle across per width the picture is shown at.
function wireLookDrag() {
  let drag = null;
  for (const canvas of [$('picture0'), $('picture1')]) {
    canvas.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      canvas.focus({ preventScroll: true });  // its keys follow the click or the tap
      canvas.setPointerCapture(event.pointerId);
      drag = { id: event.pointerId, x: event.clientX, y: event.clientY, canvas,
               startX: event.clientX, startY: event.clientY };
      act(() => page.model.startDrag());
      event.preventDefault();
    });
    canvas.addEventListener('pointermove', (event) => {
      if (!drag || event.pointerId !== drag.id) return;
      const dx = event.clientX - drag.x, dy = event.clientY - drag.y;
      drag.x = event.clientX;
      drag.y = event.clientY;
      const width = drag.canvas.getBoundingClientRect().width;
      act(() => page.model.dragLook(dx, dy, width));
    });
    const end = (event) => {
      if (!drag || event.pointerId !== drag.id) return;
      const { startX, startY } = drag;
      drag = null;
      act(() => page.model.endDrag());
      // Released where it was pressed: a click or a tap asks the pixel under it.
      if (event.type === 'pointerup' &&
          Math.abs(event.clientX - startX) + Math.abs(event.clientY - startY) < 4) {
        const r = canvas.getBoundingClientRect();
        act(() => page.model.probeAt(Number(canvas.id.slice(-1)), event.clientX - r.left,
                                     event.clientY - r.top, r.width, r.height));
      }
    };
    canvas.addEventListener('pointerup', end);
    canvas.addEventListener('pointercancel', end);
  }
}

// --- Frames ---------------------------------------------------------------------------------

// The room the page has for the pictures (full size): the figure's width, and as tall as the
// window leaves below the picture's top for its read-outs. Measured when the page's layout
// changes, not at every frame: reading the layout after the controls were written would lay the
// page out again at every move of the slider.
function measureRoom() {
  const figure = $('pictures');
  const height = window.innerHeight - Math.max(0, figure.getBoundingClientRect().top) - 40;
  page.room = [Math.floor(figure.clientWidth), Math.floor(height)];
  requestFrame();
  page.probe?.show();
}

function requestFrame() {
  if (page.renderer && page.room) page.renderer.request(nextFrame);
}

// The frame the view shows now, when the Workers can start it (null when it is the last one).
function nextFrame() {
  const wanted = page.model.frame(...page.room, 0);
  if (wanted === page.wanted) return null;
  page.wanted = wanted;
  const frame = { ...JSON.parse(wanted), text: wanted };
  // Compare's second picture is named as it appears, before its first frame comes.
  if (frame.labels.length !== (page.shown?.frame.labels.length ?? 1)) labelPictures(frame.labels);
  return frame;
}

function paint(frame) {
  const started = performance.now();
  const { width, height } = frame;
  frame.bands.forEach((bands, i) => {
    const canvas = $(`picture${i}`);
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      canvas.style.aspectRatio = `${width} / ${height}`;
    }
    // Opaque: the compositor need not blend the picture with the page behind it.
    const context = canvas.getContext('2d', { alpha: false });
    for (const band of bands) {
      const image = new ImageData(new Uint8ClampedArray(band.pixels.buffer), width, band.rows);
      context.putImageData(image, 0, band.first);
    }
  });
  page.shown = new ShownFrame(frame);
  if (!page.probe.flush()) page.probe.mark();
  labelPictures(frame.labels);
  page.lastFrameMs = frame.waitMs;
  ++page.frames;
  watchReadouts();
  const now = performance.now();
  page.frameTimes.push(now);
  while (page.frameTimes[0] < now - 1000) page.frameTimes.shift();
  if (page.firstPicture === null) {
    page.firstPicture = now;
    delete $('status').dataset.text;  // no longer "Loading", in either language
    $('status').textContent = '';
    document.body.dataset.ready = 'true';
  }
  if (!page.recorder.frame(page.shown, now)) showRecording();
  page.paintMs = performance.now() - started;
  page.renderMs = frame.renderMs;
}

// The frame rate and time are shown while frames come; when nothing changes no timer runs.
let readoutTimer = 0;
function watchReadouts() {
  if (readoutTimer || !page.description) return;
  readoutTimer = setInterval(() => {
    const now = performance.now();
    while (page.frameTimes.length && page.frameTimes[0] < now - 1000) page.frameTimes.shift();
    showReadouts();
    if (page.frameTimes.length === 0 && !page.recorder.active) {
      clearInterval(readoutTimer);
      readoutTimer = 0;
    }
  }, 250);
}

function showReadouts() {
  write($('fps'), text('fps', page.frameTimes.length));
  write($('frame-time'), text('frameTime', page.lastFrameMs.toFixed(1)));
  showRecording();
}

// --- Snapshots and recordings ---------------------------------------------------------------

function showRecording() {
  const recording = page.recorder?.active;
  write($('record'), text(recording ? 'stopRecord' : 'record'));
  if (recording) write($('status'), text('recording', page.recorder.frames));
  else if (page.firstPicture !== null) write($('status'), '');
}

function toggleRecording() {
  if (page.recorder.active) page.recorder.stop();
  else page.recorder.start(page.shown, performance.now());
  showRecording();
}

// --- Language and information -----------------------------------------------------------------

function setLanguage(language) {
  page.language = language;
  try { localStorage.setItem('relcam.language', String(language)); } catch (e) { /* private */ }
  applyTexts();
  if (page.model) {
    act(() => page.model.setLanguage(language));
    showReadouts();
    page.sequences?.setLanguage(language);
  }
}

async function showInfo() {
  // The page's own information: what it shows, its controls, keys, links and sequences.
  const name = page.language === 1 ? 'info_de.txt' : 'info_en.txt';
  try {
    $('info-text').textContent = await (await fetch(name)).text();
  } catch (error) {
    $('info-text').textContent = name;
  }
  $('info').showModal();
}

function startLanguage() {
  let stored = null;
  try { stored = Number(localStorage.getItem('relcam.language')); } catch (e) { /* private */ }
  if (stored === 1 || stored === 2) return stored;
  const wanted = navigator.languages?.length ? navigator.languages : [navigator.language];
  for (const tag of wanted) {
    if (/^de\b/i.test(tag)) return 1;
    if (/^en\b/i.test(tag)) return 2;
  }
  return 2;
}

// The run's palettes as the canvas's pixels, for a PNG snapshot and the spectrum strip.
function palette(grey) {
  page.rows ??= new RowRenderer(page.engine);
  return page.rows.palette(grey);
}

// The sequences' form is made when it comes near the view or at the user's first key or touch
// (a Tab reaches its fields then): asking the dialogue for the first time is work a phone's
// start need not wait for. The section shows once the live view's controls above it are in
// place, so nothing moves.
function prepareSequences() {
  $('sequences').hidden = false;
  const events = ['keydown', 'pointerdown'];
  const make = () => {
    near.disconnect();
    for (const type of events) document.removeEventListener(type, make, true);
    page.sequences ??= new SequencePanel(page, download);
  };
  const near = new IntersectionObserver((entries) => {
    if (entries.some((entry) => entry.isIntersecting)) make();
  }, { rootMargin: '50% 0px' });
  near.observe($('sequences'));
  for (const type of events) document.addEventListener(type, make, true);
}

// Lets the browser paint and answer the user between the steps of the start, so that none holds
// the page for long on a slow phone.
function yieldToPage() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

async function main() {
  page.language = startLanguage();
  applyTexts();
  $('language').addEventListener('change', () => setLanguage(Number($('language').value)));
  $('show-info').addEventListener('click', showInfo);
  if (typeof WebAssembly !== 'object') {
    $('status').textContent = tr('noWasm', page.language);
    return;
  }
  // One Worker per core renders the live view, the first picture too; the page's own thread only
  // paints. They load their scripts while the module is fetched and compiled, make their own
  // instances from it, and each takes rows as soon as it is ready.
  const compiling = compileEngine();
  await yieldToPage();
  const cores = Math.min(Math.max(navigator.hardwareConcurrency || 2, 1), 16);
  page.renderer = new LiveRenderer(cores, paint);
  const workers = Array.from({ length: cores }, () =>
    startWorker(compiling, page.language).then((worker) => {
      page.renderer.add(worker);
      page.timeline.workers = performance.now();
    }));
  page.module = await compiling;
  page.timeline.compiled = performance.now();
  page.engine = new Engine(await instantiateEngine(page.module));
  await yieldToPage();
  page.model = new LiveModel(page.engine, page.language);
  page.recorder = new Recorder(page.model);
  page.diagram = new DiagramPanel($('diagram-view'), page.model);
  page.probe = new ProbeView(page, palette);
  page.description = page.model.describe();
  await yieldToPage();
  const picture = page.description.picture;
  for (const canvas of [$('picture0'), $('picture1')]) {
    canvas.width = picture.width;
    canvas.height = picture.height;
    canvas.style.aspectRatio = `${picture.width} / ${picture.height}`;
  }
  document.documentElement.style.setProperty('--largest-picture', `${2 * picture.width}px`);
  document.documentElement.style.setProperty('--picture-aspect', picture.width / picture.height);
  page.controls = new LiveControls($('controls'), page.description, page.model, {
    act,
    snapshotPng: () => snapshotPng(page.model, page.shown, palette),
    snapshotGif: () => snapshotGif(page.model, page.shown),
    record: toggleRecording,
    link: copyLink,
    diagramSvg: () => downloadDiagram(page.model),
  });
  applyTexts();
  wireKeys();
  wireLookDrag();
  // The controls show the model's state in a step of their own.
  await yieldToPage();
  openAddress();
  window.addEventListener('hashchange', () => {
    openAddress();
    act(() => page.model.current());
  });
  // A link in the address is written back as it was taken; a bare address stays bare.
  act(() => page.model.current(), location.hash !== '');
  prepareSequences();
  page.timeline.controls = performance.now();
  // The room for the pictures is measured in a step of its own, once the browser has laid out
  // the new controls; the first frame is asked for then. In full size a picture of another size
  // follows the page's.
  await yieldToPage();
  new ResizeObserver(measureRoom).observe($('pictures'));
  window.addEventListener('resize', measureRoom);
  window.addEventListener('scroll', measureRoom, { passive: true });
  measureRoom();
  await Promise.all(workers);
  watchReadouts();
  if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('offline.js').catch(() => {});
  }
}

main().catch((error) => {
  $('status').textContent = String(error);
  throw error;
});
