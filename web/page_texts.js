// The page's own texts in German and English: the live view's controls (worded as in the
// desktop live view) and the page around them. The start dialogue's questions, defaults and
// hints come from the engine's text table (dialogue_form), not from here.
export const PageTexts = {
  title: ['relcam – Bilder bei fast Lichtgeschwindigkeit', 'relcam – pictures at nearly the speed of light'],
  language: ['Sprache', 'Language'],
  live: ['Live-Ansicht', 'Live view'],
  sequences: ['Sequenzen', 'Sequences'],
  info: ['Information', 'Information'],
  motion: ['Bewegung', 'Motion'],
  speed: ['Geschwindigkeit |v| (c)', 'Speed |v| (c)'],
  speedSlider: ['Geschwindigkeit (Schieber über der Rapidität)', 'Speed (slider on the rapidity)'],
  direction: ['Richtung (Grad)', 'Direction (degrees)'],
  vz: ['vz (c)', 'vz (c)'],
  cameraMoves: ['Kamera bewegt', 'Camera moves'],
  wordsMove: ['Wörter bewegt', 'Words move'],
  relativistic: ['relativistisch', 'relativistic'],
  colour: ['farbig', 'colour'],
  doppler: ['Doppler-Effekt', 'Doppler effect'],
  turn: ['Kamera nachgeführt', 'Camera turned to the words'],
  scene: ['Szene', 'Scene'],
  position: ['Ort des Wortes x, y, z (m)', 'Position of the word x, y, z (m)'],
  focalLength: ['Brennweite (m)', 'Focal length (m)'],
  picture: ['Bild', 'Picture'],
  compare: ['Vergleich', 'Compare'],
  snapshotPng: ['Schnappschuss PNG', 'Snapshot PNG'],
  snapshotGif: ['Schnappschuss GIF', 'Snapshot GIF'],
  record: ['Aufnahme', 'Record'],
  stopRecord: ['Aufnahme beenden', 'Stop recording'],
  reset: ['Startwerte (R)', 'Start values (R)'],
  classical: ['klassisch', 'classical'],
  gamma: ['γ = %1', 'γ = %1'],
  fps: ['%1 Bilder/s', '%1 frames/s'],
  frameTime: ['Bildzeit %1 ms', 'frame time %1 ms'],
  keys: ['Tasten: ←/→ Richtung ±5°, ↑/↓ Geschwindigkeit (mit Umschalt feiner), R Startwerte',
         'Keys: ←/→ direction ±5°, ↑/↓ speed (finer with Shift), R start values'],
  notANumber: ['Das ist keine Zahl.', 'That is not a number.'],
  yes: ['ja', 'yes'],
  no: ['nein', 'no'],
  yesLetter: ['j', 'y'],
  startSequence: ['Sequenz berechnen', 'Compute the sequence'],
  stopSequence: ['Abbrechen', 'Stop'],
  pictureDone: ['Bild %1 fertig: %2', 'Picture %1 done: %2'],
  film: ['Film (GIF)', 'Film (GIF)'],
  zip: ['Bilder (ZIP)', 'Pictures (ZIP)'],
  sequenceEnded: ['Fertig: %1 Bilder.', 'Done: %1 pictures.'],
  loading: ['Lade …', 'Loading …'],
  noWasm: ['Dieser Browser kann WebAssembly nicht ausführen.', 'This browser cannot run WebAssembly.'],
  close: ['Schließen', 'Close'],
  recording: ['Aufnahme: %1 Bilder', 'Recording: %1 frames'],
};

export function tr(key, language, ...args) {
  let text = PageTexts[key][language === 1 ? 0 : 1];
  args.forEach((arg, i) => { text = text.replace(`%${i + 1}`, String(arg)); });
  return text;
}
