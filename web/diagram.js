// The spacetime diagram beside the live picture: the engine lays it out for the canvas's size
// (relcam_live_diagram: every line, band, dot and text in pixels, as the desktop paints it) and
// this file only draws that; the SVG download is the engine's file too.
import { download } from './files.js';

function call(model, name, ...args) {
  return model.e.m[`_relcam_live_diagram${name}`](model.state, ...args);
}

function path(context, points) {
  context.beginPath();
  context.moveTo(points[0], points[1]);
  for (let i = 2; i + 1 < points.length; i += 2) context.lineTo(points[i], points[i + 1]);
}

function stroke(context, p) {
  if (p.points.length < 4) return;
  path(context, p.points);
  if (p.fill > 0) {
    context.globalAlpha = p.fill;
    context.fillStyle = p.ink;
    context.closePath();
    context.fill();
    context.globalAlpha = 1;
    return;
  }
  context.strokeStyle = p.ink;
  context.lineWidth = p.width;
  context.setLineDash(p.dashed ? [6, 4] : []);
  context.stroke();
}

// The drawing (DiagramJson) on the canvas, at the canvas's size in CSS pixels.
export function drawDiagram(canvas, drawing) {
  const context = canvas.getContext('2d');
  const scale = canvas.width / drawing.width;
  context.setTransform(scale, 0, 0, scale, 0, 0);
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, drawing.width, drawing.height);
  context.save();
  const [left, top, width, height] = drawing.plot;
  context.beginPath();
  context.rect(left, top, width, height);
  context.clip();
  for (const p of drawing.paths) stroke(context, p);
  for (const dot of drawing.dots) {
    context.fillStyle = dot.ink;
    context.beginPath();
    context.arc(dot.x, dot.y, dot.radius, 0, 2 * Math.PI);
    context.fill();
  }
  context.restore();
  for (const p of drawing.frame) stroke(context, p);
  context.setLineDash([]);
  context.textBaseline = 'alphabetic';
  let font = '';  // a font is set only when it changes: the canvas parses every one it is given
  for (const t of drawing.texts) {
    const wanted = `${t.bold ? 'bold ' : ''}${t.size}px "DejaVu Sans", Arial, sans-serif`;
    if (wanted !== font) context.font = font = wanted;
    context.fillStyle = t.ink;
    context.textAlign = t.anchor === 'middle' ? 'center' : t.anchor;
    if (t.vertical) {
      context.save();
      context.translate(t.x, t.y);
      context.rotate(-Math.PI / 2);
      context.fillText(t.text, 0, 0);
      context.restore();
    } else {
      context.fillText(t.text, t.x, t.y);
    }
  }
}

// The diagram shown while its switch is on, following each state the model answers. Its size is
// taken when the page lays the canvas out (a ResizeObserver), not read at every state: reading
// the layout after the controls were written would lay the page out again at every step.
export class DiagramPanel {
  constructor(canvas, model) {
    this.canvas = canvas;
    this.model = model;
    this.size = null;
    this.shown = false;
    this.scheduled = false;
    new ResizeObserver((entries) => {
      const box = entries[entries.length - 1].contentRect;
      if (box.width > 0 && box.height > 0) {
        this.size = [Math.round(box.width), Math.round(box.height)];
        this.draw();
      }
    }).observe(canvas);
  }

  // Drawn once before the next paint of the page, however many states come until then.
  show(state) {
    this.shown = state.controls.diagram.checked;
    this.canvas.hidden = !this.shown;
    if (this.shown && !this.scheduled) {
      this.scheduled = true;
      requestAnimationFrame(() => this.draw());
    }
  }

  draw() {
    this.scheduled = false;
    if (!this.shown || !this.size) return;
    const [width, height] = this.size;
    const ratio = window.devicePixelRatio || 1;
    const canvas = this.canvas;
    if (canvas.width !== Math.round(width * ratio) || canvas.height !== Math.round(height * ratio)) {
      canvas.width = Math.round(width * ratio);
      canvas.height = Math.round(height * ratio);
    }
    const drawing = JSON.parse(this.model.e.string(call(this.model, '', width, height)));
    drawDiagram(canvas, drawing);
    canvas.setAttribute('aria-label', drawing.texts.slice(0, 2).map((t) => t.text).join('. '));
    this.drawing = drawing;  // for the tests
  }
}

// The diagram as an SVG file, named by the model.
export function downloadDiagram(model) {
  const svg = model.e.string(call(model, '_svg'));
  download(svg, model.e.string(call(model, '_name')), 'image/svg+xml');
}
