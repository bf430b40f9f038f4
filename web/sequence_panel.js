// The sequences of the page: the start dialogue's questions as one form (the questions, their
// defaults and hints from the engine's text table), checked by the dialogue itself on every
// change, and the run rendered in a Worker picture by picture, then played as its film and
// offered as the looping GIF film and a ZIP of the numbered pictures.
import { startWorker } from './engine_client.js';
import { tr } from './page_texts.js';

const $ = (id) => document.getElementById(id);
const FilmDelayCs = 10;  // 10 pictures a second, as the desktop's film
// The ZIP library is needed only for a run's pictures: loaded when a run starts, not with the page.
const zipLibrary = () => import('./vendor/fflate.js');

// Hints the dialogue shows in the status bar while it asks a group of questions.
const GroupHints = {
  WordXText: () => 'PositionHint',
  VxText: (answers) => (isYes(answers.CameraAnswer) ? 'CameraSpeedHint' : 'WordSpeedHint'),
  FinalSpeedText: (answers) =>
    (isYes(answers.CameraAnswer) ? 'CameraFinalSpeedHint' : 'WordFinalSpeedHint'),
};

// What a field means where its question alone does not say (the page's own texts): the end and
// the steps of a uniform sequence, the end of an accelerated one, and the pictures' size.
const FieldNotes = {
  X2Text: (answers) => (isYes(answers.AcceleratedAnswer) ? 'x2Accelerated' : 'x2Uniform'),
  DeltaXText: () => 'deltax',
  Y2Text: () => 'y2',
  DeltaYText: () => 'deltay',
  LargeAnswer: () => 'pictureSize',
};

// A yes/no question without its "(j/n)": the form offers yes and no to choose from.
function withoutLetters(prompt) {
  return prompt.replace(/\s*\((j\/n|y\/n)\)\s*/i, '').replace(/\s+\?/, '?').trim();
}

function isYes(letter) {
  return /^[jJyY]$/.test(letter || '');
}

export class SequencePanel {
  constructor(page, download) {
    this.page = page;
    this.download = download;
    this.workers = null;  // the Workers of the sequence being rendered
    this.result = null;  // {pictures: [{name, gif}], film}
    this.answers = this.storedAnswers();
    this.build();
    $('sequence-start').addEventListener('click', () => this.start());
    $('sequence-stop').addEventListener('click', () => this.stop());
  }

  engine() { return this.page.engine; }

  storedAnswers() {
    try { return JSON.parse(localStorage.getItem('relcam.answers')) || {}; } catch (e) { return {}; }
  }

  // The form in the dialogue's order; every field starts with the dialogue's default.
  build() {
    const e = this.engine();
    const text = e.string(e.m._dialogue_form(this.page.language));
    this.fields = [];
    this.hints = {};
    for (const line of text.split('\n')) {
      if (!line) continue;
      const parts = line.split('\t');
      if (line.startsWith('#')) {
        this.hints[parts[0].slice(1)] = parts[1];
      } else {
        this.fields.push({ field: parts[0], prompt: parts[1], fallback: parts[2] });
      }
    }
    const form = $('sequence-form');
    form.replaceChildren();
    for (const f of this.fields) {
      if (!(f.field in this.answers)) this.answers[f.field] = f.fallback;
      const row = document.createElement('div');
      row.className = 'question';
      row.id = `seq-row-${f.field}`;
      const note = document.createElement('p');
      note.className = 'note';
      note.id = `seq-note-${f.field}`;
      const label = document.createElement('label');
      label.htmlFor = `seq-${f.field}`;
      label.textContent = f.field.endsWith('Answer') ? withoutLetters(f.prompt) : f.prompt.trim();
      let input;
      if (f.field.endsWith('Answer')) {
        input = document.createElement('select');
        for (const [value, key] of [[tr('yesLetter', this.page.language), 'yes'], ['n', 'no']]) {
          const option = document.createElement('option');
          option.value = value;
          option.textContent = tr(key, this.page.language);
          input.append(option);
        }
        input.value = isYes(this.answers[f.field]) ? tr('yesLetter', this.page.language) : 'n';
        this.answers[f.field] = input.value;
      } else {
        input = document.createElement('input');
        input.type = 'text';
        if (f.field !== 'PictureName' && !f.field.endsWith('Word')) input.inputMode = 'decimal';
        input.value = this.answers[f.field];
        input.size = 10;
      }
      input.id = `seq-${f.field}`;
      input.name = f.field;
      input.addEventListener(input.tagName === 'SELECT' ? 'change' : 'input', () => {
        this.answers[f.field] = input.value;
        this.check();
      });
      const hint = document.createElement('p');
      hint.className = 'hint';
      hint.id = `seq-hint-${f.field}`;
      hint.setAttribute('role', 'alert');
      const meaning = document.createElement('p');
      meaning.className = 'note';
      meaning.id = `seq-meaning-${f.field}`;
      if (FieldNotes[f.field]) input.setAttribute('aria-describedby', meaning.id);
      row.append(note, label, input, meaning, hint);
      form.append(row);
    }
    this.check();
  }

