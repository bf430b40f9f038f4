/*
 * Keeps every text of the live view in one compile-time table indexed by its LiveText key, each
 * row giving the web page's name of the text and its German and English wording. A compile-time
 * check proves that each row stands at the index of its own key, so every lookup is a single array
 * index with no search. LiveTr picks the English column only for language 2 and the German one
 * otherwise; its overload puts an argument in place of the first "%1". LiveTextName reads the name
 * column. DialogueHint reads the start dialogue's own TextTable instead of this one and trims the
 * blanks at both ends of the hint.
 */
#include "live/texts.h"

#include <array>
#include <cstddef>

namespace relcam {

namespace {

// One text of the live view. All three strings are string_views onto string literals, so the table
// stays constexpr and the views stay valid for the whole program.
struct LiveTextRow {
    // The key this row answers. Only RowsInKeyOrder reads it; lookups go by position, so a row
    // that stands at the wrong index would hand out another text's wording.
    LiveText key;
    std::string_view name;  // the web page's name of the text
    // The wording for every language but 2, including 0 and 1. Several rows carry "%1", which only
    // the argument overload of LiveTr fills in.
    std::string_view german;
    // Read only when the language is exactly 2.
    std::string_view english;
};

// Row i holds the key with value i.
constexpr std::array<LiveTextRow, static_cast<std::size_t>(LiveText::Count)> LiveTexts{{
    {LiveText::None, "", "", ""},
    {LiveText::Caption, "caption", "relcam - Live-Ansicht", "relcam - Live view"},
    {LiveText::Motion, "motion", "Bewegung", "Motion"},
    {LiveText::Speed, "speed", "Geschwindigkeit |v| (c)", "Speed |v| (c)"},
    {LiveText::SpeedSlider, "speedSlider", "Geschwindigkeit (Schieber über der Rapidität)",
     "Speed (slider on the rapidity)"},
    {LiveText::Direction, "direction", "Richtung (Grad)", "Direction (degrees)"},
    {LiveText::Vz, "vz", "vz (c)", "vz (c)"},
    {LiveText::MovingBody, "movingBody", "Was sich bewegt", "What moves"},
    {LiveText::CameraMoves, "cameraMoves", "Kamera bewegt", "Camera moves"},
    {LiveText::WordsMove, "wordsMove", "Wörter bewegt", "Words move"},
    {LiveText::Relativistic, "relativistic", "relativistisch", "relativistic"},
    {LiveText::Colour, "colour", "farbig", "colour"},
    {LiveText::Doppler, "doppler", "Doppler-Effekt", "Doppler effect"},
    {LiveText::Turn, "turn", "Kamera nachgeführt", "Camera turned to the words"},
    {LiveText::Scene, "scene", "Szene", "Scene"},
    {LiveText::Position, "position", "Ort des Wortes x, y, z (m)",
     "Position of the word x, y, z (m)"},
    {LiveText::FocalLength, "focalLength", "Brennweite (m)", "Focal length (m)"},
    {LiveText::Picture, "picture", "Bild", "Picture"},
    {LiveText::Compare, "compare", "Vergleich", "Compare"},
    {LiveText::FullSize, "fullSize", "volle Größe", "full size"},
    {LiveText::FullSizeHint, "fullSizeHint",
     "Das Bild in der Größe, in der es zu sehen ist, in dieser Auflösung berechnet",
     "The picture at the size it is shown, computed at that resolution"},
    {LiveText::Snapshot, "snapshot", "Schnappschuss …", "Snapshot …"},
    {LiveText::SnapshotPng, "snapshotPng", "Schnappschuss PNG", "Snapshot PNG"},
    {LiveText::SnapshotGif, "snapshotGif", "Schnappschuss GIF", "Snapshot GIF"},
    {LiveText::Record, "record", "Aufnahme …", "Record …"},
    {LiveText::StopRecord, "stopRecord", "Aufnahme beenden", "Stop recording"},
    {LiveText::Recording, "recording", "Aufnahme: %1 Bilder", "Recording: %1 frames"},
    {LiveText::FilmFilter, "filmFilter", "GIF-Film (*.gif)", "GIF film (*.gif)"},
    {LiveText::Reset, "reset", "Startwerte (R)", "Start values (R)"},
    {LiveText::Classical, "classical", "klassisch", "classical"},
    {LiveText::RelativisticPicture, "relativisticPicture", "relativistisch", "relativistic"},
    {LiveText::Gamma, "gamma", "γ = %1", "γ = %1"},
    {LiveText::FramesPerSecond, "fps", "%1 Bilder/s", "%1 frames/s"},
    {LiveText::FrameTime, "frameTime", "Bildzeit %1 ms", "frame time %1 ms"},
    {LiveText::WriteFailed, "writeFailed", "Die Datei „%1“ konnte nicht geschrieben werden.",
     "Writing the file \"%1\" failed."},
    {LiveText::SnapshotFilter, "snapshotFilter",
     "PNG-Bild (*.png);;GIF-Bild (*.gif);;BMP-Bild (*.bmp)",
     "PNG picture (*.png);;GIF picture (*.gif);;BMP picture (*.bmp)"},
    {LiveText::ClassicalLimit, "classicalLimit", "Die Live-Ansicht geht klassisch bis 3 c.",
     "The live view goes up to 3 c classically."},
    {LiveText::Asked, "asked", "(gewünscht: %1)", "(asked for: %1)"},
    {LiveText::NotANumber, "notANumber", "Das ist keine Zahl.", "That is not a number."},
    {LiveText::Exact, "exact", "exakt in jeder Richtung", "exact in every direction"},
    {LiveText::ExactHint, "exactHint",
     "Lorentz-Transformation der ganzen Geschwindigkeit statt der Verkürzung jeder Achse für sich "
     "(Modell der Läufe, nur längs einer Achse exakt)",
     "Lorentz transformation of the whole velocity instead of contracting each axis on its own "
     "(the runs' model, exact only along an axis)"},
    {LiveText::FirstWord, "firstWord", "Erstes Wort", "First word"},
    {LiveText::SecondWord, "secondWord", "Zweites Wort", "Second word"},
    {LiveText::WordHint, "wordHint",
     "Eigene Wörter: 2 bis 11 Buchstaben A bis Z (Ä, Ö, Ü werden AE, OE, UE, ß wird SS). "
     "Ein Leerzeichen oder Bindestrich sagt, wo das Wort in seine zwei Teile zerfällt. "
     "Das Bild folgt beim Tippen; ein leeres Feld oder R gibt die Wörter des Laufs zurück.",
     "Your own words: 2 to 11 letters A to Z (Ä, Ö, Ü become AE, OE, UE, ß becomes SS). "
     "A blank or hyphen says where the word splits into its two parts. "
     "The picture follows as you type; an empty field or R gives the run's words back."},
    {LiveText::Look, "look", "Blick", "Look"},
    {LiveText::Heading, "heading", "Schwenk (Grad, + rechts)", "Heading (degrees, + right)"},
    {LiveText::Pitch, "pitch", "Neigung (Grad, + oben)", "Pitch (degrees, + up)"},
    {LiveText::LookHint, "lookHint",
     "Wohin die Kamera schaut, zusätzlich zur Kamera des Laufs: Schwenk nach rechts positiv, "
     "Neigung nach oben positiv. Ziehen im Bild (Maus oder Finger) dreht den Blick. "
     "Die Bewegung bleibt dieselbe, nur die Blickrichtung ändert sich.",
     "Where the camera looks, on top of the run's camera: heading positive to the right, "
     "pitch positive upwards. Dragging in the picture (mouse or finger) turns the look. "
     "The motion stays the same; only the direction of the look changes."},
    {LiveText::FieldOfView, "fieldOfView", "Bildwinkel (Grad)", "Field of view (degrees)"},
    {LiveText::FieldOfViewHint, "fieldOfViewHint",
     "Der Winkel quer über den Film (36 mm breit), bis 150 Grad; er stellt die Brennweite ein. "
     "Ein weiter Blick zeigt, wie sich die Welt bei hoher Geschwindigkeit nach vorn drängt.",
     "The angle across the film (36 mm wide), up to 150 degrees; it sets the focal length. "
     "A wide view shows how the world crowds ahead at high speed."},
    {LiveText::FieldOfViewLimit, "fieldOfViewLimit", "Ein Bildwinkel über 0 bis 150 Grad.",
     "An angle above 0 up to 150 degrees."},
    {LiveText::AllAround, "allAround", "Rundumbild (360° × 180°)", "all around (360° × 180°)"},
    {LiveText::AllAroundHint, "allAroundHint",
     "Alle Richtungen in einem Bild: waagerecht 360 Grad (Blickrichtung in der Mitte, hinten "
     "an beiden Rändern), senkrecht 180 Grad von oben bis unten.",
     "Every direction in one picture: 360 degrees across (the look in the middle, behind at "
     "both edges), 180 degrees from straight up to straight down."},
    {LiveText::SnapshotHint, "snapshotHint",
     "Speichert das Bild, wie es zu sehen ist, als PNG, GIF oder BMP (Strg+S); Strg+C kopiert "
     "es in die Zwischenablage.",
     "Saves the picture as shown as PNG, GIF or BMP (Ctrl+S); Ctrl+C copies it to the "
     "clipboard."},
    {LiveText::Keys, "keys",
     "Tasten im Bild: ←/→ Richtung ±5°, ↑/↓ Geschwindigkeit (mit Umschalt feiner), R Startwerte, "
     "P Pixel befragen, I/J/K/L es verschieben",
     "Keys on the picture: ←/→ direction ±5°, ↑/↓ speed (finer with Shift), R start values, "
     "P ask a pixel, I/J/K/L move it"},
    {LiveText::Link, "link", "Link", "Link"},
    {LiveText::LinkHint, "linkHint",
     "Kopiert einen Link auf genau diese Ansicht, für die Web-Seite oder relcam --view.",
     "Copies a link to exactly this view, for the web page or relcam --view."},
    {LiveText::LinkIgnored, "linkIgnored", "Aus dem Link nicht übernommen: %1",
     "Not taken from the link: %1"},
    {LiveText::RangeLimit, "rangeLimit", "Gehalten im Bereich %1.", "Held within %1."},
    {LiveText::Diagram, "diagram", "Raumzeit-Diagramm", "spacetime diagram"},
    {LiveText::DiagramHint, "diagramHint",
     "Zeigt neben dem Bild, wo der Lichtkegel des Bildes die Weltlinien der Wörter trifft.",
     "Shows beside the picture where the picture's light cone meets the words' worldlines."},
    {LiveText::DiagramWordsFrame, "diagramWordsFrame", "im System der Wörter",
     "in the words' frame"},
    {LiveText::DiagramSvg, "diagramSvg", "SVG", "SVG"},
    {LiveText::DiagramSvgFilter, "diagramSvgFilter", "SVG-Bild (*.svg)", "SVG picture (*.svg)"},
    {LiveText::Measured, "measured", "gemessen", "measured"},
    {LiveText::MeasuredHint, "measuredHint",
     "Was Maßstäbe und Uhren in Ruhe bei der Kamera im Augenblick des Bildes messen: jeder Punkt "
     "dort, wo er in diesem Augenblick ist, als bräuchte das Licht keine Zeit. Die Wörter sind "
     "verkürzt, nicht gedreht; kein Doppler-Effekt, keine Aufhellung.",
     "What rulers and clocks at rest with the camera record at the moment of the picture: each "
     "point where it is at that moment, as if light took no time. The words are contracted, not "
     "turned; no Doppler shift, no brightening."},
    {LiveText::CompareMeasured, "compareMeasured", "Vergleich: gemessen – fotografiert",
     "Compare: measured – photographed"},
    {LiveText::CompareMeasuredHint, "compareMeasuredHint",
     "Der Vergleich zeigt das gemessene Bild neben dem fotografierten statt des klassischen "
     "neben dem relativistischen.",
     "Compare shows the measured picture beside the photographed one instead of the classical "
     "beside the relativistic one."},
    {LiveText::MeasuredPicture, "measuredPicture", "gemessen", "measured"},
    {LiveText::Photographed, "photographed", "fotografiert", "photographed"},
    {LiveText::MeasuredLabel, "measuredLabel", "gemessen (Licht ohne Laufzeit)",
     "measured (light taking no time)"},
    {LiveText::InvisibleLight, "invisibleLight", "unsichtbares Licht zeigen",
     "show invisible light"},
    {LiveText::InvisibleLightHint, "invisibleLightHint",
     "Licht, das außerhalb von 380 bis 780 nm ankommt, schraffiert in Falschfarben statt "
     "schwarz: Ultraviolett (UV) violett und weiß, Infrarot (IR) rot und grau.",
     "Light received outside 380 to 780 nm drawn hatched in false colours instead of black: "
     "ultraviolet (UV) violet and white, infrared (IR) red and grey."},
    {LiveText::Probe, "probe", "Was das Pixel sieht", "What the pixel sees"},
    {LiveText::ProbeHint, "probeHint",
     "Ein Klick ins Bild fragt ein Pixel, was es sieht. Tasten im Bild: P Pixel in der Mitte "
     "(noch einmal: aus), I/J/K/L verschieben (mit Umschalt 10 Pixel).",
     "A click on the picture asks a pixel what it sees. Keys on the picture: P the pixel in the "
     "middle (again: off), I/J/K/L move it (10 pixels with Shift)."},
    {LiveText::ProbeOff, "probeOff", "Kein Pixel gewählt.", "No pixel chosen."},
    {LiveText::Spectrum, "spectrum", "Sichtbares Spektrum 380–780 nm",
     "Visible spectrum 380–780 nm"},
    {LiveText::SpectrumWord, "spectrumWord", "Wort %1", "word %1"},
    {LiveText::Ultraviolet, "ultraviolet", "UV", "UV"},
    {LiveText::Infrared, "infrared", "IR", "IR"},
    {LiveText::SpectrumEmitted, "spectrumEmitted", "ausgesandt (oben)", "emitted (above)"},
    {LiveText::SpectrumReceived, "spectrumReceived", "empfangen (unten)", "received (below)"},
    {LiveText::SpectrumNotSeen, "spectrumNotSeen", "nicht im Bild", "not in the picture"},
}};

// Walks the whole table and fails at the first row whose key differs from its index. A row left
// out before Count leaves a value-initialised row whose key is None (0), which fails at any index
// but 0. A swapped pair fails at both places, and a row too many does not compile, because the
// array holds exactly Count rows.
constexpr bool RowsInKeyOrder() {
    for (std::size_t i = 0; i < LiveTexts.size(); ++i) {
        if (static_cast<std::size_t>(LiveTexts[i].key) != i) {
            return false;
        }
    }
    return true;
}
// Checked at compile time, so a table out of step with the enum stops the build instead of showing
// wrong texts at run time.
static_assert(RowsInKeyOrder(), "every text's row stands at its key");

// Strips blanks only, not tabs or line breaks. Empty or all-blank text gives an empty view.
// Example: "  Hint  " has first 2 and last 5, so substr(2, 4) gives "Hint".
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    // find_last_not_of cannot come back npos here, since at least the character at `first` is not
    // a blank. The length is therefore last - first + 1.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// The key must lie before Count, because the cast value indexes the table directly. Any language
// other than 2 reads the German column.
std::string_view LiveTr(LiveText key, LiveLanguage language) {
    const LiveTextRow& row = LiveTexts[static_cast<std::size_t>(key)];
    return language == 2 ? row.english : row.german;
}

// Copies the text and replaces only its first "%1". A text without "%1" comes back unchanged and
// the argument is dropped. A "%1" inside the argument is not replaced again, because the search
// runs once. Example: Recording, 2, "12" gives "Recording: 12 frames".
std::string LiveTr(LiveText key, LiveLanguage language, std::string_view argument) {
    std::string text(LiveTr(key, language));
    const auto at = text.find("%1");
    if (at != std::string::npos) {
        text.replace(at, 2, argument);
    }
    return text;
}

// The identifier that the web page uses for the text. For None it is empty.
std::string_view LiveTextName(LiveText key) {
    return LiveTexts[static_cast<std::size_t>(key)].name;
}

// Looks the key up in the start dialogue's TextTable rather than LiveTexts, using the same rule of
// 2 for English and German for anything else. The trimmed view is copied into an owned string for
// the caller.
std::string DialogueHint(TextKey key, LiveLanguage language) {
    const BilingualText& row = TextTable[static_cast<std::size_t>(key)];
    return std::string(Trimmed(language == 2 ? row.english : row.german));
}

}  // namespace relcam
