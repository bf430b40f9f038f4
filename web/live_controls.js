// The live view's controls, built from the engine's description of them (DescribeControls: names,
// kinds, groups, labels, tips, limits and keys, every text in both languages) into the page's
// form, and shown from the model's state after each action. Each user's action goes to the model
// as it is; the model answers with the state to show. No rule or text of a control is kept here.
const $ = (id) => document.getElementById(id);

// A text of the description in the language (1 German, 2 English), "%1" replaced by the argument.
export function liveText(description, name, language, argument) {
  const pair = description.texts[name];
  const text = pair ? pair[language === 2 ? 1 : 0] : '';
  return argument === undefined ? text : text.replace('%1', String(argument));
}

function element(tag, attributes = {}, ...children) {
  const e = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) {
    if (value !== undefined && value !== null) e.setAttribute(key, value);
  }
  e.append(...children);
  return e;
}

// A text that follows the language: its name in data-live-text (or in data-live-title for a
// tooltip, data-live-label for a name given to screen readers only).
function textOf(name) {
  return element('span', { 'data-live-text': name });
}

function hint(name) {
  return element('p', { class: 'hint', id: `${name}-hint`, role: 'alert' });
}

export class LiveControls {
  // form: the container; actions: {act(call), snapshotPng, snapshotGif, record}, where act hands
  // a call on the model to the page, which shows the state it answers.
  constructor(form, description, model, actions) {
    this.description = description;
    this.model = model;
    this.actions = actions;
    this.specs = new Map(description.controls.map((spec) => [spec.name, spec]));
    this.edited = new Set();  // number fields typed into and not yet taken
    this.shown = new Map();   // each control's state as shown last (JSON)
    for (const group of description.groups) {
      const controls = description.controls.filter((c) => c.group === group.name);
      form.append(this.buildGroup(group, controls));
      for (const spec of controls) this.wireControl(spec);
    }
  }

  buildGroup(group, controls) {
    const fieldset = element('fieldset', {}, element('legend', { 'data-live-text': group.title }));
    let choices = null, buttons = null, radios = null;
    const shared = new Map();  // number fields under one label
    controls.forEach((spec, i) => {
      const next = controls[i + 1];
      if (spec.kind !== 'switch') choices = null;
      if (spec.kind !== 'radio') radios = null;
      if (spec.kind !== 'button') buttons = null;
      // Fields that share a tip share one note below the last of them.
      const noteId = spec.tip && (spec.kind === 'number' || spec.kind === 'word')
        ? `${group.name}-${spec.tip}` : null;
      if (spec.kind === 'slider') {
        fieldset.append(element('label', { for: spec.name, 'data-live-text': spec.label }),
          element('input', { id: spec.name, type: 'range', min: spec.min, max: spec.max,
                             step: spec.step }));
      } else if (spec.kind === 'number' || spec.kind === 'word') {
        const input = element('input', { id: spec.name, type: 'text', size: 9,
                                         'aria-describedby': noteId ?? undefined });
        if (spec.kind === 'number') {
          input.setAttribute('inputmode', 'decimal');
        } else {
          for (const [key, value] of [['size', 12], ['maxlength', 40], ['spellcheck', 'false'],
                                      ['autocapitalize', 'characters']]) {
            input.setAttribute(key, value);
          }
        }
        const sameLabel = (other) => other && other.kind === spec.kind && other.label === spec.label;
        if (sameLabel(next) || shared.get(spec.label)) {
          // Fields under one label (x, y, z): one row, each named by its axis for screen readers.
          let row = shared.get(spec.label);
          if (!row) {
            const labelId = `${spec.name}-label`;
            fieldset.append(element('span', { class: 'label', id: labelId,
                                              'data-live-text': spec.label }));
            row = element('div', { class: 'row three', role: 'group', 'aria-labelledby': labelId });
            shared.set(spec.label, row);
            fieldset.append(row);
          }
          input.setAttribute('aria-label', spec.name.split('-').pop());
          input.setAttribute('size', 6);
          row.append(input);
          if (!sameLabel(next)) {
            for (const field of row.querySelectorAll('input')) fieldset.append(hint(field.id));
            shared.delete(spec.label);
          }
        } else {
          fieldset.append(element('div', { class: 'row' },
            element('label', { for: spec.name, 'data-live-text': spec.label }), input),
            hint(spec.name));
        }
        if (noteId && !(next && next.tip === spec.tip)) {
          fieldset.append(element('p', { class: 'note', id: noteId, 'data-live-text': spec.tip }));
        }
      } else if (spec.kind === 'radio') {
        if (!radios) {
          radios = element('div', { class: 'choices', role: 'radiogroup',
                                    'data-live-label': 'movingBody' });
          fieldset.append(radios);
        }
        radios.append(element('label', {},
          element('input', { type: 'radio', name: `${group.name}-mover`, id: spec.name }), ' ',
          textOf(spec.label)));
      } else if (spec.kind === 'switch') {
        if (!choices) {
          choices = element('div', { class: 'choices' });
          fieldset.append(choices);
        }
        choices.append(element('label', { 'data-live-title': spec.tip },
          element('input', { type: 'checkbox', id: spec.name }), ' ', textOf(spec.label)));
      } else if (spec.kind === 'button') {
        if (!buttons) {
          buttons = element('div', { class: 'buttons' });
          fieldset.append(buttons);
        }
        buttons.append(...this.buttons(spec));
      }
    });
    if (controls.some((spec) => spec.kind === 'button')) {
      fieldset.append(element('p', { class: 'keys', 'data-live-text': 'keys' }));
    }
    return fieldset;
  }

