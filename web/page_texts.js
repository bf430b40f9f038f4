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
  linkCopied: ['Link auf diese Ansicht kopiert.', 'Link to this view copied.'],
  linkInAddress: ['Der Link auf diese Ansicht steht in der Adresszeile.',
                  'The link to this view is in the address bar.'],
};

export function tr(key, language, ...args) {
  let text = PageTexts[key][language === 1 ? 0 : 1];
  args.forEach((arg, i) => { text = text.replace(`%${i + 1}`, String(arg)); });
  return text;
}
