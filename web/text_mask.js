// The glyphs of a text line as a mask, drawn with the page's monospaced font in cells of the
// desktop window's font (8 pixels wide, 15 high, 13 px letters): 1 where a glyph is, 0 elsewhere.
// The engine draws the overlay lines of the pictures with it, on the page and in its Workers.
'use strict';
(function () {
  const cellWidth = 8;
  let canvas = null, context = null;

  globalThis.relcamTextMask = function (text, width, height) {
    const mask = new Uint8Array(width * height);
    if (typeof OffscreenCanvas === 'undefined') return mask;
    if (!canvas || canvas.width < width || canvas.height < height) {
      canvas = new OffscreenCanvas(Math.max(width, 64), Math.max(height, 16));
      context = canvas.getContext('2d', { willReadFrequently: true });
    }
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = '#fff';
    context.font = "13px 'Liberation Mono', 'Courier New', 'DejaVu Sans Mono', monospace";
    context.textBaseline = 'alphabetic';
    // One glyph per cell, so the line is as wide as the desktop's whatever font is found.
    let x = 0;
    for (const c of text) {
      context.fillText(c, x, 11, cellWidth);
      x += cellWidth;
    }
    const pixels = context.getImageData(0, 0, width, height).data;
    for (let i = 0; i < width * height; ++i) {
      mask[i] = pixels[4 * i] >= 96 ? 1 : 0;
    }
    return mask;
  };
})();
