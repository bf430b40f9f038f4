// The page: the live view's controls and pictures, snapshots and recordings, the language and
// the information text. The engine in the page holds the values (the same rules as the desktop
// live view); the Workers render the pictures; this file only wires the controls to them.
import { compileEngine, instantiateEngine, startWorker, Engine } from './engine_client.js';
import { LiveRenderer } from './live_renderer.js';
import { tr } from './page_texts.js';
import { SequencePanel } from './sequence_panel.js';

// The engine's array of values (web/engine.cpp, LiveField).
const F = {
  speed: 0, direction: 1, vz: 2, velocityX: 3, velocityY: 4, velocityZ: 5, cameraMoves: 6,
  relativistic: 7, grey: 8, doppler: 9, turn: 10, wordX: 11, wordY: 12, wordZ: 13,
  focalLength: 14, speedLine: 15, exact: 16, heading: 17, pitch: 18, allAround: 19,
  gamma: 20, maxSpeed: 21, maxVz: 22, sliderPosition: 23, fieldOfView: 24,
};
const MaxFieldOfView = 150;  // degrees across, as the desktop live view (live_view_values.h)
const PictureWidth = 544, PictureHeight = 352;
const CellWidth = 8, LineHeight = 15;  // the overlay's font, as in the desktop window
const WhiteIndex = 255, BlackIndex = 0;  // of both run palettes
const ComparisonGap = 8;
const MinimumSide = 64;  // pixels of a picture in full size at least

const $ = (id) => document.getElementById(id);
const page = {
  language: 1,
  engine: null,       // Engine over the page's instance
  module: null,       // the compiled module, for the Workers
  values: null,       // Float64Array, the shown values
  sharedPointer: 0,   // the engine's array of values
  renderer: null,
  hints: {},          // the dialogue's hint texts by name
  shown: null,        // the last frame painted: {width, height, indices, grey}
  frameTimes: [],
  frames: 0,          // frames painted since the page was loaded
  lastFrameMs: 0,
  recording: null,    // {frames, grey, width, height, last}
  firstPicture: null, // ms from loading the page to its first picture
  timeline: {},       // ms from loading the page: module compiled, Workers ready
  sequences: null,
};
window.relcam = page;  // for the tests and the benchmark

function applyTexts() {
  document.documentElement.lang = page.language === 1 ? 'de' : 'en';
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = tr(element.dataset.text, page.language);
  }
  for (const element of document.querySelectorAll('[data-title]')) {
    element.title = tr(element.dataset.title, page.language);
  }
  document.title = tr('title', page.language);
  $('language').value = String(page.language);
  labelPictures();
  if (page.recording) $('record').textContent = tr('stopRecord', page.language);
}

// The pictures' names for screen readers: in a comparison the classical one is left.
function labelPictures() {
  const compare = $('compare').checked;
  $('picture0').setAttribute('aria-label', compare ? tr('classical', page.language)
                                                   : tr('picture', page.language));
  $('picture1').setAttribute('aria-label', tr('relativistic', page.language));
}

// --- Values ---------------------------------------------------------------------------------

function takeValues(pointer) {
  page.values = page.engine.values(pointer);
  showValues();
  requestFrame();
}

function setShared(field, value) {
  page.engine.m.HEAPF64[page.sharedPointer / 8 + field] = value;
}

function call(name, ...args) {
  takeValues(page.engine.m['_' + name](...args));
}

function formatNumber(value, decimals) {
  return String(Number(value.toFixed(decimals)));
}

