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
  // form: the container; actions: {act(call), snapshotPng, snapshotGif, record, link,
  // diagramSvg}, where act hands
  // a call on the model to the page, which shows the state it answers.
  constructor(form, description, model, actions) {
    this.description = description;
    this.model = model;
    this.actions = actions;
    this.rows = new Map(description.controls.map((row) => [row.name, row]));
    this.edited = new Set();  // number fields typed into and not yet taken
    this.shown = new Map();   // each control's state as shown last (JSON)
    for (const group of description.groups) {
      const controls = description.controls.filter((c) => c.group === group.name);
      form.append(this.buildGroup(group, controls));
      for (const row of controls) this.wireControl(row);
    }
  }

  buildGroup(group, controls) {
    const fieldset = element('fieldset', {}, element('legend', { 'data-live-text': group.title }));
    let choices = null, buttons = null, radios = null;
    const shared = new Map();  // number fields under one label
    controls.forEach((row, i) => {
      const next = controls[i + 1];
      if (row.kind !== 'switch') choices = null;
      if (row.kind !== 'radio') radios = null;
      if (row.kind !== 'button') buttons = null;
      // Fields that share a tip share one note below the last of them.
      const noteId = row.tip && (row.kind === 'number' || row.kind === 'word')
        ? `${group.name}-${row.tip}` : null;
      if (row.kind === 'slider') {
        fieldset.append(element('label', { for: row.name, 'data-live-text': row.label }),
          element('input', { id: row.name, type: 'range', min: row.min, max: row.max,
                             step: row.step }));
      } else if (row.kind === 'number' || row.kind === 'word') {
        const input = element('input', { id: row.name, type: 'text', size: 9,
                                         'aria-describedby': noteId ?? undefined });
        if (row.kind === 'number') {
          input.setAttribute('inputmode', 'decimal');
        } else {
          for (const [key, value] of [['size', 12], ['maxlength', 40], ['spellcheck', 'false'],
                                      ['autocapitalize', 'characters']]) {
            input.setAttribute(key, value);
          }
        }
        const sameLabel = (other) => other && other.kind === row.kind && other.label === row.label;
        if (sameLabel(next) || shared.get(row.label)) {
          // Fields under one label (x, y, z): one row, each named by its axis for screen readers.
          let group = shared.get(row.label);
          if (!group) {
            const labelId = `${row.name}-label`;
            fieldset.append(element('span', { class: 'label', id: labelId,
                                              'data-live-text': row.label }));
            group = element('div', { class: 'row three', role: 'group', 'aria-labelledby': labelId });
            shared.set(row.label, group);
            fieldset.append(group);
          }
          input.setAttribute('aria-label', row.name.split('-').pop());
          input.setAttribute('size', 6);
          group.append(input);
          if (!sameLabel(next)) {
            for (const field of group.querySelectorAll('input')) fieldset.append(hint(field.id));
            shared.delete(row.label);
          }
        } else {
          fieldset.append(element('div', { class: 'row' },
            element('label', { for: row.name, 'data-live-text': row.label }), input),
            hint(row.name));
        }
        if (noteId && !(next && next.tip === row.tip)) {
          fieldset.append(element('p', { class: 'note', id: noteId, 'data-live-text': row.tip }));
        }
      } else if (row.kind === 'radio') {
        if (!radios) {
          radios = element('div', { class: 'choices', role: 'radiogroup',
                                    'data-live-label': 'movingBody' });
          fieldset.append(radios);
        }
        radios.append(element('label', {},
          element('input', { type: 'radio', name: `${group.name}-mover`, id: row.name }), ' ',
          textOf(row.label)));
      } else if (row.kind === 'switch') {
        if (!choices) {
          choices = element('div', { class: 'choices' });
          fieldset.append(choices);
        }
        choices.append(element('label', { 'data-live-title': row.tip },
          element('input', { type: 'checkbox', id: row.name }), ' ', textOf(row.label)));
      } else if (row.kind === 'button') {
        if (!buttons) {
          buttons = element('div', { class: 'buttons' });
          fieldset.append(buttons);
        }
        buttons.append(...this.buttons(row));
      }
    });
    if (controls.some((row) => row.kind === 'button')) {
      fieldset.append(element('p', { class: 'keys', 'data-live-text': 'keys' }));
    }
    return fieldset;
  }

  // A snapshot is downloaded as PNG or as GIF: two buttons.
  buttons(row) {
    if (row.name === 'snapshot') {
      return ['Png', 'Gif'].map((format) => element('button', {
        type: 'button', id: `snapshot-${format.toLowerCase()}`,
        'data-live-text': `snapshot${format}` }));
    }
    return [element('button', { type: 'button', id: row.name, 'data-live-text': row.label,
                                'data-live-title': row.tip || undefined })];
  }

  wireControl(row) {
    const act = this.actions.act;
    const m = this.model;
    const input = $(row.name);
    if (row.kind === 'slider') {
      input.addEventListener('input', () => act(() => m.setSlider(Number(input.value))));
    } else if (row.kind === 'number') {
      const take = () => {
        if (!this.edited.delete(row.name)) return;
        this.shown.delete(row.name);  // the field shows the value again, even the same one
        act(() => m.typeNumber(row.name, input.value));
      };
      input.addEventListener('input', () => this.edited.add(row.name));
      input.addEventListener('change', take);
      input.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') {
          this.edited.add(row.name);
          take();
        } else if (event.key === 'Escape' && this.edited.delete(row.name)) {
          this.shown.delete(row.name);
          act(() => m.current());  // the typing dropped: the field shows the value again
        }
      });
    } else if (row.kind === 'word') {
      input.addEventListener('input', () => act(() => m.typeWord(row.name, input.value)));
      input.addEventListener('keydown', (event) => {
        if (event.key === 'Escape') act(() => m.dropWordTyping(row.name));
      });
    } else if (row.kind === 'radio') {
      input.addEventListener('change', () => act(() => m.setSwitch(row.name, true)));
    } else if (row.kind === 'switch') {
      input.addEventListener('change', () => act(() => m.setSwitch(row.name, input.checked)));
    } else if (row.name === 'snapshot') {
      $('snapshot-png').addEventListener('click', this.actions.snapshotPng);
      $('snapshot-gif').addEventListener('click', this.actions.snapshotGif);
    } else if (row.name === 'record') {
      input.addEventListener('click', this.actions.record);
    } else if (row.name === 'link') {
      input.addEventListener('click', this.actions.link);
    } else if (row.name === 'reset') {
      input.addEventListener('click', () => act(() => m.reset()));
    } else if (row.name === 'diagram-svg') {
      input.addEventListener('click', this.actions.diagramSvg);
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
      const row = this.rows.get(name);
      const input = $(name);
      if (!input) continue;
      input.disabled = !c.enabled;
      if (row.kind === 'number' || row.kind === 'word') {
        if (!this.edited.has(name) && input.value !== c.text) input.value = c.text;
        // A hint is an alert: set only when it changes, so that it is not read out again.
        const hint = $(`${name}-hint`);
        if (hint.textContent !== c.hint) hint.textContent = c.hint;
        if (row.kind === 'word') input.setAttribute('aria-invalid', c.invalid ? 'true' : 'false');
      } else if (row.kind === 'slider') {
        input.value = String(c.position);
        input.setAttribute('aria-valuetext', c.text);
      } else if (row.kind === 'radio' || row.kind === 'switch') {
        input.checked = c.checked;
      }
    }
  }
}
