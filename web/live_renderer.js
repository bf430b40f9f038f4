// The live view's Workers: every request (the values of one picture, or two side by side) is
// cut into shares of rows that the idle Workers take one at a time; the frame goes to the page
// when its last share is back. Requests that come while a frame is rendered wait, and only the
// newest of them is rendered next: a drag never queues up old pictures.
export class LiveRenderer {
  constructor(workers, onFrame) {
    this.workers = workers.map((worker) => ({ worker, busy: false }));
    this.onFrame = onFrame;
    this.job = null;      // the frame being rendered
    this.pending = null;  // the newest request after it
    this.serial = 0;
    for (const w of this.workers) {
      w.worker.onmessage = (event) => this.received(w, event.data);
    }
  }

  get threads() { return this.workers.length; }

  // panels: the values (Float64Array) of each picture; every picture width x height.
  request(panels, width, height) {
    this.pending = { panels, width, height, serial: ++this.serial, requested: performance.now() };
    if (!this.job) this.startNext();
  }

  startNext() {
    const r = this.pending;
    this.pending = null;
    if (!r) return;
    // Shares of a few rows: small enough that the Workers end together, large enough that the
    // messages cost little.
    const shares = [];
    const rowsPerShare = Math.max(8, Math.ceil(r.height / (4 * this.workers.length)));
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
    };
    for (const w of this.workers) this.feed(w);
  }

  feed(w) {
    const job = this.job;
    if (!job || w.busy || job.shares.length === 0) return;
    const share = job.shares.shift();
    w.busy = true;
    w.worker.postMessage({ type: 'rows', job: job.serial, panel: share.panel,
                           values: job.panels[share.panel], width: job.width,
                           height: job.height, first: share.first, last: share.last });
  }

  received(w, m) {
    w.busy = false;
    const job = this.job;
    if (m.type !== 'rows' || !job || m.job !== job.serial) return;
    job.indices[m.panel].set(m.rows, m.first * job.width);
    job.renderMs += m.ms;
    if (--job.left === 0) {
      this.job = null;
      const now = performance.now();
      this.onFrame({ serial: job.serial, width: job.width, height: job.height,
                     indices: job.indices, panels: job.panels, requested: job.requested,
                     frameMs: now - job.started, waitMs: now - job.requested });
      this.startNext();
    } else {
      this.feed(w);
    }
  }
}