function showValues() {
  const v = page.values;
  const edited = document.activeElement;
  const put = (id, text) => { if ($(id) !== edited) $(id).value = text; };
  put('speed', formatNumber(v[F.speed], 6));
  put('direction', formatNumber(v[F.direction], 1));
  put('vz', formatNumber(v[F.vz], 3));
  put('word-x', formatNumber(v[F.wordX], 6));
  put('word-y', formatNumber(v[F.wordY], 6));
  put('word-z', formatNumber(v[F.wordZ], 6));
  put('focal-length', formatNumber(v[F.focalLength], 6));
  put('heading', formatNumber(v[F.heading], 1));
  put('pitch', formatNumber(v[F.pitch], 1));
  put('field-of-view', formatNumber(v[F.fieldOfView], 1));
  $('field-of-view').disabled = v[F.allAround] !== 0;  // all around shows every direction
  $('all-around').checked = v[F.allAround] !== 0;
  for (const [id, first] of [['first-word', 1], ['second-word', 0]]) {
    // A refused text stays in its field with its hint until it is mended.
    if ($(id) !== edited && !$(`${id}-hint`).textContent) {
      $(id).value = page.engine.string(page.engine.m._live_word_text(first, 0));
    }
  }
  $('speed-slider').value = String(v[F.sliderPosition]);
  $('speed-slider').setAttribute('aria-valuetext', `${formatNumber(v[F.speed], 6)} c`);
  $('camera-moves').checked = v[F.cameraMoves] !== 0;
  $('words-move').checked = v[F.cameraMoves] === 0;
  $('relativistic').checked = v[F.relativistic] !== 0;
  $('colour').checked = v[F.grey] === 0;
  $('doppler').checked = v[F.doppler] !== 0;
  $('turn').checked = v[F.turn] !== 0;
  $('exact').checked = v[F.exact] !== 0;
  $('exact').disabled = v[F.relativistic] === 0;  // a classical picture has no other model
  $('gamma').textContent = tr('gamma', page.language, v[F.gamma].toFixed(4));
}

// A typed number, or null with the hint shown beside the field.
function readNumber(id, hintId) {
  const value = page.engine.parseReal($(id).value.trim());
  $(hintId).textContent = value === null ? tr('notANumber', page.language) : '';
  return value;
}

function refuse(hintId, hint) {
  $(hintId).textContent = page.hints[hint] || '';
}

// The start values, the run's words among them: a refused word's text and hint go too.
function resetValues() {
  for (const id of ['first-word', 'second-word']) {
    $(`${id}-hint`).textContent = '';
    $(id).setAttribute('aria-invalid', 'false');
  }
  call('live_reset');
}

