// The page's files: downloads, the snapshots of the frame shown (GIF with the kernel's writer,
// PNG through a canvas from the same indices) and the recording of the frames shown (the
// engine's recording: each frame's delay is its own time on screen). Names are the engine's.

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

// shown: the page's frame shown (its composed indices, size and palette); palette: the run's
// palettes as the canvas's pixels.
export function snapshotPng(model, shown, palette) {
  if (!shown) return;
  const { width, height, indices } = shown.composed();
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const image = new ImageData(width, height);
  const pixels = new Uint32Array(image.data.buffer);
  const colours = palette(shown.grey);
  for (let p = 0; p < pixels.length; ++p) pixels[p] = colours[indices[p]];
  canvas.getContext('2d').putImageData(image, 0, 0);
  const name = model.snapshotName('png');
  canvas.toBlob((blob) => download(blob, name, 'image/png'), 'image/png');
}

export function snapshotGif(model, shown) {
  if (!shown) return;
  shown.composed();
  const gif = model.snapshotGif(shown.grey);
  if (gif) download(gif, model.snapshotName('gif'), 'image/gif');
}

// A recording from the frame shown until it is stopped, or until a frame of another size or
// palette ends it.
export class Recorder {
  constructor(model) {
    this.model = model;
    this.name = null;  // the film's name while one is recorded
  }
  get active() { return this.name !== null; }
  get frames() { return Math.max(0, this.model.recordedFrames()); }

  start(shown, now) {
    if (!shown) return false;
    shown.composed();
    if (!this.model.startRecording(shown.grey, now)) return false;
    this.name = this.model.recordName();
    return true;
  }

  // A frame painted: the engine takes it (shown.composed hands it over). False once the film
  // has ended by itself, which is then downloaded.
  frame(shown, now) {
    if (!this.active) return true;
    shown.composed(now);
    if (this.model.recordedFrames() >= 0) return true;
    this.stop();
    return false;
  }

  stop() {
    if (!this.active) return;
    const film = this.model.stopRecording();
    if (film) download(film, this.name, 'image/gif');
    this.name = null;
  }
}
