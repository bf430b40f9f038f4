// The live view's Workers: every frame (the values of one picture, or two side by side) is cut
// into shares of rows that the idle Workers take one at a time; each share comes back as palette
// indices and as the canvas's pixels (a band of the picture). The frame goes to the page when
// its last share is back. The page asks for a frame when the view changes; while a frame is
// rendered, the asking waits, and the next frame is worked out only when the Workers can start
// it: a drag never queues up old pictures, and the page works out one frame per frame rendered,
// not one per move. A frame is what the engine says it shows (relcam_live_frame): every
// picture's values as text, its size, the palette and the overlay's language, so a Worker needs
// nothing else to render it.

export class LiveRenderer {
  // Workers join with add() as they become ready; frames start with the first.
  constructor(expected, onFrame) {
    this.expected = expected;  // the Workers that will join: the size of the shares
    this.workers = [];
    this.onFrame = onFrame;
    this.job = null;      // the frame being rendered
    this.pending = null;  // the page's call that works out the next frame, while one is asked for
    this.asked = 0;       // when the view changed first since the frame being rendered began
    this.serial = 0;
  }

  add(worker) {
    const w = { worker, busy: 0 };
    worker.onmessage = (event) => this.received(w, event.data);
    this.workers.push(w);
    if (this.job) this.feed(w);
    else this.startNext();
  }

  get threads() { return this.workers.length; }

  // next(): the frame to render now, as the engine's frame text and its parse ({text, width,
  // height, grey, language, panels, labels}), or null when it would show nothing new.
  request(next) {
    if (!this.pending) this.asked = performance.now();
    this.pending = next;
    if (!this.job) this.startNext();
  }

  startNext() {
    if (this.workers.length === 0 || !this.pending) return;
    const frame = this.pending();
    this.pending = null;
    if (!frame) return;
    const r = { ...frame, serial: ++this.serial, requested: this.asked };
    // Shares of a few rows: small enough that the Workers end together, large enough that the
    // messages cost little.
    const shares = [];
    const rowsPerShare = Math.max(8, Math.ceil(r.height / (4 * this.expected)));
    r.panels.forEach((values, panel) => {
      for (let first = 0; first < r.height; first += rowsPerShare) {
        shares.push({ panel, first, last: Math.min(r.height, first + rowsPerShare) - 1 });
      }
    });
    this.job = {
      ...r,
      shares,
      left: shares.length,
      started: performance.now(),
      renderMs: 0,
      indices: r.panels.map(() => new Uint8Array(r.width * r.height)),
      bands: r.panels.map(() => []),
    };
    for (const w of this.workers) this.feed(w);
  }

  // Each Worker has the share it renders and the next one waiting, so that it never waits for
  // the page to answer.
  feed(w) {
    const job = this.job;
    while (job && w.busy < 2 && job.shares.length > 0) {
      const share = job.shares.shift();
      ++w.busy;
      w.worker.postMessage({ type: 'rows', job: job.serial, panel: share.panel,
                             values: job.panels[share.panel], language: job.language,
                             grey: job.grey, width: job.width, height: job.height,
                             first: share.first, last: share.last });
    }
  }

  received(w, m) {
    --w.busy;
    const job = this.job;
    if (m.type !== 'rows' || !job || m.job !== job.serial) return;
    job.indices[m.panel].set(m.rows, m.first * job.width);
    // The pixels are painted share by share as they came: no copy into one picture.
    job.bands[m.panel].push({ first: m.first, rows: m.last - m.first + 1, pixels: m.pixels });
    job.renderMs += m.ms;
    if (--job.left === 0) {
      // The next frame is begun before this one is painted.
      this.job = null;
      const now = performance.now();
      this.startNext();
      this.onFrame({ serial: job.serial, text: job.text, width: job.width, height: job.height,
                     grey: job.grey, labels: job.labels, indices: job.indices,
                     bands: job.bands, requested: job.requested,
                     frameMs: now - job.started, waitMs: now - job.requested,
                     renderMs: job.renderMs });
    } else {
      this.feed(w);
    }
  }
}