function wireControls() {
  $('speed-slider').addEventListener('input', () => {
    $('speed-hint').textContent = '';
    call('live_set_slider', Number($('speed-slider').value));
  });
  const onNumber = (id, hintId, apply) => {
    const handler = () => {
      const value = readNumber(id, hintId);
      if (value !== null) apply(value);
    };
    $(id).addEventListener('change', handler);
    $(id).addEventListener('keydown', (event) => {
      if (event.key === 'Enter') handler();
    });
  };
  onNumber('speed', 'speed-hint', (speed) => {
    const v = page.values;
    if (v[F.relativistic] !== 0 && Math.hypot(speed, v[F.vz]) >= 1) {
      refuse('speed-hint', 'SpeedLimitHint');
      return;
    }
    call('live_set_speed', speed);
  });
  onNumber('direction', 'direction-hint', (degrees) => call('live_set_direction', degrees));
  onNumber('vz', 'vz-hint', (vz) => {
    const v = page.values;
    if (v[F.relativistic] !== 0 && Math.hypot(v[F.speed], vz) >= 1) {
      refuse('vz-hint', 'SpeedLimitHint');
      return;
    }
    call('live_set_vz', vz);
  });
  const onShared = (field, value) => {
    setShared(field, value);
    takeValues(page.engine.m._live_take_shared());
  };
  for (const [id, field] of [['word-x', F.wordX], ['word-y', F.wordY], ['word-z', F.wordZ]]) {
    onNumber(id, 'position-hint', (value) => onShared(field, value));
  }
  onNumber('focal-length', 'focal-length-hint', (value) => {
    if (value === 0) {
      refuse('focal-length-hint', 'FocalLengthHint');
      return;
    }
    onShared(F.focalLength, value);
  });
  onNumber('heading', 'look-hint', (heading) => call('live_set_look', heading, page.values[F.pitch]));
  onNumber('pitch', 'look-hint', (pitch) => call('live_set_look', page.values[F.heading], pitch));
  onNumber('field-of-view', 'field-of-view-hint', (degrees) => {
    if (!(degrees > 0 && degrees <= MaxFieldOfView)) {
      $('field-of-view-hint').textContent = tr('fieldOfViewHint', page.language);
      return;
    }
    call('live_set_field_of_view', degrees);
  });
  $('all-around').addEventListener('change',
      () => onShared(F.allAround, $('all-around').checked ? 1 : 0));
  // A typed word: the picture shows it at once; a refused one keeps the last good word and
  // shows why beside the field.
  for (const [id, first] of [['first-word', 1], ['second-word', 0]]) {
    $(id).addEventListener('input', () => {
      const hint = page.engine.withString($(id).value,
          (p) => page.engine.string(page.engine.m._live_set_word(first, p)));
      $(`${id}-hint`).textContent = hint;
      $(id).setAttribute('aria-invalid', hint ? 'true' : 'false');
      if (!hint) requestFrame();
    });
  }
  wireLookDrag();
  $('camera-moves').addEventListener('change', () => onShared(F.cameraMoves, 1));
  $('words-move').addEventListener('change', () => onShared(F.cameraMoves, 0));
  $('relativistic').addEventListener('change', () => {
    $('speed-hint').textContent = $('vz-hint').textContent = '';
    onShared(F.relativistic, $('relativistic').checked ? 1 : 0);
  });
  $('colour').addEventListener('change', () => onShared(F.grey, $('colour').checked ? 0 : 1));
  $('doppler').addEventListener('change', () => onShared(F.doppler, $('doppler').checked ? 1 : 0));
  $('turn').addEventListener('change', () => onShared(F.turn, $('turn').checked ? 1 : 0));
  $('exact').addEventListener('change', () => onShared(F.exact, $('exact').checked ? 1 : 0));
  $('full-size').addEventListener('change', () => {
    $('pictures').classList.toggle('full-size', $('full-size').checked);
    requestFrame();
  });
  // In full size a picture of another size follows the page's.
  let shownSize = '';
  new ResizeObserver(() => {
    const size = pictureSize().join('x');
    if ($('full-size').checked && size !== shownSize) requestFrame();
    shownSize = size;
  }).observe($('pictures'));
  $('compare').addEventListener('change', () => {
    $('picture1').hidden = !$('compare').checked;
    labelPictures();
    requestFrame();
  });
  $('reset').addEventListener('click', resetValues);
  $('snapshot-png').addEventListener('click', snapshotPng);
  $('snapshot-gif').addEventListener('click', snapshotGif);
  $('record').addEventListener('click', toggleRecording);
  $('language').addEventListener('change', () => setLanguage(Number($('language').value)));
  $('show-info').addEventListener('click', showInfo);

  // The keys of the desktop live view, wherever they do not edit a field.
  document.addEventListener('keydown', (event) => {
    const target = event.target;
    const typing = target instanceof HTMLInputElement &&
        (target.type === 'text' || target.type === 'range');
    if (typing || target instanceof HTMLSelectElement || event.ctrlKey || event.altKey ||
        event.metaKey || !page.engine || target.closest?.('#sequences')) {
      return;
    }
    const handled = {
      ArrowLeft: () => call('live_turn', -5),
      ArrowRight: () => call('live_turn', 5),
      ArrowUp: () => call('live_step_speed', 1, event.shiftKey ? 1 : 0),
      ArrowDown: () => call('live_step_speed', 0, event.shiftKey ? 1 : 0),
      r: resetValues,
      R: resetValues,
    }[event.key];
    if (handled) {
      event.preventDefault();
      handled();
    }
  });
}

