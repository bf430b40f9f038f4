/*
 * Gives the live view's texts in the chosen language. LiveTr indexes a fixed table of German and
 * English pairs by the numeric value of a LiveText key. A compile-time check keeps every row at
 * the index of its key. DialogueHint does the same for the shared TextTable from the console
 * header and trims the result. A Language value of 2 selects English; any other value selects
 * German.
 */
#include "window/live_view_texts.h"

#include <array>

#include "kernel/console.h"

namespace relcam {

namespace {

// One table row holds a key and its text in both languages. In the code shown, the key is read
// only by the order check below; lookups go by position alone.
struct LiveTextRow {
    LiveText key;
    const char* german;
    const char* english;
};

// Row i holds the key with value i.
constexpr std::array<LiveTextRow, 45> LiveTexts{{
    {LiveText::Caption, "relcam - Live-Ansicht", "relcam - Live view"},
    {LiveText::Motion, "Bewegung", "Motion"},
    {LiveText::Speed, "Geschwindigkeit |v| (c)", "Speed |v| (c)"},
    {LiveText::Direction, "Richtung (Grad)", "Direction (degrees)"},
    {LiveText::Vz, "vz (c)", "vz (c)"},
    {LiveText::CameraMoves, "Kamera bewegt", "Camera moves"},
    {LiveText::WordsMove, "Wörter bewegt", "Words move"},
    {LiveText::Relativistic, "relativistisch", "relativistic"},
    {LiveText::Colour, "farbig", "colour"},
    {LiveText::Doppler, "Doppler-Effekt", "Doppler effect"},
    {LiveText::Turn, "Kamera nachgeführt", "Camera turned to the words"},
    {LiveText::Scene, "Szene", "Scene"},
    {LiveText::Position, "Ort des Wortes x, y, z (m)", "Position of the word x, y, z (m)"},
    {LiveText::FocalLength, "Brennweite (m)", "Focal length (m)"},
    {LiveText::Picture, "Bild", "Picture"},
    {LiveText::Compare, "Vergleich", "Compare"},
    {LiveText::FullSize, "volle Größe", "full size"},
    {LiveText::Snapshot, "Schnappschuss …", "Snapshot …"},
    {LiveText::Record, "Aufnahme …", "Record …"},
    {LiveText::StopRecord, "Aufnahme beenden", "Stop recording"},
    {LiveText::FilmFilter, "GIF-Film (*.gif)", "GIF film (*.gif)"},
    {LiveText::Reset, "Startwerte (R)", "Start values (R)"},
    {LiveText::Classical, "klassisch", "classical"},
    {LiveText::RelativisticPicture, "relativistisch", "relativistic"},
    {LiveText::Gamma, "γ = %1", "γ = %1"},
    {LiveText::FramesPerSecond, "%1 Bilder/s", "%1 frames/s"},
    {LiveText::FrameTime, "Bildzeit %1 ms", "frame time %1 ms"},
    {LiveText::WriteFailed, "Die Datei „%1“ konnte nicht geschrieben werden.",
     "Writing the file \"%1\" failed."},
    {LiveText::SnapshotFilter, "PNG-Bild (*.png);;GIF-Bild (*.gif);;BMP-Bild (*.bmp)",
     "PNG picture (*.png);;GIF picture (*.gif);;BMP picture (*.bmp)"},
    {LiveText::ClassicalLimit, "Die Live-Ansicht geht klassisch bis 3 c.",
     "The live view goes up to 3 c classically."},
    {LiveText::Asked, "(gewünscht: %1)", "(asked for: %1)"},
    {LiveText::Exact, "exakt in jeder Richtung", "exact in every direction"},
    {LiveText::ExactHint,
     "Lorentz-Transformation der ganzen Geschwindigkeit statt der Verkürzung jeder Achse für sich "
     "(Modell der Läufe, nur längs einer Achse exakt)",
     "Lorentz transformation of the whole velocity instead of contracting each axis on its own "
     "(the runs' model, exact only along an axis)"},
    {LiveText::FirstWord, "Erstes Wort", "First word"},
    {LiveText::SecondWord, "Zweites Wort", "Second word"},
    {LiveText::WordHint,
     "Eigene Wörter: 2 bis 11 Buchstaben A bis Z (Ä, Ö, Ü werden AE, OE, UE, ß wird SS). "
     "Ein Leerzeichen oder Bindestrich sagt, wo das Wort in seine zwei Teile zerfällt. "
     "Das Bild folgt beim Tippen; R gibt die Wörter des Laufs zurück.",
     "Your own words: 2 to 11 letters A to Z (Ä, Ö, Ü become AE, OE, UE, ß becomes SS). "
     "A blank or hyphen says where the word splits into its two parts. "
     "The picture follows as you type; R gives the run's words back."},
    {LiveText::Look, "Blick", "Look"},
    {LiveText::Heading, "Schwenk (Grad)", "Heading (degrees)"},
    {LiveText::Pitch, "Neigung (Grad)", "Pitch (degrees)"},
    {LiveText::LookHint,
     "Wohin die Kamera schaut, zusätzlich zur Kamera des Laufs: Schwenk nach rechts positiv, "
     "Neigung nach oben positiv. Ziehen im Bild mit der linken Maustaste dreht den Blick. "
     "Die Bewegung bleibt dieselbe, nur die Blickrichtung ändert sich.",
     "Where the camera looks, on top of the run's camera: heading positive to the right, "
     "pitch positive upwards. Dragging in the picture with the left mouse button turns the "
     "look. The motion stays the same; only the direction of the look changes."},
    {LiveText::FieldOfView, "Bildwinkel (Grad)", "Field of view (degrees)"},
    {LiveText::FieldOfViewHint,
     "Der Winkel quer über den Film (36 mm breit), bis 150 Grad; er stellt die Brennweite ein. "
     "Ein weiter Blick zeigt, wie sich die Welt bei hoher Geschwindigkeit nach vorn drängt.",
     "The angle across the film (36 mm wide), up to 150 degrees; it sets the focal length. "
     "A wide view shows how the world crowds ahead at high speed."},
    {LiveText::AllAround, "Rundumbild", "all around"},
    {LiveText::AllAroundHint,
     "Alle Richtungen in einem Bild: waagerecht 360 Grad (Blickrichtung in der Mitte, hinten "
     "an beiden Rändern), senkrecht 180 Grad von oben bis unten.",
     "Every direction in one picture: 360 degrees across (the look in the middle, behind at "
     "both edges), 180 degrees from straight up to straight down."},
    {LiveText::SnapshotHint,
     "Speichert das Bild, wie es zu sehen ist, als PNG, GIF oder BMP (Strg+S); Strg+C kopiert "
     "es in die Zwischenablage.",
     "Saves the picture as shown as PNG, GIF or BMP (Ctrl+S); Ctrl+C copies it to the "
     "clipboard."},
}};

// Checks that each row's key, converted to its number, equals the row's index. The table's size of
// 45 is written out separately, so it must grow with every row added.
constexpr bool RowsInKeyOrder() {
    for (std::size_t i = 0; i < LiveTexts.size(); ++i) {
        if (static_cast<std::size_t>(LiveTexts[i].key) != i) {
            return false;
        }
    }
    return true;
}
// The build fails if a row is moved, or if a key is inserted in the middle of the enumeration
// without its row, because every later key's value then shifts away from its row.
static_assert(RowsInKeyOrder(), "every text's row stands at its key");

}  // namespace

// Direct indexing is valid only because the static_assert above holds. Some texts carry a %1
// placeholder, which the caller fills in, and the two filter texts separate their entries with
// double semicolons, as Qt's file dialogs expect.
QString LiveTr(LiveText key) {
    const LiveTextRow& row = LiveTexts[static_cast<std::size_t>(key)];
    // The literals hold UTF-8 characters such as umlauts, γ and typographic quotes, so they are
    // decoded as UTF-8 and not as Latin-1.
    return QString::fromUtf8(Language == 2 ? row.english : row.german);
}

// Uses the same language rule as LiveTr, applied to the shared bilingual table instead of the live
// view's own.
QString DialogueHint(TextKey key) {
    const BilingualText& row = TextTable[static_cast<std::size_t>(key)];
    const std::string_view text = Language == 2 ? row.english : row.german;
    // The length is passed explicitly, so the conversion does not look for a terminating null.
    // trimmed() removes leading and trailing whitespace, such as line breaks, that the shared text
    // may carry.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
}

}  // namespace relcam
