// The engine's client, for the page and its Workers alike: loads and instantiates the
// WebAssembly module, and wraps its C calls (relcam_live_* for the page's live view,
// relcam_render_* for the rows of a picture) so that the rest of the page speaks JSON and arrays.
import RelcamEngine from './relcam_engine.js';

export const PackedEngine = 'relcam_engine.wasm.gz';

// Loads the engine once: the compiled module is handed to every Worker, so each makes its own
// instance without fetching or compiling the .wasm again. The .wasm comes gzipped (a third of its
// size, from any static server) where the browser can unpack it, else as it is.
export async function compileEngine() {
  if (typeof DecompressionStream === 'function') {
    try {
      const packed = await fetch(PackedEngine);
      if (packed.ok) {
        const unpacked = packed.body.pipeThrough(new DecompressionStream('gzip'));
        return await WebAssembly.compileStreaming(
          new Response(unpacked, { headers: { 'Content-Type': 'application/wasm' } }));
      }
    } catch (error) {
      // A server that unpacked the file already (or none of it): the plain file below.
    }
  }
  const response = fetch('relcam_engine.wasm');
  try {
    return await WebAssembly.compileStreaming(response);
  } catch (error) {
    // A server that does not call the file application/wasm: compile its bytes.
    return WebAssembly.compile(await (await fetch('relcam_engine.wasm')).arrayBuffer());
  }
}

export function instantiateEngine(module) {
  return RelcamEngine({
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(module, imports).then((instance) => done(instance, module));
      return {};
    },
  });
}

// A Worker with its own engine; resolves once it is ready. module may be a promise of it: the
// Worker loads its scripts meanwhile.
export function startWorker(module, language) {
  const worker = new Worker('render_worker.js', { type: 'module' });
  return new Promise((resolve, reject) => {
    worker.onmessage = (event) => {
      if (event.data.type === 'ready') resolve(worker);
      else if (event.data.type === 'error') reject(new Error(event.data.message));
    };
    worker.onerror = (event) => reject(new Error(event.message));
    Promise.resolve(module).then((compiled) =>
      worker.postMessage({ type: 'init', module: compiled, language }), reject);
  });
}

// Small helpers over an instance's memory.
export class Engine {
  constructor(instance) {
    this.m = instance;
  }
  string(pointer) { return this.m.UTF8ToString(pointer); }
  json(pointer) { return JSON.parse(this.m.UTF8ToString(pointer)); }
  withString(text, call) {
    const size = this.m.lengthBytesUTF8(text) + 1;
    const pointer = this.m._malloc(size);
    this.m.stringToUTF8(text, pointer, size);
    try { return call(pointer); } finally { this.m._free(pointer); }
  }
  withStrings(a, b, call) {
    return this.withString(a, (pa) => this.withString(b, (pb) => call(pa, pb)));
  }
  // The bytes of the file the engine read last (engine_bytes).
  bytes(count) {
    const at = this.m._engine_bytes();
    return this.m.HEAPU8.slice(at, at + count);
  }
}