// Dragging the picture (mouse, pen or finger) turns the look as if the scene were held: to the
// right the heading decreases, downwards the pitch grows, by the picture's angle across per
// picture width (360 degrees all around).
function wireLookDrag() {
  let drag = null;
  for (const canvas of [$('picture0'), $('picture1')]) {
    canvas.addEventListener('pointerdown', (event) => {
      if (!page.values || event.button !== 0) return;
      canvas.setPointerCapture(event.pointerId);
      drag = { id: event.pointerId, x: event.clientX, y: event.clientY,
               heading: page.values[F.heading], pitch: page.values[F.pitch],
               degreesPerPixel: (page.values[F.allAround] !== 0 ? 360 : page.values[F.fieldOfView]) /
                                canvas.getBoundingClientRect().width };
      event.preventDefault();
    });
    canvas.addEventListener('pointermove', (event) => {
      if (!drag || event.pointerId !== drag.id) return;
      const d = drag.degreesPerPixel;
      call('live_set_look', drag.heading - (event.clientX - drag.x) * d,
           drag.pitch + (event.clientY - drag.y) * d);
    });
    const end = (event) => { if (drag && event.pointerId === drag.id) drag = null; };
    canvas.addEventListener('pointerup', end);
    canvas.addEventListener('pointercancel', end);
  }
}

// --- Frames ---------------------------------------------------------------------------------

// The picture's size: 544 x 352, or in full size the size at which the page shows it (each of
// the two of a comparison half the width), rendered at that resolution.
// All around, the picture is twice as wide as high (360 by 180 degrees).
function pictureSize() {
  const allAround = page.values && page.values[F.allAround] !== 0;
  if (!$('full-size').checked) {
    return [allAround ? 2 * PictureHeight : PictureWidth, PictureHeight];
  }
  const figure = $('pictures');
  const across = $('compare').checked ? (figure.clientWidth - ComparisonGap) / 2 : figure.clientWidth;
  const width = Math.max(MinimumSide, Math.floor(across));
  // As tall as the window leaves room below the picture's top for its read-outs, in the desktop
  // picture's shape at most.
  const room = window.innerHeight - Math.max(0, figure.getBoundingClientRect().top) - 40;
  const shape = allAround ? 0.5 : PictureHeight / PictureWidth;
  const height = Math.max(MinimumSide / 2, Math.floor(Math.min(room, width * shape)));
  return [allAround ? 2 * height : width, height];
}

function requestFrame() {
  if (!page.renderer) return;
  const panels = $('compare').checked
    ? [page.engine.values(page.engine.m._live_variant(0)),
       page.engine.values(page.engine.m._live_variant(1))]
    : [page.values.slice()];
  const [width, height] = pictureSize();
  const words = [1, 0].map((first) => page.engine.string(page.engine.m._live_word_text(first, 1)));
  page.renderer.request(panels, width, height, words);
}

// The glyphs of the overlay lines, kept for the next frames, which mostly show the same lines.
const masks = new Map();
function overlayMask(text, width, height) {
  if (!masks.has(text)) {
    if (masks.size > 64) masks.clear();
    masks.set(text, globalThis.relcamTextMask(text, width, height));
  }
  return masks.get(text);
}

// The overlay lines over a picture's indices (and its pixels), white on black, as the runs draw
// them.
function drawOverlay(indices, pixels, palette, width, height, values) {
  const lines = page.engine.withValues(values,
      (p) => page.engine.string(page.engine.m._overlay_lines(p, LineHeight)));
  for (const line of lines.split('\n')) {
    if (!line) continue;
    const [baseline, text] = line.split('\t');
    const w = [...text].length * CellWidth, h = LineHeight;
    const x0 = CellWidth, y0 = Number(baseline) - h;
    const mask = overlayMask(text, w, h);
    for (let y = Math.max(0, y0); y < Math.min(height, y0 + h); ++y) {
      for (let x = x0; x < Math.min(width, x0 + w); ++x) {
        const index = mask[(y - y0) * w + (x - x0)] ? WhiteIndex : BlackIndex;
        indices[y * width + x] = index;
        pixels[y * width + x] = palette[index];
      }
    }
  }
}

