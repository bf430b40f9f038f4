// A Worker of the page with its own instance of the engine: renders rows of pictures for the
// live view, or runs a sequence picture by picture and hands over its files.
import { Engine, instantiateEngine, RowRenderer } from './engine_client.js';

let engine = null;    // the instance's C calls, for the sequences
let renderer = null;  // the live view's rows
const queue = [];

function cString(text) {
  const size = engine.lengthBytesUTF8(text) + 1;
  const pointer = engine._malloc(size);
  engine.stringToUTF8(text, pointer, size);
  return pointer;
}

function bytes(count) {
  return engine.HEAPU8.slice(engine._engine_bytes(), engine._engine_bytes() + count);
}

// Rows first..last of one picture of the live view, its overlay over them: palette indices,
// and their pixels.
function renderRows(m) {
  const start = performance.now();
  const rows = renderer.rows(m.values, m.language, m.width, m.height, m.first, m.last);
  const pixels = renderer.pixels(rows, m.grey);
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
    instantiateEngine(m.module).then((instance) => {
      engine = instance;
      renderer = new RowRenderer(new Engine(instance));
      postMessage({ type: 'ready' });
      while (queue.length) handle(queue.shift());
    }).catch((error) => postMessage({ type: 'error', message: String(error) }));
  } else if (!engine) {
    queue.push(m);
  } else {
    handle(m);
  }
};
