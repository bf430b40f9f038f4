/*
 * Keeps every text the user sees as a German and English pair in one table indexed by TextKey. The
 * table is built at compile time and checked so that row i holds key i. Text picks a half by
 * Language, and FilledText puts two values into %1 and %2. The yes/no tests accept the German and
 * the English letter in either case.
 */
#include "experiment/texts.h"

#include <string>

#include "kernel/console.h"

namespace relcam {

namespace {

using K = TextKey;

// The rows must follow the order of TextKey: the assertion below stops the build when a row is
// added out of place or two rows are swapped. The double braces are needed because std::array
// wraps a plain array.
constexpr std::array<BilingualText, TextCount> MakeTable() {
    return {{
        {K::InputTitle, " Eingabe der Parameter ", " Input "},
        {K::SingleQuestion, " Soll nur ein einzelnes Bild berechnet werden (j/n)? ",
         " Calculate only a single picture (y/n) ? "},
        {K::ColourQuestion, " Soll farbig gezeichnet werden (j/n)? ", " Draw with colour (y/n) ? "},
        {K::LargeQuestion, " Soll ein grosses Bild gezeichnet werden (j/n)? ",
         " Draw a large picture (y/n) ? "},
        {K::RelativisticQuestion, " Soll ein relativistisches Bild gezeichnet werden (j/n)? ",
         " Draw a relativistic picture (y/n) ? "},
        {K::CameraQuestion, " Soll die Kamera bewegt werden (j/n)? ",
         " Shall the camera be moved (y/n) ? "},
        {K::DopplerQuestion, " Soll der Doppler-Effekt berücksichtigt werden (j/n)? ",
         " Consider the Doppler effect (y/n) ? "},
        {K::PositionHint, " Ort des Wortes relativ zur Kamera (Ursprung im \"Objektiv\"): ",
         " Position of the word relativ to the camera (origin in the \"objectiv\"): "},
        {K::WordXPrompt, " x-Koordinate (Wort vor der Kam: x < 0): ",
         " x-coordinate (word in front of the camera: x < 0): "},
        {K::WordYPrompt, " y-Koordinate (Wort links von der Kamera: y < 0): ",
         " y-coordinate (word left of the camera: y < 0): "},
        {K::WordZPrompt, " z-Koordinate (Wort unter der Kamera: z < 0): ",
         " z-coordinate (word below the camera: z < 0): "},
        {K::FocalLengthPrompt, " Abstand zwischen Blende und Film (Brennweite): ",
         " Distance between aperture and film (focal length): "},
        {K::TurnQuestion, " Soll die Kamera nachgeführt werden (j/n)? ",
         " Turn the camera to the word (y/n) ?"},
        {K::CameraSpeedHint, " Kamerageschwindigkeit als Vielfaches der Lichtgeschwindigkeit: ",
         " Speed of the camera as multiple of the speed of light: "},
        {K::VxPrompt,
         " Geschwindigkeit in x-Richtung (-1<vx<1): ", " Velocity in x-direction (-1<vx<1): "},
        {K::VyPrompt,
         " Geschwindigkeit in y-Richtung (-1<vy<1): ", " Velocity in y-direction (-1<vy<1): "},
        {K::VzPrompt,
         " Geschwindigkeit in z-Richtung (-1<vz<1): ", " Velocity in z-direction (-1<vz<1): "},
        {K::WordSpeedHint, " Wortgeschwindigkeit als Vielfaches der Lichtgeschwindigkeit: ",
         " Speed of the word as multiple of the speed of light: "},
        {K::PictureNamePrompt, " Bildname", " Picture´s name"},
        {K::GenerationTitle, " Erzeugung der Grafik ", " Generation of the picture "},
        {K::RelativisticLabel, " Relativistische Darstellung ", " Relativistic representation "},
        {K::MovingCameraLabel, "mit bewegter Kamera! ", "with moving camera "},
        {K::MovingWordLabel, "mit bewegtem Wort! ", "with moving word "},
        {K::ClassicalLabel, " Klassische Darstellung ", " Classical presentation "},
        {K::VelocityLabel, " Koordinaten des Geschw.-Vektors: ", " Coordinates of the velocity "},
        {K::EscapeHint, " Abbruch mit ESC-Taste !", " Stop with ESC-key ! "},
        {K::WordCentreLabel,
         " Koordinaten des Wortmittelpunktes: ", " Coordinates of the middle of the word: "},
        {K::FocalLengthLabel, " \"Brennweite\" : ", " \"Focal length\" : "},
        {K::AcceleratedQuestion, " Soll die Bewegung beschleunigt sein (j/n) ? ",
         " Shall the movement be accelerated (y/n) ? "},
        {K::PictureCountPrompt, " Anzahl der Bilder ", " Number of pictures "},
        {K::CameraFinalSpeedHint,
         " Kameraendgeschwindigkeit als Vielfaches der Lichtgeschwindigkeit: ",
         " Final speed of the camera as multiple of the speed of light: "},
        {K::FinalSpeedPrompt, " Endgeschwindigkeit ", " Final speed "},
        {K::WordFinalSpeedHint, " Wortgeschwindigkeit als Vielfaches der Lichtgeschwindigkeit: ",
         " Final speed of the word as multiple of the speed of ligth: "},
        {K::CalculationTitle, " Berechnung des Bildes ", " Calculation of the picture "},
        {K::StoppedMessage, " Berechnung abgebrochen ", " Calculation stopped"},
        {K::SpeedLimitHint,
         " Ein relativistischer Körper muss langsamer als das Licht sein: |v| < 1 ! ",
         " A relativistic body must be slower than light: |v| < 1 ! "},
        {K::FinalSpeedLimitHint,
         " Die Endgeschwindigkeit muss zwischen 0 und 1 liegen: 0 < |v| < 1 ! ",
         " The final speed must lie between 0 and 1: 0 < |v| < 1 ! "},
        {K::PictureCountHint, " Eine beschleunigte Bewegung braucht mindestens 2 Bilder ! ",
         " An accelerated movement needs at least 2 pictures ! "},
        {K::DistanceHint, " x2 muss sich von der x-Koordinate des Wortes unterscheiden ! ",
         " x2 must differ from the x-coordinate of the word ! "},
        {K::MotionHint, " Zu kleine Endgeschwindigkeit für diese Strecke: bitte größer wählen ! ",
         " Final speed too small for this distance: please choose a larger one ! "},
        {K::WriteFailedMessage,
         " Datei konnte nicht geschrieben werden: ", " Could not write file: "},
        {K::FocalLengthHint, " Die Brennweite darf nicht 0 sein ! ",
         " The focal length must not be 0 ! "},
        {K::LargeAreaHint, " Die Zeichenfläche ist zu klein für ein großes Bild: bitte n wählen ! ",
         " The drawing area is too small for a large picture: please answer n ! "},
        {K::ExactLabel, "exakt in jeder Richtung", "exact in every direction"},
        {K::MeasuredLabel, "gemessen (ohne Lichtlaufzeit)", "measured (no light-travel time)"},
        {K::WordCharacterHint,
         " Nur Buchstaben A bis Z, Ä, Ö, Ü, ß und ein Leerzeichen oder Bindestrich als Trennung ! ",
         " Only the letters A to Z, Ä, Ö, Ü, ß and one blank or hyphen where the word splits ! "},
        {K::WordLengthHint, " Ein Wort hat 2 bis 11 Buchstaben (Ä zählt als AE, ß als SS) ! ",
         " A word has 2 to 11 letters (Ä counts as AE, ß as SS) ! "},
        {K::WordPartsHint, " Ein Wort hat nur zwei Teile: höchstens eine Trennung ! ",
         " A word has only two parts: at most one blank or hyphen inside ! "},
        {K::NotARealHint,
         " „%1“ ist keine Zahl (Zeichen %2 passt nicht): z. B. -30, 0,025 oder 1e-3 ! ",
         " \"%1\" is not a number (character %2 does not fit): e.g. -30, 0.025 or 1e-3 ! "},
        {K::NotAnIntegerHint,
         " „%1“ ist keine ganze Zahl von -2147483648 bis 2147483647 (Zeichen %2 passt nicht) ! ",
         " \"%1\" is not a whole number from -2147483648 to 2147483647 (character %2 does not "
         "fit) ! "},
        {K::EndlessSequenceHint,
         " Die Folge endet nie: x muss mit deltax > 0 über x2 steigen oder y mit deltay < 0 "
         "unter y2 fallen ! ",
         " The sequence would never end: x must rise past x2 with deltax > 0, or y fall below y2 "
         "with deltay < 0 ! "},
        {K::ReplaceQuestion, " „%1“ gibt es schon. Ersetzen (j/n)? ",
         " \"%1\" exists already. Replace it (y/n) ? "},
        {K::ReplaceHint, " Bitte einen anderen Namen wählen (vorgeschlagen: ein freier) ! ",
         " Please choose another name (a free one is offered) ! "},
    }};
}

// Being constexpr, this runs inside the static_assert at compile time. It stops at the first row
// whose key is not its index: if rows i and j were swapped, row i would hold key j and the result
// would be false.
constexpr bool KeysInOrder(const std::array<BilingualText, TextCount>& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (static_cast<std::size_t>(table[i].key) != i) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Kept constexpr so that both assertions can inspect it; Text reads its rows from here.
constexpr std::array<BilingualText, TextCount> ConstantTable = MakeTable();
static_assert(KeysInOrder(ConstantTable), "row i of the text table must hold key i");
// The classic texts end at StoppedMessage, so a key inserted at or before it breaks the build
// until ClassicTextCount grows with it.
static_assert(static_cast<int>(TextKey::StoppedMessage) + 1 == ClassicTextCount);

// A runtime copy of the same rows for other code; Text itself never reads this one.
const std::array<BilingualText, TextCount> TextTable = ConstantTable;

// Walks the text once and copies it, replacing "%1" by first and "%2" by second. Any other '%' is
// copied unchanged. The inserted values are not scanned again, so a "%2" inside first stays
// literal. For example, English ReplaceQuestion with first "a.gif" gives " "a.gif" exists already.
// Replace it (y/n) ? ".
std::string FilledText(TextKey key, std::string_view first, std::string_view second) {
    const std::string_view text = Text(key);
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound check keeps a '%' at the very end of the text from reading past it; that '%'
        // is copied as is.
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            filled += text[i + 1] == '1' ? first : second;
            // Skips the digit that has just been replaced.
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

// Language 1 selects German; 0 (no language chosen yet, as InitExperiment sets) and 2 both give
// English. The key must lie below TextCount, because operator[] does not check it.
std::string_view Text(TextKey key) {
    const BilingualText& row = ConstantTable[static_cast<std::size_t>(key)];
    return Language == 1 ? row.german : row.english;
}

// Only a whole one-letter answer counts, so "yes" or " y" is not a yes. J and Y are both accepted
// whatever the language.
bool IsYesLetter(std::string_view answer) {
    return answer == "J" || answer == "Y" || answer == "j" || answer == "y";
}

// True for any of the six letters, so a caller can repeat its question until it gets one; "x" or
// an empty answer gives false.
bool IsAnswerLetter(std::string_view answer) {
    return IsYesLetter(answer) || answer == "N" || answer == "n";
}

// Lies outside the bilingual table, so it reads the same whatever Language is;
// PrepareExperimentStart copies it into InfoText.
const std::string_view TitleTextOfProgram =
    "\"PHOTON LICHTUHR\" und \"KOMPASS UHRWERK\" & (beschleunigt) & & "
    "relcam – Physik-Unterricht & Version 2.2 vom 12.11.2000";

}  // namespace relcam