const palettes = new Map();
function paletteOf(grey) {
  if (!palettes.has(grey)) {
    const pointer = page.engine.m._run_palette(grey);
    const colours = new Uint32Array(page.engine.m.HEAPU32.buffer, pointer, 256).slice();
    for (let i = 0; i < 256; ++i) colours[i] |= 0xFF000000;  // opaque; red in the low byte
    palettes.set(grey, colours);
  }
  return palettes.get(grey);
}

function paint(frame) {
  const started = performance.now();
  const { width, height } = frame;
  const grey = frame.panels[0][F.grey] !== 0 ? 1 : 0;
  const palette = paletteOf(grey);
  frame.indices.forEach((indices, i) => {
    const pixels = frame.pixels[i];
    drawOverlay(indices, pixels, palette, width, height, frame.panels[i]);
    const image = new ImageData(new Uint8ClampedArray(pixels.buffer), width, height);
    const canvas = $(`picture${i}`);
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      canvas.style.aspectRatio = `${width} / ${height}`;
    }
    canvas.getContext('2d').putImageData(image, 0, 0);
  });
  page.shown = composed(frame, grey);
  page.lastFrameMs = frame.waitMs;
  ++page.frames;
  const now = performance.now();
  page.frameTimes.push(now);
  while (page.frameTimes[0] < now - 1000) page.frameTimes.shift();
  if (page.firstPicture === null) {
    page.firstPicture = now;
    delete $('status').dataset.text;  // no longer "Loading", in either language
    $('status').textContent = '';
    document.body.dataset.ready = 'true';
  }
  if (page.recording) addRecordedFrame(now);
  page.paintMs = performance.now() - started;
  page.renderMs = frame.renderMs;
}

// The first picture, made by the page's own instance while the Workers are still starting: the
// page shows something as soon as it can (the Workers render every picture after it).
function paintFirstPicture() {
  if (page.renderer.threads > 0 || page.firstPicture !== null) return;
  const started = performance.now();
  const [width, height] = pictureSize();
  const values = page.values.slice();
  const e = page.engine;
  const pointer = e.withValues(values, (p) => e.m._render_rows(p, width, height, 0, height - 1));
  const indices = e.m.HEAPU8.slice(pointer, pointer + width * height);
  const palette = paletteOf(values[F.grey] !== 0 ? 1 : 0);
  const pixels = new Uint32Array(width * height);
  for (let i = 0; i < pixels.length; ++i) pixels[i] = palette[indices[i]];
  const ms = performance.now() - started;
  paint({ serial: 0, width, height, indices: [indices], pixels: [pixels], panels: [values],
          requested: started, frameMs: ms, waitMs: ms, renderMs: ms });
}

// The picture shown as one array of indices: one picture, or two side by side.
function composed(frame, grey) {
  if (frame.indices.length === 1) {
    return { width: frame.width, height: frame.height, indices: frame.indices[0], grey };
  }
  const width = 2 * frame.width + ComparisonGap, height = frame.height;
  const indices = new Uint8Array(width * height).fill(WhiteIndex);
  for (let y = 0; y < height; ++y) {
    for (let i = 0; i < 2; ++i) {
      indices.set(frame.indices[i].subarray(y * frame.width, (y + 1) * frame.width),
                  y * width + i * (frame.width + ComparisonGap));
    }
  }
  return { width, height, indices, grey };
}

function showReadouts() {
  $('fps').textContent = tr('fps', page.language, page.frameTimes.length);
  $('frame-time').textContent = tr('frameTime', page.language, page.lastFrameMs.toFixed(1));
  if (page.recording) {
    $('status').textContent = tr('recording', page.language, page.recording.frames);
  }
}

