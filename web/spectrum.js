// The spectrum strip under the page's picture, drawn as the engine's model describes it
// (live/spectrum.h): the visible band in the spectrum palette's colours, the ultraviolet and the
// infrared at its ends (hatched as the picture hatches them when it shows the invisible light),
// each word's emitted colours above the band, the wavelengths they are received at below it,
// and the legend. Every place and text comes from the model.
const MARK = 12, BAND = 18, ROW = 12;

export class SpectrumStrip {
  // before: the element the strip stands in front of; palette(grey) the run's colours.
  constructor(before, palette) {
    this.palette = palette;
    this.title = document.createElement('p');
    this.title.className = 'spectrum-title';
    this.canvas = document.createElement('canvas');
    this.canvas.id = 'spectrum';
    this.canvas.className = 'spectrum';
    this.canvas.height = MARK + BAND + 2 * ROW;
    this.legend = document.createElement('pre');
    this.legend.id = 'spectrum-legend';
    this.legend.className = 'probe-story';
    before.before(this.title, this.canvas, this.legend);
    this.shown = '';
    this.strip = null;
    // The strip's width on the page and its text colour, told by the layout when they change:
    // read at every frame, they would make the browser lay the page out again each time.
    this.width = 0;
    this.ink = 'black';
    this.ground = { key: '', image: null };  // the sides and the band, which few changes move
    new ResizeObserver((entries) => {
      const width = Math.floor(entries[entries.length - 1].contentRect.width);
      if (width <= 0 || width === this.width) return;
      this.width = width;
      this.ink = getComputedStyle(this.canvas).color || 'black';
      if (this.strip) this.draw(this.strip);
    }).observe(this.canvas);
  }

  show(strip) {
    const text = JSON.stringify(strip);
    if (text === this.shown) return;
    this.shown = text;
    for (const e of [this.title, this.canvas, this.legend]) e.hidden = !strip.shown;
    this.strip = strip.shown ? strip : null;
    if (!strip.shown) return;
    this.title.textContent = strip.title;
    this.legend.textContent = strip.lines.join('\n');
    this.draw(strip);
  }

  draw(strip) {
    const canvas = this.canvas;
    const width = Math.max(200, this.width || 544);
    if (canvas.width !== width) canvas.width = width;
    const g = canvas.getContext('2d');
    g.clearRect(0, 0, width, canvas.height);
    g.drawImage(this.groundOf(strip, width), 0, 0);
    const x = (place) => place * width;
    // Emitted above the band, received below it, with the word's number.
    g.fillStyle = this.ink;
    g.font = `${MARK - 2}px sans-serif`;
    g.textAlign = 'left';
    g.textBaseline = 'alphabetic';
    for (const mark of strip.marks) {
      const at = x(mark.emitted);
      g.beginPath();
      g.moveTo(at - 4, 2);
      g.lineTo(at + 4, 2);
      g.lineTo(at, MARK);
      g.fill();
      g.fillText(String(mark.word), at + 5, MARK - 2);
      const row = MARK + BAND + (mark.word - 1) * ROW;
      const a = x(mark.lowest), b = x(mark.highest);
      g.fillRect(a - 1.5, row + 2, Math.max(3, b - a + 3), 4);
      g.fillText(String(mark.word), Math.min(b + 4, width - 8), row + ROW - 2);
    }
  }

  // The sides and the visible band at this width, drawn once for as long as they stay.
  groundOf(strip, width) {
    const key = JSON.stringify([width, strip.visible, strip.sides, strip.falseColours,
                                strip.hatch, strip.band]);
    if (key === this.ground.key) return this.ground.image;
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = this.canvas.height;
    const g = canvas.getContext('2d');
    const colours = this.palette(false);
    const rgb = (index) => {
      const c = colours[index];
      return `rgb(${c & 255},${(c >> 8) & 255},${(c >> 16) & 255})`;
    };
    const x = (place) => place * width;
    const [from, to] = strip.visible;
    // The two sides: black as in the photograph, or hatched as the picture draws them.
    [[0, from], [to, 1]].forEach(([a, b], side) => {
      const [name, stripe, ground] = strip.sides[side];
      g.fillStyle = strip.falseColours ? rgb(ground) : 'black';
      g.fillRect(x(a), MARK, x(b) - x(a), BAND);
      if (strip.falseColours) {
        g.save();
        g.beginPath();
        g.rect(x(a), MARK, x(b) - x(a), BAND);
        g.clip();
        g.strokeStyle = rgb(stripe);
        g.lineWidth = strip.hatch / 2;
        for (let d = -BAND; d < x(b) - x(a); d += strip.hatch * 1.5) {
          g.beginPath();
          g.moveTo(x(a) + d, MARK + BAND);
          g.lineTo(x(a) + d + BAND, MARK);
          g.stroke();
        }
        g.restore();
      }
      g.font = '11px sans-serif';
      const w = g.measureText(name).width + 4, mid = (x(a) + x(b)) / 2;
      g.fillStyle = 'black';
      g.fillRect(mid - w / 2, MARK + 3, w, BAND - 6);
      g.fillStyle = 'white';
      g.textAlign = 'center';
      g.textBaseline = 'middle';
      g.fillText(name, mid, MARK + BAND / 2);
    });
    // The visible band.
    const step = (x(to) - x(from)) / strip.band.length;
    strip.band.forEach((index, i) => {
      g.fillStyle = rgb(index);
      g.fillRect(x(from) + i * step, MARK, step + 1, BAND);
    });
    this.ground = { key, image: canvas };
    return canvas;
  }
}
