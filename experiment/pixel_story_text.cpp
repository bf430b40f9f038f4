// The pixel's story as lines of text for a student: each number with its unit, German with a
// decimal comma, English with a decimal point.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "experiment/pixel_probe.h"
#include "experiment/scene.h"

namespace relcam {

namespace {

struct Writer {
    bool german;

    std::string Number(double value, int decimals) const {
        char text[48];
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        std::string s = text;
        // Number prints with a fixed count of decimals and drops the minus where the rounded text
        // holds only zeros, so -0.0004 at 2 decimals prints "-0.00" and becomes "0.00".
        if (s == "-0" || s.find_first_not_of("-0.") == std::string::npos) {
            s.erase(0, s[0] == '-' ? 1 : 0);  // no minus before a zero
        }
        // The comma replaces the point only after rounding, so 3.14159 at 2 decimals gives "3,14"
        // in German.
        if (german) {
            for (char& c : s) {
                c = c == '.' ? ',' : c;
            }
        }
        return s;
    }
    // A vector's components: separated by semicolons where the decimal sign is a comma.
    std::string Vector(const TVector& v, int decimals) const {
        // The comma already marks decimals in German, so semicolons keep the components apart, as
        // in (1,50; 2,00; 0,00).
        const char* between = german ? "; " : ", ";
        return "(" + Number(v.X, decimals) + between + Number(v.Y, decimals) + between +
               Number(v.Z, decimals) + ")";
    }
    std::string Pick(const char* de, const char* en) const { return german ? de : en; }
};

}  // namespace

// Language 1 gives German; any other value gives English.
std::vector<std::string> PixelStoryLines(const PixelStory& p, int language) {
    const Writer w{language == 1};
    std::vector<std::string> lines;
    std::string head = "Pixel (" + std::to_string(p.Column) + ", " + std::to_string(p.Row) + "): ";
    // A sky pixel ends after two lines, its heading and direction, since there is no point, time
    // or Doppler factor to report.
    if (p.Object == SeenObject::Sky) {
        lines.push_back(head +
                        w.Pick("Himmel, hier ist nichts zu sehen", "sky, nothing is seen here"));
        lines.push_back(w.Pick("gesehen in Richtung ", "looking towards ") +
                        w.Vector(p.SeenDirection, 3));
        return lines;
    }
    if (p.Object == SeenObject::Word) {
        head += w.Pick("Wort ", "word ") + std::to_string(p.Word) +
                w.Pick(", Buchstabe ", ", letter ") + std::to_string(p.Letter) +
                w.Pick(" (von 0 an gezählt)", " (counted from 0)");
    } else {
        // The cell is printed with no decimals, so a cell number that is not whole appears
        // rounded.
        head += w.Pick("Boden, Feld ", "floor, cell ") + "(" + w.Number(p.CellX, 0) + ", " +
                w.Number(p.CellY, 0) + ")";
    }
    lines.push_back(head);
    lines.push_back(w.Pick("Punkt im Ruhesystem: ", "point in its rest frame: ") +
                    w.Vector(p.RestPoint, 2) + " m");
    if (p.LightTravels) {
        // EmittedAt is never positive, so the path length is positive: with LightSpeed 3e8 and
        // EmittedAt -1e-8 s, it prints 10.0 ns and 3.00 m.
        const double travelled = -p.EmittedAt * LightSpeed;
        lines.push_back(w.Pick("Licht ausgesandt ", "light left ") +
                        w.Number(-p.EmittedAt * 1e9, 1) +
                        w.Pick(" ns vor dem Bild, nach ", " ns before the picture, after ") +
                        w.Number(travelled, 2) + w.Pick(" m Weg", " m of travel"));
        lines.push_back(w.Pick("damals bei ", "then at ") + w.Vector(p.EmittedFrom, 2) +
                        w.Pick(" m, jetzt bei ", " m, now at ") + w.Vector(p.NowAt, 2) + " m");
    } else {
        // In a measured picture there is no emission time or place to report, only where the point
        // is at the time 0.
        lines.push_back(w.Pick("gemessen, ohne Laufzeit des Lichts: jetzt bei ",
                               "measured, as if light took no time: now at ") +
                        w.Vector(p.NowAt, 2) + " m");
    }
    lines.push_back(w.Pick("gesehen in Richtung ", "seen towards ") + w.Vector(p.SeenDirection, 3) +
                    w.Pick(", jetzt in Richtung ", ", now towards ") + w.Vector(p.NowDirection, 3) +
                    w.Pick(", Winkel dazwischen ", ", angle between them ") +
                    w.Number(p.AberrationDegrees, 2) + "°");
    std::string doppler =
        w.Pick("Doppler-Faktor ", "Doppler factor ") + w.Number(p.Doppler, 3) +
        w.Pick(" (empfangene durch ausgesandte Frequenz)", " (received over emitted frequency)");
    // Only surfaces with a palette wavelength get emitted and received wavelengths; grey levels
    // and white marks show the Doppler factor alone.
    if (p.HasWavelength) {
        // A wavelength that is not visible counts as ultraviolet below 380 nm and infrared
        // otherwise, which here means above 780 nm.
        const std::string band = p.Visible            ? w.Pick("sichtbar", "visible")
                                 : p.ReceivedNm < 380 ? w.Pick("ultraviolett", "ultraviolet")
                                                      : w.Pick("infrarot", "infrared");
        doppler += w.Pick(": ausgesandt ", ": emitted ") + w.Number(p.EmittedNm, 0) +
                   w.Pick(" nm, empfangen ", " nm, received ") + w.Number(p.ReceivedNm, 0) +
                   " nm, " + band;
    }
    lines.push_back(doppler);
    lines.push_back(w.Pick("Helligkeitsfaktor ", "brightness factor ") + w.Number(p.Brightness, 3));
    return lines;
}

}  // namespace relcam