// --- Snapshots and recordings ---------------------------------------------------------------

// A file's name says which physics made the picture: the exact one gets "-exact".
function fileName(kind, extension) {
  const v = page.values;
  const exact = v && v[F.exact] !== 0 && v[F.relativistic] !== 0;
  return `relcam-${kind}${exact ? '-exact' : ''}.${extension}`;
}

export function download(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function snapshotPng() {
  const s = page.shown;
  if (!s) return;
  const canvas = document.createElement('canvas');
  canvas.width = s.width;
  canvas.height = s.height;
  const image = new ImageData(s.width, s.height);
  const pixels = new Uint32Array(image.data.buffer);
  const palette = paletteOf(s.grey);
  for (let p = 0; p < pixels.length; ++p) pixels[p] = palette[s.indices[p]];
  canvas.getContext('2d').putImageData(image, 0, 0);
  canvas.toBlob((blob) => download(blob, fileName('snapshot', 'png'), 'image/png'), 'image/png');
}

function snapshotGif() {
  const s = page.shown;
  if (!s) return;
  const e = page.engine;
  const count = e.withBytes(s.indices, (p) => e.m._gif_picture(s.width, s.height, p, s.grey));
  if (count > 0) download(e.bytes(count), fileName('snapshot', 'gif'), 'image/gif');
}

function toggleRecording() {
  const e = page.engine;
  if (page.recording) {
    const count = e.m._film_finish();
    page.recording = null;
    $('record').textContent = tr('record', page.language);
    $('status').textContent = '';
    if (count > 0) download(e.bytes(count), fileName('record', 'gif'), 'image/gif');
    return;
  }
  const s = page.shown;
  if (!s || !e.m._film_open(s.width, s.height, s.grey)) return;
  page.recording = { frames: 0, grey: s.grey, width: s.width, height: s.height, last: null };
  $('record').textContent = tr('stopRecord', page.language);
  addRecordedFrame(performance.now());
}

// Every frame shown goes into the film, for as long as it was shown (frames of another size or
// palette are left out).
function addRecordedFrame(now) {
  const r = page.recording, s = page.shown, e = page.engine;
  if (s.width !== r.width || s.height !== r.height || s.grey !== r.grey) return;
  const delayCs = r.last === null ? 2 : Math.max(2, Math.round((now - r.last) / 10));
  r.last = now;
  if (e.withBytes(s.indices, (p) => e.m._film_add(s.width, s.height, p, delayCs))) ++r.frames;
}

// --- Language and information -----------------------------------------------------------------

function readHints() {
  const form = page.engine.string(page.engine.m._dialogue_form(page.language));
  page.hints = {};
  for (const line of form.split('\n')) {
    if (line.startsWith('#')) {
      const [name, text] = line.slice(1).split('\t');
      page.hints[name] = text;
    }
  }
}

function setLanguage(language) {
  page.language = language;
  try { localStorage.setItem('relcam.language', String(language)); } catch (e) { /* private */ }
  applyTexts();
  if (page.engine) {
    page.engine.m._live_set_language(language);
    readHints();
    // A refused word's hint in the new language.
    for (const id of ['first-word', 'second-word']) {
      if ($(`${id}-hint`).textContent) $(id).dispatchEvent(new Event('input'));
    }
    showValues();
    showReadouts();
    page.sequences?.setLanguage(language);
  }
}

async function showInfo() {
  const name = page.language === 1 ? 'LichtuhrB.txt' : 'eLichtuhrB.txt';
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
  page.sharedPointer = page.engine.m._live_start(page.language);
  readHints();
  wireControls();
  takeValues(page.sharedPointer);
  page.sequences = new SequencePanel(page, download);
  paintFirstPicture();
  await Promise.all(workers);
  setInterval(showReadouts, 250);
  if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('offline.js').catch(() => {});
  }
}

main().catch((error) => {
  $('status').textContent = String(error);
  throw error;
});
