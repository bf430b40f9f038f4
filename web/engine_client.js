// Loads the engine once: the compiled module is handed to every Worker, so each makes its own
// instance without fetching or compiling the .wasm again.
export async function compileEngine() {
  const response = fetch('relcam_engine.wasm');
  try {
    return await WebAssembly.compileStreaming(response);
  } catch (error) {
    // A server that does not call the file application/wasm: compile its bytes.
    return WebAssembly.compile(await (await fetch('relcam_engine.wasm')).arrayBuffer());
  }
}

export function instantiateEngine(module) {
  return globalThis.RelcamEngine({
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(module, imports).then((instance) => done(instance, module));
      return {};
    },
  });
}

// A Worker with its own engine; resolves once it is ready.
export function startWorker(module, language) {
  const worker = new Worker('render_worker.js');
  return new Promise((resolve, reject) => {
    worker.onmessage = (event) => {
      if (event.data.type === 'ready') resolve(worker);
      else if (event.data.type === 'error') reject(new Error(event.data.message));
    };
    worker.onerror = (event) => reject(new Error(event.message));
    worker.postMessage({ type: 'init', module, language });
  });
}

// Small helpers over the engine's C calls.
export class Engine {
  constructor(instance) {
    this.m = instance;
    this.fieldCount = instance._live_field_count();
    this.valuesPointer = instance._malloc(8 * this.fieldCount);
  }
  string(pointer) { return this.m.UTF8ToString(pointer); }
  withString(text, call) {
    const size = this.m.lengthBytesUTF8(text) + 1;
    const pointer = this.m._malloc(size);
    this.m.stringToUTF8(text, pointer, size);
    try { return call(pointer); } finally { this.m._free(pointer); }
  }
  values(pointer) { return new Float64Array(this.m.HEAPF64.buffer, pointer, this.fieldCount).slice(); }
  bytes(count) {
    const at = this.m._engine_bytes();
    return this.m.HEAPU8.slice(at, at + count);
  }
  // Copies of a picture's indices into the module's memory for a call, freed after it.
  withBytes(array, call) {
    const pointer = this.m._malloc(array.length);
    this.m.HEAPU8.set(array, pointer);
    try { return call(pointer); } finally { this.m._free(pointer); }
  }
  withValues(values, call) {
    this.m.HEAPF64.set(values, this.valuesPointer / 8);
    return call(this.valuesPointer);
  }
  // A typed number as the dialogue reads it; null when it refuses the text.
  parseReal(text) {
    const value = this.withString(text, (p) => this.m._parse_real(p));
    return Number.isNaN(value) ? null : value;
  }
}
