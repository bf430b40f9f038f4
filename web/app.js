// The page: the live view (its controls built from the engine's description, its pictures, keys
// and drags), snapshots and recordings, the sequences, the language and the information text.
// The engine's model holds the values and every rule; the Workers render the pictures; this file
// only hands the user's actions to the model and shows what it answers.
import { compileEngine, instantiateEngine, startWorker, Engine, LiveModel, RowRenderer }
  from './engine_client.js';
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
  rows: null,         // RowRenderer of the page's own instance: the first picture, the palettes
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
  named.hidden = labels.length < 2;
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

// An action on the model; its answer is shown, and the picture follows.
function act(call) {
  page.state = call();
  page.controls.show(page.state);
  settleAddress();
  announceSettled();
  if ($('gamma').textContent !== page.state.gamma) $('gamma').textContent = page.state.gamma;
  const compare = page.state.controls.compare.checked;
  $('picture1').hidden = !compare;
  $('pictures').classList.toggle('full-size', page.state.controls['full-size'].checked);
  requestFrame();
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
  if (!page.renderer || !page.room) return;
  const wanted = page.model.frame(...page.room, 0);
  if (wanted === page.wanted) return;
  page.wanted = wanted;
  page.renderer.request(JSON.parse(wanted), wanted);
}

function paint(frame) {
  const started = performance.now();
  const { width, height } = frame;
  frame.indices.forEach((indices, i) => {
    const image = new ImageData(new Uint8ClampedArray(frame.pixels[i].buffer), width, height);
    const canvas = $(`picture${i}`);
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      canvas.style.aspectRatio = `${width} / ${height}`;
    }
    canvas.getContext('2d').putImageData(image, 0, 0);
  });
  page.shown = new ShownFrame(frame);
  page.probe.mark();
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

// The first picture, made by the page's own instance while the Workers are still starting: the
// page shows something as soon as it can (the Workers render every picture after it).
function paintFirstPicture() {
  if (page.renderer.threads > 0 || page.firstPicture !== null) return;
  const started = performance.now();
  const text = page.wanted;
  const frame = JSON.parse(text);
  const indices = frame.panels.map((values) =>
    page.rows.rows(values, frame.language, frame.width, frame.height, 0, frame.height - 1));
  const pixels = indices.map((rows) => page.rows.pixels(rows, frame.grey));
  const ms = performance.now() - started;
  paint({ ...frame, serial: 0, text, indices, pixels, requested: started, frameMs: ms,
          waitMs: ms, renderMs: ms });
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
  $('fps').textContent = text('fps', page.frameTimes.length);
  $('frame-time').textContent = text('frameTime', page.lastFrameMs.toFixed(1));
  showRecording();
}

// --- Snapshots and recordings ---------------------------------------------------------------

function showRecording() {
  const recording = page.recorder?.active;
  $('record').textContent = text(recording ? 'stopRecord' : 'record');
  if (recording) $('status').textContent = text('recording', page.recorder.frames);
  else if (page.firstPicture !== null) $('status').textContent = '';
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

async function main() {
  page.language = startLanguage();
  applyTexts();
  $('language').addEventListener('change', () => setLanguage(Number($('language').value)));
  $('show-info').addEventListener('click', showInfo);
  if (typeof WebAssembly !== 'object') {
    $('status').textContent = tr('noWasm', page.language);
    return;
  }
  page.module = await compileEngine();
  page.timeline.compiled = performance.now();
  // One Worker per core renders the live view; the page's own thread only paints. They start
  // while the page's own instance is made, and each takes rows as soon as it is ready.
  const cores = Math.min(Math.max(navigator.hardwareConcurrency || 2, 1), 16);
  page.renderer = new LiveRenderer(cores, paint);
  const workers = Array.from({ length: cores }, () =>
    startWorker(page.module, page.language).then((worker) => {
      page.renderer.add(worker);
      page.timeline.workers = performance.now();
    }));
  page.engine = new Engine(await instantiateEngine(page.module));
  page.model = new LiveModel(page.engine, page.language);
  page.rows = new RowRenderer(page.engine);
  page.recorder = new Recorder(page.model);
  page.probe = new ProbeView(page);
  page.description = page.model.describe();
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
    snapshotPng: () => snapshotPng(page.model, page.shown, (grey) => page.rows.palette(grey)),
    snapshotGif: () => snapshotGif(page.model, page.shown),
    record: toggleRecording,
    link: copyLink,
  });
  applyTexts();
  wireKeys();
  wireLookDrag();
  // In full size a picture of another size follows the page's.
  new ResizeObserver(measureRoom).observe($('pictures'));
  window.addEventListener('resize', measureRoom);
  window.addEventListener('scroll', measureRoom, { passive: true });
  measureRoom();
  openAddress();
  window.addEventListener('hashchange', () => {
    openAddress();
    act(() => page.model.current());
  });
  act(() => page.model.current());
  page.sequences = new SequencePanel(page, download);
  paintFirstPicture();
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
