// The overlay lines of a live picture ("x = ...", "y = ...", "v = ...", and the exact label),
// as the runs draw them: white text on black at the picture's top left, in the window's font
// (live/glyphs.h). Both front ends put the same patches of palette indices over the rendered
// rows, so a snapshot's overlay is the same on the desktop and on the web page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "live/glyphs.h"
#include "live/texts.h"
#include "live/values.h"

namespace relcam {

// Where the runs put their lines: the line pitch and character width of the text area's font as
// the information page leaves it (12 points); the glyphs are the window's (live/glyphs.h).
constexpr int OverlayLineHeight = 18, OverlayCharWidth = 10;
// White and black: the same indices in both run palettes.
constexpr std::uint8_t OverlayWhite = 255, OverlayBlack = 0;

struct OverlayLine {
    int baseline;  // bottom edge of the text, in pixels below the picture's top row
    std::string text;
};
// The lines of a picture of these values: "x = ..." and "y = ..." by the motion's direction,
// "v = ..." when the speed line is on, and the exact label under a picture exact in every
// direction.
std::vector<OverlayLine> OverlayLines(const LiveValues& values, LiveLanguage language);

// Pixels put over a rendered picture, as palette indices.
struct OverlayPatch {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint8_t> indices;  // width * height, row by row
};
std::vector<OverlayPatch> OverlayPatches(const LiveValues& values, LiveLanguage language);

// Puts the patches over row y (width indices) of a picture; what lies outside is cut off.
void ApplyOverlayToRow(std::uint8_t* row, int width, int y,
                       const std::vector<OverlayPatch>& overlay);
// The same over rows first..last of a picture whose row `first` starts at rows.
void ApplyOverlayToRows(std::uint8_t* rows, int width, int first, int last,
                        const std::vector<OverlayPatch>& overlay);

}  // namespace relcam
