// A Worker of the page with its own instance of the engine: renders rows of pictures for the
// live view, or runs a sequence picture by picture and hands over its files.
'use strict';
importScripts('text_mask.js', 'relcam_engine.js');

let engine = null;
let valuesPointer = 0;
let words = ['', ''];  // the own words the pictures show (empty: the run's word)
const queue = [];

function instantiate(module) {
  return RelcamEngine({
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(module, imports).then((instance) => done(instance, module));
      return {};
    },
  });
}

function cString(text) {
  const size = engine.lengthBytesUTF8(text) + 1;
  const pointer = engine._malloc(size);
  engine.stringToUTF8(text, pointer, size);
  return pointer;
}

function bytes(count) {
  return engine.HEAPU8.slice(engine._engine_bytes(), engine._engine_bytes() + count);
}

// The run palettes as the canvas's pixels (red in the low byte, opaque), by grey.
const palettes = [];
function paletteOf(grey) {
  if (!palettes[grey]) {
    const pointer = engine._run_palette(grey);
    const colours = new Uint32Array(engine.HEAPU32.buffer, pointer, 256).slice();
    for (let i = 0; i < 256; ++i) colours[i] |= 0xFF000000;
    palettes[grey] = colours;
  }
  return palettes[grey];
}

// Rows first..last of one picture of the live view: palette indices, and their pixels.
function renderRows(m) {
  const start = performance.now();
  m.words.forEach((text, i) => {
    if (text === words[i]) return;
    const pointer = cString(text);
    engine._live_set_word(i === 0 ? 1 : 0, pointer);
    engine._free(pointer);
    words[i] = text;
  });
  engine.HEAPF64.set(m.values, valuesPointer / 8);
  const pointer = engine._render_rows(valuesPointer, m.width, m.height, m.first, m.last);
  const rows = engine.HEAPU8.slice(pointer, pointer + m.width * (m.last - m.first + 1));
  const palette = paletteOf(m.grey);
  const pixels = new Uint32Array(rows.length);
  for (let i = 0; i < rows.length; ++i) pixels[i] = palette[rows[i]];
  postMessage({ type: 'rows', job: m.job, panel: m.panel, first: m.first, last: m.last, rows,
                pixels, ms: performance.now() - start }, [rows.buffer, pixels.buffer]);
}

// The film of the sequence's saved pictures, if it has one; then the sequence is done.
function finishSequence(filmDelay) {
  const filmBytes = engine._sequence_film(filmDelay);
  if (filmBytes > 0) {
    const gif = bytes(filmBytes);
    postMessage({ type: 'film', name: engine.UTF8ToString(engine._sequence_name()), gif },
                [gif.buffer]);
  }
  engine._sequence_forget();
  postMessage({ type: 'done' });
}

// A whole sequence: each finished picture, then the film of the saved ones.
function runSequence(m) {
  const answers = cString(m.answers);
  const started = engine._sequence_start(m.language, answers);
  engine._free(answers);
  if (!started) {
    postMessage({ type: 'refused' });
    return;
  }
  for (let count; (count = engine._sequence_step()) > 0;) {
    const gif = bytes(count);
    postMessage({ type: 'picture', name: engine.UTF8ToString(engine._sequence_name()), gif },
                [gif.buffer]);
  }
  finishSequence(m.filmDelay);
}

// A sequence shared among the page's Workers: each starts the same run, then renders the pictures
// the page hands it (any of them, in any order), and one of them makes the film of them all.
function startShare(m) {
  const answers = cString(m.answers);
  const started = engine._sequence_start(m.language, answers);
  engine._free(answers);
  postMessage(started ? { type: 'started', count: engine._sequence_count() } : { type: 'refused' });
}

function renderPicture(m) {
  engine._sequence_seek(m.index);
  const count = engine._sequence_step();
  const gif = bytes(count);
  postMessage({ type: 'picture', index: m.index, name: engine.UTF8ToString(engine._sequence_name()),
                gif }, [gif.buffer]);
}

function makeFilm(m) {
  m.pictures.forEach((picture, index) => {
    const name = cString(picture.name);
    const at = engine._malloc(picture.gif.length);
    engine.HEAPU8.set(picture.gif, at);
    engine._sequence_take_picture(name, index, at, picture.gif.length);
    engine._free(at);
    engine._free(name);
  });
  finishSequence(m.filmDelay);
}

function handle(m) {
  if (m.type === 'rows') renderRows(m);
  else if (m.type === 'sequence') runSequence(m);
  else if (m.type === 'share') startShare(m);
  else if (m.type === 'share-picture') renderPicture(m);
  else if (m.type === 'share-film') makeFilm(m);
}

onmessage = (event) => {
  const m = event.data;
  if (m.type === 'init') {
    instantiate(m.module).then((instance) => {
      engine = instance;
      valuesPointer = engine._malloc(8 * engine._live_field_count());
      engine._live_start(m.language || 1);
      postMessage({ type: 'ready' });
      while (queue.length) handle(queue.shift());
    }).catch((error) => postMessage({ type: 'error', message: String(error) }));
  } else if (!engine) {
    queue.push(m);
  } else {
    handle(m);
  }
};