  answersText() {
    return this.fields.map((f) => `${f.field}=${this.answers[f.field] ?? ''}`).join('\n');
  }

  // The dialogue answers the form: the questions it asks are shown, a refused one with its hint.
  check() {
    try { localStorage.setItem('relcam.answers', JSON.stringify(this.answers)); } catch (e) { /* */ }
    const e = this.engine();
    const reply = e.withString(this.answersText(),
        (p) => e.string(e.m._dialogue_check(this.page.language, p)));
    const asked = new Set();
    let refused = null;
    for (const line of reply.split('\n')) {
      if (line.startsWith('!')) {
        const [field, hint] = line.slice(1).split('\t');
        refused = { field, hint };
      } else if (line) {
        asked.add(line);
      }
    }
    let beyondRefusal = false;
    for (const f of this.fields) {
      const row = $(`seq-row-${f.field}`);
      if (!beyondRefusal) row.hidden = !asked.has(f.field);
      const refusedHere = refused && refused.field === f.field;
      $(`seq-hint-${f.field}`).textContent =
          refusedHere ? (refused.hint || tr('notANumber', this.page.language)) : '';
      $(`seq-${f.field}`).setAttribute('aria-invalid', refusedHere ? 'true' : 'false');
      const group = GroupHints[f.field];
      $(`seq-note-${f.field}`).textContent = group ? this.hints[group(this.answers)] || '' : '';
      const meaning = FieldNotes[f.field];
      const explained = meaning ? tr(meaning(this.answers), this.page.language) : '';
      if ($(`seq-meaning-${f.field}`).textContent !== explained) {
        $(`seq-meaning-${f.field}`).textContent = explained;
      }
      if (refusedHere) beyondRefusal = true;
    }
    this.refused = refused;
    $('sequence-start').disabled = refused !== null || this.workers !== null;
  }

  setLanguage() {
    // Yes letters follow the language (j / y); the answers themselves stay.
    for (const f of this.fields) {
      if (f.field.endsWith('Answer')) {
        this.answers[f.field] = isYes(this.answers[f.field])
          ? tr('yesLetter', this.page.language) : 'n';
      }
    }
    this.build();
    this.showResult();
  }

  // The run's pictures are shared among one Worker per core: each starts the same run and
  // renders the pictures handed to it; the pictures keep the run's order, and one Worker makes
  // the film of them all (a single picture, or a run too long to count, stays in one Worker).
  async start() {
    if (this.refused || this.workers) return;
    this.zip ??= zipLibrary();
    this.result = { pictures: [], film: null, ended: false, stopped: false };
    this.showResult();
    $('sequence-start').disabled = true;
    $('sequence-stop').disabled = false;
    $('sequence-status').textContent = this.hints.GenerationTitle || '';
    const run = { serial: (this.serial = (this.serial || 0) + 1), answers: this.answersText(),
                  language: this.page.language };
    this.workers = [];
    // As many Workers as cores, all started at once: each takes a picture as soon as it is ready.
    const cores = Math.min(Math.max(navigator.hardwareConcurrency || 1, 1), 16);
    const starting = [];
    for (let i = 0; i < cores; ++i) starting.push(startWorker(this.page.module, run.language));
    const workers = await Promise.all(starting);
    if (!this.current(run)) { workers.forEach((w) => w.terminate()); return; }
    this.workers = workers;
    const counts = await Promise.all(workers.map((w) => this.startShare(w, run)));
    if (!this.current(run)) return;
    const count = counts[0];
    if (count === null) { this.ended(); return; }
    if (count <= 1) {
      // One picture (or an uncounted run): one Worker runs it through.
      const first = workers[0];
      workers.slice(1).forEach((w) => w.terminate());
      this.workers = [first];
      first.onmessage = (event) => this.receivedWhole(event.data);
      first.postMessage({ type: 'sequence', language: run.language, answers: run.answers,
                          filmDelay: FilmDelayCs });
      return;
    }
    run.count = count;
    run.next = 0;
    run.done = 0;
    run.pictures = new Array(count);
    run.renderers = new Set();  // the Workers that rendered pictures
    this.run = run;
    workers.forEach((w) => this.share(w));
  }

