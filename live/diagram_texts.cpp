/*
 * Holds every diagram text in German and English, indexed by DiagramText, and hands out one of
 * them in the chosen language. Before returning it, the marks %1 and %2 are filled in with the
 * caller's two values.
 */
#include "live/diagram_texts.h"

#include <array>

namespace relcam {

namespace {

struct Pair {
    std::string_view german, english;
};

// Entries must follow DiagramText's enumerators one for one, because a key's value is the index.
// More entries than Count would not compile, and any entry left out would be an empty view.
constexpr std::array<Pair, static_cast<std::size_t>(DiagramText::Count)> Texts{{
    {"Raumzeit-Diagramm", "Spacetime diagram"},
    {"im Bezugssystem der Kamera", "in the camera's frame"},
    {"im Bezugssystem der Wörter", "in the words' frame"},
    {"x längs der Bewegung (m)", "x along the motion (m)"},
    {"ct (m)", "ct (m)"},
    {"Kamera", "camera"},
    {"Kamera (ihre Weltlinie ist die ct′-Achse)", "camera (its worldline is the ct′ axis)"},
    {"Wort %1", "word %1"},
    {"Wort %1: Vorder- und Rückseite", "word %1: front and back"},
    {"vorn", "front"},
    {"hinten", "back"},
    {"Lichtkegel des Bildes", "light cone of the picture"},
    {"Lichtkegel %1 m neben der Bewegungslinie", "light cone %1 m off the line of motion"},
    {"Licht verlässt Wort %1: %2 ns", "light leaves word %1: %2 ns"},
    {"Licht des zweiten Bildes", "light of the second image"},
    {"gleichzeitig für die Kamera", "simultaneous for the camera"},
    {"gleichzeitig für die Wörter", "simultaneous for the words"},
    {"gleichzeitig für Kamera und Wörter (klassisch)",
     "simultaneous for camera and words (classical)"},
    {"ct′ (%1)", "ct′ (%1)"},
    {"x′ (%1)", "x′ (%1)"},
    {"Wörter bewegt: v = %1 c, γ = %2", "words moving: v = %1 c, γ = %2"},
    {"Kamera bewegt: v = %1 c, γ = %2", "camera moving: v = %1 c, γ = %2"},
    {"Modell der Läufe (Verkürzung je Achse)", "the runs' model (contracted per axis)"},
    {"exakt in jeder Richtung", "exact in every direction"},
    {"klassisch", "classical"},
    {"Licht mit c im Ruhesystem der Wörter", "light at c in the words' rest frame"},
    {"Kamera schneller als das Licht: zweites Bild", "camera faster than light: second image"},
    {"Pixel (%1, %2)", "pixel (%1, %2)"},
    {"%1 ns vor dem Bild", "%1 ns before the picture"},
    {"Weltlinie des Punktes bis t = 0 der Kamera",
     "the point's worldline up to the camera's t = 0"},
}};

}  // namespace

std::string DiagramTr(DiagramText key, LiveLanguage language, std::string_view first,
                      std::string_view second) {
    const Pair& pair = Texts[static_cast<std::size_t>(key)];
    // Language 2 picks English; any other value picks German.
    std::string text(language == 2 ? pair.english : pair.german);
    // Each mark is replaced at its first occurrence only, %1 before %2. For example, "word %1: %2
    // ns"… the entry "light leaves word %1: %2 ns" with "1" and "3.5" gives "light leaves word 1:
    // 3.5 ns". A value for a mark the text lacks is ignored.
    for (const auto& [mark, value] :
         {std::pair{std::string_view("%1"), first}, std::pair{std::string_view("%2"), second}}) {
        const auto at = text.find(mark);
        if (at != std::string::npos) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

}  // namespace relcam