  // A snapshot is downloaded as PNG or as GIF: two buttons.
  buttons(spec) {
    if (spec.name === 'snapshot') {
      return ['Png', 'Gif'].map((format) => element('button', {
        type: 'button', id: `snapshot-${format.toLowerCase()}`,
        'data-live-text': `snapshot${format}` }));
    }
    return [element('button', { type: 'button', id: spec.name, 'data-live-text': spec.label,
                                'data-live-title': spec.tip || undefined })];
  }

  wireControl(spec) {
    const act = this.actions.act;
    const m = this.model;
    const input = $(spec.name);
    if (spec.kind === 'slider') {
      input.addEventListener('input', () => act(() => m.setSlider(Number(input.value))));
    } else if (spec.kind === 'number') {
      const take = () => {
        if (!this.edited.delete(spec.name)) return;
        this.shown.delete(spec.name);  // the field shows the value again, even the same one
        act(() => m.typeNumber(spec.name, input.value));
      };
      input.addEventListener('input', () => this.edited.add(spec.name));
      input.addEventListener('change', take);
      input.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') {
          this.edited.add(spec.name);
          take();
        } else if (event.key === 'Escape' && this.edited.delete(spec.name)) {
          this.shown.delete(spec.name);
          act(() => m.current());  // the typing dropped: the field shows the value again
        }
      });
    } else if (spec.kind === 'word') {
      input.addEventListener('input', () => act(() => m.typeWord(spec.name, input.value)));
      input.addEventListener('keydown', (event) => {
        if (event.key === 'Escape') act(() => m.dropWordTyping(spec.name));
      });
    } else if (spec.kind === 'radio') {
      input.addEventListener('change', () => act(() => m.setSwitch(spec.name, true)));
    } else if (spec.kind === 'switch') {
      input.addEventListener('change', () => act(() => m.setSwitch(spec.name, input.checked)));
    } else if (spec.name === 'snapshot') {
      $('snapshot-png').addEventListener('click', this.actions.snapshotPng);
      $('snapshot-gif').addEventListener('click', this.actions.snapshotGif);
    } else if (spec.name === 'record') {
      input.addEventListener('click', this.actions.record);
    } else if (spec.name === 'link') {
      input.addEventListener('click', this.actions.link);
    } else if (spec.name === 'reset') {
      input.addEventListener('click', () => act(() => m.reset()));
    }
  }

  // The texts in the language.
  setLanguage(language) {
    const d = this.description;
    for (const e of document.querySelectorAll('[data-live-text]')) {
      e.textContent = liveText(d, e.dataset.liveText, language);
    }
    for (const e of document.querySelectorAll('[data-live-title]')) {
      e.title = liveText(d, e.dataset.liveTitle, language);
    }
    for (const e of document.querySelectorAll('[data-live-label]')) {
      e.setAttribute('aria-label', liveText(d, e.dataset.liveLabel, language));
    }
  }

  // The model's state on the controls: a field being typed into keeps its text.
  show(state) {
    for (const [name, c] of Object.entries(state.controls)) {
      // Only what changed is written (a drag of the slider changes little of the form).
      const shown = JSON.stringify(c);
      if (this.shown.get(name) === shown) continue;
      this.shown.set(name, shown);
      const spec = this.specs.get(name);
      const input = $(name);
      if (!input) continue;
      input.disabled = !c.enabled;
      if (spec.kind === 'number' || spec.kind === 'word') {
        if (!this.edited.has(name) && input.value !== c.text) input.value = c.text;
        // A hint is an alert: set only when it changes, so that it is not read out again.
        const hint = $(`${name}-hint`);
        if (hint.textContent !== c.hint) hint.textContent = c.hint;
        if (spec.kind === 'word') input.setAttribute('aria-invalid', c.invalid ? 'true' : 'false');
      } else if (spec.kind === 'slider') {
        input.value = String(c.position);
        input.setAttribute('aria-valuetext', c.text);
      } else if (spec.kind === 'radio' || spec.kind === 'switch') {
        input.checked = c.checked;
      }
    }
  }
}
