// The explanations under the page's picture: the spectrum strip (spectrum.js), the probed pixel's
// story as the engine's model tells it (its lines in the page's language), and the pixel's marker
// drawn over the canvas it lies on (on the screen only: snapshots and recordings take the
// rendered indices).
import { SpectrumStrip } from './spectrum.js';

const $ = (id) => document.getElementById(id);

export class ProbeView {
  // page: the page's state (its model and the frame shown); palette(grey): the run's colours.
  constructor(page, palette) {
    this.page = page;
    this.place = null;
    this.story = document.createElement('pre');
    this.story.id = 'probe-story';
    this.story.className = 'probe-story';
    $('readouts').after(this.story);
    this.spectrum = new SpectrumStrip(this.story, palette);
    this.scheduled = false;
  }

  // The story of the probed pixel in the frame asked for last, the strip and the marker: worked
  // out once before the next paint, however many changes come until then (the strip samples the
  // words' pixels, too much for every move of a drag), or when a frame is painted first.
  show() {
    if (this.scheduled) return;
    this.scheduled = true;
    requestAnimationFrame(() => this.flush());
  }

  // True where the marker was drawn anew.
  flush() {
    if (!this.scheduled) return false;
    this.scheduled = false;
    const probe = this.page.model.probe();
    this.spectrum.show(probe.spectrum);
    const text = probe.lines.join('\n');
    if (this.story.textContent !== text) this.story.textContent = text;
    if (JSON.stringify(probe.place) !== JSON.stringify(this.place)) {
      const before = this.place;
      this.place = probe.place;
      if (before) this.repaint(before[0]);
      this.mark();
      return true;
    }
    return false;
  }

  // A canvas painted again from the frame shown, without a marker: its bands as they came.
  repaint(panel) {
    const frame = this.page.shown?.frame;
    const bands = frame?.bands?.[panel];
    if (!bands) return;
    const context = $(`picture${panel}`).getContext('2d', { alpha: false });
    for (const band of bands) {
      const image = new ImageData(new Uint8ClampedArray(band.pixels.buffer), frame.width, band.rows);
      context.putImageData(image, 0, band.first);
    }
  }

  // A ring with cross hairs around the probed pixel, white within black (after every paint).
  mark() {
    const frame = this.page.shown?.frame;
    if (!this.place || !frame) return;
    const [panel, column, row] = this.place;
    const canvas = $(`picture${panel}`);
    if (!canvas || column >= canvas.width || row >= canvas.height) return;
    const g = canvas.getContext('2d');
    const x = column + 0.5, y = row + 0.5, radius = 7, hair = 12;
    for (const [colour, width] of [['black', 3], ['white', 1.5]]) {
      g.strokeStyle = colour;
      g.lineWidth = width;
      g.beginPath();
      g.arc(x, y, radius, 0, 2 * Math.PI);
      g.moveTo(x - hair, y); g.lineTo(x - radius, y);
      g.moveTo(x + radius, y); g.lineTo(x + hair, y);
      g.moveTo(x, y - hair); g.lineTo(x, y - radius);
      g.moveTo(x, y + radius); g.lineTo(x, y + hair);
      g.stroke();
    }
  }
}
