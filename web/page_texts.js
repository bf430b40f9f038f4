// The page's own texts in German and English: the page around the live view and the sequences.
// The live view's texts come with the engine's description of its controls; the start
// dialogue's questions, defaults and hints from the engine's text table (dialogue_form).
export const PageTexts = {
  title: ['relcam – Bilder bei fast Lichtgeschwindigkeit', 'relcam – pictures at nearly the speed of light'],
  language: ['Sprache', 'Language'],
  live: ['Live-Ansicht', 'Live view'],
  sequences: ['Sequenzen', 'Sequences'],
  info: ['Information', 'Information'],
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
  pictureShows: ['Wörter %1, Geschwindigkeit %2 c, Richtung %3°, %4',
                 'words %1, speed %2 c, direction %3°, %4'],
  runWords: ['des Laufs', 'of the run'],
  // The sequence form's fields that their questions do not explain.
  x2Uniform: ['Die Folge endet, sobald x des Wortes (relativ zur Kamera) größer als x2 ist.',
              'The sequence ends once the word\'s x (relative to the camera) passes x2.'],
  deltax: ['deltax: um so viel rückt das Wort von Bild zu Bild in x-Richtung weiter.',
           'deltax: how far the word moves along x from one picture to the next.'],
  y2: ['Die Folge endet auch, sobald y des Wortes kleiner als y2 ist.',
       'The sequence also ends once the word\'s y falls below y2.'],
  deltay: ['deltay: um so viel rückt das Wort von Bild zu Bild in y-Richtung weiter.',
           'deltay: how far the word moves along y from one picture to the next.'],
  x2Accelerated: ['x2: dort hat die Bewegung, die beim x des Wortes aus der Ruhe beginnt, die ' +
                  'Endgeschwindigkeit erreicht.',
                  'x2: where the motion, begun at rest at the word\'s x, reaches the final speed.'],
  pictureSize: ['Nein: kleine Bilder von 160 × 112 Punkten, die Filmgröße der Läufe – schnell ' +
                'berechnet, auch viele; ja: 544 × 352.',
                'No: small pictures of 160 × 112 pixels, the runs\' film size – quick to compute, ' +
                'many of them too; yes: 544 × 352.'],
  linkCopied: ['Link auf diese Ansicht kopiert.', 'Link to this view copied.'],
  linkInAddress: ['Der Link auf diese Ansicht steht in der Adresszeile.',
                  'The link to this view is in the address bar.'],
};

export function tr(key, language, ...args) {
  let text = PageTexts[key][language === 1 ? 0 : 1];
  args.forEach((arg, i) => { text = text.replace(`%${i + 1}`, String(arg)); });
  return text;
}