// The page's live view in the engine: each action hands the user's input to the model and
// answers with the state to show (web/live_state.h).
export class LiveModel {
  constructor(engine, language) {
    this.e = engine;
    this.state = engine.m._relcam_live_create(language);
  }
  describe() { return this.e.json(this.e.m._relcam_live_describe(this.state)); }
  current() { return this.e.json(this.e.m._relcam_live_state(this.state)); }
  setLanguage(language) {
    return this.e.json(this.e.m._relcam_live_set_language(this.state, language));
  }
  pressKey(key, shift) {
    return this.e.withString(key, (k) =>
      this.e.json(this.e.m._relcam_live_press_key(this.state, k, shift ? 1 : 0)));
  }
  reset() { return this.e.json(this.e.m._relcam_live_reset(this.state)); }
  typeNumber(name, text) {
    return this.e.withStrings(name, text, (n, t) =>
      this.e.json(this.e.m._relcam_live_type_number(this.state, n, t)));
  }
  setSwitch(name, on) {
    return this.e.withString(name, (n) =>
      this.e.json(this.e.m._relcam_live_set_switch(this.state, n, on ? 1 : 0)));
  }
  setSlider(position) {
    return this.e.json(this.e.m._relcam_live_set_slider(this.state, position));
  }
  typeWord(name, text) {
    return this.e.withStrings(name, text, (n, t) =>
      this.e.json(this.e.m._relcam_live_type_word(this.state, n, t)));
  }
  dropWordTyping(name) {
    return this.e.withString(name, (n) =>
      this.e.json(this.e.m._relcam_live_drop_word_typing(this.state, n)));
  }
  // The view as the part of an address after "#", and a link's view opened: the note of what
  // it ignored ('' when nothing).
  link() { return this.e.string(this.e.m._relcam_live_link(this.state)); }
  openLink(link) {
    return this.e.withString(link, (l) => this.e.string(this.e.m._relcam_live_open_link(this.state, l)));
  }
  startDrag() { return this.e.json(this.e.m._relcam_live_start_drag(this.state)); }
  dragLook(dx, dy, shownWidth) {
    return this.e.json(this.e.m._relcam_live_drag_look(this.state, dx, dy, shownWidth));
  }
  endDrag() { return this.e.json(this.e.m._relcam_live_end_drag(this.state)); }
  // A click at (x, y) on picture `panel` shown width x height large probes the pixel under it;
  // probe() is the probed pixel and its story's lines ({place, lines}).
  probeAt(panel, x, y, width, height) {
    return this.e.json(this.e.m._relcam_live_probe_at(this.state, panel, x, y, width, height));
  }
  probe() { return this.e.json(this.e.m._relcam_live_probe(this.state)); }
  // The next frame's text (relcam_live_frame): its pictures' values, size and labels.
  frame(roomWidth, roomHeight, labelHeight) {
    return this.e.string(
      this.e.m._relcam_live_frame(this.state, roomWidth, roomHeight, labelHeight));
  }
  // The frame now shown (its pictures' indices): side by side, taken by a recording.
  showFrame(pictures, width, height, grey, now) {
    const m = this.e.m;
    const at = m._relcam_live_frame_buffer(this.state, pictures.length, width, height);
    pictures.forEach((indices, i) => m.HEAPU8.set(indices, at + i * width * height));
    const composed = m._relcam_live_show_frame(this.state, pictures.length, width, height,
                                               grey ? 1 : 0, now);
    const composedWidth = m._relcam_live_shown_width(this.state);
    return { width: composedWidth, height,
             indices: m.HEAPU8.slice(composed, composed + composedWidth * height) };
  }
  snapshotGif(grey) {
    const count = this.e.m._relcam_live_snapshot_gif(this.state, grey ? 1 : 0);
    return count > 0 ? this.e.bytes(count) : null;
  }
  snapshotName(extension) {
    return this.e.withString(extension, (x) =>
      this.e.string(this.e.m._relcam_live_snapshot_name(this.state, x)));
  }
  recordName() { return this.e.string(this.e.m._relcam_live_record_name(this.state)); }
  startRecording(grey, now) {
    return this.e.m._relcam_live_record_start(this.state, grey ? 1 : 0, now) !== 0;
  }
  recordedFrames() { return this.e.m._relcam_live_record_frames(this.state); }
  stopRecording() {
    const count = this.e.m._relcam_live_record_stop(this.state);
    return count > 0 ? this.e.bytes(count) : null;
  }
}

// Rows of pictures from their values as text (a Worker's, and the page's first picture).
export class RowRenderer {
  constructor(engine) {
    this.e = engine;
    this.state = engine.m._relcam_render_create();
    this.palettes = [];
    this.rendered = 0;  // rows rendered by this instance
  }
  // Rows first..last of the picture, its overlay over them: palette indices (a copy).
  rows(values, language, width, height, first, last) {
    const m = this.e.m;
    this.rendered += last - first + 1;
    const at = this.e.withString(values, (v) =>
      m._relcam_render_rows(this.state, v, language, width, height, first, last));
    return m.HEAPU8.slice(at, at + width * (last - first + 1));
  }
  // The run's palette as the canvas's pixels (red in the low byte, opaque). Held as signed
  // 32-bit numbers, which the script engine keeps unboxed even before it has optimised the loop
  // below (an opaque colour is above 2^31 unsigned): the same bytes, converted twice as fast.
  palette(grey) {
    const index = grey ? 1 : 0;
    if (!this.palettes[index]) {
      const m = this.e.m;
      const at = m._relcam_render_palette(this.state, index);
      const colours = new Int32Array(m.HEAP32.buffer, at, 256).slice();
      for (let i = 0; i < 256; ++i) colours[i] |= 0xFF000000;
      this.palettes[index] = colours;
    }
    return this.palettes[index];
  }
  pixels(indices, grey) {
    const palette = this.palette(grey);
    const pixels = new Int32Array(indices.length);
    for (let i = 0; i < indices.length; ++i) pixels[i] = palette[indices[i]];
    return pixels;
  }
}