  current(run) { return this.workers !== null && this.serial === run.serial; }

  // Starts the run in the Worker: resolves with its number of pictures, null when refused.
  startShare(worker, run) {
    return new Promise((resolve) => {
      worker.onmessage = (event) => resolve(event.data.type === 'started' ? event.data.count : null);
      worker.postMessage({ type: 'share', language: run.language, answers: run.answers });
    });
  }

  // Hands the Worker the next picture of the run, until none is left.
  share(worker) {
    const run = this.run;
    worker.onmessage = (event) => this.receivedShare(worker, event.data);
    if (run.next < run.count) worker.postMessage({ type: 'share-picture', index: run.next++ });
  }

  receivedShare(worker, m) {
    const run = this.run;
    if (!run || !this.current(run)) return;
    if (m.type === 'picture') {
      run.pictures[m.index] = { name: m.name, gif: m.gif };
      run.renderers.add(worker);
      ++run.done;
      this.showPicture(m.gif);
      $('sequence-status').textContent =
          tr('pictureDone', this.page.language, run.done, m.name);
      if (run.done === run.count) {
        this.result.pictures = run.pictures;
        this.result.workers = run.renderers.size;
        worker.postMessage({ type: 'share-film', filmDelay: FilmDelayCs,
                             pictures: run.pictures.map((p) => ({ name: p.name, gif: p.gif })) });
      } else {
        this.share(worker);
      }
    } else if (m.type === 'film') {
      this.result.film = { name: m.name, gif: m.gif };
    } else if (m.type === 'done') {
      this.ended();
    }
  }

  ended() {
    this.terminateWorkers();
    this.run = null;
    this.result.ended = true;
    this.finished();
  }

  terminateWorkers() {
    for (const worker of this.workers || []) worker.terminate();
    this.workers = null;
  }

  stop() {
    if (!this.workers) return;
    this.terminateWorkers();
    // The pictures finished so far, in the run's order.
    if (this.run) this.result.pictures = this.run.pictures.filter(Boolean);
    this.run = null;
    this.result.stopped = true;
    this.finished();
  }

  receivedWhole(m) {
    const r = this.result;
    if (m.type === 'picture') {
      r.pictures.push({ name: m.name, gif: m.gif });
      this.showPicture(m.gif);
      $('sequence-status').textContent =
          tr('pictureDone', this.page.language, r.pictures.length, m.name);
    } else if (m.type === 'film') {
      r.film = { name: m.name, gif: m.gif };
    } else if (m.type === 'done' || m.type === 'refused') {
      this.ended();
    }
  }

  finished() {
    $('sequence-stop').disabled = true;
    this.check();
    this.showResult();
    if (this.result.film) this.showPicture(this.result.film.gif);
  }

  showPicture(gif) {
    const img = $('sequence-picture');
    if (img.src) URL.revokeObjectURL(img.src);
    img.src = URL.createObjectURL(new Blob([gif], { type: 'image/gif' }));
    img.hidden = false;
  }

  showResult() {
    const links = $('sequence-downloads');
    links.replaceChildren();
    const r = this.result;
    if (!r || (!r.ended && !r.stopped)) return;
    const language = this.page.language;
    $('sequence-status').textContent = r.stopped
      ? this.hints.StoppedMessage || ''
      : tr('sequenceEnded', language, r.pictures.length);
    const button = (text, id, action) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.id = id;
      b.textContent = text;
      b.addEventListener('click', action);
      links.append(b);
    };
    if (r.film) {
      button(`${tr('film', language)}: ${r.film.name}`, 'sequence-film',
             () => this.download(r.film.gif, r.film.name, 'image/gif'));
    }
    if (r.pictures.length === 1 && !r.film) {
      // A single picture: its GIF file itself.
      const p = r.pictures[0];
      button(`GIF: ${p.name}`, 'sequence-gif', () => this.download(p.gif, p.name, 'image/gif'));
    } else if (r.pictures.length > 0) {
      const first = r.pictures[0].name, last = r.pictures[r.pictures.length - 1].name;
      const zipName = r.film ? r.film.name.replace(/\.gif$/i, '.zip')
                             : `${first.replace(/\.gif$/i, '')}${first === last ? '' : '-' + last.replace(/\.gif$/i, '')}.zip`;
      button(`${tr('zip', language)}: ${zipName}`, 'sequence-zip', async () => {
        const { zipSync } = await (this.zip ??= zipLibrary());
        const files = {};
        for (const p of r.pictures) files[p.name] = [p.gif, { level: 0 }];
        this.download(zipSync(files), zipName, 'application/zip');
      });
    }
  }
}
